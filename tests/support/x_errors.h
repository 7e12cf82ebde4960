#pragma once

#include <mutex>
#include <vector>

#include "support/x_connection.h"

namespace qor::test {

/// Collects the X errors of all displays while it lives, in place of Xlib's handler, which would
/// end the process. An error that nobody took fails the test. Recorders nest: the newest collects.
class XErrorRecorder {
public:
    XErrorRecorder();
    ~XErrorRecorder();

    XErrorRecorder(const XErrorRecorder&) = delete;
    XErrorRecorder& operator=(const XErrorRecorder&) = delete;

    /// Waits until the server has handled what `display` sent, and hands over the errors so far.
    std::vector<XErrorEvent> take(Display* display);

    /// The same, reduced to the error codes: `EXPECT_THAT(takeCodes(d), ElementsAre(BadValue))`.
    std::vector<int> takeCodes(Display* display);

private:
    static int record(Display* display, XErrorEvent* error);

    XErrorRecorder* outer_;
    XErrorHandler previousHandler_;
    std::mutex mutex_;
    std::vector<XErrorEvent> errors_;
};

}  // namespace qor::test
