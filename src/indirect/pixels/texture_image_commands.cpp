/*
 * Encodes the twelve commands that load textures, whole or in part, plain or compressed. Each
 * encoder lists its fields in wire order and decides what follows them: the caller's data, zeros
 * or nothing. Plain images go to sendImage() with their shape, so that the unpack modes can be
 * applied; compressed ones go to sendCompressed() as a counted block of bytes. Proxy targets and
 * the kind of server change the data, and for compressed 1D images the fields as well.
 */
#include "indirect/pixels/image_transport.h"
#include "indirect/pixels/pixels.h"
#include "indirect/variable_command.h"

namespace qor {
namespace {

bool isProxy1D(GLenum target) { return target == GL_PROXY_TEXTURE_1D; }
bool isProxy2D(GLenum target) {
    // The cube map has one proxy target for all its faces, and it takes the 2D path.
    return target == GL_PROXY_TEXTURE_2D || target == GL_PROXY_TEXTURE_CUBE_MAP;
}
bool isProxy3D(GLenum target) { return target == GL_PROXY_TEXTURE_3D; }

template <RenderOpcode Opcode>
void cglxiTexImage1D(OglContext* gc, GLenum target, GLint level, GLint internalformat,
                     GLsizei width, GLint border, GLenum format, GLenum type, const void* pixels) {
    // The command has a height field even in 1D, so the shape and the fields both say kOneRow. A
    // proxy target sends no image even if `pixels` is set; a null pointer for a real target sends
    // zeros.
    sendImage(
        gc, Opcode,
        {{width, kOneRow, format, type}, pixels, target, objectPayload(pixels, !isProxy1D(target))},
        commandFields(PixelHeader{}, target, level, internalformat, width, kOneRow, border, format,
                      type));
}

template <RenderOpcode Opcode>
void cglxiTexImage2D(OglContext* gc, GLenum target, GLint level, GLint internalformat,
                     GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type,
                     const void* pixels) {
    sendImage(
        gc, Opcode,
        {{width, height, format, type}, pixels, target, objectPayload(pixels, !isProxy2D(target))},
        commandFields(PixelHeader{}, target, level, internalformat, width, height, border, format,
                      type));
}

/// Only the 3D command has a field that says "no image".
template <RenderOpcode Opcode>
void cglxiTexImage3D(OglContext* gc, GLenum target, GLint level, GLint internalformat,
                     GLsizei width, GLsizei height, GLsizei depth, GLint border, GLenum format,
                     GLenum type, const void* pixels) {
    // The same value picks the payload and goes out as the last field, so the server's view of
    // whether an image follows cannot differ from what is sent. Null pixels therefore send nothing
    // here, where the 1D and 2D commands send zeros.
    const uint32_t nullImage = !pixels || isProxy3D(target);
    const Payload payload = nullImage ? Payload::Nothing : Payload::Pixels;
    // The shape takes the depth last, behind format and type, while the fields have it behind the
    // height. The unused field after it is the place of a fourth dimension's size.
    sendImage(gc, Opcode, {{width, height, format, type, depth}, pixels, target, payload},
              commandFields(PixelHeader3D{}, target, level, internalformat, width, height, depth,
                            kUnusedField, border, format, type, nullImage));
}

template <RenderOpcode Opcode>
void cglxiTexSubImage1D(OglContext* gc, GLenum target, GLint level, GLint xoffset, GLsizei width,
                        GLenum format, GLenum type, const void* pixels) {
    // Null pixels send zeros for the region. The target travels with the image because sendImage()
    // also looks at it for proxies; no test is made here.
    sendImage(gc, Opcode, {{width, kOneRow, format, type}, pixels, target, objectPayload(pixels)},
              commandFields(PixelHeader{}, target, level, xoffset, kUnusedField, width, kOneRow,
                            format, type, kUnusedField));
}

template <RenderOpcode Opcode>
void cglxiTexSubImage2D(OglContext* gc, GLenum target, GLint level, GLint xoffset, GLint yoffset,
                        GLsizei width, GLsizei height, GLenum format, GLenum type,
                        const void* pixels) {
    sendImage(gc, Opcode, {{width, height, format, type}, pixels, target, objectPayload(pixels)},
              commandFields(PixelHeader{}, target, level, xoffset, yoffset, width, height, format,
                            type, kUnusedField));
}

template <RenderOpcode Opcode>
void cglxiTexSubImage3D(OglContext* gc, GLenum target, GLint level, GLint xoffset, GLint yoffset,
                        GLint zoffset, GLsizei width, GLsizei height, GLsizei depth, GLenum format,
                        GLenum type, const void* pixels) {
    // The unused fields after zoffset and after depth hold the places of a fourth dimension's
    // offset and size; the last one is reserved.
    sendImage(gc, Opcode,
              {{width, height, format, type, depth}, pixels, target, objectPayload(pixels)},
              commandFields(PixelHeader3D{}, target, level, xoffset, yoffset, zoffset, kUnusedField,
                            width, height, depth, kUnusedField, format, type, kUnusedField));
}

struct CompressedImage {
    // Has to be the value that the size field carries, since it sets how many bytes follow the
    // fields.
    GLsizei size;
    const void* data;
    bool isProxy;
};

/// Servers other than Qor's insist on as many bytes as the size field says, whatever the target.
/// Without data, the server is sent zeros to judge the call by, as for an image of pixels.
void sendCompressed(OglContext* gc, RenderOpcode opcode, CompressedImage image, Bytes fields) {
    // Comes first because every path below either takes this as a byte count or sends it in the
    // fields.
    if (image.size < 0) {
        recordError(gc, GL_INVALID_VALUE);
        return;
    }
    // For a proxy call with a size of 64, a Qor server gets the fields alone, still saying 64, and
    // other servers get them with 64 zero bytes. The caller's data is read in neither case.
    if (image.isProxy && recordOf(gc).server.isQor) {
        sendVariableCommand(gc, opcode, fields, {});
    } else if (image.isProxy || !image.data) {
        sendVariableCommand(gc, opcode, fields, CommandData::zeros(image.size));
    } else {
        sendVariableCommand(gc, opcode, fields, CommandData::at(image.data, image.size));
    }
}

/// A Qor server expects fields for the missing dimension, which others answer with BadLength.
void sendCompressed1D(OglContext* gc, RenderOpcode opcode, CompressedImage image, Bytes qorFields,
                      Bytes otherFields) {
    // Both lists are built for each call and one is dropped. They must differ only in the fields
    // for the missing dimension.
    sendCompressed(gc, opcode, image, recordOf(gc).server.isQor ? qorFields : otherFields);
}

template <RenderOpcode Opcode>
void cglxiCompressedTexImage1D(OglContext* gc, GLenum target, GLint level, GLenum internalformat,
                               GLsizei width, GLint border, GLsizei size, const void* data) {
    // Seven fields for a Qor server, in the order of the 2D command with 0 as the height, and six
    // for others. The plain 1D command sends kOneRow in that place instead.
    sendCompressed1D(
        gc, Opcode, {size, data, isProxy1D(target)},
        commandFields(target, level, internalformat, width, kUnusedField, border, size),
        commandFields(target, level, internalformat, width, border, size));
}

template <RenderOpcode Opcode>
void cglxiCompressedTexImage2D(OglContext* gc, GLenum target, GLint level, GLenum internalformat,
                               GLsizei width, GLsizei height, GLint border, GLsizei size,
                               const void* data) {
    sendCompressed(gc, Opcode, {size, data, isProxy2D(target)},
                   commandFields(target, level, internalformat, width, height, border, size));
}

template <RenderOpcode Opcode>
void cglxiCompressedTexImage3D(OglContext* gc, GLenum target, GLint level, GLenum internalformat,
                               GLsizei width, GLsizei height, GLsizei depth, GLint border,
                               GLsizei size, const void* data) {
    // Unlike the plain 3D command, this one has no pixel header, no fourth dimension and no field
    // for a missing image, so sendCompressed() alone deals with null data.
    sendCompressed(
        gc, Opcode, {size, data, isProxy3D(target)},
        commandFields(target, level, internalformat, width, height, depth, border, size));
}

template <RenderOpcode Opcode>
void cglxiCompressedTexSubImage1D(OglContext* gc, GLenum target, GLint level, GLint xoffset,
                                  GLsizei width, GLenum format, GLsizei size, const void* data) {
    // The Qor list has eight fields, with 0 for the y offset and for the height, as the 2D command
    // places them; the other has six.
    sendCompressed1D(
        gc, Opcode, {size, data, isProxy1D(target)},
        commandFields(target, level, xoffset, kUnusedField, width, kUnusedField, format, size),
        commandFields(target, level, xoffset, width, format, size));
}

template <RenderOpcode Opcode>
void cglxiCompressedTexSubImage2D(OglContext* gc, GLenum target, GLint level, GLint xoffset,
                                  GLint yoffset, GLsizei width, GLsizei height, GLenum format,
                                  GLsizei size, const void* data) {
    sendCompressed(gc, Opcode, {size, data, isProxy2D(target)},
                   commandFields(target, level, xoffset, yoffset, width, height, format, size));
}

template <RenderOpcode Opcode>
void cglxiCompressedTexSubImage3D(OglContext* gc, GLenum target, GLint level, GLint xoffset,
                                  GLint yoffset, GLint zoffset, GLsizei width, GLsizei height,
                                  GLsizei depth, GLenum format, GLsizei size, const void* data) {
    sendCompressed(gc, Opcode, {size, data, isProxy3D(target)},
                   commandFields(target, level, xoffset, yoffset, zoffset, width, height, depth,
                                 format, size));
}

}  // namespace

// To a template the opcode is just a number, so a wrong pairing would still compile, and the
// server would then read the fields by another command's layout. Changing a number means checking
// the field list of its encoder.
void installTextureImageCommands(ProcTable& table) {
    table.TexImage1D = cglxiTexImage1D<109>;
    table.TexImage2D = cglxiTexImage2D<110>;
    table.TexImage3D = cglxiTexImage3D<4114>;
    table.TexSubImage1D = cglxiTexSubImage1D<4099>;
    table.TexSubImage2D = cglxiTexSubImage2D<4100>;
    table.TexSubImage3D = cglxiTexSubImage3D<4115>;
    table.CompressedTexImage1D = cglxiCompressedTexImage1D<214>;
    table.CompressedTexImage2D = cglxiCompressedTexImage2D<215>;
    table.CompressedTexImage3D = cglxiCompressedTexImage3D<216>;
    table.CompressedTexSubImage1D = cglxiCompressedTexSubImage1D<217>;
    table.CompressedTexSubImage2D = cglxiCompressedTexSubImage2D<218>;
    table.CompressedTexSubImage3D = cglxiCompressedTexSubImage3D<219>;
}

}  // namespace qor
