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

/// The most bytes of a request without the big-requests extension, and the most data that each
/// request of a RenderLarge series but the first carries then.
constexpr size_t kMostRequestBytes = size_t{4} * 0xFFFF;
constexpr size_t kPieceSize = kMostRequestBytes - 16;

// The headless server takes a series only as the library sends it: the fields alone in the first
// request, then the data in pieces as large as a request allows.
TEST(RenderCommands, ACommandTooLongForARenderRequestIsSplitAsTheLibrarySplitsIt) {
    constexpr size_t kFieldsSize = 40;
    const struct {
        size_t length;  // with its 4-byte header
        size_t requests;
    } cases[] = {
        {0xFFFC, 1},
        {0x10000, 2},
        {4 + kFieldsSize + kPieceSize, 2},
        {4 + kFieldsSize + kPieceSize + 4, 3},
    };
    for (const auto& [length, requestCount] : cases) {
        SCOPED_TRACE(length);
        const RenderCommand command{5, WireBytes().u32(7).zeros(length - 8), kFieldsSize};
        const std::vector<WireBytes> requests =
            standin::renderRequests(kGlx, {3, {command}}, kMostRequestBytes);
        ASSERT_EQ(requests.size(), requestCount);
        if (requestCount == 1) {
            const auto batch = standin::renderBatchOf({requests[0]});
            ASSERT_TRUE(batch);
            // As it arrives, no command says how long its fields are.
            EXPECT_EQ(batch->commands, std::vector({RenderCommand{5, command.body}}));
            continue;
        }
        WireBytes series;
        for (size_t i = 0; i < requests.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_LE(requests[i].size(), kMostRequestBytes);
            const auto part = standin::largePartOf({requests[i]});
            ASSERT_TRUE(part);
            EXPECT_EQ(std::tuple(part->contextTag, part->number, part->total),
                      std::tuple(3U, i + 1, requests.size()));
            const size_t fullSize = i == 0 ? 8 + kFieldsSize : kPieceSize;
            if (i + 1 < requests.size()) {
                EXPECT_EQ(part->data.size(), fullSize);
            }
            series.append(part->data);
        }
        EXPECT_EQ(series, WireBytes().u32(length + 4, 5).append(command.body));
    }
}

}  // namespace
}  // namespace qor::test
