// The errors around copies. On several screens a copy reads the pixels itself, and asks for the
// errors before and after, yet glGetError must give what one screen gives: the client's error, and
// then the first of the server's alone, as a server keeps one error until glGetError asks. So must
// it when the window moves onto one screen, and the context with it.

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
                glCopyTexImage2D(GL_TEXTURE_2D, -1, GL_RGBA, 0, 0, kSide, kSide, 0);
                OneScreen::raise(model.server, GL_INVALID_VALUE);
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

// The window spans every screen, so that each copy reads them all.
TEST_F(CopyErrorsTest, GiveWhatOneScreenGivesAfterEverySequenceOfErrorsAndCopies) {
    expectWhatOneScreenGives(kErrorsAndCopies, 4, 6 + 36 + 216 + 1296, kPlace.x);
}

TEST_F(CopyErrorsTest, GiveWhatOneScreenGivesAfterEverySequenceOfErrorsCopiesAndMoves) {
    gl.emplace(display, Rect{kAcrossScreens, kPlace.y, kSmallSide, kSmallSide}, withoutDepth());
    expectWhatOneScreenGives(kErrorsCopiesAndMoves, 3, 9 + 81 + 729, kAcrossScreens);
}

}  // namespace
}  // namespace qor::test
