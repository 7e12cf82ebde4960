/*
 * Keeps a per-thread count of marked locks, raised and lowered by the lifetime of the marker
 * objects, which a checking build tests to abort a wait that starts under one.
 */
#include "context/server_wait.h"

#include <cstdio>
#include <cstdlib>

namespace qor {
namespace {

// A count and not a flag, because marks nest: with two locks held it is 2, and releasing one must
// still forbid waiting.
[[gnu::tls_model("initial-exec")]] constinit thread_local int locksForbiddingWaits = 0;

}  // namespace

NoWaitingForTheServer::NoWaitingForTheServer() { ++locksForbiddingWaits; }

NoWaitingForTheServer::~NoWaitingForTheServer() { --locksForbiddingWaits; }

bool checksForbidWaiting() {
#ifdef QOR_CHECK_WAITS
    return locksForbiddingWaits > 0;
#else
    return false;
#endif
}

void checkMayWaitForTheServer() {
#ifdef QOR_CHECK_WAITS
    if (locksForbiddingWaits == 0) return;
    std::fputs("libGL: waits for the server under a lock that another thread may need\n", stderr);
    std::abort();
#endif
}

}  // namespace qor
