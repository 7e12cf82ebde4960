#pragma once

// The protocol as the stand-in knows it. It shares no definition with the library, whose peer it
// is.

#include "server/wire_bytes.h"

namespace qor::standin {

/// GLX minor opcodes. Those of the single requests are from 101 up.
namespace glx {
enum Opcode {
    kRender = 1,
    kRenderLarge,
    kCreateContext,
    kDestroyContext,
    kMakeCurrent,
    kIsDirect,
    kQueryVersion,
    kWaitGL,
    kWaitX,
    kCopyContext,
    kSwapBuffers,
    kUseXFont,
    kCreateGLXPixmap,
    kGetVisualConfigs,
    kDestroyGLXPixmap,
    kVendorPrivate,
    kVendorPrivateWithReply,
    kQueryExtensionsString,
    kQueryServerString,
    kClientInfo,
    kGetFBConfigs,
    kCreatePixmap,
    kDestroyPixmap,
    kCreateNewContext,
    kQueryContext,
    kMakeContextCurrent,
    kCreatePbuffer,
    kDestroyPbuffer,
    kGetDrawableAttributes,
    kChangeDrawableAttributes,
    kCreateWindow,
    kDestroyWindow,
    kGetError = 115,
    kGetString = 129,
};

/// Codes of the vendor-private requests.
enum VendorCode {
    kDirectWaitX = 0x800,
    kGlyphs = 0x801,
    kTransparentIndex = 0x802,
    kScreenDrawables = 0x805,
    kVideoResize = 0x806,
    kGetVideoResize = 0x807,
    kSendEvent = 0x808,
    kGetFBConfigsSGIX = 0x10004,
    kCreateContextWithConfigSGIX,
    kCreateGLXPixmapWithConfigSGIX,
    kCreateGLXPbufferSGIX,
    kDestroyGLXPbufferSGIX,
    kChangeDrawableAttributesSGIX,
    kGetDrawableAttributesSGIX,
};

/// Counted from the extension's first event.
enum Event { kConfigurationNotify, kCollaborationEnable, kCollaborationDisable };
}  // namespace glx

/// Opcodes of render commands.
namespace render {
enum Opcode : uint32_t {
    kColorSubTable = 195,
    kCompressedTexImage1D = 214,
    kCompressedTexImage2D,
    kCompressedTexImage3D,
    kCompressedTexSubImage1D,
    kCompressedTexSubImage2D,
    kCompressedTexSubImage3D,
    kColorTable = 2053,
    kSeparableFilter2D = 4109,
};
}  // namespace render

/// The size of an event, of an error, and of a reply before its data.
inline constexpr size_t kPacketSize = 32;
/// The room in those bytes for a reply's own fields.
inline constexpr size_t kReplyFieldsSize = 24;

/// One whole request, as the client sent it.
struct WireRequest : WireBytes {
    int majorOpcode() const { return at<uint8_t>(0); }
    int minorOpcode() const { return at<uint8_t>(1); }

    /// What follows the four bytes of opcodes and length.
    WireBytes body() const { return from(4); }

    /// Of a GLX request: its vendor code, or 0 if it is not vendor-private.
    uint32_t vendorCode() const {
        const int minor = minorOpcode();
        return minor == glx::kVendorPrivate || minor == glx::kVendorPrivateWithReply ? at(4) : 0;
    }
};

/// A core request without arguments.
inline WireBytes bareRequest(int opcode) { return WireBytes().u8(opcode, 0).u16(1); }

/// Where a server has put an extension.
struct ExtensionCodes {
    int majorOpcode = 0;
    int firstEvent = 0;
    int firstError = 0;
};

}  // namespace qor::standin
