// What has been set comes back.

#include <algorithm>
#include <numeric>
#include <vector>

#include "support/drawing_fixture.h"

// Xlib, which it includes, defines None as a macro: GoogleTest has to come first.
#include "support/client_extensions.h"

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using QueryTest = DrawingTest;

/// The `count` values that `query` stores behind `arguments`. Fails if it stores more.
template <typename T, typename... Params, typename... Args>
std::vector<T> valuesOf(size_t count, void (*query)(Params...), Args... arguments) {
    constexpr T kUntouched = 99;
    // The extra element at the end is a guard: a query that stores one value too many overwrites
    // it. With a count of 0 the guard is all there is, so nothing at all may be stored.
    std::vector<T> values(count + 1, kUntouched);
    // The parameter types come from the function pointer alone, so the arguments convert to them
    // as in a direct call.
    query(arguments..., values.data());
    EXPECT_EQ(values.back(), kUntouched);
    values.pop_back();
    return values;
}

/// Checks a state variable of one value through all four glGet functions.
void expectState(GLenum pname, GLint value) {
    SCOPED_TRACE(pname);
    EXPECT_THAT(valuesOf<GLint>(1, glGetIntegerv, pname), ElementsAre(value));
    EXPECT_THAT(valuesOf<GLfloat>(1, glGetFloatv, pname), ElementsAre(value));
    EXPECT_THAT(valuesOf<GLdouble>(1, glGetDoublev, pname), ElementsAre(value));
    // Any value but 0 has to come back as exactly 1, not as its low byte.
    EXPECT_THAT(valuesOf<GLboolean>(1, glGetBooleanv, pname), ElementsAre(value != 0));
}

TEST_F(QueryTest, StateOfTheRenderer) {
    glDepthFunc(GL_GEQUAL);
    glEnable(GL_FOG);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    expectState(GL_DEPTH_FUNC, GL_GEQUAL);
    expectState(GL_BLEND, GL_FALSE);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    // The alternating pattern would reveal components stored in the wrong order.
    EXPECT_THAT(valuesOf<GLboolean>(4, glGetBooleanv, GL_COLOR_WRITEMASK), ElementsAre(1, 0, 1, 0));
    EXPECT_THAT(valuesOf<GLint>(4, glGetIntegerv, GL_VIEWPORT), ElementsAre(0, 0, kSize, kSize));
    EXPECT_THAT(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                testing::ContainsRegex("^[1-9]\\."));
}

/// A program that believes the strings finds every entry point that they promise.
TEST_F(QueryTest, TheStringsPromiseOnlyWhatThisLibraryServes) {
    // The minor version has to end after one digit, so a string such as "1.30" does not match.
    EXPECT_THAT(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                testing::ContainsRegex("^1\\.[0-3]( |$)"));
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // A null string must end the test here, before the helpers below read it.
    ASSERT_TRUE(extensions);
    EXPECT_THAT(namesIn(extensions), testing::IsSupersetOf({"GL_ARB_multitexture", "GL_EXT_bgra"}));
    EXPECT_THAT(unservedIn(extensions), testing::IsEmpty());
}

TEST_F(QueryTest, PolygonOffsetAndLogicOpEnables) {
    for (const GLenum capability : {GL_POLYGON_OFFSET_POINT, GL_POLYGON_OFFSET_LINE,
                                    GL_POLYGON_OFFSET_FILL, GL_COLOR_LOGIC_OP}) {
        // The state is checked before the enable too; otherwise a query that answers GL_TRUE
        // regardless would pass.
        expectState(capability, GL_FALSE);
        glEnable(capability);
        expectState(capability, GL_TRUE);
    }
}

TEST_F(QueryTest, PixelStoreModes) {
    const GLenum counts[] = {
        GL_UNPACK_ROW_LENGTH,  GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS, GL_UNPACK_IMAGE_HEIGHT,
        GL_UNPACK_SKIP_IMAGES, GL_PACK_ROW_LENGTH,  GL_PACK_SKIP_ROWS,     GL_PACK_SKIP_PIXELS,
        GL_PACK_IMAGE_HEIGHT,  GL_PACK_SKIP_IMAGES,
    };
    // The values run from 256 to 265. They differ, so a mix-up of two modes shows, and they exceed
    // a byte: 256 cut down to a GLboolean would read as 0 instead of true.
    for (GLint value = 256; const GLenum pname : counts) glPixelStorei(pname, value++);
    // A second loop, so that all modes are set before the first is read. A mode that overwrites
    // another is found that way.
    for (GLint value = 256; const GLenum pname : counts) expectState(pname, value++);

    for (const GLenum pname : {GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST, GL_UNPACK_ALIGNMENT,
                               GL_PACK_SWAP_BYTES, GL_PACK_LSB_FIRST, GL_PACK_ALIGNMENT}) {
        // The initial value must not be 1 already, or reading 1 after the call would prove
        // nothing.
        EXPECT_THAT(valuesOf<GLint>(1, glGetIntegerv, pname), ElementsAre(testing::Ne(1)));
        glPixelStorei(pname, 1);
        expectState(pname, 1);
    }
}

TEST_F(QueryTest, ClientArrays) {
    // One element is enough, because nothing is drawn: the arrays are only described, and their
    // addresses returned.
    const GLshort data[1] = {};
    glColorPointer(3, GL_SHORT, 20, data);
    glEnableClientState(GL_COLOR_ARRAY);
    // The push saves the state without resetting it, so the color array set before it is still
    // there to be queried below.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // The texture coordinate calls and queries that follow refer to this unit, so it has to be
    // selected first.
    glClientActiveTexture(GL_TEXTURE1);
    glTexCoordPointer(2, GL_INT, 0, data);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    expectState(GL_COLOR_ARRAY_SIZE, 3);
    expectState(GL_COLOR_ARRAY_TYPE, GL_SHORT);
    expectState(GL_COLOR_ARRAY_STRIDE, 20);
    expectState(GL_COLOR_ARRAY, GL_TRUE);
    expectState(GL_CLIENT_ACTIVE_TEXTURE, GL_TEXTURE1);
    expectState(GL_TEXTURE_COORD_ARRAY_SIZE, 2);
    // The stride comes back as it was given. It is not replaced by the 8 bytes that two tightly
    // packed GL_INTs take.
    expectState(GL_TEXTURE_COORD_ARRAY_STRIDE, 0);
    expectState(GL_CLIENT_ATTRIB_STACK_DEPTH, 1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    void* pointer = nullptr;
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, data);

    glPopClientAttrib();
    // The size of 4 and the disabled array are the initial values, in force when the attributes
    // were pushed.
    expectState(GL_TEXTURE_COORD_ARRAY_SIZE, 4);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(QueryTest, MatricesPlainAndTransposed) {
    GLdouble matrix[16];
    // Sixteen different values, so that any two exchanged elements show.
    std::iota(std::begin(matrix), std::end(matrix), 0);
    glMatrixMode(GL_TEXTURE);
    glLoadTransposeMatrixd(matrix);
    EXPECT_THAT(valuesOf<GLdouble>(16, glGetDoublev, GL_TRANSPOSE_TEXTURE_MATRIX),
                ElementsAreArray(matrix));
    // OpenGL keeps matrices by columns. The array was loaded as rows, so its first column, 0, 4,
    // 8, 12, comes first here.
    EXPECT_THAT(valuesOf<GLfloat>(16, glGetFloatv, GL_TEXTURE_MATRIX),
                ElementsAre(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
}

TEST_F(QueryTest, Parameters) {
    // These fractions are exact in binary, which lets the checks below compare without a
    // tolerance.
    const GLfloat floats[] = {0.25, 0.5, 0.75, 1};
    const GLdouble doubles[] = {1, 2, 3, 4};
    // Only three of the four floats belong to a spot direction. It is transformed by the modelview
    // matrix when set, and comes back unchanged because that matrix is still the identity.
    glLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, floats);
    glMateriali(GL_BACK, GL_SHININESS, 17);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, floats);
    // This parameter is a single value, so only the first float, 0.25, is taken.
    glTexEnvfv(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, floats);
    glTexGendv(GL_T, GL_OBJECT_PLANE, doubles);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    // A clip plane is also stored in eye coordinates, so this too relies on the identity modelview
    // matrix.
    glClipPlane(GL_CLIP_PLANE3, doubles);

    EXPECT_THAT(valuesOf<GLfloat>(3, glGetLightfv, GL_LIGHT2, GL_SPOT_DIRECTION),
                ElementsAre(0.25, 0.5, 0.75));
    EXPECT_THAT(valuesOf<GLint>(1, glGetMaterialiv, GL_BACK, GL_SHININESS), ElementsAre(17));
    EXPECT_THAT(valuesOf<GLfloat>(4, glGetTexEnvfv, GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR),
                ElementsAreArray(floats));
    EXPECT_THAT(valuesOf<GLfloat>(1, glGetTexEnvfv, GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS),
                ElementsAre(0.25));
    EXPECT_THAT(valuesOf<GLdouble>(4, glGetTexGendv, GL_T, GL_OBJECT_PLANE),
                ElementsAreArray(doubles));
    EXPECT_THAT(valuesOf<GLint>(1, glGetTexParameteriv, GL_TEXTURE_2D, GL_TEXTURE_WRAP_T),
                ElementsAre(GL_CLAMP));
    EXPECT_THAT(valuesOf<GLdouble>(4, glGetClipPlane, GL_CLIP_PLANE3), ElementsAreArray(doubles));
}

TEST_F(QueryTest, AnUnknownPnameIsAnErrorAndStoresNothing) {
    // A count of 0 leaves only the guard element, which the failed query must not touch.
    valuesOf<GLint>(0, glGetIntegerv, 0x7777);
    EXPECT_EQ(glGetError(), GL_INVALID_ENUM);
}

TEST_F(QueryTest, TextureNamesInListsLongerThanARequest) {
    // At 4 bytes a name this is 280,000 bytes, while the 16-bit length of a plain X request,
    // counted in units of 4 bytes, ends at 262,140.
    constexpr GLsizei kCount = 70'000;
    std::vector<GLuint> names(kCount);
    // Only the two ends of the list get names. The zeros between them are ignored when the list is
    // deleted.
    glGenTextures(1, &names.front());
    glGenTextures(1, &names.back());
    // A generated name becomes a texture only once it is bound; until then glIsTexture denies it.
    for (const GLuint name : {names.front(), names.back()}) glBindTexture(GL_TEXTURE_2D, name);
    ASSERT_TRUE(glIsTexture(names.front()) && glIsTexture(names.back()));

    // When all are resident, OpenGL leaves the flags as they were.
    constexpr GLboolean kUntouched = 0x5A;
    // The zeros in `names` would be an error in a residence query, so this list repeats one valid
    // name.
    const std::vector<GLuint> sameName(kCount, names.back());
    std::vector<GLboolean> residences(kCount, kUntouched);
    EXPECT_TRUE(glAreTexturesResident(kCount, sameName.data(), residences.data()));
    EXPECT_EQ(std::ranges::count(residences, kUntouched), kCount);
    EXPECT_TRUE(glAreTexturesResident(1, &names.front(), residences.data()));
    EXPECT_EQ(residences.front(), kUntouched);

    // The first and the last name lie too far apart for one plain request, so both have to be
    // checked to know that the whole list arrived.
    glDeleteTextures(kCount, names.data());
    EXPECT_FALSE(glIsTexture(names.front()));
    EXPECT_FALSE(glIsTexture(names.back()));
}

}  // namespace
}  // namespace qor::test
