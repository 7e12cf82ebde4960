// Programs that make a multi-screen context change between forwarding and recording as they run:
// it forwards while it draws to the front buffer, and records again for the back buffer or a list.

#include "support/drawing_fixture.h"

#include <set>

namespace qor::test {
namespace {

class ModeSwitchTest : public DrawingTest {
protected:
    static constexpr int kRowHeight = 16;

    void SetUp() override {
        DrawingTest::SetUp();
        usePixelCoordinates();
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Switches to forwarding and back around `commands`. What they draw lands in the front buffer,
    // so rows that expectRows is to see must be drawn outside.
    template <typename Commands>
    static void whileForwarding(Commands commands) {
        glDrawBuffer(GL_FRONT);
        commands();
        glDrawBuffer(GL_BACK);
    }

    template <typename Commands>
    static void compile(GLuint list, Commands commands) {
        glNewList(list, GL_COMPILE);
        commands();
        glEndList();
    }

    /// Each row crosses every screen, and lies above the last.
    void drawRow() {
        // The colour is whatever is current, so a row records which list ran last before it. Row
        // 2, for instance, covers y from 32 to 48.
        glRecti(0, rows_ * kRowHeight, kSize, (rows_ + 1) * kRowHeight);
        ++rows_;
    }

    // Entry i of `colors` belongs to the i-th drawRow. The picture is presented once, and the
    // lowest line of each row is checked at every x, so that no screen's part is left out.
    void expectRows(const std::vector<Rgb>& colors) const {
        const Image image = present();
        for (int row = 0; row < rows_; ++row) {
            for (int x = 0; x < kSize; ++x) {
                ASSERT_EQ(image.at(x, row * kRowHeight), colors.at(row)) << x << " in row " << row;
            }
        }
    }

private:
    int rows_ = 0;
};

TEST_F(ModeSwitchTest, CallListsUsesTheListBaseOfTheMoment) {
    constexpr GLuint kRedList = 10, kGreenList = 20, kBlueList = 30, kSetsBlueBase = 1,
                     kCallsBase = 2;
    const auto callBase = [] { glCallLists(1, GL_UNSIGNED_BYTE, ""); };
    compile(kRedList, [] { glColor3f(1, 0, 0); });
    compile(kGreenList, [] { glColor3f(0, 1, 0); });
    compile(kBlueList, [] { glColor3f(0, 0, 1); });
    compile(kSetsBlueBase, [] { glListBase(kBlueList); });
    compile(kCallsBase, callBase);

    // The base is set while forwarding but used after the return to recording, so it must survive
    // the switch.
    whileForwarding([] { glListBase(kRedList); });
    callBase();
    drawRow();

    glListBase(kGreenList);
    // The pop must bring back the green base, though the red one was set after it.
    glPushAttrib(GL_LIST_BIT);
    glListBase(kRedList);
    glPopAttrib();
    callBase();
    drawRow();

    // Here the base changes inside a called list, not through a direct glListBase.
    glCallList(kSetsBlueBase);
    callBase();
    drawRow();

    glListBase(kRedList);
    // A compiled glCallLists takes the base that holds when it runs. No base had been set when
    // this list was compiled, and red is set by now.
    glCallList(kCallsBase);
    drawRow();

    expectRows({kRed, kGreen, kBlue, kRed});
}

TEST_F(ModeSwitchTest, NoNameIsHandedOutTwice) {
    std::set<GLuint> lists;
    std::set<GLuint> textures;
    // Takes one texture name and one list name, and fails if either has been seen before in its
    // own set.
    const auto generate = [&] {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        EXPECT_TRUE(textures.insert(texture).second) << texture;
        EXPECT_TRUE(lists.insert(glGenLists(1)).second);
    };

    generate();
    whileForwarding(generate);
    generate();
    {
        // Its context becomes current and shares names with the first, so it may hand out none of
        // those already taken. The names that it takes stay taken when it is destroyed at the end
        // of the block.
        const GlWindow sharing(display, kPlaceBelow, usualVisual(), gl->context);
        generate();
    }
    gl->makeCurrent();
    generate();
}

TEST_F(ModeSwitchTest, ObjectsAreKnownInEitherModeWhicheverMadeThem) {
    constexpr GLuint kRecorded = 5, kForwarded = 6;
    // The same number serves for a texture and for the list that binds it, as GL keeps the two
    // kinds of name apart.
    const auto define = [](GLuint name, Rgb color) {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, &color);
        compile(name, [=] { glBindTexture(GL_TEXTURE_2D, name); });
    };
    define(kRecorded, kRed);
    whileForwarding([&] {
        EXPECT_TRUE(glIsList(kRecorded) && glIsTexture(kRecorded));
        define(kForwarded, kGreen);
    });
    EXPECT_TRUE(glIsList(kForwarded) && glIsTexture(kForwarded));

    glEnable(GL_TEXTURE_2D);
    // One texture and list were made in each mode. The rows are drawn in the unchanged white, so
    // their colour comes from the texture that the list binds.
    for (const GLuint list : {kRecorded, kForwarded}) {
        glCallList(list);
        drawRow();
    }
    expectRows({kRed, kGreen});
}

}  // namespace
}  // namespace qor::test
