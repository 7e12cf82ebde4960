/*
 * Fans each command given to one screen out to the server contexts that must stay in step with it.
 * relay() wraps a library call as a command, and deliver() picks its receivers from the audience
 * and from the lists of dormant renderers and compilers. takeOver() rebuilds the dormant list when
 * the choice of visible screens changes, while newList() and endList() fill and empty the compiler
 * list around a display list.
 */
#include "core/screen_context.h"

#include <utility>

namespace qor::core {
namespace {

void showFront(ScreenContext& screen) {
    if (const auto canvas = screen.renderer->canvases().draw) canvas->show(screen.reach);
    screen.drewSinceShown = false;
}

/// Null for lack of memory.
ServerContext* readyCompiler(ScreenContext& screen) {
    const GlxClientContext& record = recordOf(&screen);
    if (!screen.compiler) {
        screen.compiler = ServerContext::create(*screen.connection, *record.fbConfig,
                                                record.renderType, screen.renderer.get());
        // It never draws, but the server takes no commands without a drawable.
        if (screen.compiler) screen.compiler->bind(screen.renderer->canvases());
    }
    // The screen's earlier calls of the list mean the old definition.
    screen.renderer->submit();
    // After a failed creation the member stays null, so the next list tries again.
    return screen.compiler.get();
}

/// Only the primary's errors reach the application. Those of the others are repeats.
void takeOverError(ScreenContext& primary, ScreenContext& oldPrimary) {
    // Errors that the new primary already holds are read out and dropped before the old primary's
    // error is recorded in its client state.
    primary.clientState->pendingError = GL_NO_ERROR;
    primary.procTable->GetError(&primary);
    recordError(*primary.clientState, oldPrimary.procTable->GetError(&oldPrimary));
}

}  // namespace

std::vector<ScreenContext*> chainOf(const ScreenContext& screen) {
    std::vector<ScreenContext*> chain;
    for (const GlxClientContext& record : screensOf(*recordOf(&screen).masterContext)) {
        if (record.renderContext) chain.push_back(&screenContextOf(record.renderContext));
    }
    return chain;
}

bool isPrimary(const ScreenContext& screen) {
    return recordOf(&screen).primaryScreenContext == screen.glxContext;
}

// Take a primary, a second visible screen and a dormant third, with a list open. A draw call to
// the primary is encoded by the second's compiler, the third's renderer and the primary's
// renderer. The same call to the second reaches its own renderer alone, because its two lists are
// empty, and the third ignores it. The command runs once per receiver before this returns, so it
// may refer to the caller's locals.
void deliver(ScreenContext& screen, Audience audience, Command command) {
    if (!screen.activeFlag && audience != Audience::Self) return;
    ClientState& state = *screen.clientState;
    switch (audience) {
        case Audience::WithCompilers:
            screen.drewSinceShown = true;
            for (ServerContext* compiler : screen.compilers) compiler->encode(command, state);
            [[fallthrough]];
        case Audience::WithDormant:
            for (ServerContext* renderer : screen.dormant) renderer->encode(command, state);
            break;
        case Audience::Chain:
            for (ScreenContext* other : chainOf(screen)) {
                if (other != &screen) other->renderer->encode(command, state);
            }
            break;
        case Audience::Self: break;
    }
    screen.renderer->encode(command, state);
}

bool bindCanvases(ScreenContext& screen, const Canvases& canvases) {
    if (screen.compiler) screen.compiler->bind(canvases);
    return screen.renderer->bind(canvases);
}

void followTargets(ScreenContext& screen) {
    for (ServerContext* other : screen.dormant) other->followTargets();
    screen.renderer->followTargets();
}

void finish(ScreenContext& screen) {
    // This comes first, so that the copy below contains all the drawing so far.
    relay<&ProcTable::Finish, Audience::WithDormant>(&screen, /*beforeSwap=*/0);
    if (screen.drewSinceShown && screen.mayDrawToFront) showFront(screen);
}

void swapBuffers(ScreenContext& screen) {
    for (ServerContext* other : screen.dormant) other->swapBuffers();
    screen.renderer->swapBuffers();
    showFront(screen);
    // Comes after the swapped image is shown, so that new buffers for a resized target start with
    // the next frame.
    followTargets(screen);
}

void newList(OglContext* gc, GLuint list, GLenum mode) {
    ScreenContext& screen = screenContextOf(gc);
    relay<&ProcTable::NewList, Audience::WithDormant>(gc, list, mode);
    // Repeats the conditions under which GL accepts the call. For list 0, say, the renderers just
    // record an error, and no compiler may be left waiting for an endList().
    const bool opens = screen.listMode == GL_NONE && !gc->inBeginEnd && list != 0 &&
                       (mode == GL_COMPILE || mode == GL_COMPILE_AND_EXECUTE);
    if (!opens) return;

    screen.listMode = mode;
    const auto openList = [=](const GlxContextHeader& to) {
        // Never GL_COMPILE_AND_EXECUTE, since the other visible screens execute the commands in
        // their own renderers.
        callSlot<&ProcTable::NewList>(to, list, GL_COMPILE);
    };
    for (ScreenContext* other : chainOf(screen)) {
        // Dormant screens are skipped because the relay above has already opened the list in their
        // renderers.
        if (other == &screen || !other->activeFlag) continue;
        if (ServerContext* compiler = readyCompiler(*other)) {
            compiler->encode(Command(openList), *gc->clientState);
            screen.compilers.push_back(compiler);
        }
    }
}

void endList(OglContext* gc) {
    ScreenContext& screen = screenContextOf(gc);
    // Must precede the clearing, or the compilers would never receive the end of the list.
    relay<&ProcTable::EndList, Audience::WithCompilers>(gc);
    screen.compilers.clear();
    screen.listMode = GL_NONE;
}

void takeOver(ScreenContext& primary, ScreenContext& oldPrimary) {
    if (&primary != &oldPrimary) takeOverError(primary, oldPrimary);
    const ResultBuffers applicationBuffers = oldPrimary.renderer->exchangeResultBuffers({});

    std::vector<ServerContext*> dormant;
    ScreenContext* rightmost = &primary;
    for (ScreenContext* screen : chainOf(primary)) {
        screen->activeFlag = recordOf(screen).screenVisible;
        screen->execFlag = recordOf(screen).screenEnabled;
        // The chain runs from left to right, so the last visible screen found becomes the
        // rightmost. If the first of three screens is dormant and the second is primary, the
        // second gets leftmost, the third rightmost, and the first's renderer goes into the
        // dormant list.
        screen->reach = {.leftmost = screen == &primary, .rightmost = false};
        screen->dormant.clear();
        screen->renderer->exchangeResultBuffers({});
        if (screen->activeFlag) {
            rightmost = screen;
        } else {
            dormant.push_back(screen->renderer.get());
        }
    }
    rightmost->reach.rightmost = true;
    primary.dormant = std::move(dormant);
    // Handed over after the loop, which takes the buffers from every renderer in the chain, the
    // new primary's included.
    primary.renderer->exchangeResultBuffers(applicationBuffers);
}

}  // namespace qor::core
