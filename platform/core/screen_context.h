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
    /// Calls a command on this screen alone.
    template <auto Slot, typename... Args>
    ResultOf<Slot> call(Args... args) {
        return renderer->call<Slot>(*clientState, args...);
    }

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
