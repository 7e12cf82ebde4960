// How often a query makes the client wait for the server. Each wait for a reply goes through
// _XReply, which this program takes over to count them.

#include <dlfcn.h>

#include <atomic>

#include "support/object_queries.h"
#include "support/wire_fixture.h"

#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

std::atomic<int> replyWaits{0};

}  // namespace

extern "C" __attribute__((visibility("default"))) Status _XReply(Display* display, xReply* reply,
                                                                 int extra, Bool discard) {
    using Wait = Status (*)(Display*, xReply*, int, Bool);
    static const auto wait = reinterpret_cast<Wait>(dlsym(RTLD_NEXT, "_XReply"));
    ++replyWaits;
    return wait(display, reply, extra, discard);
}

namespace qor::test {
namespace {

/// The waits of `call`.
int waitsOf(const std::function<void()>& call) {
    replyWaits = 0;
    call();
    return replyWaits.exchange(0);
}

class WaitsTest : public WireTest {
protected:
    void SetUp() override {
        WireTest::SetUp();
        server().clearScripts();
        queries = makeQueriedObjects();
        setColor = glGenLists(1);
        glNewList(setColor, GL_COMPILE);
        glColor3f(1, 0, 0);
        glEndList();
        ASSERT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }

    std::vector<ObjectQuery> queries;
    GLuint setColor = 0;
};

/// The questions that size the object, and where a called list has left the client in doubt the
/// one whether the server is inside a primitive, go out with the query and cost no wait of their
/// own.
TEST_F(WaitsTest, AQueryThatCopiesAWholeObjectWaitsOnce) {
    GLint value = 0;
    ASSERT_EQ(waitsOf([&] { glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value); }), 1);
    for (const ObjectQuery& each : queries) {
        SCOPED_TRACE(each.name);
        std::vector<std::byte> memory(each.size + 64);
        EXPECT_EQ(waitsOf([&] { each.query(memory.data()); }), 1);
        glCallList(setColor);
        EXPECT_EQ(waitsOf([&] { each.query(memory.data()); }), 1) << "after a called list";
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

}  // namespace
}  // namespace qor::test
