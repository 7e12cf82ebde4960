// The module's rendering context: one screen of an application's context.
//
// The screens share nothing on the server. They run at their own pace, so one of them would
// redefine a shared texture while another still draws with it. Two things make up for that:
//
//  - The primary, which alone is given the display lists, also compiles them for the others.
//  - The server cannot copy a context. So a screen that the window has left, a dormant one, is kept
//    up to date instead: it ignores the library, and the primary passes its commands on to it.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "core/server_context.h"
#include "glcore/ogl_context.h"

namespace qor::core {

struct ScreenContext : OglContext {
    std::unique_ptr<RelayConnection> connection;
    std::unique_ptr<ServerContext> renderer;
    /// Shares with `renderer`, and takes the lists that the primary is given while `renderer`
    /// may be executing the same commands. Made for the first list.
    std::unique_ptr<ServerContext> compiler;

    // In the primary only.
    /// The renderers of the dormant screens.
    std::vector<ServerContext*> dormant;
    /// While a list is open, the compilers of the other visible screens.
    std::vector<ServerContext*> compilers;
    GLenum listMode = GL_NONE;

    Reach reach{.leftmost = true, .rightmost = true};
    /// A front buffer is copied to the target only if it may have changed, so as to spare what the
    /// application has drawn there with X.
    bool drewSinceShown = false;
    std::atomic<bool> mayDrawToFront = false;
};

inline ScreenContext& screenContextOf(OglContext* gc) { return *static_cast<ScreenContext*>(gc); }

/// Every screen of the application's context, `screen` included, from left to right.
std::vector<ScreenContext*> chainOf(const ScreenContext& screen);

bool isPrimary(const ScreenContext& screen);

/// Who gets a command that a screen is given. They all use that screen's client state.
enum class Audience {
    /// Its renderer: queries and the client attribute stack. Other client state may be set twice.
    Self,
    /// The dormant screens too: what takes effect at once, even while a list is compiled.
    WithDormant,
    /// Those and the compilers: drawing and server state.
    WithCompilers,
    /// Every renderer: names. The library tells only the primary, once all have caught up.
    Chain,
};

/// The screen's own renderer comes last, so that its results stand.
void deliver(ScreenContext& screen, Audience audience, Command command);

/// The slot function for an audience.
template <auto Slot, Audience To, typename... Args>
ResultOf<Slot> relay(OglContext* gc, Args... args) {
    ScreenContext& screen = screenContextOf(gc);
    if constexpr (std::is_void_v<ResultOf<Slot>>) {
        deliver(screen, To,
                Command([&](const GlxContextHeader& to) { callSlot<Slot>(to, args...); }));
    } else {
        ResultOf<Slot> result{};
        deliver(screen, To,
                Command([&](const GlxContextHeader& to) { result = callSlot<Slot>(to, args...); }));
        return result;
    }
}

/// With empty `canvases` it releases the context.
bool bindCanvases(ScreenContext& screen, const Canvases& canvases);

// These act for the dormant screens too.
void followTargets(ScreenContext& screen);
void finish(ScreenContext& screen);
void swapBuffers(ScreenContext& screen);

void newList(OglContext* gc, GLuint list, GLenum mode);
void endList(OglContext* gc);

/// Adopts the library's new choice of visible screens and of a primary, for the whole chain.
void takeOver(ScreenContext& primary, ScreenContext& oldPrimary);

}  // namespace qor::core
