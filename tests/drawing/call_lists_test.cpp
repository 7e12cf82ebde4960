/*
 * Checks how glCallLists decodes its array of names. SetUp compiles the lists once, and stripesOf
 * calls them through the array and samples the first pixel of each stripe. The order of the
 * colours then tells which names were read.
 */
#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

/// Three lists behind the list base, which each draw a stripe of their colour and step right.
class CallListsTest : public DrawingTest {
protected:
    static constexpr int kStripeWidth = 80;

    void SetUp() override {
        DrawingTest::SetUp();
        usePixelCoordinates();
        GLuint list = glGenLists(4);
        // The base is itself the first generated name, so offsets 1, 2 and 3 give red, green and
        // blue.
        glListBase(list);
        for (const Rgb& color : {kRed, kGreen, kBlue}) {
            glNewList(++list, GL_COMPILE);
            glColor3ub(color.red, color.green, color.blue);
            glRecti(0, 0, kStripeWidth, 1);
            glTranslatef(kStripeWidth, 0, 0);
            glEndList();
        }
    }

    template <typename T>
    std::vector<Rgb> stripesOf(GLenum type, const std::vector<T>& names, GLsizei count = 3) {
        // The lists leave their translations in the matrix; without this a second call would start
        // at x = 240.
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT);
        glCallLists(count, type, names.data());
        const Image image = present();
        return {image.at(0, 0), image.at(kStripeWidth, 0), image.at(2 * kStripeWidth, 0)};
    }

    const std::vector<Rgb> expected = {kBlue, kRed, kGreen};
};

TEST_F(CallListsTest, NamesMayHaveAnyType) {
    EXPECT_EQ(stripesOf<GLbyte>(GL_BYTE, {3, 1, 2}), expected);
    EXPECT_EQ(stripesOf<GLubyte>(GL_UNSIGNED_BYTE, {3, 1, 2}), expected);
    EXPECT_EQ(stripesOf<GLshort>(GL_SHORT, {3, 1, 2}), expected);
    EXPECT_EQ(stripesOf<GLushort>(GL_UNSIGNED_SHORT, {3, 1, 2}), expected);
    EXPECT_EQ(stripesOf<GLint>(GL_INT, {3, 1, 2}), expected);
    EXPECT_EQ(stripesOf<GLuint>(GL_UNSIGNED_INT, {3, 1, 2}), expected);
    EXPECT_EQ(stripesOf<GLfloat>(GL_FLOAT, {3, 1, 2}), expected);
    // The high byte comes first: 0, 3 is 0 * 256 + 3. The count stays 3, in names rather than
    // bytes.
    EXPECT_EQ(stripesOf<GLubyte>(GL_2_BYTES, {0, 3, 0, 1, 0, 2}), expected);
    EXPECT_EQ(stripesOf<GLubyte>(GL_3_BYTES, {0, 0, 3, 0, 0, 1, 0, 0, 2}), expected);
    EXPECT_EQ(stripesOf<GLubyte>(GL_4_BYTES, {0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2}), expected);
}

TEST_F(CallListsTest, ALongListIsCalledToItsEnd) {
    // With the last three, the names take 280,006 bytes, more than the 262,140 of a core X
    // request.
    std::vector<GLushort> names(140'000, 0);  // the list at the base is empty
    names.insert(names.end(), {3, 1, 2});
    EXPECT_EQ(stripesOf(GL_UNSIGNED_SHORT, names, static_cast<GLsizei>(names.size())), expected);
}

}  // namespace
}  // namespace qor::test
