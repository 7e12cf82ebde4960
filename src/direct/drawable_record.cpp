#include "direct/drawable_record.h"

#include <cstring>
#include <memory>
#include <optional>

#include "base/heap.h"
#include "direct/config_search.h"
#include "direct/drawable_attributes.h"
#include "direct/drawable_list.h"
#include "direct/graphics_device.h"
#include "direct/pix_format.h"
#include "glcore/core_module.h"
#include "wire/display_and_hash_lock.h"
#include "wire/own_questions.h"

namespace qor {
namespace {

constexpr char kDeviceWithoutPixmaps[] = "QORWvrtz";

/// What a drawable turned out to be.
struct Findings {
    DrawableKind kind;
    int screen;
    GlxFBConfig* config;
    int x;
    int y;
    unsigned width;
    unsigned height;
    HeapPtr<GlxDrawableAttributes> attributes;
};

/// The X screen whose root is `root`.
std::optional<int> screenOfRoot(Display* display, Window root) {
    for (int screen = 0; screen < ScreenCount(display); ++screen) {
        if (RootWindow(display, screen) == root) return screen;
    }
    return std::nullopt;
}

Findings withGeometry(const DrawableFacts& facts, DrawableKind kind, int screen,
                      GlxFBConfig* config) {
    return {kind, screen, config, facts.x, facts.y, facts.width, facts.height};
}

std::optional<Findings> examineWindow(const GlxDisplayPrivate& display,
                                      const GlxClientContext* context,
                                      const DrawableFacts& window) {
    if (context) {
        return withGeometry(window, DrawableKind::Window, context->screen, context->fbConfig);
    }
    const std::optional<int> screen = screenOfRoot(display.display, window.root);
    if (!screen) return std::nullopt;
    GlxFBConfig* config = cglxGetVisualConfig(display, *screen, window.visual);
    if (!config) return std::nullopt;
    return withGeometry(window, DrawableKind::Window, *screen, config);
}

std::optional<Findings> examinePixmap(const GlxClientContext& context, XID xid,
                                      const DrawableFacts& geometry) {
    const char* device = context.screenRecord->coreScreen->deviceName;
    if (std::strcmp(device, kDeviceWithoutPixmaps) == 0) return std::nullopt;

    Findings pixmap = withGeometry(geometry, DrawableKind::WindowWithAttributes, context.screen,
                                   context.fbConfig);
    pixmap.attributes = allocateCopy(GlxDrawableAttributes{
        .drawable = xid,
        .fbConfig = context.fbConfig,
        .pixFormat = context.fbConfig->pixFormat,
        .width = pixmap.width,
        .height = pixmap.height,
        .screen = static_cast<uint8_t>(context.screen),
    });
    if (!pixmap.attributes) return std::nullopt;
    return pixmap;
}

Findings describeOffscreen(HeapPtr<GlxDrawableAttributes> attributes) {
    Findings offscreen{.kind = DrawableKind::Offscreen,
                       .screen = attributes->fbConfig->screen,
                       .config = attributes->fbConfig,
                       .width = attributes->width,
                       .height = attributes->height};
    offscreen.attributes = std::move(attributes);
    return offscreen;
}

// The questions are the library's own, and their X errors stay with it.
std::optional<Findings> examine(const GlxDisplayPrivate& display, const GlxClientContext* context,
                                XID xid) {
    const std::optional<DrawableFacts> geometry = askAboutDrawable(display, xid);
    if (geometry && geometry->isWindow) return examineWindow(display, context, *geometry);
    // On some servers a pbuffer has a geometry too, so that alone doesn't make it a pixmap.
    if (HeapPtr<GlxDrawableAttributes> glx(cglxdFindPbuffer(display, xid)); glx && glx->fbConfig) {
        return describeOffscreen(std::move(glx));
    }
    if (!geometry || !context) return std::nullopt;
    return examinePixmap(*context, xid, *geometry);
}

}  // namespace

// The questions go outside the caller's locks, and another thread may make a record of the same
// drawable meanwhile. That one is kept, and the answers are dropped.
GlxDrawable* cglxdCreateGlxDrawable(GlxDisplayPrivate& display, const GlxClientContext* context,
                                    XID xid, unsigned ownerSlot) {
    std::optional<Findings> found;
    {
        const RoundTripAside aside;
        found = examine(display, context, xid);
    }
    if (GlxDrawable* meanwhile = lookUpDrawable(display, xid)) return meanwhile;
    if (!found || !createPixFormat(*found->config)) return nullptr;
    GlxScreenRecord& screen = display.screens[found->screen];
    if (screen.coreState != CoreState::Ready) return nullptr;

    GlxDrawable* record = allocate<GlxDrawable>().release();
    if (!record) return nullptr;
    const bool grabbed = found->kind != DrawableKind::Offscreen;
    *record = {
        .xid = xid,
        .ownerSlot = static_cast<int>(ownerSlot),
        .screen = found->screen,
        .fbConfig = found->config,
        .grab = grabbed ? cglxPxaGrabDrawable(display.display, xid) : nullptr,
        .attributes = found->attributes.release(),
        .screenRecord = &screen,
    };

    void* scratch = nullptr;
    record->coreDrawable =
        screen.createDrawable(screen.coreScreen, found->x, found->y, found->width, found->height,
                              record, found->kind, &scratch);
    if (!record->coreDrawable) {
        cglxdFreeGlxDrawable(record);
        return nullptr;
    }
    record->list = &display.drawableList;
    record->next = display.drawableList;
    display.drawableList = record;
    return record;
}

void cglxdFreeGlxDrawable(GlxDrawable* record) {
    const GlxScreenRecord& screen = *record->screenRecord;
    if (record->coreDrawable) screen.destroyDrawable(record->coreDrawable, screen.coreScreen);
    if (record->grab) cglxPxaUnGrabDrawable(static_cast<PxaGrab*>(record->grab), record->xid);
    cglxdFreePbuffer(record->attributes);
    std::free(record);
}

}  // namespace qor
