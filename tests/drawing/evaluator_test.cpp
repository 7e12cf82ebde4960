/*
 * Checks evaluators in two ways. Control points laid out with different strides are defined
 * through glMap and read back through glGetMap, for curves and surfaces in both float and double.
 * A surface map and a colour map are then evaluated together as a mesh, whose outline and colours
 * are read from the presented image.
 */
#include "support/drawing_fixture.h"

#include <numeric>

namespace qor::test {
namespace {

using testing::ElementsAre;

using EvaluatorTest = DrawingTest;

// Strides count elements of T, as in glMap, and not bytes. Point (u, v) starts at u * uStride + v
// * vStride: for {2, 3, 20, 5} the last point, (1, 2), starts at 20 + 10 = 30.
struct Grid {
    int uOrder;
    int vOrder;
    int uStride;
    int vStride;
};

// Must match the targets used below, which all end in _4. No stride in use may be smaller, or
// points would overlap.
constexpr int kComponents = 4;

/// Dense, with gaps, and transposed; each as a small command and as a large one.
constexpr Grid kGrids[] = {
    {2, 3, 12, 4}, {2, 3, 20, 5}, {2, 3, 4, 8}, {20, 18, 72, 4}, {20, 18, 100, 5}, {20, 18, 4, 80},
};

/// `define` and `get` are the glMap and glGetMap functions for T. A curve has a `uOrder` of 1.
template <typename T, typename Define, typename Get>
void expectMapComesBack(GLenum target, const Grid& grid, Define define, Get get) {
    std::vector<T> points(grid.uOrder * grid.uStride + grid.vOrder * grid.vStride);
    // Gives each element a value of its own, so a point taken from the wrong place shows. The
    // halves are exact in float, and would be lost if a value passed through an integer.
    std::iota(points.begin(), points.end(), T{0.5});
    std::vector<T> expected;
    for (int u = 0; u < grid.uOrder; ++u) {
        for (int v = 0; v < grid.vOrder; ++v) {
            const auto point = points.begin() + u * grid.uStride + v * grid.vStride;
            expected.insert(expected.end(), point, point + kComponents);
        }
    }
    std::vector<T> readBack(expected.size());
    std::vector<T> domain(4);
    // Only the glMap1 functions can be called with these six arguments; the glMap2 functions take
    // ten. A curve keeps its points along v, so it passes the v stride and order.
    if constexpr (std::is_invocable_v<Define, GLenum, T, T, GLint, GLint, const T*>) {
        define(target, 1, 2, grid.vStride, grid.vOrder, points.data());
        get(target, GL_DOMAIN, domain.data());
        // A curve's domain has two values. The zeros are the vector's own, and show that no more
        // was written.
        EXPECT_THAT(domain, ElementsAre(1, 2, 0, 0));
    } else {
        define(target, 1, 2, grid.uStride, grid.uOrder, 3, 4, grid.vStride, grid.vOrder,
               points.data());
        get(target, GL_DOMAIN, domain.data());
        EXPECT_THAT(domain, ElementsAre(1, 2, 3, 4));
    }
    get(target, GL_COEFF, readBack.data());
    EXPECT_EQ(readBack, expected);
}

TEST_F(EvaluatorTest, ControlPointsComeBackWithoutTheirGaps) {
    for (const Grid& grid : kGrids) {
        SCOPED_TRACE(testing::Message() << "grid " << &grid - kGrids);
        const Grid curve{1, grid.vOrder, 0, grid.vStride};
        expectMapComesBack<GLfloat>(GL_MAP1_COLOR_4, curve, glMap1f, glGetMapfv);
        expectMapComesBack<GLdouble>(GL_MAP1_VERTEX_4, curve, glMap1d, glGetMapdv);
        expectMapComesBack<GLfloat>(GL_MAP2_COLOR_4, grid, glMap2f, glGetMapfv);
        expectMapComesBack<GLdouble>(GL_MAP2_VERTEX_4, grid, glMap2d, glGetMapdv);
    }
}

TEST_F(EvaluatorTest, AMeshFollowsItsSurfaceAndItsColours) {
    // The top edge is a parabola from (0, 100) over (128, 150) to (256, 100).
    const GLfloat surface[3][2][3] = {
        {{0, 0, 0}, {0, 100, 0}}, {{128, 0, 0}, {128, 200, 0}}, {{256, 0, 0}, {256, 100, 0}}};
    const GLdouble redToBlue[2][4] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    usePixelCoordinates();
    // Three points in u, 6 floats apart, and two in v, 3 apart. A control point of 200 lifts the
    // middle of the top edge to 0.25 * 100 + 0.5 * 200 + 0.25 * 100 = 150.
    glMap2f(GL_MAP2_VERTEX_3, 0, 1, 6, 3, 0, 1, 3, 2, &surface[0][0][0]);
    glMap2d(GL_MAP2_COLOR_4, 0, 1, 4, 2, 0, 1, 4, 1, &redToBlue[0][0]);
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_MAP2_COLOR_4);
    // 32 steps over 256 pixels put a vertex at every eighth x, so the peak at x = 128 is itself a
    // vertex.
    glMapGrid2f(32, 0, 1, 4, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEvalMesh2(GL_FILL, 0, 32, 0, 4);

    const Image image = present();
    // The probes lie three pixels below and above the curved edge, to allow for how its border is
    // rasterized.
    EXPECT_THAT(image.at(0, 97), isNear(kRed));
    EXPECT_THAT(image.at(128, 147), isNear({127, 0, 128}));
    EXPECT_THAT(image.at(255, 97), isNear(kBlue));
    EXPECT_EQ(image.at(0, 103), kBlack);
    EXPECT_EQ(image.at(128, 153), kBlack);
}

}  // namespace
}  // namespace qor::test
