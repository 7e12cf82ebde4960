/*
 * Asks the server in one request for a drawable's ids on the physical screens, and takes them
 * first from the reply's header, then from its data.
 */
#include "wire/screen_drawables.h"

#include "wire/request.h"

namespace qor {
namespace {

/// The list begins in the reply's header and goes on in its data.
struct ScreenDrawablesFields {
    static constexpr uint32_t kIdsInHeader = 5;

    uint32_t count;
    uint32_t firstIds[kIdsInHeader];
};

}  // namespace

std::optional<ScreenDrawables> __glXPanoramiXInfo(const GlxDisplayPrivate& display, XID drawable) {
    Request request(connectionOf(display), GlxRequest::VendorPrivateWithReply,
                    {VendorCode::GetScreenDrawables, kNoContextTag, drawable});
    Reply reply = request.awaitReply();
    const auto fields = reply.fields<ScreenDrawablesFields>();
    // `count` is the server's word and bounds the writes to `ids`, so it is checked before the
    // loop.
    if (!reply || fields.count > kMaxPhysicalScreens) return std::nullopt;

    ScreenDrawables drawables{.count = static_cast<int>(fields.count)};
    for (uint32_t i = 0; i < fields.count; ++i) {
        // The sixth id, at `i` = 5, is the first to be read from the data.
        const std::optional<uint32_t> id =
            i < ScreenDrawablesFields::kIdsInHeader ? fields.firstIds[i] : reply.read<uint32_t>();
        if (!id) return std::nullopt;
        drawables.ids[i] = *id;
    }
    return drawables;
}

}  // namespace qor
