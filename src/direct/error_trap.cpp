#include "direct/error_trap.h"

namespace qor {
namespace {

/// Xlib gives an error hook no argument of our own.
constinit const XErrorTrap* activeTrap = nullptr;

}  // namespace

XErrorTrap::XErrorTrap(const GlxDisplayPrivate& display, int request, int error)
    : display_(display), trappingRequest_(request), errorToGenerate_(error) {
    activeTrap = this;
    oldErrorHandler_ = XESetError(display_.display, display_.extensionNumber, trapXError);
}

XErrorTrap::~XErrorTrap() {
    XESetError(display_.display, display_.extensionNumber, oldErrorHandler_);
    activeTrap = nullptr;
}

Bool XErrorTrap::trapXError(Display* display, xError* error, XExtCodes* codes, int* result) {
    const XErrorTrap& trap = *activeTrap;
    *result = 0;
    if (trap.trappingRequest_ == 0) return True;

    error->errorCode = static_cast<CARD8>(trap.display_.firstError + trap.errorToGenerate_);
    error->majorCode = trap.display_.majorOpcode;
    error->minorCode = static_cast<CARD16>(trap.trappingRequest_);
    return trap.oldErrorHandler_ ? trap.oldErrorHandler_(display, error, codes, result) : False;
}

}  // namespace qor
