// The forwarders that are made from a template: one for each class of commands. A forwarder hands
// its command unchanged to the screens of its class, head first, before it returns.
#pragma once

#include "multiscreen/proxy_targets.h"
#include "multiscreen/read_back.h"
#include "multiscreen/xinerama_global.h"

namespace qor {

/// Calls the command on every screen that has `Flag` set. This is the per-vertex path.
template <auto Slot, bool GlxClientContext::*Flag, typename... Args>
[[gnu::always_inline]] inline void forwardWhere(const OglContext* gc, Args... args) {
    const GlxClientContext* screen = &headOf(gc);
    // The last screen stands apart so that it gets a tail call.
    for (; screen->nextScreenContext; screen = screen->nextScreenContext) {
        if (screen->*Flag) [[likely]] {
            callSlot<Slot>(*screen, args...);
        }
    }
    if (screen->*Flag) [[likely]] {
        callSlot<Slot>(*screen, args...);
    }
}

/// Drawing and server state.
template <auto Slot, typename... Args>
void xiDt_Enabled(OglContext* gc, Args... args) {
    forwardWhere<Slot, &GlxClientContext::screenEnabled>(gc, args...);
}

/// What takes effect at once, even while the primary alone compiles a list: client state above all.
template <auto Slot, typename... Args>
void xiDt_Visible(OglContext* gc, Args... args) {
    forwardWhere<Slot, &GlxClientContext::screenVisible>(gc, args...);
}

template <auto Slot, typename... Args>
void xiDt_ProxyAware(OglContext* gc, GLenum target, Args... args) {
    if (isProxyTarget<Slot>(target)) return xiDt_Visible<Slot>(gc, target, args...);
    xiDt_Enabled<Slot>(gc, target, args...);
}

template <auto Slot, typename... Args>
void xiDt_All(OglContext* gc, Args... args) {
    for (const GlxClientContext& screen : screensOf(headOf(gc))) callSlot<Slot>(screen, args...);
}

/// Queries, and work on objects that the screens share.
template <auto Slot, typename... Args>
ResultOf<Slot> xiDt_Primary(OglContext* gc, Args... args) {
    return callSlot<Slot>(*recordOf(gc).primaryScreenContext, args...);
}

template <auto Slot, auto ReadBack, typename... Args>
void xiDt_Copy(OglContext* gc, Args... args) {
    GlxClientContext& head = headOf(gc);
    if (copiesByReadBack(head) && ReadBack(head, args...)) return;
    xiDt_Enabled<Slot>(gc, args...);
}

/// The Get*v commands. The primary answers, except that geometry passes the occlusion test if it
/// does so on any screen.
template <auto Slot, typename Value>
void xiDt_Get(OglContext* gc, GLenum pname, Value* params) {
    if (pname != GL_OCCLUSION_TEST_RESULT_HP) return xiDt_Primary<Slot>(gc, pname, params);
    *params = 0;
    for (const GlxClientContext& screen : screensOf(headOf(gc))) {
        if (!screen.screenVisible) continue;
        Value answer = 0;
        callSlot<Slot>(screen, pname, &answer);
        if constexpr (std::is_integral_v<Value>) {
            *params |= answer;
        } else if (answer > 0) {
            *params = answer;
        }
    }
}

}  // namespace qor
