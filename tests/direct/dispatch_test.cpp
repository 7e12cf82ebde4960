// Every exported GL function reaches its own slot of the current rendering context.

#include "tracing/tracing_fixture.h"

#include "tracing/gl_calls.h"

#include <optional>

namespace qor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum class Road { SingleThreaded, AskingForThreadId, ReadingThreadId };

class DirectDispatch : public TracingTest, public testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        if (GetParam() == Road::AskingForThreadId) noInline_.emplace("QOR_OGL_NO_MT_INLINE", "");
        if (GetParam() != Road::SingleThreaded) glXInitThreadsQOR();
        start();
    }

private:
    std::optional<ScopedEnv> noInline_;
};

TEST_P(DirectDispatch, EveryFunctionReachesItsSlotWithItsArguments) {
    static const GLubyte kText[] = "text";
    constexpr size_t kExported = 591;
    constexpr size_t kSpecial = 6;
    ASSERT_EQ(exportedCalls().size(), kExported - kSpecial);

    for (const GlCall& call : exportedCalls()) {
        SCOPED_TRACE(call.function);
        const Value result = call.returnsPointer ? Value(kText) : call.returnsNumber ? 77 : 0;
        tracing::clearHooks();
        tracing::setResult(call.slot, result);

        EXPECT_EQ(call(), result);
        EXPECT_THAT(takeCommands(), ElementsAre(isCall(call.slot, call.args)));
    }
}

TEST_P(DirectDispatch, SomeFunctionsChooseTheirSlotOrAddAnArgument) {
    const GLsizei counts[] = {3, 0, 6};
    const void* const indices[] = {&counts[0], &counts[1], &counts[2]};
    glBegin(GL_POINTS);
    glBegin(GL_POLYGON);
    glBegin(GL_TRIANGLE_LIST_QOR);
    glBegin(GL_POLYGON + 1);
    glFinish();
    glPolygonOffset(1.5F, 2);
    glPolygonOffsetEXT(1.5F, 2);
    glMultiDrawElementsEXT(GL_LINES, counts, GL_UNSIGNED_BYTE, indices, 3);

    EXPECT_THAT(takeCommands(),
                ElementsAre(isCall("BeginPoints", {0}), isCall("BeginPolygon", {9}),
                            isCall("BeginTriangleList", {10}), isCall("BeginInvalid", {11}),
                            isCall("Finish", {0}), isCall("PolygonOffset", {1.5, 2, true}),
                            isCall("PolygonOffset", {1.5, 2, false}),
                            isCall("DrawElements", {GL_LINES, 3, GL_UNSIGNED_BYTE, indices[0]}),
                            isCall("DrawElements", {GL_LINES, 6, GL_UNSIGNED_BYTE, indices[2]})));
}

TEST_P(DirectDispatch, NothingArrivesAfterTheContextIsReleased) {
    ASSERT_TRUE(glXMakeCurrent(display, None, nullptr));
    takeCommands();

    for (const GlCall& call : exportedCalls()) EXPECT_EQ(call(), Value()) << call.function;
    EXPECT_THAT(takeCommands(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Roads, DirectDispatch,
                         testing::Values(Road::SingleThreaded, Road::AskingForThreadId,
                                         Road::ReadingThreadId));

}  // namespace
}  // namespace qor::test
