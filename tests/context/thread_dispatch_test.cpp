// The thread-dispatch tables, with contexts that only note which of them a command reached.

#include <gtest/gtest.h>

#include <GL/glx.h>

#include <thread>

#include "context/current_context.h"
#include "context/thread_dispatch.h"
#include "dispatch/dispatch_variables.h"
#include "support/scoped_env.h"

namespace qor::test {
namespace {

/// Answers glGenLists with its own number.
struct NumberedContext : GlxClientContext, OglContext {
    explicit NumberedContext(GLuint answer) : GlxClientContext(), OglContext(), number(answer) {
        table.GenLists = [](OglContext* gc, GLsizei) {
            return static_cast<NumberedContext*>(gc)->number;
        };
        GlxClientContext::procTable = &table;
        renderContext = this;
        masterContext = this;
        route = this;
    }

    GLuint number;
    ProcTable table{};
};

class ThreadDispatch : public testing::TestWithParam<bool> {};

TEST_P(ThreadDispatch, EachThreadFollowsTheRouteOfItsOwnContext) {
    const bool readsThreadId = GetParam();
    const ScopedEnv setting("QOR_OGL_NO_MT_INLINE",
                            readsThreadId ? std::nullopt : std::optional<std::string>(""));
    glXInitThreadsQOR();
    NumberedContext mine(1);
    NumberedContext theirs(2);
    NumberedContext oneOfTheirScreens(3);
    setCurrentContext(mine);
    EXPECT_EQ(curProcTablePtr, readsThreadId ? &__glApiMTILProcTable : &__glApiMTProcTable);

    std::thread([&] {
        EXPECT_EQ(glGenLists(1), 0U) << "this thread does not even have an id yet";
        setCurrentContext(theirs);
        EXPECT_EQ(glGenLists(1), 2U);
        routeCommands(theirs, oneOfTheirScreens);
        EXPECT_EQ(glGenLists(1), 3U);
        clearCurrentContext();
        EXPECT_EQ(glGenLists(1), 0U);
    }).join();
    EXPECT_EQ(glGenLists(1), 1U);
    clearCurrentContext();
}

INSTANTIATE_TEST_SUITE_P(ReadingTheThreadId, ThreadDispatch, testing::Values(false, true));

}  // namespace
}  // namespace qor::test
