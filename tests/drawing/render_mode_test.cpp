// Feedback and selection.

#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

using testing::_;
using testing::ElementsAre;
using RenderModeTest = DrawingTest;

TEST_F(RenderModeTest, FeedbackReportsInPlaceOfDrawing) {
    usePixelCoordinates();
    glClear(GL_COLOR_BUFFER_BIT);
    GLfloat results[] = {-1, -1, -1, -1, -1, -1, -1, -1};
    glFeedbackBuffer(8, GL_2D, results);
    EXPECT_EQ(glRenderMode(GL_FEEDBACK), 0);
    glPassThrough(42);
    glBegin(GL_LINES);
    glVertex2i(16, 32);
    glVertex2i(240, 64);
    glEnd();

    const auto lineToken = testing::AnyOf(GL_LINE_TOKEN, GL_LINE_RESET_TOKEN);
    // The number of values written: 2 for the pass-through, 1 line token and 2 vertices of 2
    // coordinates make 7. The eighth value must still be -1.
    EXPECT_EQ(glRenderMode(GL_RENDER), 7);
    EXPECT_THAT(results, ElementsAre(GL_PASS_THROUGH_TOKEN, 42, lineToken, 16, 32, 240, 64, -1));
    EXPECT_EQ(present().count(kWhite), 0);
}

TEST_F(RenderModeTest, SelectionReportsTheNamesOfWhatIsInView) {
    GLuint results[] = {9, 9, 9, 9, 9, 9};
    glSelectBuffer(6, results);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(1);
    glPushName(2);
    // Outside the view, which spans -1 to 1 here, so names 1 and 2 together give no hit.
    glRecti(5, 5, 6, 6);
    glLoadName(3);
    glRecti(-1, -1, 1, 1);
    glPopName();

    EXPECT_EQ(glRenderMode(GL_RENDER), 1);
    // One hit record takes five values: the number of names, the least and greatest depth, then
    // names 1 and 3. The final 9 shows that nothing was written after it.
    EXPECT_THAT(results, ElementsAre(2, _, _, 1, 3, 9));
}

TEST_F(RenderModeTest, AnOverflowFillsTheBufferAndNoMore) {
    // A larger buffer first: the server keeps its own at the largest size that it has seen.
    GLfloat results[] = {-1, -1, -1, -1, -1, -1};
    glFeedbackBuffer(6, GL_2D, results);
    glFeedbackBuffer(3, GL_2D, results);
    glRenderMode(GL_FEEDBACK);
    glPassThrough(1);
    glPassThrough(2);

    // Two pass-throughs need 4 values and the buffer takes 3, so the result is negative: the
    // second token fits and its value does not.
    EXPECT_LT(glRenderMode(GL_RENDER), 0);
    EXPECT_THAT(results, ElementsAre(GL_PASS_THROUGH_TOKEN, 1, GL_PASS_THROUGH_TOKEN, -1, -1, -1));
}

TEST_F(RenderModeTest, ARefusedBufferDoesNotReplaceTheOneInUse) {
    GLfloat inUse[2] = {};
    GLfloat refused[2] = {};
    glFeedbackBuffer(2, GL_2D, inUse);
    glRenderMode(GL_FEEDBACK);
    // GL takes no new buffer in feedback mode, so the pass-through below must still go to `inUse`.
    glFeedbackBuffer(2, GL_2D, refused);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    glPassThrough(42);

    EXPECT_EQ(glRenderMode(GL_RENDER), 2);
    EXPECT_THAT(inUse, ElementsAre(GL_PASS_THROUGH_TOKEN, 42));
    void* pointer = nullptr;
    glGetPointerv(GL_FEEDBACK_BUFFER_POINTER, &pointer);
    EXPECT_EQ(pointer, inUse);
}

}  // namespace
}  // namespace qor::test
