#include "server/workstation.h"

#include <X11/Xproto.h>
#include <X11/extensions/panoramiXproto.h>
#include <sys/uio.h>
#include <xcb/xcbext.h>

#include <stdexcept>
#include <utility>

#include "server/glyphs.h"
#include "server/qor_commands.h"

namespace qor::standin {
namespace {

constexpr std::string_view kGlxName = "GLX";
constexpr std::string_view kPanoramiXName = PANORAMIX_PROTOCOL_NAME;

constexpr uint32_t kGlxVendorName = 1;
constexpr uint32_t kGlxVersionName = 2;
constexpr uint32_t kGlxExtensionsName = 3;
constexpr uint32_t kGlExtensionsName = 0x1F03;
constexpr uint32_t kGlxVisualIdAttribute = 0x800B;
constexpr uint32_t kGlxScreenAttribute = 0x800C;
constexpr uint32_t kGlxFbConfigIdAttribute = 0x8013;
constexpr size_t kPairSize = 8;
/// Where the replies about configurations and drawables count what follows.
constexpr size_t kCountOffset = 8;

/// The offset of a request's n-th word of arguments, and of a vendor-private request's.
constexpr size_t argument(size_t n) { return 4 + 4 * n; }
constexpr size_t vendorArgument(size_t n) { return argument(2 + n); }

ExtensionCodes queryExtension(xcb_connection_t* server, std::string_view name) {
    const XcbReply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(
        server, xcb_query_extension(server, name.size(), name.data()), nullptr));
    if (!reply || !reply->present) {
        throw std::runtime_error("the real server does not offer " + std::string(name));
    }
    return {reply->major_opcode, reply->first_event, reply->first_error};
}

/// The FBConfig ID of the first of the real server's configurations that has each visual.
std::map<uint32_t, uint32_t> configsOfVisuals(xcb_connection_t* server) {
    static xcb_extension_t glxExtension{kGlxName.data(), 0};
    struct {
        uint32_t header, screen;
    } request{};
    // XCB uses the two entries before the one that it is given.
    iovec parts[] = {{}, {}, {&request, sizeof request}};
    const xcb_protocol_request_t kind{1, &glxExtension, glx::kGetFBConfigs, false};
    const unsigned sequence = xcb_send_request(server, XCB_REQUEST_CHECKED, &parts[2], &kind);
    xcb_generic_error_t* error = nullptr;
    const XcbReply<void> reply(xcb_wait_for_reply(server, sequence, &error));
    const XcbReply<void> refusal(error);
    if (!reply) throw std::runtime_error("the real server has no configurations");

    const auto* header = static_cast<const xcb_generic_reply_t*>(reply.get());
    const WireBytes bytes(std::span(reinterpret_cast<const uint8_t*>(header),
                                    kPacketSize + size_t{4} * header->length));
    const uint32_t configs = bytes.at(kCountOffset);
    const uint32_t pairs = bytes.at(kCountOffset + 4);
    std::map<uint32_t, uint32_t> configOfVisual;
    for (size_t config = 0; config < configs; ++config) {
        uint32_t visual = 0;
        uint32_t id = 0;
        for (size_t pair = 0; pair < pairs; ++pair) {
            const size_t offset = kPacketSize + (config * pairs + pair) * kPairSize;
            if (bytes.at(offset) == kGlxVisualIdAttribute) visual = bytes.at(offset + 4);
            if (bytes.at(offset) == kGlxFbConfigIdAttribute) id = bytes.at(offset + 4);
        }
        if (visual != 0) configOfVisual.emplace(visual, id);
    }
    return configOfVisual;
}

Action substituteWord(const WireRequest& request, size_t offset, uint32_t value) {
    return {.substitute = WireBytes(request).set(offset, value)};
}

/// A reply whose only content is the byte that follows the packet's type.
Action replyInDetailByte(int value) {
    return Action::respond([value] { return Packets{replyPacket({}).set<uint8_t>(1, value)}; });
}

/// Until glGetError returns it, a context keeps the first error that it raises.
void raiseGlError(ClientMemory& client, uint32_t contextTag, uint32_t error) {
    client.glErrorOfContext.emplace(contextTag, error);
}

/// A Qor server replies to the SGIX requests that make or destroy something; the real one does not.
Action acknowledged(const WireRequest& request, Action action) {
    if (request.minorOpcode() != glx::kVendorPrivateWithReply) return action;
    Action acknowledgement = Action::afterwards([] { return Packets{replyPacket({})}; });
    acknowledgement.substitute = std::move(action.substitute);
    return acknowledgement;
}

}  // namespace

Workstation::Workstation(const std::string& realServerName, StandInOptions options,
                         std::function<void()> onWindowMoved)
    : realServerName_(realServerName),
      options_(std::move(options)),
      onWindowMoved_(std::move(onWindowMoved)),
      server_(xcb_connect(realServerName.c_str(), nullptr)),
      glx_(queryExtension(server_.get(), kGlxName)),
      panoramiX_(queryExtension(server_.get(), kPanoramiXName)),
      configOfVisual_(configsOfVisuals(server_.get())),
      maxRequestBytes_(size_t{4} * xcb_get_setup(server_.get())->maximum_request_length) {
    const xcb_screen_t& root = firstScreen(server_.get());
    layout_.screenCount = options_.screens;
    layout_.rootWidth = root.width_in_pixels;
    layout_.rootHeight = root.height_in_pixels;
}

std::string Workstation::xVendor() const {
    if (!options_.isQor() || !options_.directAccess) return {};
    return kVendorPrefix + std::to_string(options_.screens) + " " + realServerName_;
}

Action Workstation::decide(const WireRequest& request, ClientMemory& client) const {
    if (request.majorOpcode() == glx_.majorOpcode) return decideGlx(request, client);
    if (request.majorOpcode() == panoramiX_.majorOpcode) return decidePanoramiX(request);
    return decideCore(request);
}

Action Workstation::decideCore(const WireRequest& request) const {
    switch (request.majorOpcode()) {
        case X_QueryExtension: {
            const WireBytes name =
                request.slice(sz_xQueryExtensionReq, request.at<uint16_t>(argument(0)));
            const bool hidden = (name == WireBytes().text(kGlxName) && !options_.hasGlx) ||
                                (name == WireBytes().text(kPanoramiXName) && options_.screens == 1);
            return hidden ? Action::reply() : Action::forward();
        }
        case X_GetWindowAttributes:
        case X_GetGeometry:
        case X_GetProperty: {
            const XID drawable = request.at(argument(0));
            if (screenOfDrawable(drawable) >= options_.screens) return Action::forward();
            return substituteWord(request, argument(0), realDrawable(drawable));
        }
        case X_ConfigureWindow:
        case X_ReparentWindow:
            if (options_.screens == 1) return Action::forward();
            return Action::afterwards([this] {
                onWindowMoved_();
                return Packets{};
            });
        default: return Action::forward();
    }
}

Action Workstation::decidePanoramiX(const WireRequest& request) const {
    switch (request.minorOpcode()) {
        case X_PanoramiXGetState: return replyInDetailByte(options_.panoramiXActive);
        case X_PanoramiXGetScreenCount: return replyInDetailByte(options_.screens);
        case X_PanoramiXGetScreenSize: {
            const uint32_t screen = request.at(argument(1));
            if (std::cmp_greater_equal(screen, options_.screens)) {
                return Action::error(request, BadMatch, screen);
            }
            const Column column = layout_.column(static_cast<int>(screen));
            return Action::reply(
                WireBytes().u32(column.width, column.height, request.at(argument(0)), screen));
        }
        case X_XineramaIsActive: return Action::reply(WireBytes().u32(options_.panoramiXActive));
        case X_XineramaQueryScreens: {
            WireBytes areas;
            for (int screen = 0; screen < options_.screens; ++screen) {
                const Column column = layout_.column(screen);
                areas.u16(column.x, 0, column.width, column.height);
            }
            return Action::reply(WireBytes().u32(options_.screens), areas);
        }
        default: return Action::forward();
    }
}

Action Workstation::decideGlx(const WireRequest& request, ClientMemory& client) const {
    switch (request.minorOpcode()) {
        case glx::kQueryVersion:
            return Action::reply(
                WireBytes().u32(options_.glxMajorVersion, options_.glxMinorVersion));
        case glx::kQueryServerString: return serverString(request);
        case glx::kGetString:
            if (options_.glExtensions && request.at(argument(1)) == kGlExtensionsName) {
                return Action::replyString(*options_.glExtensions);
            }
            return Action::forward();
        case glx::kGetVisualConfigs:
        case glx::kGetFBConfigs:
        case glx::kQueryExtensionsString:
        case glx::kCreatePbuffer:
        case glx::kCreateWindow: return onRealScreen(request, argument(0));
        case glx::kCreateContext:
        case glx::kCreateNewContext: return onRealScreen(request, argument(2));
        case glx::kCreateGLXPixmap:
        case glx::kCreatePixmap: return createPixmap(request, argument(0), client);
        case glx::kGetDrawableAttributes: return drawableAttributes(request, argument(0), client);
        case glx::kVendorPrivate:
        case glx::kVendorPrivateWithReply: return decideVendorPrivate(request, client);
        case glx::kRender: return options_.isQor() ? qorRender(request, client) : Action::forward();
        case glx::kRenderLarge:
            return options_.isQor() ? qorRenderLarge(request, client) : Action::forward();
        case glx::kGetError: return getError(request, client);
        default: return Action::forward();
    }
}

Action Workstation::decideVendorPrivate(const WireRequest& request, ClientMemory& client) const {
    switch (request.vendorCode()) {
        case glx::kGetFBConfigsSGIX: return onRealScreen(request, vendorArgument(0));
        case glx::kCreateContextWithConfigSGIX:
            return acknowledged(request, onRealScreen(request, vendorArgument(2)));
        case glx::kCreateGLXPixmapWithConfigSGIX:
            return acknowledged(request, createPixmap(request, vendorArgument(0), client));
        case glx::kCreateGLXPbufferSGIX:
            return acknowledged(request, onRealScreen(request, vendorArgument(0)));
        case glx::kDestroyGLXPbufferSGIX: return acknowledged(request, Action::forward());
        case glx::kGetDrawableAttributesSGIX:
            return drawableAttributes(request, vendorArgument(0), client);
        default: return options_.isQor() ? decideQor(request, client) : Action::forward();
    }
}

Action Workstation::decideQor(const WireRequest& request, ClientMemory& client) const {
    switch (request.vendorCode()) {
        case glx::kDirectWaitX:  // Without a reply the same code asks the server to exit.
            return request.minorOpcode() == glx::kVendorPrivate ? Action::swallow()
                                                                : Action::reply();
        case glx::kGlyphs: return answerGlyphRequest(server_.get(), request);
        case glx::kTransparentIndex:
            return Action::reply(WireBytes().u32(false));  // no overlays here
        case glx::kScreenDrawables: client.followsWindows = true; return screenDrawables(request);
        case glx::kVideoResize:
            client.videoResizeFactors[request.at(vendorArgument(0))] =
                request.at<float>(vendorArgument(1));
            return Action::swallow();
        case glx::kGetVideoResize: {
            const auto factor = client.videoResizeFactors.find(request.at(vendorArgument(0)));
            return Action::reply(
                WireBytes().f32(factor == client.videoResizeFactors.end() ? 1 : factor->second));
        }
        case glx::kSendEvent: return Action::swallow();
        default: return Action::forward();
    }
}

Action Workstation::serverString(const WireRequest& request) const {
    const uint32_t name = request.at(argument(1));
    if (name == kGlxVendorName) return Action::replyString(options_.vendor);
    if (name == kGlxVersionName) {
        return Action::replyString(std::to_string(options_.glxMajorVersion) + "." +
                                   std::to_string(options_.glxMinorVersion));
    }
    if (name == kGlxExtensionsName && options_.glxExtensions) {
        return Action::replyString(*options_.glxExtensions);
    }
    return onRealScreen(request, argument(0));
}

Action Workstation::screenDrawables(const WireRequest& request) const {
    const XID drawable = request.at(vendorArgument(0));
    if (screenOfDrawable(drawable) != 0) return Action::error(request, BadDrawable, drawable);
    WireBytes words = WireBytes().u32(options_.screens);
    for (int screen = 0; screen < kMostScreens; ++screen) {
        words.u32(screen < options_.screens ? perScreenDrawable(drawable, screen) : None);
    }
    return Action::reply(words.slice(0, kReplyFieldsSize), words.from(kReplyFieldsSize));
}

Action Workstation::drawableAttributes(const WireRequest& request, size_t drawableOffset,
                                       const ClientMemory& client) const {
    const int screen = screenOfDrawable(request.at(drawableOffset));
    if (screen >= options_.screens) return Action::forward();
    XID drawable = realDrawable(request.at(drawableOffset));
    if (client.glxPixmapOfPixmap.contains(drawable))
        drawable = client.glxPixmapOfPixmap.at(drawable);

    Action action = Action::rewrite([this, screen, drawable](WireBytes& reply) {
        bool hasConfig = false;
        for (size_t pair = kPacketSize; pair + kPairSize <= reply.size(); pair += kPairSize) {
            if (reply.at(pair) == kGlxScreenAttribute) reply.set(pair + 4, screen);
            hasConfig = hasConfig || reply.at(pair) == kGlxFbConfigIdAttribute;
        }
        // The real server knows a window's configuration only once one of its own contexts has
        // drawn to it. A Qor server knows it from the window's visual.
        const std::optional<uint32_t> config = hasConfig ? std::nullopt : configOfWindow(drawable);
        if (!config) return;
        const uint32_t pairs = reply.at(kCountOffset);
        reply.resize(kPacketSize + pairs * kPairSize).u32(kGlxFbConfigIdAttribute, *config);
        reply.set(kCountOffset, pairs + 1);
    });
    action.substitute = substituteWord(request, drawableOffset, drawable).substitute;
    return action;
}

std::optional<uint32_t> Workstation::configOfWindow(XID window) const {
    xcb_connection_t* server = server_.get();
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(server, xcb_get_window_attributes(server, window), &error));
    const XcbReply<void> refusal(error);  // for what is not a window
    if (!attributes) return std::nullopt;
    const auto config = configOfVisual_.find(attributes->visual);
    if (config == configOfVisual_.end()) return std::nullopt;
    return config->second;
}

Action Workstation::onRealScreen(const WireRequest& request, size_t screenOffset) const {
    const bool isOurs = std::cmp_less(request.at(screenOffset), options_.screens);
    return isOurs ? substituteWord(request, screenOffset, 0) : Action::forward();
}

Action Workstation::createPixmap(const WireRequest& request, size_t screenOffset,
                                 ClientMemory& client) const {
    // In all three forms the screen is followed by the format, the X pixmap and the GLX pixmap.
    client.glxPixmapOfPixmap[request.at(screenOffset + 8)] = request.at(screenOffset + 12);
    return onRealScreen(request, screenOffset);
}

Action Workstation::qorRender(const WireRequest& request, ClientMemory& client) const {
    std::optional<RenderBatch> batch = renderBatchOf(request);
    if (!batch) return Action::forward();
    bool changed = false;
    std::vector<RenderCommand> published;
    for (RenderCommand& command : batch->commands) {
        if (const uint32_t error = refusalOf(command)) {
            raiseGlError(client, batch->contextTag, error);
            changed = true;
        } else if (std::optional<RenderCommand> publishedForm = publishedCommand(command, true)) {
            published.push_back(std::move(*publishedForm));
            changed = true;
        } else {
            published.push_back(std::move(command));
        }
    }
    if (!changed) return Action::forward();
    batch->commands = std::move(published);
    return Action::replaceWith(renderRequests(glx_.majorOpcode, *batch, maxRequestBytes_));
}

Action Workstation::qorRenderLarge(const WireRequest& request, ClientMemory& client) const {
    std::optional<LargePart> part = largePartOf(request);
    if (!part) return Action::forward();
    if (part->number != 1) {
        if (!client.droppedSeries.contains(part->contextTag)) return Action::forward();
        if (part->number >= part->total) client.droppedSeries.erase(part->contextTag);
        return Action::swallow();
    }
    client.droppedSeries.erase(part->contextTag);
    const RenderCommand command = part->command();
    if (const uint32_t error = refusalOf(command)) {
        raiseGlError(client, part->contextTag, error);
        if (part->total > 1) client.droppedSeries.insert(part->contextTag);
        return Action::swallow();
    }
    // The first part holds the fields, and only the fields of the 1D compressed images change here.
    // A colour table or compressed proxy that lacks its data is short enough for a Render request.
    const std::optional<RenderCommand> publishedForm = publishedCommand(command, false);
    if (!publishedForm) return Action::forward();
    const WireBytes& body = publishedForm->body;
    const uint32_t length = part->commandLength() - (command.body.size() - body.size());
    part->data = WireBytes().u32(length, command.opcode).append(body);
    return {.substitute = largePartRequest(glx_.majorOpcode, *part)};
}

Action Workstation::getError(const WireRequest& request, ClientMemory& client) const {
    const auto raised = client.glErrorOfContext.find(request.at(argument(0)));
    if (raised == client.glErrorOfContext.end()) return Action::forward();
    const uint32_t error = raised->second;
    client.glErrorOfContext.erase(raised);
    // The real server's own error, if it has one, waits for the next call.
    return Action::reply(WireBytes().u32(error));
}

}  // namespace qor::standin
