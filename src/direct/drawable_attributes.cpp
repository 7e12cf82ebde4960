#include "direct/drawable_attributes.h"

#include <GL/glx.h>

#include "base/heap.h"
#include "direct/config_search.h"
#include "direct/pix_format.h"
#include "wire/own_questions.h"
#include "wire/request.h"

namespace qor {
namespace {

struct AttributePair {
    uint32_t name;
    uint32_t value;
};

void storeAttribute(GlxDrawableAttributes& attributes, AttributePair pair) {
    const auto lowByte = static_cast<uint8_t>(pair.value);
    switch (pair.name) {
        case GLX_SCREEN: attributes.screen = lowByte; break;
        case GLX_PRESERVED_CONTENTS: attributes.preservedContents = lowByte; break;
        case GLX_LARGEST_PBUFFER: attributes.largestPbuffer = lowByte; break;
        case GLX_WIDTH:
        case GLX_PBUFFER_WIDTH: attributes.width = pair.value; break;
        case GLX_HEIGHT:
        case GLX_PBUFFER_HEIGHT: attributes.height = pair.value; break;
        case GLX_EVENT_MASK: attributes.eventMask = pair.value; break;
        case kVendorFlagAttribute: attributes.vendorFlag = lowByte; break;
        case GLX_SAMPLES_ARB: attributes.samples = pair.value; break;
        default: break;
    }
}

/// GetDrawableAttributes, or its SGIX form for an older server, through `ask`.
template <typename Ask>
auto askForAttributes(const GlxDisplayPrivate& display, XID drawable, Ask ask) {
    if (hasGlx13(display)) return ask(GlxRequest::GetDrawableAttributes, {drawable});
    return ask(GlxRequest::VendorPrivateWithReply,
               {VendorCode::GetDrawableAttributesSGIX, kNoContextTag, drawable});
}

/// What `reply`, a Reply or an OwnReply, says of `drawable`.
template <typename Answer>
std::optional<GlxDrawableAttributes> readAttributes(const GlxDisplayPrivate& display, XID drawable,
                                                    Answer& reply) {
    if (!reply) return std::nullopt;

    GlxDrawableAttributes attributes{.drawable = drawable};
    int fbconfigId = 0;
    for (auto pairsLeft = reply.template fields<uint32_t>(); pairsLeft > 0; --pairsLeft) {
        const auto pair = reply.template read<AttributePair>();
        if (!pair) break;
        if (pair->name == GLX_FBCONFIG_ID) fbconfigId = static_cast<int>(pair->value);
        storeAttribute(attributes, *pair);
    }

    if (fbconfigId) attributes.fbConfig = findConfigById(display, attributes.screen, fbconfigId);
    if (attributes.fbConfig) {
        if (!createPixFormat(*attributes.fbConfig)) return std::nullopt;
        attributes.pixFormat = attributes.fbConfig->pixFormat;
    }
    return attributes;
}

}  // namespace

std::optional<GlxDrawableAttributes> cglxGetDrawableAttributes(const GlxDisplayPrivate& display,
                                                               XID drawable) {
    return askForAttributes(display, drawable, [&](GlxRequest kind, Words fields) {
        Request request(connectionOf(display), kind, fields);
        Reply reply = request.awaitReply();
        return readAttributes(display, drawable, reply);
    });
}

GlxDrawableAttributes* cglxdFindPbuffer(const GlxDisplayPrivate& display, XID drawable) {
    const auto attributes = askForAttributes(display, drawable, [&](GlxRequest kind, Words fields) {
        OwnReply reply = askOwnGlxQuestion(display, kind, fields);
        return readAttributes(display, drawable, reply);
    });
    return attributes ? allocateCopy(*attributes).release() : nullptr;
}

void cglxdFreePbuffer(GlxDrawableAttributes* attributes) { std::free(attributes); }

}  // namespace qor
