// From a display to a direct context, and every way of ending up without one.

#include "tracing/tracing_fixture.h"

#include <dlfcn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "glcore/screen_record.h"
#include "headless/file_descriptor.h"
#include "support/standard_error.h"

// Declared by hand for the sake of its address, which the tests compare with the table pointer
// handed to glcInit.
extern "C" const void* qorOglCurPrimTablePtr;

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using tracing::Population;

// Indirect means that a context was returned but the module does not draw for it; Null means that
// glXCreateContext returned none.
enum class Outcome { Direct, Indirect, Null };

class ModuleLoading : public TracingTest {
protected:
    /// Asks for a direct context, and destroys what it gets.
    Outcome tryDirect(GLXContext share = nullptr) {
        GLXContext context = create(True, share);
        if (!context) return Outcome::Null;
        // Asked before the context is destroyed, as the handle is no use afterwards.
        const bool direct = glXIsDirect(display, context);
        glXDestroyContext(display, context);
        return direct ? Outcome::Direct : Outcome::Indirect;
    }

    GLXContext create(Bool direct, GLXContext share = nullptr) {
        int attributes[] = {GLX_RGBA, None};
        const XOwned<XVisualInfo> visual(glXChooseVisual(display, 0, attributes));
        return glXCreateContext(display, visual.get(), share, direct);
    }

    void nameDevice(const std::string& path) {
        const Atom name = XInternAtom(display, "DXQ_DEVICE_NAME", False);
        // The text is stored without a closing zero, so its reader has to go by the length.
        // Replacing lets a test name one device after another.
        XChangeProperty(display, DefaultRootWindow(display), name, name, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(path.data()),
                        static_cast<int>(path.size()));
    }
};

TEST_F(ModuleLoading, SetsUpTheModuleAndTheScreenOnceAndTellsTheServerNothing) {
    connect();
    // Runs inside the call, and so proves that the size in the screen record is filled in before
    // the module sees it.
    tracing::onCall("initScreen", [&](Call& call) {
        const auto& screen = *call.args[0].as<const GlxScreenRecord*>();
        EXPECT_EQ(screen.coreScreenWidth, DisplayWidth(display, 0));
        EXPECT_EQ(screen.coreScreenHeight, DisplayHeight(display, 0));
        EXPECT_STREQ(call.args[1].as<const char*>(), "QORWstandin");
        EXPECT_STREQ(call.args[2].as<const char*>(), "/dev/zero");
    });
    const ScopedEnv show("QOR_OGL_SHOW_LIBS", "");
    GLXContext first = nullptr;
    EXPECT_EQ(stderrOf([&] { first = create(True); }), "Using: " + tracing::modulePath() + "\n");
    // Drops the requests made up to the first context, leaving the log to show what the second one
    // and both destructions send.
    takeLog();
    EXPECT_EQ(tryDirect(first), Outcome::Direct);
    glXDestroyContext(display, first);

    EXPECT_THAT(takeLog(), IsEmpty());
    // glcInit and initScreen appear once for two contexts. The first argument of createContext is
    // the number of the context to share with, 0 for the first and 1 for the second.
    EXPECT_THAT(takeOperations(),
                ElementsAre(isCall("glcInit", {7, &qorOglCurPrimTablePtr, false, false, 1}),
                            isNamed("initScreen"),
                            isCall("createContext", {0, false, GLX_RGBA_TYPE, 1, false}),
                            isCall("createContext", {1, false, GLX_RGBA_TYPE, 1, true}),
                            isCall("destroyContext", {2}), isCall("destroyContext", {1})));
}

TEST_F(ModuleLoading, AMultiThreadedProgramHandsOverThreadFunctionsButNoLiveTables) {
    // Comes before connect(), so that the module is set up in the knowledge that there are
    // threads.
    glXInitThreadsQOR();
    connect();
    ASSERT_EQ(tryDirect(), Outcome::Direct);

    const std::vector<Call> calls = takeOperations();
    // The single-threaded program handed over the address of its current table. With threads
    // another pointer must take its place, and the two flags after it become true.
    EXPECT_THAT(calls.at(0).args, ElementsAre(7, Not(&qorOglCurPrimTablePtr), true, true, 1));
    EXPECT_EQ(calls.at(1).args.back(), 512);
}

TEST_F(ModuleLoading, EachRefusalHasItsOutcomeAndLeavesNothingBehind) {
    const struct {
        const char* refusing;
        Outcome outcome;
        Outcome onceItWouldAgree;
    } cases[] = {
        {"glcInit", Outcome::Indirect, Outcome::Indirect},
        {"initScreen", Outcome::Indirect, Outcome::Direct},
        {"createContext", Outcome::Null, Outcome::Direct},
    };
    // A refusal of glcInit is remembered by the display, so the second attempt is indirect as
    // well, while a screen or context that was refused is tried again. A refused context gives
    // none at all, with no fall back to an indirect one. Each round connects anew, so nothing
    // remembered carries over.
    for (const auto& [refusing, outcome, onceItWouldAgree] : cases) {
        SCOPED_TRACE(refusing);
        connect();
        tracing::setFailing(refusing);
        EXPECT_EQ(tryDirect(), outcome);
        tracing::clearHooks();
        EXPECT_EQ(tryDirect(), onceItWouldAgree);
        disconnect();
        EXPECT_EQ(tracing::population(), Population{});
    }
}

TEST_F(ModuleLoading, AScreenIsInitialisedByTheModuleOfItsOwnDisplay) {
    connect();
    // Leaves this display with its module set up but its screen not yet initialised, which the
    // second attempt has to make good.
    tracing::setFailing("initScreen");
    ASSERT_EQ(tryDirect(), Outcome::Indirect);
    tracing::clearHooks();
    {
        // Another display, which another module draws for.
        const ScopedEnv chosen("QOR_OGL_CORETESTSO", "oglQORWcore.so.7");
        const XOwned<Display> other = openDisplay(DisplayString(display));
        int attributes[] = {GLX_RGBA, None};
        const XOwned<XVisualInfo> visual(glXChooseVisual(other.get(), 0, attributes));
        GLXContext context = glXCreateContext(other.get(), visual.get(), nullptr, True);
        ASSERT_TRUE(context && glXIsDirect(other.get(), context));
        glXDestroyContext(other.get(), context);
    }
    // Clears the record, so that what follows belongs to the first display's second attempt.
    takeOperations();

    EXPECT_EQ(tryDirect(), Outcome::Direct);
    // The tracing module must get the call itself, even though another module was loaded in
    // between. glcInit is absent because it succeeded the first time.
    EXPECT_THAT(takeOperations(), ElementsAre(isNamed("initScreen"), isNamed("createContext"),
                                              isNamed("destroyContext")));
}

TEST_F(ModuleLoading, AChosenModuleThatIsNoneLeavesTheDisplayIndirectForGood) {
    for (const char* file : {"/no/such/module.so", QOR_VISUAL_LIBRARY_DOUBLE, ""}) {
        SCOPED_TRACE(file);
        connect();
        {
            const ScopedEnv chosen("QOR_OGL_CORETESTSO", file);
            EXPECT_EQ(tryDirect(), Outcome::Indirect);
        }
        // The variable is back to what it was, but the display keeps the result of its first
        // search.
        EXPECT_EQ(tryDirect(), Outcome::Indirect);
    }
}

TEST_F(ModuleLoading, TheModuleIsLeftAloneWhenTheContextHasToBeIndirect) {
    connect();
    // A context that shares with an indirect one must be indirect too, so the module need not be
    // loaded to decide.
    GLXContext indirect = create(False);
    EXPECT_EQ(tryDirect(indirect), Outcome::Indirect);
    glXDestroyContext(display, indirect);
    {
        const ScopedEnv force("QOR_OGL_FORCE_INDIRECT", "");
        EXPECT_EQ(tryDirect(), Outcome::Indirect);
    }
    connectToHeadless();
    EXPECT_EQ(tryDirect(), Outcome::Indirect);
    // Covers all three attempts: none of them may get as far as a call to the module.
    EXPECT_THAT(takeOperations(), IsEmpty());
}

TEST_F(ModuleLoading, OnlyAVisualLibraryOfVersionOneIsHandedOn) {
    // Once it is loaded, the search finds it by its name.
    void* library = dlopen(QOR_VISUAL_LIBRARY_DOUBLE, RTLD_LAZY);
    // Kept open for all the cases. Opening a loaded library again gives the same handle, which is
    // why libvisHandle can be compared with this one.
    ASSERT_TRUE(library);

    // Blanks before the number and text after a blank are accepted. "1.01" is refused although it
    // begins with "1.0", so comparing the first characters would not be enough.
    const std::pair<const char*, bool> cases[] = {
        {"1.0", true}, {" 1.0 and more", true}, {"1.01", false}, {"", false}};
    for (const auto& [text, accepted] : cases) {
        SCOPED_TRACE(text);
        // The library reads the variable each time it is asked, so one loaded copy can report a
        // different version to each new display.
        const ScopedEnv version("QOR_TEST_VL_VERSION", text);
        connect();
        takeOperations();
        ASSERT_EQ(tryDirect(), Outcome::Direct);
        // Operation 0 is glcInit and operation 1 is initScreen, whose first argument is the screen
        // record. The record is read while the display is still open.
        const auto& screen = *takeOperations().at(1).args[0].as<const GlxScreenRecord*>();
        EXPECT_EQ(screen.libvisAccepted, accepted);
        EXPECT_EQ(screen.libvisHandle, accepted ? library : nullptr);
    }
}

TEST_F(ModuleLoading, WithoutAGrabTheRootWindowNamesTheDevice) {
    connect({.directAccess = false});
    EXPECT_EQ(tryDirect(), Outcome::Indirect);
    // /dev/null is a character device and still refused, so the kind of file does not settle the
    // matter.
    for (const char* notAGraphicsDevice : {"", "/no/such/device", "/dev/null", "/dev"}) {
        nameDevice(notAGraphicsDevice);
        EXPECT_EQ(tryDirect(), Outcome::Indirect) << notAGraphicsDevice;
    }
    // The same display now succeeds, so the failed attempts before it were not remembered.
    nameDevice("/dev/zero");
    EXPECT_EQ(tryDirect(), Outcome::Direct);
}

TEST_F(ModuleLoading, ANamedFileThatIsNoCharacterDeviceIsNotEvenOpened) {
    std::string folder = testing::TempDir() + "deviceXXXXXX";
    // mkdtemp writes the final name into the string itself, so `folder` is the real path from here
    // on.
    ASSERT_TRUE(mkdtemp(folder.data()));
    std::ofstream(folder + "/regular").put('x');
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), S_IRWXU), 0);
    const FileDescriptor watcher(inotify_init1(IN_NONBLOCK), "inotify_init1");
    // Set after both files exist, so that creating them leaves no event behind.
    ASSERT_GE(inotify_add_watch(watcher.get(), folder.c_str(), IN_OPEN), 0);

    connect({.directAccess = false});
    for (const char* file : {"/regular", "/fifo"}) {
        nameDevice(folder + file);
        EXPECT_EQ(tryDirect(), Outcome::Indirect);
        char events[256];
        // The watcher does not block, so -1 means that no event is waiting. An opened file would
        // have left one, and opening the fifo could also hang the program.
        EXPECT_EQ(read(watcher.get(), events, sizeof events), -1) << file << " was opened";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qor::test
