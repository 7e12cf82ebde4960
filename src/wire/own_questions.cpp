#include "wire/own_questions.h"

#include <X11/Xlib-xcb.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <array>
#include <cassert>
#include <cstring>
#include <utility>

#include "context/server_wait.h"
#include "wire/xlib_internals.h"

namespace qor {
namespace {

/// Of every reply, XCB hands over at least this much: the header and its fields.
constexpr std::size_t kPacketSize = 32;

/// The most fields that a question of the library's has.
constexpr std::size_t kMaxFields = 8;

/// XLockDisplay while a question goes out. XCB takes the connection back from Xlib under Xlib's
/// lock of the display, and there waits for any other thread that holds XLockDisplay, with the
/// connection half handed over. Were that thread to send through XCB too, inside the program's
/// XLockDisplay, it would wait for the hand-over for ever. With XLockDisplay taken first, this
/// thread waits before it touches XCB. Nothing is awaited from the server under it.
class [[nodiscard]] SendingLock {
public:
    explicit SendingLock(Display* display) : display_(display) { XLockDisplay(display_); }
    ~SendingLock() { XUnlockDisplay(display_); }
    SendingLock(const SendingLock&) = delete;
    SendingLock& operator=(const SendingLock&) = delete;

private:
    Display* display_;
};

/// What XCB hands over, replies and errors alike, is the caller's to free.
struct FreeXcb {
    void operator()(void* block) const { std::free(block); }
};

template <typename T>
using XcbOwned = std::unique_ptr<T, FreeXcb>;

/// Sends a GLX request on the display's connection, and returns its number, or 0 if the connection
/// has failed. XCB keeps the reply or the error for whoever asks for it by that number.
uint64_t sendOwnRequest(xcb_connection_t* connection, uint8_t majorOpcode,
                        const OwnCommand& request, bool hasReply) {
    assert(request.fields.size() <= kMaxFields);
    // XCB fills in the major opcode and the length, and leaves the minor opcode alone.
    std::array<std::byte, kWordSize*(1 + kMaxFields)> fixed{};
    fixed[1] = static_cast<std::byte>(request.kind);
    std::byte* next = fixed.data() + kWordSize;
    for (const Word field : request.fields) next = store(next, field);

    // XCB may use the two places in front of the request's own, and pads from where none is given.
    std::array<iovec, 5> parts{};
    parts[2] = {fixed.data(), static_cast<std::size_t>(next - fixed.data())};
    parts[3] = {const_cast<std::byte*>(request.data.data()), request.data.size()};
    parts[4] = {nullptr, padded(request.data.size()) - request.data.size()};
    const xcb_protocol_request_t protocol{
        .count = 3, .ext = nullptr, .opcode = majorOpcode, .isvoid = !hasReply};
    return xcb_send_request64(connection, XCB_REQUEST_CHECKED, &parts[2], &protocol);
}

/// Passes the error of one of the library's own GLX requests on as `trap` says.
void passOn(const GlxDisplayPrivate& display, XcbOwned<xcb_generic_error_t> error, ErrorTrap trap) {
    if (!error || !trap.trappingRequest) return;
    // XCB hands the error over as it came, in the 32 bytes of the wire's error.
    static_assert(sizeof(xError) == kPacketSize && sizeof(xcb_generic_error_t) >= kPacketSize);
    xError wire{};
    std::memcpy(&wire, error.get(), sizeof wire);
    wire.errorCode = static_cast<CARD8>(display.firstError + trap.errorToGenerate);
    wire.majorCode = display.majorOpcode;
    wire.minorCode = static_cast<CARD16>(*trap.trappingRequest);
    const DisplayLock lock(display.display);
    // Xlib takes the number of an error that it reports for the last one that it has read, but has
    // not read this one: Xlib's own requests may lie between. So the error gives the number that
    // Xlib has, which the program then sees as the error's serial.
    wire.sequenceNumber = static_cast<CARD16>(display.display->last_request_read);
    reportXError(display.display, wire);
}

/// What XCB hands over for a request with a reply: the reply, or its error, or neither when the
/// connection has failed.
struct Answer {
    void* reply;
    XcbOwned<xcb_generic_error_t> error;
};

/// Waits for the reply to the request numbered `sequence`, which XCB keeps for this thread along
/// with its error.
Answer awaitOwnReply(xcb_connection_t* connection, uint64_t sequence) {
    xcb_generic_error_t* error = nullptr;
    void* reply = awaitServer([&] { return xcb_wait_for_reply64(connection, sequence, &error); });
    return {reply, XcbOwned<xcb_generic_error_t>(error)};
}

/// The same for a core request of XCB's own, which `fetch` awaits with the request's cookie.
template <typename Reply, typename Cookie>
XcbOwned<Reply> awaitCoreReply(xcb_connection_t* connection, Cookie cookie,
                               Reply* (*fetch)(xcb_connection_t*, Cookie, xcb_generic_error_t**)) {
    xcb_generic_error_t* error = nullptr;
    Reply* reply = awaitServer([&] { return fetch(connection, cookie, &error); });
    std::free(error);
    return XcbOwned<Reply>(reply);
}

/// Takes the error, if any, of the request without a reply numbered `sequence`, which was sent
/// ahead of one whose reply has come, so that XCB need not ask the server.
void takeErrorOf(const GlxDisplayPrivate& display, uint64_t sequence, ErrorTrap trap) {
    xcb_connection_t* connection = XGetXCBConnection(display.display);
    if (!trap.trappingRequest) {
        xcb_discard_reply64(connection, sequence);
        return;
    }
    // The cookie holds the low 32 bits, which XCB widens again from the requests that it knows.
    const xcb_void_cookie_t cookie{static_cast<unsigned>(sequence)};
    XcbOwned<xcb_generic_error_t> error(
        awaitServer([&] { return xcb_request_check(connection, cookie); }));
    passOn(display, std::move(error), trap);
}

/// The whole size that a reply gives itself. XCB reads no less before it hands the reply over.
std::size_t sizeOf(const void* reply) {
    return kPacketSize + static_cast<const xcb_generic_reply_t*>(reply)->length * kWordSize;
}

}  // namespace

bool OwnReply::read(WritableBytes destination) {
    if (destination.size() > end_ - next_) return false;
    if (destination.empty()) return true;
    std::memcpy(destination.data(), reply_.get() + next_, destination.size());
    next_ += destination.size();
    return true;
}

OwnReply askOwnGlxQuestion(const GlxDisplayPrivate& display, GlxRequest kind, Words fields,
                           std::optional<OwnCommand> ahead, ErrorTrap trap) {
    xcb_connection_t* connection = XGetXCBConnection(display.display);
    uint64_t first = 0;
    uint64_t sequence = 0;
    {
        const SendingLock lock(display.display);
        if (ahead) first = sendOwnRequest(connection, display.majorOpcode, *ahead, false);
        sequence = sendOwnRequest(connection, display.majorOpcode, {kind, fields, {}}, true);
    }
    OwnReply answer;
    if (sequence == 0) return answer;
    Answer answered = awaitOwnReply(connection, sequence);
    // The error of the first request, if any, has come ahead of the question's reply or error.
    if (first != 0) takeErrorOf(display, first, trap);
    passOn(display, std::move(answered.error), trap);
    answer.reply_.reset(static_cast<std::byte*>(answered.reply));
    if (answer.reply_) {
        answer.next_ = kPacketSize;
        answer.end_ = sizeOf(answer.reply_.get());
    }
    return answer;
}

// Xlib would ask the same two questions for XGetWindowAttributes, and fail for a pixmap.
std::optional<DrawableFacts> askAboutDrawable(Display* display, XID drawable) {
    xcb_connection_t* connection = XGetXCBConnection(display);
    const auto window = static_cast<xcb_window_t>(drawable);
    xcb_get_window_attributes_cookie_t attributesCookie{};
    xcb_get_geometry_cookie_t geometryCookie{};
    {
        const SendingLock lock(display);
        attributesCookie = xcb_get_window_attributes(connection, window);
        geometryCookie = xcb_get_geometry(connection, window);
    }
    // Both replies are taken, so that XCB keeps neither for ever.
    const auto attributes =
        awaitCoreReply(connection, attributesCookie, xcb_get_window_attributes_reply);
    const auto geometry = awaitCoreReply(connection, geometryCookie, xcb_get_geometry_reply);
    if (!geometry) return std::nullopt;

    DrawableFacts facts{.root = geometry->root,
                        .x = geometry->x,
                        .y = geometry->y,
                        .width = geometry->width,
                        .height = geometry->height};
    // A reply shorter than the protocol's counts as none.
    if (attributes && sizeOf(attributes.get()) >= sizeof(xcb_get_window_attributes_reply_t)) {
        facts.isWindow = true;
        facts.visual = attributes->visual;
        facts.mapState = attributes->map_state;
    }
    return facts;
}

}  // namespace qor
