// Loading, disabling and unloading the interposer, which reports on standard error.

#include "tracing/tracing_fixture.h"

#include "support/first_run.h"
#include "support/standard_error.h"
#include "support/x_connection.h"

namespace qor::test {
namespace {

using testing::MatchesRegex;

class Interposer : public TracingTest {
protected:
    void SetUp() override {
        // Makes the module's swap print to the same stream as the interposer, so one string shows
        // their order. The display is left to each test to start, because some must set the
        // environment first.
        tracing::onCall("swapBuffers", [](Call&) { std::fputs("swap ", stderr); });
    }

    /// The interposer and the last event about it are the process's, so a test that leaves it
    /// loaded unloads it here: a disable, and a swap. A display that was set up while
    /// QOR_OGL_DRAVEL3D_EBL was set ignores the events, and so a new one hears this disable.
    void TearDown() override {
        if (!gl) return;
        const XOwned<Display> listener = openDisplay(server().displayName());
        // Any GLX call would do to have the library set up this display. Without one it would not
        // listen for the event.
        glXQueryVersion(listener.get(), nullptr, nullptr);
        server().sendEvent(glx::kCollaborationDisable);
        XSync(listener.get(), False);
        frame();
    }

    // Each returns what was printed meanwhile.

    std::string notify(glx::Event event) {
        return stderrOf([&] {
            server().sendEvent(event);
            // The round trip makes Xlib read the event while standard error is still being
            // captured.
            XSync(display, False);
        });
    }
    std::string enable() { return notify(glx::kCollaborationEnable); }
    std::string disable() { return notify(glx::kCollaborationDisable); }

    std::string frame() {
        return stderrOf([&] {
            glFlush();
            glFinish();
            glXSwapBuffers(display, gl->window);
        });
    }

    // A null context is paired with no drawable, as GLX demands; a window without a context would
    // be an error.
    std::string bind(GLXContext context) {
        return stderrOf(
            [&] { EXPECT_TRUE(glXMakeCurrent(display, context ? gl->window : None, context)); });
    }

    // Follows the order of calls in frame(). For window 42 it gives "flushed finished pre(42) swap
    // post(42) ".
    std::string interposedFrame() const {
        const std::string window = std::to_string(gl->window);
        return "flushed finished pre(" + window + ") swap post(" + window + ") ";
    }

    // A member, so that it is set before a test starts its display and still set during TearDown.
    ScopedEnv library{"QOR_OGL_DRAVEL3D_LIB", QOR_INTERPOSER_DOUBLE};
};

TEST_F(Interposer, ComesAndGoesWithTheServersEvents) {
    start();
    // The second round shows that an unloaded library can be loaded and initialised afresh.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(frame(), "swap ");
        EXPECT_EQ(enable(), "init ");
        EXPECT_EQ(enable(), "");
        EXPECT_EQ(frame(), interposedFrame());
        // A disable by itself unloads nothing. The hooks are off for the next frame, and the
        // library goes after that frame's swap.
        EXPECT_EQ(disable(), "");
        EXPECT_EQ(frame(), "swap unloaded ");
    }
    EXPECT_EQ(XPending(display), 0) << "the application must not see the events";
}

TEST_F(Interposer, WaitsForADirectContext) {
    start();
    GLXContext indirect = glXCreateContext(display, gl->visual.get(), nullptr, False);
    bind(nullptr);
    // With no context current the enable is just remembered. The indirect context does not use it
    // up, and the first direct one loads the library.
    EXPECT_EQ(enable(), "");
    EXPECT_EQ(bind(indirect), "");
    EXPECT_EQ(bind(gl->context), "init ");

    bind(indirect);
    disable();
    // Under the indirect context glFlush and glFinish print nothing, but the swap is still wrapped
    // despite the disable. The unload waits for a swap with the direct context.
    EXPECT_THAT(frame(), MatchesRegex("pre.* post.*"));
    bind(gl->context);
    EXPECT_EQ(frame(), "swap unloaded ");
    glXDestroyContext(display, indirect);
}

TEST_F(Interposer, AnEnableBeforeTheUnloadKeepsTheLibraryWithoutItsHooks) {
    start();
    enable();
    disable();
    // No second "init", since the library never left. The next frame prints just "swap ", so the
    // hooks taken off by the disable stay off, and it takes another disable to unload.
    EXPECT_EQ(enable(), "");
    EXPECT_EQ(frame(), "swap ");
    disable();
    EXPECT_EQ(frame(), "swap unloaded ");
}

TEST_F(Interposer, EnabledByTheEnvironmentItIgnoresTheEvents) {
    // Has to be set before start(), because a display decides while it is being set up whether to
    // heed the events.
    const ScopedEnv enabled("QOR_OGL_DRAVEL3D_EBL", "");
    EXPECT_EQ(stderrOf([&] { start(); }), "init ");
    disable();
    EXPECT_EQ(frame(), interposedFrame());
}

TEST_F(Interposer, AMissingLibraryIsReportedAndTheEnableForgotten) {
    const ScopedEnv missing("QOR_OGL_DRAVEL3D_LIB", "/no/interposer.so");
    const ScopedEnv notices("QOR_OGL_SHOW_LIBS", "");
    // Captured and dropped, since the notices asked for above would otherwise mix with the output
    // of the test run.
    stderrOf([&] { start(); });

    EXPECT_THAT(enable(), MatchesRegex("Dravel3D enable notification event happened!\n"
                                       "dlopen /no/interposer.so failed! \\(.+\\)\n"));
    // Were the enable still pending, binding a direct context would try the library again and
    // print another failure.
    EXPECT_EQ(bind(nullptr) + bind(gl->context), "");
    EXPECT_EQ(disable(), "Dravel3D disable notification event happened!\n");
}

TEST_F(Interposer, ForgetsAContextThatWasCurrentBeforeThreadsBegan) {
    if (ranBeforeInThisProcess()) GTEST_SKIP() << kThreadsForGood;
    start();
    glXInitThreadsQOR();
    bind(nullptr);
    // Nothing is current any more, so the enable must wait. If the binding made before the switch
    // to threads were still counted, "init" would be printed here.
    EXPECT_EQ(enable(), "");
    EXPECT_EQ(bind(gl->context), "init ");
}

}  // namespace
}  // namespace qor::test
