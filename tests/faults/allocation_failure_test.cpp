// Runs a typical program again and again, and lets another of the library's allocations fail each
// time.

#include "faults/heap_fixture.h"

#include <algorithm>
#include <iostream>

namespace qor::test {
namespace {

/// The program's steps. Each returns whether the library reported success, and can be tried again.
class Program {
public:
    Program(const std::string& displayName, const Rect& place)
        : connection_(openDisplay(displayName)), display_(connection_.get()), place_(place) {}

    // The context is released before it is destroyed. The members go afterwards, so the connection
    // is still open here.
    ~Program() {
        glXMakeCurrent(display_, None, nullptr);
        glXDestroyContext(display_, context_);
    }

    bool isDirect() const { return glXIsDirect(display_, context_); }

    bool setUpDisplay() { return glXQueryVersion(display_, nullptr, nullptr); }

    bool askGlxStrings() {
        return glXQueryServerString(display_, 0, GLX_VENDOR) &&
               glXQueryServerString(display_, 0, GLX_VERSION) &&
               glXQueryExtensionsString(display_, 0);
    }

    // The later steps live on what this one stores: config_, visual_ and window_. It stores
    // nothing unless both lists arrived, so a failed try can simply be repeated.
    bool chooseConfiguration() {
        int count = 0;
        const int wanted[] = {GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT | GLX_PIXMAP_BIT | GLX_PBUFFER_BIT,
                              GLX_DOUBLEBUFFER,
                              True,
                              GLX_RED_SIZE,
                              8,
                              None};
        const XOwned<GLXFBConfig> all(glXGetFBConfigs(display_, 0, &count));
        const XOwned<GLXFBConfig> chosen(glXChooseFBConfig(display_, 0, wanted, &count));
        if (!all || !chosen) return false;
        // The first match is taken. It has to be copied out here, since `chosen` frees the array
        // at the end of the method.
        config_ = *chosen;
        visual_.reset(glXGetVisualFromFBConfig(display_, config_));
        window_ = createWindow(display_, place_, visual_.get());
        return true;
    }

    bool createContext() {
        context_ = glXCreateContext(display_, visual_.get(), nullptr, True);
        return context_;
    }

    bool makeCurrent() { return glXMakeCurrent(display_, window_, context_); }

    // A missing string and the error have to agree: without GL_OUT_OF_MEMORY both strings must be
    // there, and with it one must be missing.
    bool askGlStrings() {
        const bool answered = glGetString(GL_VENDOR) && glGetString(GL_EXTENSIONS);
        EXPECT_EQ(hadMemory(), answered);
        return answered;
    }

    bool pushClientAttributes() {
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        // A push that failed left nothing on the stack. Popping all the same would raise
        // GL_STACK_UNDERFLOW, which hadMemory() does not accept.
        if (!hadMemory()) return false;
        glPopClientAttrib();
        return hadMemory();
    }

    // The commands are a template argument, so that each instance is a plain member function that
    // fits Step::run.
    template <void (*Commands)()>
    bool send() {
        Commands();
        return hadMemory();
    }

    bool buildFontLists() {
        glXUseXFont(XLoadFont(display_, "fixed"), 'A', 2, 100);
        return hadMemory();
    }

    bool nameLists() {
        const GLuint first = glGenLists(3);
        // Deleting the middle one of three names leaves a gap: of 1, 2 and 3, the names 1 and 3
        // remain.
        glDeleteLists(first + 1, 1);
        return hadMemory() && first != 0;
    }

    bool select() {
        // GL keeps this pointer after the call, so the buffer is a member and not a local array.
        glSelectBuffer(std::ssize(hits_), hits_);
        glRenderMode(GL_SELECT);
        glRenderMode(GL_RENDER);
        return hadMemory();
    }

    bool useSharingContext() {
        GLXContext second = glXCreateNewContext(display_, config_, GLX_RGBA_TYPE, context_, True);
        // visit() makes context_ current again before `second` is destroyed. If there is no second
        // context, nothing is drawn and the step reports failure.
        const bool drew = second && visit(window_, second);
        glXDestroyContext(display_, second);
        return drew;
    }

    bool useGlxWindow() {
        const Window plain = createWindow(display_, place_, visual_.get());
        return useOnce(glXCreateWindow(display_, config_, plain, nullptr), glXDestroyWindow);
    }

    bool usePixmap() {
        const Pixmap plain = XCreatePixmap(display_, window_, 8, 8, visual_->depth);
        return useOnce(glXCreateGLXPixmap(display_, visual_.get(), plain), glXDestroyGLXPixmap);
    }

    bool usePbuffer() {
        const int size[] = {GLX_PBUFFER_WIDTH, 8, GLX_PBUFFER_HEIGHT, 8, None};
        return useOnce(glXCreatePbuffer(display_, config_, size), glXDestroyPbuffer);
    }

    /// Whether a command arrives: at the server, or at each of the core module's screens.
    bool drawsOn(int screens) {
        // Drops the calls traced during earlier steps, so that only the Clear below is counted.
        tracing::takeCalls();
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GLubyte red = 0;
        glReadPixels(0, 0, 1, 1, GL_RED, GL_UNSIGNED_BYTE, &red);
        glXSwapBuffers(display_, window_);
        glFinish();
        // Indirectly, the pixel read back tells whether the red clear arrived. Directly, the trace
        // must hold one Clear per screen: with two screens, exactly two.
        if (!isDirect()) return red == 255;
        return std::ranges::count(tracing::takeCalls(), "Clear", &Call::name) == screens;
    }

private:
    // glGetError also clears the error, so a failure is reported by one step and does not spill
    // into the next. Any error but a lack of memory fails the test.
    static bool hadMemory() {
        const GLenum error = glGetError();
        EXPECT_THAT(error, testing::AnyOf(GL_NO_ERROR, GL_OUT_OF_MEMORY));
        return error == GL_NO_ERROR;
    }

    bool visit(GLXDrawable drawable, GLXContext context) {
        const bool bound = glXMakeCurrent(display_, drawable, context);
        glClear(GL_COLOR_BUFFER_BIT);
        // makeCurrent() stands first because it must run even if the drawable could not be bound:
        // the following steps need the program's own window and context.
        return makeCurrent() && bound;
    }

    // The drawable is destroyed only after visit() has left it. None means that it could not be
    // created, and there is nothing to destroy.
    bool useOnce(GLXDrawable drawable, void (*destroy)(Display*, GLXDrawable)) {
        if (drawable == None) return false;
        const bool drew = visit(drawable, context_);
        destroy(display_, drawable);
        return drew;
    }

    // Declared first, because display_ is initialised from it and because it must be destroyed
    // after the other members.
    XOwned<Display> connection_;
    Display* display_;
    Rect place_;
    GLXFBConfig config_ = nullptr;
    XOwned<XVisualInfo> visual_;
    Window window_ = None;
    GLXContext context_ = nullptr;
    GLuint hits_[16] = {};
};

struct Step {
    const char* name;
    bool (Program::*run)();
    /// How the step may succeed although an allocation failed. Without one it has to say so.
    const char* fallback = nullptr;
};

// The order matters: the configuration gives the context its visual, and all steps from "GL
// strings" on need the context to be current.
constexpr Step kSteps[] = {
    {"set-up", &Program::setUpDisplay, "a server without a name is taken for another vendor's"},
    {"GLX strings", &Program::askGlxStrings},
    {"configuration", &Program::chooseConfiguration},
    {"context", &Program::createContext, "it is indirect"},
    {"make current", &Program::makeCurrent, "it forwards instead of recording"},
    {"GL strings", &Program::askGlStrings},
    {"client attributes", &Program::pushClientAttributes},
    {"large image", &Program::send<uploadLargeImage>},
    {"reading", &Program::send<readRowsApart>},
    {"large arrays", &Program::send<drawLargeArrays>},
    {"copies", &Program::send<copyPixels>},
    {"font", &Program::buildFontLists, "its lists go unrecorded, and the screen is asked"},
    {"list names", &Program::nameLists, "the names go unrecorded, and the screen is asked"},
    {"selection", &Program::select, "the further screens, whose hits nobody reads, get no room"},
    {"second context", &Program::useSharingContext, "it is indirect, or forwards"},
    {"GLX window", &Program::useGlxWindow, "it goes unrecorded, and the server is asked"},
    {"pixmap", &Program::usePixmap, "what the server says of it is not needed"},
    {"pbuffer", &Program::usePbuffer, "it is taken for a pixmap"},
};

class AllocationFailure : public HeapTest {
protected:
    /// Returns whether an allocation failed.
    bool runProgram() {
        // Each run starts with a new connection and ends with its destruction, so the caller can
        // compare the heap before and after.
        Program program(server().displayName(), kPlace);
        bool ranShort = false;
        bool fellBack = false;
        for (const Step& step : kSteps) {
            const bool succeeded = (program.*step.run)();
            // True if an allocation failed during this step. A step without a fallback must then
            // have returned false, and a step that returned false must succeed when run once more,
            // now that memory is back.
            if (heap::endShortage()) {
                ranShort = true;
                fellBack = step.fallback != nullptr;
                EXPECT_TRUE(!succeeded || fellBack) << step.name << " hid its failure";
                EXPECT_TRUE(succeeded || (program.*step.run)()) << step.name << ", tried again";
            } else {
                EXPECT_TRUE(succeeded) << step.name;
            }
            // Returning false also ends the loop in failEachInTurn(), so one fault is not reported
            // again for each further allocation.
            if (HasFailure()) return false;
        }
        // Only after a fallback may the context be of the other kind, or the drawing reach one
        // screen instead of all.
        EXPECT_TRUE(fellBack || program.isDirect() == GetParam().direct);
        EXPECT_TRUE(program.drawsOn(GetParam().screens) || (fellBack && program.drawsOn(1)));
        return ranShort;
    }

    // Spares 0, 1, 2 and so on allocations until a run gets through without a failure. If a run
    // makes 40 in its steps, the 41st run is the clean one; `spared` then ends at 41, hence the 1
    // subtracted in the output.
    void failEachInTurn(heap::Shortage shortage) {
        const heap::Usage before = heap::held();
        size_t spared = 0;
        for (bool ranShort = true; ranShort; ++spared) {
            SCOPED_TRACE("after " + std::to_string(spared) + " allocations");
            heap::failAfter(spared, shortage);
            ranShort = runProgram();
            // The steps have collected their own failures, so one found here came after the last
            // step, while drawing or cleaning up.
            ASSERT_FALSE(heap::endShortage()) << "an allocation outside the steps";
            ASSERT_EQ(heap::held(), before);
            ASSERT_EQ(tracing::population(), tracing::Population{});
            ASSERT_THAT(errors.takeCodes(display), testing::IsEmpty());
        }
        // The last run never reached its failing allocation, so the shortage is still pending.
        heap::cancelShortage();
        // With 18 steps, at least 18 allocations must have failed. Fewer suggest that the heap's
        // hooks are not in place.
        EXPECT_GT(spared, std::size(kSteps)) << "the library's allocations are not intercepted";
        std::cout << spared - 1 << " allocations failed in turn\n";
    }
};

TEST_P(AllocationFailure, OneAtATime) { failEachInTurn(heap::Shortage::Brief); }

TEST_P(AllocationFailure, UntilTheStepHasEnded) { failEachInTurn(heap::Shortage::Lasting); }

INSTANTIATE_TEST_SUITE_P(, AllocationFailure, testing::ValuesIn(kContextKinds),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace qor::test
