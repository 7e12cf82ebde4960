#include "support/server_fixture.h"

#include <utility>

namespace qor::test {

// The body runs before the members are destroyed, so the display closes while the servers and
// `errors` still exist.
ServerTest::~ServerTest() { disconnect(); }

void ServerTest::connect(const StandInOptions& options) {
    disconnect();
    standIn_.emplace(headless, options);
    display = openDisplay(standIn_->displayName()).release();
}

void ServerTest::connectToHeadless() {
    disconnect();
    standIn_.reset();
    display = openDisplay(headless.displayName()).release();
}

void ServerTest::disconnect() {
    if (display) XCloseDisplay(std::exchange(display, nullptr));
}

std::vector<WireRequest> ServerTest::takeLog() {
    // Sends the buffered requests and waits until they are processed.
    if (display) XSync(display, False);
    return server().takeLog();
}

WireRequest ServerTest::glxRequest(int minorOpcode, const WireBytes& body) {
    // The length counts four-byte words, header included: a body of 5 bytes gives 1 + 8 / 4 = 3.
    const size_t words = 1 + standin::paddedToWord(body.size()) / 4;
    return {
        WireBytes().u8(server().glxCodes().majorOpcode, minorOpcode).u16(words).append(body).pad()};
}

}  // namespace qor::test
