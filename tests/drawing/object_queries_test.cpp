// The queries that copy a whole object, whose size only the server knows.

#include "support/object_queries.h"
#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

class ObjectQueriesTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        queries = makeQueriedObjects();
        ASSERT_EQ(glGetError(), GLenum{GL_NO_ERROR});
        setColor = glGenLists(3);
        end = setColor + 1;
        begin = setColor + 2;
        glNewList(setColor, GL_COMPILE);
        glColor3f(1, 0, 0);
        glEndList();
        glNewList(end, GL_COMPILE);
        glEnd();
        glEndList();
        glNewList(begin, GL_COMPILE);
        glBegin(GL_POINTS);
        glEndList();
    }

    std::vector<ObjectQuery> queries;
    GLuint setColor = 0;
    GLuint end = 0;
    GLuint begin = 0;
};

TEST_F(ObjectQueriesTest, WriteTheWholeObjectAndNoMore) {
    for (const ObjectQuery& each : queries) {
        SCOPED_TRACE(each.name);
        EXPECT_GT(each.size, 0U);
        EXPECT_EQ(bytesWrittenBy(each.query), each.size);
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

/// Inside a primitive a server answers no query, and the counts of its replies may be anything.
/// Where a called list leaves the primitive, only the server knows.
TEST_F(ObjectQueriesTest, WriteNothingInsideAPrimitiveThatACalledListKeepsOpen) {
    for (const ObjectQuery& each : queries) {
        SCOPED_TRACE(each.name);
        glBegin(GL_POINTS);
        glCallList(setColor);
        EXPECT_EQ(bytesWrittenBy(each.query), 0U);
        glEnd();
        EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION});

        glBegin(GL_POINTS);
        glCallList(end);
        EXPECT_EQ(bytesWrittenBy(each.query), each.size) << "after a list that ends it";
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

/// A glBegin that a server refuses leaves it where it was, and so tells nothing of where a called
/// list has left it. The headless server answers a query inside a primitive with whatever it holds,
/// so it is asked for the size of a larger table first.
TEST_F(ObjectQueriesTest, WriteNothingAfterARefusedBeginInsideAPrimitiveThatACalledListOpened) {
    constexpr GLsizei kEntries = 16;
    const std::vector<GLfloat> entries(kEntries, 0.5F);
    glPixelMapfv(GL_PIXEL_MAP_I_TO_R, kEntries, entries.data());
    const auto query = [](void* to) {
        glGetPixelMapfv(GL_PIXEL_MAP_I_TO_R, static_cast<GLfloat*>(to));
    };
    ASSERT_EQ(bytesWrittenBy(query), kEntries * sizeof(GLfloat));

    for (const GLenum refused : {GLenum{0x7777}, GLenum{GL_TRIANGLE_LIST_QOR}}) {
        SCOPED_TRACE(testing::Message() << "glBegin(0x" << std::hex << refused << ")");
        GLint largest = 0;
        glGetIntegerv(GL_MAX_PIXEL_MAP_TABLE, &largest);
        glCallList(begin);
        glBegin(refused);
        EXPECT_EQ(bytesWrittenBy(query), 0U);
        glEnd();
        EXPECT_FALSE(waitingErrors().empty());
        EXPECT_EQ(bytesWrittenBy(query), kEntries * sizeof(GLfloat)) << "after glEnd";
    }
}

/// The server records the error of the first query there and keeps it, recording no other while it
/// waits. Nor does the client add its own for the next one.
TEST_F(ObjectQueriesTest, QueriesInsideAPrimitiveThatACalledListOpensGiveOneError) {
    for (const ObjectQuery& each : queries) {
        SCOPED_TRACE(each.name);
        glCallList(begin);
        EXPECT_EQ(bytesWrittenBy(each.query), 0U);
        EXPECT_EQ(bytesWrittenBy(each.query), 0U);
        glEnd();
        EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION});
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
}

/// Once glGetError has given the error that the server kept, the client records its own again, for
/// what it refuses in the next primitive.
TEST_F(ObjectQueriesTest, AfterTheKeptErrorIsGivenARefusedQueryRaisesOneAgain) {
    for (const ObjectQuery& each : queries) {
        SCOPED_TRACE(each.name);
        glCallList(begin);
        EXPECT_EQ(bytesWrittenBy(each.query), 0U);
        glEnd();
        EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION});

        glBegin(GL_POINTS);
        EXPECT_EQ(bytesWrittenBy(each.query), 0U);
        glEnd();
        EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION}) << "in the next primitive";
    }
}

/// The strings are kept, but not the empty answer to a question that came inside a primitive.
TEST_F(ObjectQueriesTest, AStringAskedInsideAPrimitiveIsAskedAgainOutside) {
    glBegin(GL_POINTS);
    glCallList(setColor);
    EXPECT_EQ(glGetString(GL_RENDERER), nullptr);
    glEnd();
    EXPECT_EQ(glGetError(), GLenum{GL_INVALID_OPERATION});
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_STRNE(renderer, "");
}

}  // namespace
}  // namespace qor::test
