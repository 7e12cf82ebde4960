// Lighting, fog, clipping and the per-fragment operations.

#include "support/drawing_fixture.h"

namespace qor::test {
namespace {

class PipelineTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        usePixelCoordinates();
        // Depth starts at 1, the farthest value, and stencil at 0; the tests below count on both.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    /// A band of the window's width, from row `bottom` to below `top`. A greater z is nearer.
    static void band(int bottom, int top, GLfloat z = 0) {
        // glRecti draws at z = 0, so the depth has to come from the matrix, which is restored for
        // the next band.
        glPushMatrix();
        glTranslatef(0, 0, z);
        glRecti(0, bottom, kSize, top);
        glPopMatrix();
    }

    static void expectRow(const Image& image, int y, Rgb color) {
        const Rgb row[] = {image.at(5, y), image.at(100, y), image.at(160, y), image.at(250, y)};
        EXPECT_THAT(row, testing::Each(isNear(color))) << "row " << y;
    }
};

TEST_F(PipelineTest, LightsMaterialsAndNormalsMakeTheColor) {
    const GLfloat towardViewer[] = {0, 0, 1, 0};
    const GLfloat light[] = {1, 0.5, 1, 1};
    const GLfloat ambient[] = {0, 0, 0.2, 1};
    const GLfloat yellow[] = {1, 1, 0, 1};
    const GLfloat white[] = {1, 1, 1, 1};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT1);
    // A w of 0 makes the light directional, so the angle to the normal is the same across the
    // whole band.
    glLightfv(GL_LIGHT1, GL_POSITION, towardViewer);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, light);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, yellow);
    // With white here, the model's ambient light adds 0.2 * 255 = 51 to blue in all three bands.
    glMaterialfv(GL_FRONT, GL_AMBIENT, white);

    band(0, 10);
    // The cosine to the light is 0.6, so red falls to 0.6 * 255 = 153 and green to 0.6 * 0.5 *
    // 255, about 77.
    glNormal3d(0.8, 0, 0.6);
    band(10, 20);
    // Chosen before the enable: color material would otherwise start by writing the current color
    // into its default target, ambient and diffuse.
    glColorMaterial(GL_FRONT, GL_EMISSION);
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0, 1, 0);
    // The byte -128 maps to -1, which turns the normal away from the light. Only the green
    // emission and the ambient blue remain.
    glNormal3b(0, 0, -128);
    band(20, 30);

    const Image image = present();
    expectRow(image, 5, {255, 128, 51});
    expectRow(image, 15, {153, 77, 51});
    expectRow(image, 25, {0, 255, 51});
}

TEST_F(PipelineTest, TheNearerFragmentWinsUnlessItLeftNoDepth) {
    glEnable(GL_DEPTH_TEST);
    glColor3f(1, 0, 0);
    band(0, 10, 0.5);
    // Rows 10 to 19 get red but keep the cleared depth, so the farther green band can still
    // replace it there.
    glDepthMask(GL_FALSE);
    band(10, 20, 0.5);
    glDepthMask(GL_TRUE);
    glColor3f(0, 1, 0);
    band(0, 30, -0.5);
    // Now the farther fragment wins. Blue at -0.75 passes over green at -0.5, but in rows 30 to 39
    // nothing can exceed the cleared depth of 1.
    glDepthFunc(GL_GREATER);
    glColor3f(0, 0, 1);
    band(20, 40, -0.75);

    const Image image = present();
    expectRow(image, 5, kRed);
    expectRow(image, 15, kGreen);
    expectRow(image, 25, kBlue);
    expectRow(image, 35, kBlack);
}

TEST_F(PipelineTest, Blending) {
    glColor3f(1, 1, 0);
    band(0, 30);
    glEnable(GL_BLEND);
    glColor4f(0, 1, 1, 0.25);
    // Red is 0.75 * 255 = 191 from the yellow below, green adds up to 255, and blue is 0.25 * 255,
    // about 64.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    band(0, 10);
    glBlendColor(0.2, 0.4, 0.6, 1);
    // The destination counts for nothing here: the source (0, 1, 1) times the constant color gives
    // (0, 0.4, 0.6).
    glBlendFuncSeparateEXT(GL_CONSTANT_COLOR, GL_ZERO, GL_ONE, GL_ONE);
    band(10, 20);
    // GL_MIN ignores the blend factors, and the smaller components of (0, 1, 1) and (1, 1, 0) make
    // green.
    glBlendEquation(GL_MIN);
    band(20, 30);

    const Image image = present();
    expectRow(image, 5, {191, 255, 64});
    expectRow(image, 15, {0, 102, 153});
    expectRow(image, 25, kGreen);
}

TEST_F(PipelineTest, FogGrowsWithDistance) {
    const GLfloat blue[] = {0, 0, 1, 1};
    const GLint linear = GL_LINEAR;
    glEnable(GL_FOG);
    glFogiv(GL_FOG_MODE, &linear);
    glFogfv(GL_FOG_COLOR, blue);
    glFogf(GL_FOG_START, 0.25);
    glFogf(GL_FOG_END, 0.75);
    glColor3f(1, 0, 0);
    band(0, 10, -0.1);
    // Halfway between start and end: (0.75 - 0.5) / (0.75 - 0.25) = 0.5, an even mix of red and
    // blue. The other bands lie before the start and past the end.
    band(10, 20, -0.5);
    band(20, 30, -0.9);

    const Image image = present();
    expectRow(image, 5, kRed);
    expectRow(image, 15, {128, 0, 128});
    expectRow(image, 25, kBlue);
}

TEST_F(PipelineTest, ScissorClipPlaneAndStencilEachCutTheirShare) {
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 5, ~0U);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // The first band leaves only its mark in the stencil buffer, 5 in rows 0 to 99, and no color.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    band(0, 100);

    const GLdouble aboveRow40[] = {0, 1, 0, -40};
    glClipPlane(GL_CLIP_PLANE1, aboveRow40);
    glEnable(GL_CLIP_PLANE1);
    glScissor(20, 0, 220, kSize);
    glEnable(GL_SCISSOR_TEST);
    glStencilFunc(GL_EQUAL, 5, ~0U);
    // Without blue, the white band comes out yellow, which shows that the color mask is in force
    // again.
    glColorMask(GL_TRUE, GL_TRUE, GL_FALSE, GL_TRUE);
    band(0, kSize);

    const Image image = present();
    // The scissor leaves columns 20 to 239, the plane rows from 40 up, and the stencil rows below
    // 100.
    EXPECT_EQ(image.count(kYellow), 220 * 60);
    EXPECT_EQ(image.at(20, 40), kYellow);
    EXPECT_EQ(image.at(239, 99), kYellow);
}

TEST_F(PipelineTest, PopAttribBringsStateBack) {
    glColor3f(0, 1, 0);
    glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT);
    glColor3f(1, 0, 0);
    glEnable(GL_CULL_FACE);
    // glRecti winds counterclockwise, so it now shows its back and is culled: row 5 stays black.
    // Popping the polygon group undoes both this and the culling.
    glFrontFace(GL_CW);
    band(0, 10);
    glPopAttrib();
    band(10, 20);

    const Image image = present();
    expectRow(image, 5, kBlack);
    expectRow(image, 15, kGreen);
}

}  // namespace
}  // namespace qor::test
