// The errors around copies. On several screens a copy reads the pixels itself, and asks for the
// errors before and after, yet glGetError must give what one screen gives: the client's error, and
// then the first of the server's alone, as a server keeps one error until glGetError asks. So must
// it when the window moves onto one screen, and the context with it. And a copy with a bad argument
// must raise its own error, though the read and the upload that stand for it judge theirs
// otherwise.

#include "support/drawing_fixture.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <utility>

namespace qor::test {
namespace {

constexpr int kSide = 8;
/// Wider than any texture, colour table or filter.
constexpr GLsizei kTooWide = 1 << 20;
constexpr GLenum kNoFormat = 0x1234;

enum class Step {
    ClientError,
    ServerError,
    Copy,
    ReadFails,
    UploadFails,
    GetError,
    MoveAcross,
    MoveOntoThePrimary,
    MoveOntoAnother,
};

constexpr std::array kErrorsAndCopies{Step::ClientError, Step::ServerError, Step::Copy,
                                      Step::ReadFails,   Step::UploadFails, Step::GetError};
constexpr std::array kErrorsCopiesAndMoves{
    Step::ClientError, Step::ServerError,        Step::Copy,
    Step::ReadFails,   Step::UploadFails,        Step::GetError,
    Step::MoveAcross,  Step::MoveOntoThePrimary, Step::MoveOntoAnother};

/// Each server error of a sequence is another, so that a later one can't pass for the first.
struct ServerError {
    void (*raise)();
    GLenum error;
};

constexpr std::array kServerErrors{
    ServerError{[] { glEnable(0x1234); }, GL_INVALID_ENUM},
    ServerError{[] { glLineWidth(-1); }, GL_INVALID_VALUE},
    ServerError{[] { glPopMatrix(); }, GL_STACK_UNDERFLOW},
    ServerError{[] { glMatrixMode(GL_NONE); }, GL_INVALID_ENUM},
};

/// The copies whose uploads fail, one for each place in a sequence. An internal format that no
/// server takes is an error of another kind to the upload than to the copy.
constexpr std::array kRefusedUploads{
    ServerError{[] { glCopyTexImage2D(GL_TEXTURE_2D, -1, GL_RGBA, 0, 0, kSide, kSide, 0); },
                GL_INVALID_VALUE},
    ServerError{[] { glCopyTexImage2D(GL_TEXTURE_2D, 0, kNoFormat, 0, 0, kSide, kSide, 0); },
                GL_INVALID_ENUM},
    ServerError{[] { glCopyTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 0, 0, kSide, 2); },
                GL_INVALID_VALUE},
    ServerError{[] { glCopyTexImage1D(GL_TEXTURE_1D, 0, 5, 0, 0, kSide, 0); }, GL_INVALID_ENUM},
};

/// What one screen keeps: a flag of the client's and one of the server's, each holding its first
/// error.
struct OneScreen {
    GLenum client = GL_NO_ERROR;
    GLenum server = GL_NO_ERROR;

    static void raise(GLenum& flag, GLenum error) {
        if (flag == GL_NO_ERROR) flag = error;
    }

    GLenum getError() {
        return std::exchange(client != GL_NO_ERROR ? client : server, GL_NO_ERROR);
    }

    std::vector<GLenum> waiting() {
        std::vector<GLenum> errors;
        for (GLenum error = getError(); error != GL_NO_ERROR; error = getError()) {
            errors.push_back(error);
        }
        return errors;
    }
};

/// The answers of glGetError over a sequence, and after it.
struct Answers {
    std::vector<GLenum> got;
    std::vector<GLenum> expected;
};

const char* nameOf(Step step) {
    switch (step) {
        case Step::ClientError: return "client error";
        case Step::ServerError: return "server error";
        case Step::Copy: return "copy";
        case Step::ReadFails: return "copy whose read fails";
        case Step::UploadFails: return "copy whose upload fails";
        case Step::GetError: return "glGetError";
        case Step::MoveAcross: return "move across screens";
        case Step::MoveOntoThePrimary: return "move onto the primary's screen";
        case Step::MoveOntoAnother: return "move onto another screen";
    }
    return "?";
}

std::string describe(const std::vector<Step>& sequence, const Answers& answers) {
    std::ostringstream text;
    for (const Step step : sequence) text << nameOf(step) << "; ";
    text << std::hex << "then until none is left. glGetError gave";
    for (const GLenum error : answers.got) text << " 0x" << error;
    text << ", where one screen gives";
    for (const GLenum error : answers.expected) text << " 0x" << error;
    return text.str();
}

/// Every sequence of up to `longest` of `steps`, in turn.
template <typename Visit>
void forEachSequence(std::span<const Step> steps, std::size_t longest, Visit visit) {
    std::vector<Step> sequence;
    const auto extend = [&](const auto& self) -> void {
        if (!sequence.empty()) visit(sequence);
        if (sequence.size() == longest) return;
        for (const Step step : steps) {
            sequence.push_back(step);
            self(self);
            sequence.pop_back();
        }
    };
    extend(extend);
}

class CopyErrorsTest : public DrawingTest {
protected:
    /// Small enough for one screen. The middle edge of two or four screens is at 200, and on four
    /// there are edges at 100 and 300.
    static constexpr int kSmallSide = 64;
    static constexpr int kAcrossScreens = 170;
    static constexpr int kOnThePrimary = 110;
    static constexpr int kOnAnother = 210;

    /// The visual has no depth buffer, so that a copy of depths fails as it reads.
    static VisualAttributes withoutDepth() {
        return {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8};
    }

    void SetUp() override {
        DrawingTest::SetUp();
        useVisual(withoutDepth());
    }

    void moveTo(int x) const {
        XMoveWindow(display, gl->window, x, kPlace.y);
        XSync(display, False);
    }

    /// Takes `step`, the `position`th of its sequence, on the context and on the model.
    void take(Step step, std::size_t position, OneScreen& model, Answers& answers) const {
        switch (step) {
            case Step::ClientError:
                glDrawPixels(4, 4, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
                OneScreen::raise(model.client, GL_INVALID_VALUE);
                break;
            case Step::ServerError:
                kServerErrors.at(position).raise();
                OneScreen::raise(model.server, kServerErrors.at(position).error);
                break;
            case Step::Copy:
                glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, kSide, kSide, 0);
                break;
            case Step::ReadFails:
                glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, 0, 0, kSide, kSide, 0);
                OneScreen::raise(model.server, GL_INVALID_OPERATION);
                break;
            case Step::UploadFails:
                kRefusedUploads.at(position).raise();
                OneScreen::raise(model.server, kRefusedUploads.at(position).error);
                break;
            case Step::GetError:
                answers.got.push_back(glGetError());
                answers.expected.push_back(model.getError());
                break;
            case Step::MoveAcross: moveTo(kAcrossScreens); break;
            case Step::MoveOntoThePrimary: moveTo(kOnThePrimary); break;
            case Step::MoveOntoAnother: moveTo(kOnAnother); break;
        }
    }

    /// Runs every sequence, each with the window at `home`, and fails for those whose answers
    /// differ from one screen's.
    void expectWhatOneScreenGives(std::span<const Step> steps, std::size_t longest,
                                  std::size_t sequencesExpected, int home) {
        constexpr std::size_t kShown = 10;
        std::size_t sequences = 0;
        std::vector<std::string> mismatches;
        forEachSequence(steps, longest, [&](const std::vector<Step>& sequence) {
            ++sequences;
            OneScreen model;
            Answers answers;
            for (std::size_t i = 0; i < sequence.size(); ++i) take(sequence[i], i, model, answers);
            std::ranges::copy(waitingErrors(), std::back_inserter(answers.got));
            std::ranges::copy(model.waiting(), std::back_inserter(answers.expected));
            if (answers.got != answers.expected) mismatches.push_back(describe(sequence, answers));
            moveTo(home);
        });
        EXPECT_EQ(sequences, sequencesExpected);
        mismatches.resize(std::min(mismatches.size(), kShown));
        EXPECT_THAT(mismatches, testing::IsEmpty());
    }
};

/// A copy from the framebuffer with one bad argument.
struct BadCopy {
    const char* what;
    void (*copy)();
};

/// The images that the sub-image copies go into: colours, and on texture unit 1 depths, which the
/// visual lacks. The units share the default textures.
void defineImages() {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_1D, 1);
    glBindTexture(GL_TEXTURE_2D, 2);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_DEPTH_COMPONENT, kSide, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, kSide, kSide, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glActiveTexture(GL_TEXTURE0);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA, kSide, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
}

/// Makes `copy` into the depth images.
void intoDepths(void (*copy)()) {
    glActiveTexture(GL_TEXTURE1);
    copy();
    glActiveTexture(GL_TEXTURE0);
}

constexpr BadCopy kBadCopies[] = {
    {"1D image of a 2D target",
     [] { glCopyTexImage1D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, kSide, 0); }},
    {"1D image of a proxy",
     [] { glCopyTexImage1D(GL_PROXY_TEXTURE_1D, 0, GL_RGBA, 0, 0, kSide, 0); }},
    {"1D image of level -1", [] { glCopyTexImage1D(GL_TEXTURE_1D, -1, GL_RGBA, 0, 0, kSide, 0); }},
    {"1D image of border 2", [] { glCopyTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 0, 0, kSide, 2); }},
    {"1D image of width -1", [] { glCopyTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 0, 0, -1, 0); }},
    {"1D image too wide", [] { glCopyTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 0, 0, kTooWide, 0); }},
    {"1D image of no internal format",
     [] { glCopyTexImage1D(GL_TEXTURE_1D, 0, kNoFormat, 0, 0, kSide, 0); }},
    {"1D image of internal format 5",
     [] { glCopyTexImage1D(GL_TEXTURE_1D, 0, 5, 0, 0, kSide, 0); }},
    {"1D image of 3 components", [] { glCopyTexImage1D(GL_TEXTURE_1D, 0, 3, 0, 0, kSide, 0); }},
    {"1D image of the missing depths",
     [] { glCopyTexImage1D(GL_TEXTURE_1D, 0, GL_DEPTH_COMPONENT, 0, 0, kSide, 0); }},

    {"2D image of a 3D target",
     [] { glCopyTexImage2D(GL_TEXTURE_3D, 0, GL_RGBA, 0, 0, kSide, kSide, 0); }},
    {"2D image of a whole cube map",
     [] { glCopyTexImage2D(GL_TEXTURE_CUBE_MAP, 0, GL_RGBA, 0, 0, kSide, kSide, 0); }},
    {"2D image of a proxy",
     [] { glCopyTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, 0, 0, kSide, kSide, 0); }},
    {"2D image of a cube map proxy",
     [] { glCopyTexImage2D(GL_PROXY_TEXTURE_CUBE_MAP, 0, GL_RGBA, 0, 0, kSide, kSide, 0); }},
    {"2D image of level -1",
     [] { glCopyTexImage2D(GL_TEXTURE_2D, -1, GL_RGBA, 0, 0, kSide, kSide, 0); }},
    {"2D image of border 2",
     [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, kSide, kSide, 2); }},
    {"2D image of height -1",
     [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, kSide, -1, 0); }},
    {"2D image too wide",
     [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, kTooWide, 1, 0); }},
    {"2D image of a cube map face that is not square",
     [] { glCopyTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, GL_RGBA, 0, 0, kSide, 1, 0); }},
    {"2D image of no internal format",
     [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, kNoFormat, 0, 0, kSide, kSide, 0); }},
    {"2D image of internal format 5",
     [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, 5, 0, 0, kSide, kSide, 0); }},
    {"2D image of 1 component",
     [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, 1, 0, 0, kSide, kSide, 0); }},
    {"2D image of the missing depths",
     [] { glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 0, 0, kSide, kSide, 0); }},

    {"1D sub-image of a 2D target", [] { glCopyTexSubImage1D(GL_TEXTURE_2D, 0, 0, 0, 0, kSide); }},
    {"1D sub-image of a proxy",
     [] { glCopyTexSubImage1D(GL_PROXY_TEXTURE_1D, 0, 0, 0, 0, kSide); }},
    {"1D sub-image of level -1", [] { glCopyTexSubImage1D(GL_TEXTURE_1D, -1, 0, 0, 0, kSide); }},
    {"1D sub-image of a missing level", [] { glCopyTexSubImage1D(GL_TEXTURE_1D, 1, 0, 0, 0, 2); }},
    {"1D sub-image beyond the image",
     [] { glCopyTexSubImage1D(GL_TEXTURE_1D, 0, 1, 0, 0, kSide); }},
    {"1D sub-image of width -1", [] { glCopyTexSubImage1D(GL_TEXTURE_1D, 0, 0, 0, 0, -1); }},
    {"1D sub-image of the missing depths",
     [] { intoDepths([] { glCopyTexSubImage1D(GL_TEXTURE_1D, 0, 0, 0, 0, kSide); }); }},
    // A server refuses a bad offset or target before it looks for the buffer that it lacks.
    {"1D sub-image beyond the image of depths",
     [] { intoDepths([] { glCopyTexSubImage1D(GL_TEXTURE_1D, 0, 1, 0, 0, kSide); }); }},

    {"2D sub-image of a 1D target",
     [] { glCopyTexSubImage2D(GL_TEXTURE_1D, 0, 0, 0, 0, 0, kSide, kSide); }},
    {"2D sub-image of a whole cube map",
     [] { glCopyTexSubImage2D(GL_TEXTURE_CUBE_MAP, 0, 0, 0, 0, 0, kSide, kSide); }},
    {"2D sub-image of a proxy",
     [] { glCopyTexSubImage2D(GL_PROXY_TEXTURE_2D, 0, 0, 0, 0, 0, kSide, kSide); }},
    {"2D sub-image of level -1",
     [] { glCopyTexSubImage2D(GL_TEXTURE_2D, -1, 0, 0, 0, 0, kSide, kSide); }},
    {"2D sub-image of a missing level",
     [] { glCopyTexSubImage2D(GL_TEXTURE_2D, 1, 0, 0, 0, 0, 2, 2); }},
    {"2D sub-image beyond the image",
     [] { glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 1, 0, 0, kSide, kSide); }},
    {"2D sub-image of height -1",
     [] { glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kSide, -1); }},
    {"2D sub-image of the missing depths",
     [] { intoDepths([] { glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kSide, kSide); }); }},
    {"2D sub-image of a 1D target that holds depths",
     [] { intoDepths([] { glCopyTexSubImage2D(GL_TEXTURE_1D, 0, 0, 0, 0, 0, kSide, kSide); }); }},

    {"3D sub-image of a 2D target",
     [] { glCopyTexSubImage3D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 0, kSide, kSide); }},
    {"3D sub-image of a proxy",
     [] { glCopyTexSubImage3D(GL_PROXY_TEXTURE_3D, 0, 0, 0, 0, 0, 0, kSide, kSide); }},
    {"3D sub-image of level -1",
     [] { glCopyTexSubImage3D(GL_TEXTURE_3D, -1, 0, 0, 0, 0, 0, kSide, kSide); }},
    {"3D sub-image of a missing level",
     [] { glCopyTexSubImage3D(GL_TEXTURE_3D, 1, 0, 0, 0, 0, 0, 2, 2); }},
    {"3D sub-image beyond the image",
     [] { glCopyTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, kSide, 0, 0, kSide, kSide); }},
    {"3D sub-image of width -1",
     [] { glCopyTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, 0, 0, -1, kSide); }},

    {"pixels of no type", [] { glCopyPixels(0, 0, kSide, kSide, GL_RGB); }},
    {"pixels of width -1", [] { glCopyPixels(0, 0, -1, kSide, GL_COLOR); }},
    {"pixels of the missing depths", [] { glCopyPixels(0, 0, kSide, kSide, GL_DEPTH); }},
    {"pixels of the missing stencil", [] { glCopyPixels(0, 0, kSide, kSide, GL_STENCIL); }},

    // The server has no imaging, and refuses all of these alike.
    {"colour table of a texture target",
     [] { glCopyColorTable(GL_TEXTURE_2D, GL_RGBA, 0, 0, kSide); }},
    {"colour table of a proxy",
     [] { glCopyColorTable(GL_PROXY_COLOR_TABLE, GL_RGBA, 0, 0, kSide); }},
    {"colour table of no internal format",
     [] { glCopyColorTable(GL_COLOR_TABLE, kNoFormat, 0, 0, kSide); }},
    {"colour table of width -1", [] { glCopyColorTable(GL_COLOR_TABLE, GL_RGBA, 0, 0, -1); }},
    {"colour table too wide", [] { glCopyColorTable(GL_COLOR_TABLE, GL_RGBA, 0, 0, kTooWide); }},
    {"colour sub-table of a texture target",
     [] { glCopyColorSubTable(GL_TEXTURE_2D, 0, 0, 0, kSide); }},
    {"colour sub-table of width -1", [] { glCopyColorSubTable(GL_COLOR_TABLE, 0, 0, 0, -1); }},

    {"1D filter of a 2D target",
     [] { glCopyConvolutionFilter1D(GL_CONVOLUTION_2D, GL_RGBA, 0, 0, kSide); }},
    {"1D filter of no internal format",
     [] { glCopyConvolutionFilter1D(GL_CONVOLUTION_1D, kNoFormat, 0, 0, kSide); }},
    {"1D filter of width -1",
     [] { glCopyConvolutionFilter1D(GL_CONVOLUTION_1D, GL_RGBA, 0, 0, -1); }},
    {"2D filter of a 1D target",
     [] { glCopyConvolutionFilter2D(GL_CONVOLUTION_1D, GL_RGBA, 0, 0, kSide, kSide); }},
    {"2D filter of no internal format",
     [] { glCopyConvolutionFilter2D(GL_CONVOLUTION_2D, kNoFormat, 0, 0, kSide, kSide); }},
    {"2D filter of height -1",
     [] { glCopyConvolutionFilter2D(GL_CONVOLUTION_2D, GL_RGBA, 0, 0, kSide, -1); }},
};

// The window spans every screen, so that each copy reads them all.
TEST_F(CopyErrorsTest, GiveWhatOneScreenGivesAfterEverySequenceOfErrorsAndCopies) {
    expectWhatOneScreenGives(kErrorsAndCopies, 4, 6 + 36 + 216 + 1296, kPlace.x);
}

TEST_F(CopyErrorsTest, GiveWhatOneScreenGivesAfterEverySequenceOfErrorsCopiesAndMoves) {
    gl.emplace(display, Rect{kAcrossScreens, kPlace.y, kSmallSide, kSmallSide}, withoutDepth());
    expectWhatOneScreenGives(kErrorsCopiesAndMoves, 3, 9 + 81 + 729, kAcrossScreens);
}

/// Whatever the bad argument of a copy, several screens give the error that one gives: the copy's
/// own, though a copy across screens reads the pixels and uploads them. On one screen the context
/// gives the copies to that screen's own tables.
TEST_F(CopyErrorsTest, GiveWhatOneScreenGivesForEveryBadArgument) {
    gl.emplace(display, Rect{kAcrossScreens, kPlace.y, kSmallSide, kSmallSide}, withoutDepth());
    defineImages();
    ASSERT_THAT(waitingErrors(), testing::IsEmpty());
    const auto errorsOfEveryCopy = [] {
        std::vector<std::vector<GLenum>> answers;
        for (const BadCopy& bad : kBadCopies) {
            bad.copy();
            answers.push_back(waitingErrors());
        }
        return answers;
    };
    moveTo(kOnThePrimary);
    const std::vector<std::vector<GLenum>> onOneScreen = errorsOfEveryCopy();
    moveTo(kAcrossScreens);
    const std::vector<std::vector<GLenum>> acrossScreens = errorsOfEveryCopy();

    for (std::size_t i = 0; i < std::size(kBadCopies); ++i) {
        SCOPED_TRACE(kBadCopies[i].what);
        EXPECT_THAT(onOneScreen[i], testing::Not(testing::IsEmpty()));
        EXPECT_EQ(acrossScreens[i], onOneScreen[i]);
    }
}

}  // namespace
}  // namespace qor::test
