#include "core/relay_tables.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>

#include "core/read_pixels.h"
#include "core/screen_context.h"

namespace qor::core {
namespace {

constinit std::atomic<PostHook> postFlushHook = nullptr;
constinit std::atomic<PostHook> postFinishHook = nullptr;

// Where several contexts get a command, the screen's own comes last, so that its results stand.

/// Queries, and the client attribute stack. Whoever else gets the screen's commands uses its client
/// state too, and every other change of that state can be repeated without harm.
template <auto Slot, typename... Args>
ResultOf<Slot> relayAlone(OglContext* gc, Args... args) {
    return screenContextOf(gc).call<Slot>(args...);
}

/// What takes effect at once, even while a list is compiled.
template <auto Slot, typename... Args>
ResultOf<Slot> relayUnlisted(OglContext* gc, Args... args) {
    ScreenContext& screen = screenContextOf(gc);
    if (!screen.activeFlag) return ResultOf<Slot>();
    for (ServerContext* other : screen.dormant) other->call<Slot>(*gc->clientState, args...);
    return screen.call<Slot>(args...);
}

/// Drawing and server state.
template <auto Slot, typename... Args>
ResultOf<Slot> relay(OglContext* gc, Args... args) {
    ScreenContext& screen = screenContextOf(gc);
    screen.drewSinceShown = true;
    for (ServerContext* other : screen.compilers) other->call<Slot>(*gc->clientState, args...);
    return relayUnlisted<Slot>(gc, args...);
}

/// What the library tells the primary alone, since it takes the names to be shared. It does so only
/// when the other screens have caught up.
template <auto Slot, typename... Args>
ResultOf<Slot> relayToChain(OglContext* gc, Args... args) {
    for (ScreenContext* other : chainOf(screenContextOf(gc))) {
        if (other != gc) other->renderer->call<Slot>(*gc->clientState, args...);
    }
    return relayAlone<Slot>(gc, args...);
}

void begin(OglContext* gc, GLuint primitiveIndex) {
    gc->inBeginEnd = screenContextOf(gc).listMode != GL_COMPILE;
    relay<&ProcTable::BeginPoints>(gc, primitiveIndex);
}

void end(OglContext* gc) {
    gc->inBeginEnd = false;
    relay<&ProcTable::End>(gc);
}

/// This is how a program reacts to a new size.
void viewport(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!gc->inBeginEnd) followTargets(screenContextOf(gc));
    relay<&ProcTable::Viewport>(gc, x, y, width, height);
}

/// The call may be going into a list, so it is not known when, or on which screens, it will count.
void drawBuffer(OglContext* gc, GLenum mode) {
    if (mode != GL_BACK && mode != GL_BACK_LEFT && mode != GL_NONE) {
        for (ScreenContext* screen : chainOf(screenContextOf(gc))) screen->mayDrawToFront = true;
    }
    relay<&ProcTable::DrawBuffer>(gc, mode);
}

GLint renderMode(OglContext* gc, GLenum mode) {
    const GLint count = relayUnlisted<&ProcTable::RenderMode>(gc, mode);
    recordOf(gc).renderMode = screenContextOf(gc).renderer->renderMode();
    return count;
}

void readPixels(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                GLenum type, void* pixels) {
    readScreenPixels(gc, x, y, width, height, format, type, pixels, gc->copyRead);
}

/// A flush finishes too: only waiting puts its commands before those of other connections.
void finishThen(OglContext* gc, PostHook hook) {
    ScreenContext& screen = screenContextOf(gc);
    if (!screen.activeFlag) return;
    finish(screen);
    if (hook && isPrimary(screen)) hook();
}

constexpr bool isQuery(std::string_view command) {
    constexpr std::array kPrefixes{"Get", "Is", "Are"};
    return std::ranges::any_of(kPrefixes,
                               [&](const char* prefix) { return command.starts_with(prefix); });
}

template <typename Table>
constexpr Table makePlainTable() {
    Table table{};
    forEachSlot<Table>([&]<auto Slot>(SlotInfo slot) {
        if (isQuery(slot.name)) {
            table.*Slot = relayAlone<Slot>;
        } else {
            table.*Slot = relay<Slot>;
        }
    });
    return table;
}

constexpr ProcTable makeProcTable() {
    ProcTable table = makePlainTable<ProcTable>();
    table.PushClientAttrib = relayAlone<&ProcTable::PushClientAttrib>;
    table.PopClientAttrib = relayAlone<&ProcTable::PopClientAttrib>;

    table.DeleteTextures = relayUnlisted<&ProcTable::DeleteTextures>;
    table.FeedbackBuffer = relayUnlisted<&ProcTable::FeedbackBuffer>;
    table.SelectBuffer = relayUnlisted<&ProcTable::SelectBuffer>;

    table.GenLists = relayToChain<&ProcTable::GenLists>;
    table.DeleteLists = relayToChain<&ProcTable::DeleteLists>;
    table.GenTextures = relayToChain<&ProcTable::GenTextures>;

    for (const auto slot : kBeginSlots) table.*slot = begin;
    table.End = end;
    table.NewList = newList;
    table.EndList = endList;
    table.Viewport = viewport;
    table.DrawBuffer = drawBuffer;
    table.RenderMode = renderMode;
    table.ReadPixels = readPixels;
    table.Flush = [](OglContext* gc) { finishThen(gc, postFlushHook); };
    table.Finish = [](OglContext* gc, GLint beforeSwap) {
        if (!beforeSwap) finishThen(gc, postFinishHook);
    };
    return table;
}

}  // namespace

constinit const ProcTable relayProcTable = makeProcTable();
constinit const PrimTable relayPrimTable = makePlainTable<PrimTable>();

void setPostHooks(PostHook postFlush, PostHook postFinish) {
    postFlushHook = postFlush;
    postFinishHook = postFinish;
}

}  // namespace qor::core
