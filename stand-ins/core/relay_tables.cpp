#include "core/relay_tables.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>

#include "core/read_pixels.h"
#include "core/screen_context.h"

namespace qor::core {
namespace {

using enum Audience;

constinit std::atomic<PostHook> postFlushHook = nullptr;
constinit std::atomic<PostHook> postFinishHook = nullptr;

void begin(OglContext* gc, GLuint primitiveIndex) {
    gc->inBeginEnd = screenContextOf(gc).listMode != GL_COMPILE;
    relay<&ProcTable::BeginPoints, WithCompilers>(gc, primitiveIndex);
}

void end(OglContext* gc) {
    gc->inBeginEnd = false;
    relay<&ProcTable::End, WithCompilers>(gc);
}

/// This is how a program reacts to a new size.
void viewport(OglContext* gc, GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!gc->inBeginEnd) followTargets(screenContextOf(gc));
    relay<&ProcTable::Viewport, WithCompilers>(gc, x, y, width, height);
}

/// The call may be going into a list, so it is not known when, or on which screens, it will count.
void drawBuffer(OglContext* gc, GLenum mode) {
    if (mode != GL_BACK && mode != GL_BACK_LEFT && mode != GL_NONE) {
        for (ScreenContext* screen : chainOf(screenContextOf(gc))) screen->mayDrawToFront = true;
    }
    relay<&ProcTable::DrawBuffer, WithCompilers>(gc, mode);
}

/// Make-current refuses a chain if any of its records is not in GL_RENDER mode. The head's alone is
/// kept, since a screen may be dormant when the mode ends.
GLint renderMode(OglContext* gc, GLenum mode) {
    ScreenContext& screen = screenContextOf(gc);
    const GLint count = relay<&ProcTable::RenderMode, WithDormant>(gc, mode);
    if (isPrimary(screen)) recordOf(gc).masterContext->renderMode = screen.renderer->renderMode();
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
            table.*Slot = relay<Slot, Self>;
        } else {
            table.*Slot = relay<Slot, WithCompilers>;
        }
    });
    return table;
}

constexpr ProcTable makeProcTable() {
    ProcTable table = makePlainTable<ProcTable>();
    table.PushClientAttrib = relay<&ProcTable::PushClientAttrib, Self>;
    table.PopClientAttrib = relay<&ProcTable::PopClientAttrib, Self>;

    table.DeleteTextures = relay<&ProcTable::DeleteTextures, WithDormant>;
    table.FeedbackBuffer = relay<&ProcTable::FeedbackBuffer, WithDormant>;
    table.SelectBuffer = relay<&ProcTable::SelectBuffer, WithDormant>;

    table.GenLists = relay<&ProcTable::GenLists, Chain>;
    table.DeleteLists = relay<&ProcTable::DeleteLists, Chain>;
    table.GenTextures = relay<&ProcTable::GenTextures, Chain>;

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
