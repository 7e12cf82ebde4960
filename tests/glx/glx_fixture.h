#pragma once

#include "support/gl_window.h"
#include "support/server_fixture.h"
#include "support/standard_error.h"

#include <map>
#include <string>
#include <vector>

namespace qor::test {

// What only the Qor server gives a meaning.
inline constexpr int kAttrib8171 = 0x8171;
inline constexpr int kAttrib8172 = 0x8172;
inline constexpr int kAttrib8173 = 0x8173;

/// A value that a failed query must leave alone.
inline constexpr int kUntouched = 12345;

inline constexpr Rect kSmallWindow{0, 0, 32, 32};

/// Attribute and value.
using Attributes = std::map<int, int>;

/// The calls that choose and describe configurations, by one set of names.
struct ConfigNames {
    GLXFBConfig* (*choose)(Display*, int screen, const int* attributes, int* count);
    decltype(&glXGetFBConfigAttrib) attribute;
    decltype(&glXGetVisualFromFBConfig) visual;
};
extern const ConfigNames kGlx13ConfigNames;
extern const ConfigNames kSgixConfigNames;

/// Queues the commands that fill the current drawable, and does not flush them.
void clearTo(Rgb color);

/// The bottom left pixel of the current read buffer.
Rgb readPixel();

/// For tests of the glX functions, which begin without a context.
class GlxTest : public ServerTest {
protected:
    /// Connects to a stand-in on which contexts are indirect.
    void connectIndirect(StandInOptions options = {});

    /// Connects to a server that has only these configurations: opaque RGBA ones for windows,
    /// unless they say otherwise. Number n has the FBConfig ID n and visual(n), counting from 1.
    void connectWithConfigs(const std::vector<Attributes>& configs, StandInOptions options = {});

    /// The screen's TrueColor visuals of the root's depth, counting from 1.
    XVisualInfo visual(int number) const;

    /// The number of the visual that glXChooseVisual picks, or 0.
    int chooseVisual(std::vector<int> attributes) const;

    /// The FBConfig IDs of what glXChooseFBConfig returns.
    std::vector<int> chooseIds(std::vector<int> attributes) const;
    std::vector<int> idsOf(GLXFBConfig* configs, int count) const;

    /// A single-buffered configuration of 24 bits for every kind of drawable.
    GLXFBConfig usualConfig(const ConfigNames& names = kGlx13ConfigNames) const;

    int attributeOf(GLXFBConfig config, int attribute) const;
    XOwned<XVisualInfo> visualOf(GLXFBConfig config) const;

    /// The request of GLX itself with this vendor code, no context tag and these arguments.
    WireRequest vendorRequest(int minorOpcode, uint32_t code, const WireBytes& arguments);
};

/// A script that answers with BadMatch.
StandInServer::Script refusal();

}  // namespace qor::test
