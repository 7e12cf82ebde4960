// Without a context, every GL function does nothing and returns zero.

#include <gtest/gtest.h>

#include <GL/glx.h>

#include "tracing/gl_calls.h"

namespace qor::test {
namespace {

void expectAllToDoNothing() {
    for (const GlCall& call : exportedCalls()) EXPECT_EQ(call(), Value()) << call.function;
    glBegin(GL_POLYGON + 1);
    glFinish();
    glPolygonOffset(1, 1);
}

TEST(NoContext, BeforeAnyGlxCallAndAfterTheSwitchToThreads) {
    expectAllToDoNothing();
    glXInitThreadsQOR();
    expectAllToDoNothing();
}

}  // namespace
}  // namespace qor::test
