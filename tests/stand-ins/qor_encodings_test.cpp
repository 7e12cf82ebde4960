// An indirect context on the wall takes the stand-in for a Qor server, and sends it the Qor
// encodings, which the headless server behind it refuses. The stand-in turns them into what the
// headless server takes, so that a mistake ends in a GL error as on a Qor server.

#include "support/gl_window.h"
#include "support/scoped_env.h"
#include "support/server_fixture.h"

namespace qor::test {
namespace {

using testing::IsEmpty;

constexpr GLenum kRgbDxt1 = 0x83F0;
constexpr GLenum kUnknownTable = GL_COLOR_TABLE + 77;

/// Enough for the largest image below that the client reads.
GLubyte bytes[16 * 1024];

struct Call {
    const char* what;
    GLenum error;
    void (*call)();
    /// The proxy whose width the call sets, and the width that the headless server gives it.
    GLenum proxy = GL_NONE;
    GLint proxyWidth = 0;
};

class QorEncodings : public ServerTest {
protected:
    void SetUp() override {
        connect({.screens = 4});
        gl.emplace(display, Rect{0, 0, 64, 64});
        ASSERT_FALSE(glXIsDirect(display, gl->context));
    }
    void TearDown() override { gl.reset(); }

    ScopedEnv indirect{"QOR_OGL_FORCE_INDIRECT", "1"};
    std::optional<GlWindow> gl;
};

// The headless server has neither convolution nor colour tables, and compresses no 1D or 3D
// images in this format. The large calls travel as RenderLarge series.
TEST_F(QorEncodings, EndInTheGlErrorsOfTheHeadlessServer) {
    const Call calls[] = {
        {"separable filter", GL_INVALID_OPERATION,
         [] {
             glSeparableFilter2D(GL_SEPARABLE_2D, GL_RGBA, 7, 4, GL_RGBA, GL_UNSIGNED_BYTE, bytes,
                                 bytes);
         }},
        {"large separable filter", GL_INVALID_OPERATION,
         [] {
             glSeparableFilter2D(GL_SEPARABLE_2D, GL_RGBA, 1024, 1024, GL_RGBA, GL_UNSIGNED_BYTE,
                                 bytes, bytes);
         }},
        {"compressed 2D proxy", GL_NO_ERROR,
         [] { glCompressedTexImage2D(GL_PROXY_TEXTURE_2D, 0, kRgbDxt1, 4, 4, 0, 8, nullptr); },
         GL_PROXY_TEXTURE_2D, 4},
        {"compressed cube map proxy", GL_NO_ERROR,
         [] { glCompressedTexImage2D(GL_PROXY_TEXTURE_CUBE_MAP, 0, kRgbDxt1, 4, 4, 0, 8, bytes); },
         GL_PROXY_TEXTURE_CUBE_MAP, 4},
        {"compressed 3D proxy", GL_INVALID_ENUM,
         [] { glCompressedTexImage3D(GL_PROXY_TEXTURE_3D, 0, kRgbDxt1, 4, 4, 1, 0, 8, nullptr); },
         GL_PROXY_TEXTURE_3D, 0},
        {"compressed 1D proxy", GL_INVALID_ENUM,
         [] { glCompressedTexImage1D(GL_PROXY_TEXTURE_1D, 0, kRgbDxt1, 4, 0, 8, nullptr); },
         GL_PROXY_TEXTURE_1D, 0},
        {"compressed 1D", GL_INVALID_ENUM,
         [] { glCompressedTexImage1D(GL_TEXTURE_1D, 0, kRgbDxt1, 4, 0, 8, bytes); }},
        {"large compressed 1D", GL_INVALID_ENUM,
         [] { glCompressedTexImage1D(GL_TEXTURE_1D, 0, kRgbDxt1, 4, 0, sizeof bytes, bytes); }},
        {"compressed 1D sub-image", GL_INVALID_ENUM,
         [] { glCompressedTexSubImage1D(GL_TEXTURE_1D, 0, 0, 4, kRgbDxt1, 8, bytes); }},
        {"compressed 1D sub-image of a proxy", GL_INVALID_ENUM,
         [] { glCompressedTexSubImage1D(GL_PROXY_TEXTURE_1D, 0, 0, 4, kRgbDxt1, 8, bytes); }},
        {"compressed 2D sub-image of a proxy", GL_INVALID_ENUM,
         [] { glCompressedTexSubImage2D(GL_PROXY_TEXTURE_2D, 0, 0, 0, 4, 4, kRgbDxt1, 8, bytes); }},
        {"compressed 3D sub-image of a proxy", GL_INVALID_ENUM,
         [] {
             glCompressedTexSubImage3D(GL_PROXY_TEXTURE_3D, 0, 0, 0, 0, 4, 4, 1, kRgbDxt1, 8,
                                       nullptr);
         }},
        {"colour table of an unknown target", GL_INVALID_OPERATION,
         [] { glColorTable(kUnknownTable, GL_RGBA, 4, GL_RGBA, GL_UNSIGNED_BYTE, bytes); }},
        {"colour table of an unknown target, without pixels", GL_INVALID_OPERATION,
         [] { glColorTable(kUnknownTable, GL_RGB, 5, GL_RGB, GL_UNSIGNED_SHORT, nullptr); }},
        {"colour table too long for a Render request", GL_INVALID_OPERATION,
         [] { glColorTable(kUnknownTable, GL_RGBA, 1 << 16, GL_RGBA, GL_FLOAT, bytes); }},
        {"colour sub-table of an unknown target", GL_INVALID_OPERATION,
         [] { glColorSubTable(kUnknownTable, 0, 3, GL_LUMINANCE, GL_UNSIGNED_BYTE, bytes); }},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.what);
        call.call();
        EXPECT_EQ(glGetError(), call.error);
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
        if (call.proxy != GL_NONE) {
            GLint width = -1;
            glGetTexLevelParameteriv(call.proxy, 0, GL_TEXTURE_WIDTH, &width);
            EXPECT_EQ(width, call.proxyWidth);
        }
        EXPECT_THAT(errors.takeCodes(display), IsEmpty());
    }
}

/// A colour table of a target that is not one, or a compressed image of a proxy, reaches the Qor
/// server without its data, and the headless server with them. These are the lengths that the
/// commands grow to, header and fields included: around the most that a Render request carries of
/// one command, around the most that one RenderLarge request carries, and past it.
constexpr size_t kGrownLengths[] = {65528, 65532, 65536, 131104, 262120, 262124, 262128, 262176};

constexpr size_t kColorTableFieldsLength = 44;
constexpr size_t kCompressedFieldsLength = 32;

/// For the tables, whose width makes the longest of them.
GLubyte pixels[kGrownLengths[std::size(kGrownLengths) - 1] - kColorTableFieldsLength];

/// How a call ended, and the proxy's width after it.
struct Answer {
    std::string what;
    GLenum error;
    GLint proxyWidth;

    bool operator==(const Answer&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Answer& answer) {
        return out << answer.what << ": error " << answer.error << ", proxy width "
                   << answer.proxyWidth;
    }
};

class GrownCommands : public ServerTest {
protected:
    /// The calls of each length on a new indirect context, which must cause no X error.
    std::vector<Answer> answers() {
        const GlWindow gl(display, Rect{0, 0, 64, 64});
        EXPECT_FALSE(glXIsDirect(display, gl.context));
        std::vector<Answer> answers;
        for (const size_t length : kGrownLengths) {
            const auto tableWidth = GLsizei((length - kColorTableFieldsLength) / 4);
            glColorTable(GL_TEXTURE_2D, GL_RGBA, tableWidth, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            answers.push_back(answer("colour table", length, GL_NONE));

            // At a width of 1024 texels a row of blocks takes 2048 bytes, and a size that makes no
            // whole number of rows is wrong.
            const auto imageSize = GLsizei(length - kCompressedFieldsLength);
            glCompressedTexImage2D(GL_PROXY_TEXTURE_2D, 0, kRgbDxt1, 1024, imageSize / 2048 * 4, 0,
                                   imageSize, nullptr);
            answers.push_back(answer("compressed proxy", length, GL_PROXY_TEXTURE_2D));
        }
        return answers;
    }

    Answer answer(const std::string& what, size_t length, GLenum proxy) {
        Answer answer{what + " of " + std::to_string(length), glGetError(), 0};
        if (proxy != GL_NONE) {
            glGetTexLevelParameteriv(proxy, 0, GL_TEXTURE_WIDTH, &answer.proxyWidth);
        }
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR}) << answer.what;
        EXPECT_THAT(errors.takeCodes(display), IsEmpty()) << answer.what;
        return answer;
    }

    ScopedEnv indirect{"QOR_OGL_FORCE_INDIRECT", "1"};
};

TEST_F(GrownCommands, EndAsTheSameCommandsOfTheClientOnTheHeadlessServer) {
    connectToHeadless();
    const std::vector<Answer> direct = answers();
    for (const int screens : {4, 1}) {
        SCOPED_TRACE(screens);
        connect({.screens = screens});
        EXPECT_EQ(answers(), direct);
    }
}

}  // namespace
}  // namespace qor::test
