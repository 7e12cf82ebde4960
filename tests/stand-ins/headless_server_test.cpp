/*
 * Checks that the headless server offers GLX at the size asked for, both locally and over TCP, and
 * that servers started together do not collide on a display name.
 */
#include "headless/headless_server.h"

#include <latch>
#include <set>
#include <thread>

#include "support/x_connection.h"

namespace qor::test {
namespace {

TEST(HeadlessServer, ServesGlxLocallyAndOverTcp) {
    const HeadlessServer server({.width = 320, .listenOnTcp = true});
    for (const std::string& name : {server.displayName(), server.loopbackDisplayName()}) {
        const auto display = openDisplay(name);
        int unused = 0;
        EXPECT_TRUE(XQueryExtension(display.get(), "GLX", &unused, &unused, &unused)) << name;
        EXPECT_EQ(DisplayWidth(display.get(), 0), 320);
    }
}

TEST(HeadlessServer, ServersStartedAtOnceGetADisplayEach) {
    constexpr int kServers = 8;
    std::vector<std::string> names(kServers);
    std::latch allRunning(kServers);
    {
        std::vector<std::jthread> threads;
        threads.reserve(kServers);
        for (std::string& name : names) {
            // The captured name is the vector's own element, so each thread writes a different
            // string and needs no lock.
            threads.emplace_back([&] {
                const HeadlessServer server;
                name = server.displayName();
                // Keeps each server running until all have started, since a display that was free
                // again could rightly be given out twice.
                allRunning.arrive_and_wait();
            });
        }
    }
    EXPECT_EQ(std::set(names.begin(), names.end()).size(), kServers);
}

}  // namespace
}  // namespace qor::test
