// The numbers of the GLX requests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/bytes.h"

namespace qor {

/// X counts in 4-byte words, and pads everything to them.
inline constexpr std::size_t kWordSize = 4;

constexpr std::size_t padded(std::size_t size) { return roundUp(size, kWordSize); }

/// The tag of a request that is not meant for a current context.
inline constexpr uint32_t kNoContextTag = 0;

/// Minor opcodes. The GL single requests, from 101 on, are listed with their encoders.
enum class GlxRequest : uint8_t {
    Render = 1,
    RenderLarge = 2,
    CreateContext = 3,
    DestroyContext = 4,
    MakeCurrent = 5,
    QueryVersion = 7,
    WaitGL = 8,
    WaitX = 9,
    CopyContext = 10,
    SwapBuffers = 11,
    UseXFont = 12,
    CreateGLXPixmap = 13,
    GetVisualConfigs = 14,
    DestroyGLXPixmap = 15,
    VendorPrivate = 16,
    VendorPrivateWithReply = 17,
    QueryExtensionsString = 18,
    QueryServerString = 19,
    ClientInfo = 20,
    GetFBConfigs = 21,
    CreatePixmap = 22,
    DestroyPixmap = 23,
    CreateNewContext = 24,
    MakeContextCurrent = 26,
    CreatePbuffer = 27,
    DestroyPbuffer = 28,
    GetDrawableAttributes = 29,
    ChangeDrawableAttributes = 30,
    CreateWindow = 31,
    DestroyWindow = 32,
};

/// The first word of a VendorPrivate or VendorPrivateWithReply request of GLX itself.
enum class VendorCode : uint32_t {
    DirectWaitX = 0x800,  ///< With a reply.
    ExitServer = 0x800,   ///< Without one.
    GetFontGlyphs = 0x801,
    GetTransparentIndex = 0x802,
    GetScreenDrawables = 0x805,
    VideoResize = 0x806,
    GetVideoResize = 0x807,
    SendEvent = 0x808,
    MakeCurrentReadSGI = 0x10001,
    GetFBConfigsSGIX = 0x10004,
    CreateContextWithConfigSGIX = 0x10005,
    CreateGLXPixmapWithConfigSGIX = 0x10006,
    CreateGLXPbufferSGIX = 0x10007,
    DestroyGLXPbufferSGIX = 0x10008,
    ChangeDrawableAttributesSGIX = 0x10009,
    GetDrawableAttributesSGIX = 0x1000A,
};

}  // namespace qor
