#include "indirect/pixels/image_transport.h"
#include "indirect/pixels/pixel_encoders.h"
#include "indirect/unsized_call.h"
#include "indirect/variable_command.h"

namespace qor {
namespace {

constexpr RenderOpcode kTexImage1D = 109;
constexpr RenderOpcode kTexImage2D = 110;
constexpr RenderOpcode kTexImage3D = 4114;
constexpr RenderOpcode kTexSubImage1D = 4099;
constexpr RenderOpcode kTexSubImage2D = 4100;
constexpr RenderOpcode kTexSubImage3D = 4115;
constexpr RenderOpcode kCompressedTexImage1D = 214;
constexpr RenderOpcode kCompressedTexImage2D = 215;
constexpr RenderOpcode kCompressedTexImage3D = 216;
constexpr RenderOpcode kCompressedTexSubImage1D = 217;
constexpr RenderOpcode kCompressedTexSubImage2D = 218;
constexpr RenderOpcode kCompressedTexSubImage3D = 219;

bool isProxy1D(GLenum target) { return target == GL_PROXY_TEXTURE_1D; }
bool isProxy2D(GLenum target) {
    return target == GL_PROXY_TEXTURE_2D || target == GL_PROXY_TEXTURE_CUBE_MAP;
}
bool isProxy3D(GLenum target) { return target == GL_PROXY_TEXTURE_3D; }

/// Only the 3D command has a field that says "no image". The others send zeros for NULL.
Payload payloadOf(bool isProxy, const void* pixels) {
    if (isProxy) return Payload::Nothing;
    return pixels ? Payload::Pixels : Payload::Zeros;
}

void cglxiTexImage1D(OglContext* gc, GLenum target, GLint level, GLint internalformat,
                     GLsizei width, GLint border, GLenum format, GLenum type, const void* pixels) {
    sendImage(
        gc, kTexImage1D,
        {{width, kOneRow, format, type}, pixels, target, payloadOf(isProxy1D(target), pixels)},
        commandFields(PixelHeader{}, target, level, internalformat, width, kOneRow, border, format,
                      type));
}

void cglxiTexImage2D(OglContext* gc, GLenum target, GLint level, GLint internalformat,
                     GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type,
                     const void* pixels) {
    sendImage(gc, kTexImage2D,
              {{width, height, format, type}, pixels, target, payloadOf(isProxy2D(target), pixels)},
              commandFields(PixelHeader{}, target, level, internalformat, width, height, border,
                            format, type));
}

void cglxiTexImage3D(OglContext* gc, GLenum target, GLint level, GLint internalformat,
                     GLsizei width, GLsizei height, GLsizei depth, GLint border, GLenum format,
                     GLenum type, const void* pixels) {
    const uint32_t nullImage = !pixels || isProxy3D(target);
    const Payload payload = nullImage ? Payload::Nothing : Payload::Pixels;
    sendImage(gc, kTexImage3D, {{width, height, format, type, depth}, pixels, target, payload},
              commandFields(PixelHeader3D{}, target, level, internalformat, width, height, depth,
                            kUnusedField, border, format, type, nullImage));
}

void cglxiTexSubImage1D(OglContext* gc, GLenum target, GLint level, GLint xoffset, GLsizei width,
                        GLenum format, GLenum type, const void* pixels) {
    sendImage(gc, kTexSubImage1D, {{width, kOneRow, format, type}, pixels, target},
              commandFields(PixelHeader{}, target, level, xoffset, kUnusedField, width, kOneRow,
                            format, type, kUnusedField));
}

void cglxiTexSubImage2D(OglContext* gc, GLenum target, GLint level, GLint xoffset, GLint yoffset,
                        GLsizei width, GLsizei height, GLenum format, GLenum type,
                        const void* pixels) {
    sendImage(gc, kTexSubImage2D, {{width, height, format, type}, pixels, target},
              commandFields(PixelHeader{}, target, level, xoffset, yoffset, width, height, format,
                            type, kUnusedField));
}

void cglxiTexSubImage3D(OglContext* gc, GLenum target, GLint level, GLint xoffset, GLint yoffset,
                        GLint zoffset, GLsizei width, GLsizei height, GLsizei depth, GLenum format,
                        GLenum type, const void* pixels) {
    sendImage(gc, kTexSubImage3D, {{width, height, format, type, depth}, pixels, target},
              commandFields(PixelHeader3D{}, target, level, xoffset, yoffset, zoffset, kUnusedField,
                            width, height, depth, kUnusedField, format, type, kUnusedField));
}

struct CompressedImage {
    GLsizei size;
    const void* data;
    bool isProxy;
};

/// Servers other than Qor's insist on as many bytes as the size field says, whatever the target.
void sendCompressed(OglContext* gc, RenderOpcode opcode, CompressedImage image, Bytes fields) {
    if (image.size < 0 && refuseUnsizedCall(gc, GL_INVALID_VALUE)) return;
    if (image.size < 0 || (image.isProxy && recordOf(gc).server.isQor)) {
        sendVariableCommand(gc, opcode, fields, {});
    } else if (image.isProxy) {
        sendVariableCommand(gc, opcode, fields, CommandData::zeros(image.size));
    } else {
        sendVariableCommand(gc, opcode, fields, CommandData::at(image.data, image.size));
    }
}

/// A Qor server expects fields for the missing dimension, which others answer with BadLength.
void sendCompressed1D(OglContext* gc, RenderOpcode opcode, CompressedImage image, Bytes qorFields,
                      Bytes otherFields) {
    sendCompressed(gc, opcode, image, recordOf(gc).server.isQor ? qorFields : otherFields);
}

void cglxiCompressedTexImage1D(OglContext* gc, GLenum target, GLint level, GLenum internalformat,
                               GLsizei width, GLint border, GLsizei size, const void* data) {
    sendCompressed1D(
        gc, kCompressedTexImage1D, {size, data, isProxy1D(target)},
        commandFields(target, level, internalformat, width, kUnusedField, border, size),
        commandFields(target, level, internalformat, width, border, size));
}

void cglxiCompressedTexImage2D(OglContext* gc, GLenum target, GLint level, GLenum internalformat,
                               GLsizei width, GLsizei height, GLint border, GLsizei size,
                               const void* data) {
    sendCompressed(gc, kCompressedTexImage2D, {size, data, isProxy2D(target)},
                   commandFields(target, level, internalformat, width, height, border, size));
}

void cglxiCompressedTexImage3D(OglContext* gc, GLenum target, GLint level, GLenum internalformat,
                               GLsizei width, GLsizei height, GLsizei depth, GLint border,
                               GLsizei size, const void* data) {
    sendCompressed(
        gc, kCompressedTexImage3D, {size, data, isProxy3D(target)},
        commandFields(target, level, internalformat, width, height, depth, border, size));
}

void cglxiCompressedTexSubImage1D(OglContext* gc, GLenum target, GLint level, GLint xoffset,
                                  GLsizei width, GLenum format, GLsizei size, const void* data) {
    sendCompressed1D(
        gc, kCompressedTexSubImage1D, {size, data, isProxy1D(target)},
        commandFields(target, level, xoffset, kUnusedField, width, kUnusedField, format, size),
        commandFields(target, level, xoffset, width, format, size));
}

void cglxiCompressedTexSubImage2D(OglContext* gc, GLenum target, GLint level, GLint xoffset,
                                  GLint yoffset, GLsizei width, GLsizei height, GLenum format,
                                  GLsizei size, const void* data) {
    sendCompressed(gc, kCompressedTexSubImage2D, {size, data, isProxy2D(target)},
                   commandFields(target, level, xoffset, yoffset, width, height, format, size));
}

void cglxiCompressedTexSubImage3D(OglContext* gc, GLenum target, GLint level, GLint xoffset,
                                  GLint yoffset, GLint zoffset, GLsizei width, GLsizei height,
                                  GLsizei depth, GLenum format, GLsizei size, const void* data) {
    sendCompressed(gc, kCompressedTexSubImage3D, {size, data, isProxy3D(target)},
                   commandFields(target, level, xoffset, yoffset, zoffset, width, height, depth,
                                 format, size));
}

}  // namespace

void installTextureImageCommands(ProcTable& table) {
    table.TexImage1D = cglxiTexImage1D;
    table.TexImage2D = cglxiTexImage2D;
    table.TexImage3D = cglxiTexImage3D;
    table.TexSubImage1D = cglxiTexSubImage1D;
    table.TexSubImage2D = cglxiTexSubImage2D;
    table.TexSubImage3D = cglxiTexSubImage3D;
    table.CompressedTexImage1D = cglxiCompressedTexImage1D;
    table.CompressedTexImage2D = cglxiCompressedTexImage2D;
    table.CompressedTexImage3D = cglxiCompressedTexImage3D;
    table.CompressedTexSubImage1D = cglxiCompressedTexSubImage1D;
    table.CompressedTexSubImage2D = cglxiCompressedTexSubImage2D;
    table.CompressedTexSubImage3D = cglxiCompressedTexSubImage3D;
}

}  // namespace qor
