// How an image travels: tight behind the fields of a render command, or in the data of a reply.
#pragma once

#include <cstdint>

#include "indirect/pixels/image_layout.h"
#include "indirect/render_command.h"
#include "wire/reply.h"

namespace qor {

/// The first field of a command that carries an image. The client has applied the unpack modes
/// already, so the header always says that the image is tight.
struct PixelHeader {
    uint8_t swapBytes = 0;
    uint8_t lsbFirst = 0;
    uint16_t reserved = 0;
    uint32_t rowLength = 0;
    uint32_t skipRows = 0;
    uint32_t skipPixels = 0;
    uint32_t alignment = kTightModes.alignment;
};
static_assert(sizeof(PixelHeader) == 20);

struct PixelHeader3D {
    uint8_t swapBytes = 0;
    uint8_t lsbFirst = 0;
    uint16_t reserved = 0;
    uint32_t rowLength = 0;
    uint32_t imageHeight = 0;
    uint32_t imageDepth = 0;
    uint32_t skipRows = 0;
    uint32_t skipImages = 0;
    uint32_t skipVolumes = 0;
    uint32_t skipPixels = 0;
    uint32_t alignment = kTightModes.alignment;
};
static_assert(sizeof(PixelHeader3D) == 36);

/// A field that the protocol reserves, or that belongs to a dimension which the image lacks.
inline constexpr uint32_t kUnusedField = 0;

/// What follows the fields of an image command.
enum class Payload { Pixels, Zeros, Nothing };

/// For a command that loads an image into an object that the server keeps, such as a texture
/// level, a colour table or a filter. Without pixels it loads zeros, as glTexImage does, so that
/// the server still judges the target, the level and the sizes, which only it knows to be right.
inline Payload objectPayload(const void* pixels, bool hasImage = true) {
    if (!hasImage) return Payload::Nothing;
    return pixels ? Payload::Pixels : Payload::Zeros;
}

struct OutgoingImage {
    ImageShape shape;
    const void* pixels;
    /// Toward servers other than Qor's, a proxy target means Payload::Nothing in every command.
    GLenum target = GL_NONE;
    Payload payload = Payload::Pixels;
};

/// Sends `fields` and the image, packed under the context's unpack modes. Fails as
/// serverAccepts() and sendVariableCommand() do, and sends nothing for a payload of pixels that
/// are missing: the error is then one that the arguments earn, or else GL_INVALID_VALUE.
void sendImage(OglContext* gc, RenderOpcode opcode, const OutgoingImage& image, Bytes fields);

/// Takes the next image out of `reply`, up to its last pixel, and stores it under `modes`. Stores
/// nothing when the reply is too short, or when memory runs out (GL_OUT_OF_MEMORY is recorded).
void receiveImage(OglContext* gc, Reply& reply, const ImageShape& shape,
                  const PixelStoreMode& modes, void* pixels);

/// As receiveImage(), for an image that the reply says is of shape `sent` while the caller's memory
/// holds one of shape `held`. Where the two differ, only the pixels that lie in both are stored,
/// each where it lies in `held`, and the rest of the reply is dropped.
void receiveImageWithin(OglContext* gc, Reply& reply, const ImageShape& sent,
                        const ImageShape& held, const PixelStoreMode& modes, void* pixels);

}  // namespace qor
