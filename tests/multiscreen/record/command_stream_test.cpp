// What fits into the stream, and when the application waits for it.

#include "multiscreen/record/recording_fixture.h"

#include <numeric>

namespace qor::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

using CommandStreamTest = RecordingTest;

/// More entries than a buffer holds, however short they are.
constexpr int kManyEntries = 5000;

// A flush alone sends nothing here. The second glFinish and the swap find nothing recorded since
// the first, so the one Finish serves all three.
TEST_F(CommandStreamTest, WaitsOnlyWhenItMustAndFinishesOnce) {
    start({.screens = 2});
    const GLfloat color[] = {1, 0, 0, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, color);
    glFlush();
    EXPECT_THAT(takeCommands(), IsEmpty());

    glFinish();
    glFinish();
    glXSwapBuffers(display, gl->window);
    std::vector<Call> calls = tracing::takeCalls();
    std::erase_if(calls, [](const Call& call) { return call.name == "isDrawableGone"; });
    EXPECT_THAT(callsOnScreen(calls, 1), ElementsAre(isNamed("Materialfv"), isCall("Flush"),
                                                     isCall("Finish", {0}), isCall("swapTarget")));
}

// The list holds both screens in their common order, so a swap on screen 0 that overtook the
// delayed Finish of screen 1 would stand between the two.
TEST_F(CommandStreamTest, NoScreenSwapsBeforeAllHaveFinished) {
    start({.screens = 2});
    delay("Finish", 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glXSwapBuffers(display, gl->window);

    std::vector<Call> calls = tracing::takeCalls();
    std::erase_if(calls,
                  [](const Call& c) { return c.name != "Finish" && c.name != "swapTarget"; });
    EXPECT_THAT(calls, ElementsAre(isCall("Finish", {1}), isCall("Finish", {1}),
                                   isCall("swapTarget"), isCall("swapTarget")));
}

TEST_F(CommandStreamTest, FlushSetsTheWorkersGoingWhenTheDrawingIsVisible) {
    const auto flushArrives = [] {
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
        glFlush();  // It cannot hand its buffer over before the first has been replayed.
        // There is no glFinish on the way, so a Clear can only have arrived because of the
        // flushes.
        return !reached(takeCommands(), "Clear").empty();
    };
    const ScopedEnv switching("QOR_OGL_XINERAMA", std::nullopt);
    start({.screens = 2}, {0, 0, 2000, 64}, {GLX_RGBA});
    glCallList(1);  // recording
    EXPECT_TRUE(flushArrives()) << "single-buffered";

    startWall();
    glDrawBuffer(GL_FRONT);
    // The colour buffer group includes the draw buffer, so the pop selects the front again without
    // a glDrawBuffer that the recorder could go by.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glDrawBuffer(GL_BACK);
    glPopAttrib();
    EXPECT_TRUE(flushArrives()) << "restored";

    startWall();
    moveWindowTo(1, 1);
    // The front buffer is chosen between the two moves, and the choice has to be known once the
    // window spans both screens again.
    glDrawBuffer(GL_FRONT);
    moveWindowTo(0, 1);
    EXPECT_TRUE(flushArrives()) << "chosen on a single screen";
}

TEST_F(CommandStreamTest, AQueryWaitsForTheSlowestScreenWhateverEndedTheBuffersBefore) {
    start({.screens = 2});
    delay("LoadIdentity", 1);
    const GLuint name = 1;
    // Ends some buffers because they are full, before the query ends the last one with the delayed
    // command in it.
    for (int i = 0; i < kManyEntries; ++i) glDeleteTextures(1, &name);
    glLoadIdentity();
    EXPECT_EQ(reached(takeReplayed(), "LoadIdentity"), (Screens{0, 1}));
}

TEST_F(CommandStreamTest, ArraysOfEveryLengthArriveWholeAndInOrderAcrossBufferEnds) {
    start({.screens = 2});
    constexpr int kLongest = 80;
    // The array is the last argument. Its count comes first, except for Uniform1ivARB, which has
    // its location there. The values sent here are four bytes wide in all four commands.
    tracing::onEveryCommand([](Call& call) {
        if (call.args.empty() || !call.args.back().isInput()) return;
        const auto count = call.args[call.name == "Uniform1ivARB" ? 1 : 0].as<size_t>();
        call.keep(call.args.back().as<const void*>(), count * sizeof(GLuint));
    });

    std::vector<std::vector<uint8_t>> sent;
    // Only the long ones make a round trip, so there are buffers that fill with the rest.
    for (int i = 0; i < kManyEntries; ++i) {
        // The first 320 rounds give each of the four commands the lengths 0 to 79, and later ones
        // stay below 58. Round 100 sends CallLists 20 values, 100 to 119; round 1000 sends
        // DeleteTextures 14, from 1000 on.
        const int count = i % (i < kLongest * 4 ? kLongest : 58);
        std::vector<GLuint> values(count);
        std::iota(values.begin(), values.end(), i);
        switch (i / kLongest % 4) {
            case 0: glDeleteTextures(count, values.data()); break;
            case 1: glCallLists(count, GL_UNSIGNED_INT, values.data()); break;
            case 2:
                callSlot<&ProcTable::DeleteProgramsARB>(currentRoute(), count, values.data());
                break;
            default:
                callSlot<&ProcTable::Uniform1ivARB>(currentRoute(), 0, count,
                                                    reinterpret_cast<const GLint*>(values.data()));
        }
        // Built with the same keep as the hook uses, so both sides hold their bytes in the same
        // form.
        Call expected;
        expected.keep(values.data(), count * sizeof(GLuint));
        sent.push_back(expected.data);
    }

    const std::vector<Call> calls = takeReplayed();
    for (const int screen : {0, 1}) {
        std::vector<std::vector<uint8_t>> received;
        for (const Call& call : callsOnScreen(calls, screen)) received.push_back(call.data);
        // Compared as a plain condition, since EXPECT_EQ would print thousands of arrays on a
        // failure.
        EXPECT_TRUE(received == sent) << "screen " << screen;
    }
}

TEST_F(CommandStreamTest, WhatCannotBeSizedIsLentUnread) {
    start({.screens = 2});
    // Reading it would crash. Only the screens know how much of it they want, if any.
    const auto* memory = reinterpret_cast<const GLuint*>(alignof(double));
    const auto* floats = reinterpret_cast<const GLfloat*>(memory);

    // The calls below have a negative count, a type or parameter name that does not fit the
    // command, or a count whose size in bytes exceeds an int. The stipple has a valid call but the
    // same unreadable address.
    glDeleteTextures(-1, memory);
    glCallLists(-1, GL_INT, memory);
    glCallLists(1, GL_DOUBLE, memory);
    glLightfv(GL_LIGHT0, GL_FOG, floats);
    glPolygonStipple(reinterpret_cast<const GLubyte*>(memory));
    callSlot<&ProcTable::DeleteProgramsARB>(currentRoute(), -1, memory);
    callSlot<&ProcTable::UniformMatrix4fvARB>(currentRoute(), 0, INT_MAX, GL_FALSE, floats);

    std::vector<Value> pointers;
    for (const Call& call : callsOnScreen(takeCommands(), 1)) pointers.push_back(call.args.back());
    // The seven calls must pass on the very address they were given. No glFinish precedes the
    // take, because lent memory has to be used before the call returns.
    EXPECT_EQ(pointers, std::vector<Value>(7, memory));
}

TEST_F(CommandStreamTest, OnlyTheSourceOfCopyPixelsIsReadAsACopy) {
    start({.screens = 2});
    // Notes the flag as it stands during the read, since it may have changed by the time the test
    // looks.
    tracing::onCall("ReadPixels", [](Call& call) { call.result = call.gc->copyRead; });
    GLubyte pixel[4];
    glCopyPixels(1, 2, 3, 4, GL_COLOR);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);

    const std::vector<Call> calls = callsOnScreen(takeCommands(), 1);
    ASSERT_THAT(namesOf(calls), ElementsAre("ReadPixels", "DrawPixels", "ReadPixels"));
    EXPECT_EQ(calls[0].result, true);
    // The application's own read follows the copy directly, so a flag left set would show here.
    EXPECT_EQ(calls[2].result, false);
    EXPECT_THAT(calls, Each(testing::Truly(wasReplayed)));
}

}  // namespace
}  // namespace qor::test
