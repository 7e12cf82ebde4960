// What the library keeps on the heap, and when it allocates.

#include "faults/heap_fixture.h"

#include <memory>
#include <utility>

#include "context/client_context.h"
#include "tracing/gl_calls.h"

namespace qor::test {
namespace {

void drawTriangles(int count) {
    glBegin(GL_TRIANGLES);
    for (int vertex = 0; vertex < 3 * count; ++vertex) {
        glColor4ub(1, 2, 3, 4);
        glNormal3f(0, 0, 1);
        glTexCoord2f(0, 0);
        glVertex3f(0, 0, 0);
    }
    glEnd();
}

class Memory : public HeapTest {
protected:
    void SetUp() override {
        HeapTest::SetUp();
        gl.emplace(display, kPlace);
    }

    /// The real server's work is slow, and has no bearing on the client's heap.
    void spareTheServer(std::initializer_list<int> opcodes) {
        for (const int opcode : opcodes) server().onGlx(opcode, Action::swallow());
    }

    /// The first round may fill caches. The others must leave the heap as they find it.
    static void expectFlatOver(int rounds, const std::function<void()>& round) {
        round();
        const heap::Usage first = heap::held();
        for (int i = 1; i < rounds; ++i) {
            round();
            tracing::takeCalls();
        }
        EXPECT_EQ(heap::held(), first);
    }
};

TEST_P(Memory, VerticesAllocateNothing) {
    const size_t before = heap::requestCount();
    drawTriangles(20'000);  // Several times what any buffer holds.
    glFinish();
    EXPECT_EQ(heap::requestCount(), before);
}

TEST_P(Memory, TemporaryBuffersAreGoneWhenTheCallReturns) {
    const heap::Usage before = heap::held();
    for (const auto work : {uploadLargeImage, readRowsApart, drawLargeArrays, copyPixels}) {
        work();
        EXPECT_EQ(heap::held(), before);
    }
}

TEST_P(Memory, StaysFlatOverTenThousandFrames) {
    spareTheServer({glx::kRender, glx::kSwapBuffers});
    expectFlatOver(10'000, [this] {
        glClear(GL_COLOR_BUFFER_BIT);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        drawTriangles(1);
        glPopClientAttrib();
        glXQueryExtensionsString(display, 0);
        glXSwapBuffers(display, gl->window);
    });
}

TEST_P(Memory, StaysFlatOverAThousandContexts) {
    spareTheServer({glx::kRender, glx::kCreateContext, glx::kDestroyContext});
    server().onGlx(glx::kMakeCurrent, Action::reply(WireBytes().u32(1)));
    server().onGlx(glx::kGetString, Action::replyString("text"));
    bool whileCurrent = false;
    expectFlatOver(1'000, [&] {
        GLXContext context = glXCreateContext(display, gl->visual.get(), nullptr, True);
        ASSERT_TRUE(glXMakeCurrent(display, gl->window, context));
        glGetString(GL_EXTENSIONS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        drawTriangles(1);

        whileCurrent = !whileCurrent;
        if (!whileCurrent) gl->makeCurrent();
        glXDestroyContext(display, context);
        gl->makeCurrent();
    });
}

TEST_P(Memory, StaysFlatOverManyGlxWindows) {
    GLXFBConfig config = glXGetFBConfigFromVisualSGIX(display, gl->visual.get());
    const Window window = createWindow(display, kPlace, gl->visual.get());
    expectFlatOver(10, [&] {
        const GLXWindow glxWindow = glXCreateWindow(display, config, window, nullptr);
        ASSERT_TRUE(glXMakeCurrent(display, glxWindow, gl->context));
        gl->makeCurrent();
        glXDestroyWindow(display, glxWindow);
    });
}

TEST_P(Memory, StaysFlatOverManyDisplays) {
    // Closing with the context current, and after destroying it.
    for (const bool destroyFirst : {false, true}) {
        SCOPED_TRACE(destroyFirst ? "destroyed first" : "closed while current");
        expectFlatOver(5, [&] {
            Display* other = XOpenDisplay(DisplayString(display));
            ASSERT_TRUE(other);
            auto window = std::make_unique<GlWindow>(other, kPlace);
            glClear(GL_COLOR_BUFFER_BIT);
            glFinish();
            if (destroyFirst) window.reset();
            XCloseDisplay(other);
            if (window) glXDestroyContext(other, std::exchange(window->context, nullptr));
            gl->makeCurrent();
        });
    }
}

INSTANTIATE_TEST_SUITE_P(, Memory, testing::ValuesIn(kContextKinds),
                         testing::PrintToStringParamName());

/// These take a buffer for the screens to read into, or give each screen one to write to.
bool takesABuffer(std::string_view slot) {
    return slot.starts_with("Copy") || slot == "FeedbackBuffer" || slot == "SelectBuffer";
}

using Forwarders = Memory;

TEST_P(Forwarders, AllocateNothingAndTakeNoLock) {
    // Forwarding for good: a list call would otherwise begin recording, once other tests have
    // loaded the threads library.
    GLXContext context = glXCreateContext(display, gl->visual.get(), nullptr, True);
    reinterpret_cast<GlxClientContext*>(context)->threadsAllowed = false;
    ASSERT_TRUE(glXMakeCurrent(display, gl->window, context));

    const auto expectEveryForwarderFree = [] {
        // A lock that the forwarders could take exists in this program at the least.
        ASSERT_GT(heap::lockCount(), 0);
        for (const GlCall& call : slotCalls(currentRoute())) {
            if (!call.filled || takesABuffer(call.slot)) continue;
            const size_t requests = heap::requestCount();
            const size_t locks = heap::lockCount();
            call();
            EXPECT_EQ(heap::requestCount(), requests) << call.slot;
            EXPECT_EQ(heap::lockCount(), locks) << call.slot;
        }
        tracing::takeCalls();
    };
    expectEveryForwarderFree();
    SCOPED_TRACE("in a multi-threaded program");
    glXInitThreadsQOR();
    expectEveryForwarderFree();

    gl->makeCurrent();
    glXDestroyContext(display, context);
}

INSTANTIATE_TEST_SUITE_P(, Forwarders, testing::Values(kContextKinds[2]),
                         testing::PrintToStringParamName());

using ContextSize = Memory;

TEST_P(ContextSize, IsTheRenderBufferAndAtMost32KiB) {
    constexpr int kPortableStackDepth = 16;  // All that OpenGL promises.
    const size_t renderBuffer = 4 * XMaxRequestSize(display);
    const size_t before = heap::held().bytes;
    const GlWindow second(display, kPlace);
    for (const GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_EXTENSIONS}) glGetString(name);
    for (int level = 0; level < kPortableStackDepth; ++level)
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    uploadLargeImage();
    drawLargeArrays();

    EXPECT_THAT(heap::held().bytes - before,
                testing::AllOf(testing::Gt(renderBuffer), testing::Le(renderBuffer + 32 * 1024)));
}

INSTANTIATE_TEST_SUITE_P(, ContextSize, testing::Values(kIndirect),
                         testing::PrintToStringParamName());

using ImageCopies = Memory;

/// Each image goes straight into the render buffer, or straight from the caller's memory onto the
/// wire. Only a large image with gaps takes a block, of its own size, to be packed in.
TEST_P(ImageCopies, TakeATemporaryBlockOnlyForALargeImageWithGaps) {
    spareTheServer({glx::kRender, glx::kRenderLarge});
    constexpr GLsizei kSmall = 8;
    constexpr GLsizei kLarge = 128;
    const std::vector<GLuint> pixels(2 * kLarge * kLarge);
    const auto upload = [&](GLsizei side, GLint rowLength) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        const size_t before = heap::requestCount();
        const heap::Usage held = heap::held();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        glFinish();
        EXPECT_EQ(heap::held(), held);
        return heap::requestCount() - before;
    };
    EXPECT_EQ(upload(kSmall, 0), 0U) << "small and tight";
    EXPECT_EQ(upload(kSmall, 2 * kSmall), 0U) << "small, rows apart";
    EXPECT_EQ(upload(kLarge, 0), 0U) << "large and tight";
    EXPECT_EQ(upload(kLarge, 2 * kLarge), 1U) << "large, rows apart";
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

INSTANTIATE_TEST_SUITE_P(, ImageCopies, testing::Values(kIndirect),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace qor::test
