/*
 * Keeps a stack of recorders, with the newest in a global because Xlib's error handler gets no
 * user data. Recorders must therefore be destroyed in the reverse order of their construction.
 */
#include "support/x_errors.h"

#include <atomic>
#include <utility>

namespace qor::test {
namespace {

std::atomic<XErrorRecorder*> newestRecorder;

}  // namespace

// The global is set before the handler is installed, because record() dereferences it at the first
// error.
XErrorRecorder::XErrorRecorder()
    : outer_(newestRecorder.exchange(this)), previousHandler_(XSetErrorHandler(record)) {}

XErrorRecorder::~XErrorRecorder() {
    // The handler goes back first: after the outermost recorder the global is null, which record()
    // could not follow.
    XSetErrorHandler(previousHandler_);
    newestRecorder = outer_;
    for (const XErrorEvent& error : errors_) {
        ADD_FAILURE() << "unexpected X error " << int{error.error_code} << " from request "
                      << int{error.request_code} << "." << int{error.minor_code} << ", value 0x"
                      << std::hex << error.resourceid;
    }
}

std::vector<XErrorEvent> XErrorRecorder::take(Display* display) {
    XSync(display, False);
    const std::lock_guard lock(mutex_);
    return std::exchange(errors_, {});
}

std::vector<int> XErrorRecorder::takeCodes(Display* display) {
    std::vector<int> codes;
    for (const XErrorEvent& error : take(display)) codes.push_back(error.error_code);
    return codes;
}

int XErrorRecorder::record(Display* /*display*/, XErrorEvent* error) {
    XErrorRecorder& recorder = *newestRecorder;
    const std::lock_guard lock(recorder.mutex_);
    recorder.errors_.push_back(*error);
    return 0;
}

}  // namespace qor::test
