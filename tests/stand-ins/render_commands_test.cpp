#include "server/render_commands.h"

#include "support/server_fixture.h"

namespace qor::test {
namespace {

using standin::RenderCommand;

constexpr int kGlx = 150;
constexpr size_t kMostBytes = 64;

TEST(RenderCommands, WhatFitsInNoRenderRequestTravelsAsARenderLargeSeriesInItsPlace) {
    const RenderCommand first{1, WireBytes().u32(1, 2)};
    const RenderCommand large{2, WireBytes().zeros(100).u32(3)};
    const RenderCommand last{3, WireBytes().u32(4)};
    const std::vector<WireBytes> requests =
        standin::renderRequests(kGlx, {7, {first, first, large, last}}, kMostBytes);

    ASSERT_GE(requests.size(), 4U);
    WireBytes series;
    for (size_t i = 1; i + 1 < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(requests[i].size(), kMostBytes);
        const auto part = standin::largePartOf({requests[i]});
        ASSERT_TRUE(part);
        EXPECT_EQ(std::tuple(part->contextTag, part->number, part->total),
                  std::tuple(7U, i, requests.size() - 2));
        series.append(part->data);
    }
    EXPECT_EQ(series, WireBytes().u32(8 + large.body.size(), 2).append(large.body));

    const auto before = standin::renderBatchOf({requests.front()});
    const auto after = standin::renderBatchOf({requests.back()});
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->contextTag, 7U);
    EXPECT_EQ(before->commands, std::vector({first, first}));
    EXPECT_EQ(after->commands, std::vector({last}));
}

}  // namespace
}  // namespace qor::test
