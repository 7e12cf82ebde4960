#include "wire/own_questions.h"

#include <X11/Xproto.h>

#include <cstring>

namespace qor {
namespace {

/// The error that `trap` reports in place of each of the question's own, if any.
std::optional<ErrorAlias> aliasOf(const GlxDisplayPrivate& display, ErrorTrap trap) {
    if (!trap.trappingRequest) return std::nullopt;
    return ErrorAlias{.errorCode = static_cast<uint8_t>(display.firstError + trap.errorToGenerate),
                      .majorCode = display.majorOpcode,
                      .minorCode = static_cast<uint16_t>(*trap.trappingRequest)};
}

/// The fields of a GetGeometry reply that the library reads.
struct Geometry {
    uint32_t root;
    int16_t x;
    int16_t y;
    uint16_t width;
    uint16_t height;
};

/// The same of a GetWindowAttributes reply, whose data the protocol gives a length of 12 bytes.
struct WindowAttributes {
    uint32_t visual;
    uint16_t windowClass;
    uint8_t bitGravity;
    uint8_t windowGravity;
    uint32_t backingPlanes;
    uint32_t backingPixel;
    uint8_t saveUnder;
    uint8_t mapInstalled;
    uint8_t mapState;
};
constexpr std::size_t kWindowAttributesData = sz_xGetWindowAttributesReply - sz_xGenericReply;

}  // namespace

OwnReply askOwnGlxQuestion(const GlxDisplayPrivate& display, GlxRequest kind, Words fields,
                           std::optional<OwnCommand> ahead, ErrorTrap trap) {
    OwnReply answer;
    Request batch(connectionOf(display));
    if (!batch.keepErrors(display.keptErrors, aliasOf(display, trap))) return answer;
    if (ahead) batch.followWith(ahead->kind, ahead->fields, ahead->data);
    batch.followWith(kind, fields, answer);
    batch.awaitEarlyReplies();
    return answer;
}

// Xlib would ask the same two questions for XGetWindowAttributes, and fail for a pixmap.
std::optional<DrawableFacts> askAboutDrawable(const GlxDisplayPrivate& display, XID drawable) {
    EarlyReply attributes;
    EarlyReply geometry;
    {
        Request batch(Connection{.display = display.display, .majorOpcode = 0});
        if (!batch.keepErrors(display.keptErrors, std::nullopt)) return std::nullopt;
        batch.followWithCore(X_GetWindowAttributes, {static_cast<Word>(drawable)}, attributes);
        batch.followWithCore(X_GetGeometry, {static_cast<Word>(drawable)}, geometry);
        batch.awaitEarlyReplies();
    }
    if (!geometry) return std::nullopt;

    const auto shape = geometry.fields<Geometry>();
    DrawableFacts facts{.root = shape.root,
                        .x = shape.x,
                        .y = shape.y,
                        .width = shape.width,
                        .height = shape.height};
    if (!attributes) return facts;
    // A window whose attributes are cut short is of no known visual.
    if (attributes.size() < kWindowAttributesData) return std::nullopt;
    const auto window = attributes.fields<WindowAttributes>();
    facts.isWindow = true;
    facts.visual = window.visual;
    facts.mapState = window.mapState;
    return facts;
}

}  // namespace qor
