// The commands that control the pixel path without carrying an image themselves.

#include "indirect/commands/commands.h"
#include "indirect/commands/layouts.h"
#include "indirect/parameter_counts.h"

namespace qor {
namespace {

/// Always four values: only the scale and the bias of a colour table can be set.
template <RenderOpcode Opcode, typename T>
void cglxiColorTableParameterv(OglContext* gc, GLenum target, GLenum pname, const T* values) {
    const bool settable = pname == GL_COLOR_TABLE_SCALE || pname == GL_COLOR_TABLE_BIAS;
    if (!settable) {
        recordError(gc, GL_INVALID_ENUM);
        return;
    }
    sendCommand(gc, Opcode, target, pname, valuesAt<4>(values));
}

/// A pname that can merely be queried is an error. The client raises it, since servers disagree
/// on whether the command then carries a value.
template <RenderOpcode Opcode, typename T>
void cglxiConvolutionParameterv(OglContext* gc, GLenum target, GLenum pname, const T* values) {
    const bool queryOnly = pname >= GL_CONVOLUTION_FORMAT && pname <= GL_MAX_CONVOLUTION_HEIGHT;
    if (queryOnly) {
        recordError(gc, GL_INVALID_ENUM);
        return;
    }
    byPname<Opcode, pvglConvolutionParameterfv_size>(gc, target, pname, values);
}

/// The vector form of a command whose every pname takes one value.
template <RenderOpcode Opcode, typename T>
void firstValue(OglContext* gc, GLenum target, GLenum pname, const T* values) {
    sendCommand(gc, Opcode, target, pname, values[0]);
}

}  // namespace

void installImagingCommands(ProcTable& table) {
    table.PixelZoom = inOrder<165>;
    table.PixelTransferf = inOrder<166>;
    table.PixelTransferi = inOrder<167>;
    table.CopyPixels = inOrder<172>;

    table.CopyColorTable = inOrder<2056>;
    table.CopyColorSubTable = inOrder<196>;
    table.ColorTableParameterfv = cglxiColorTableParameterv<2054>;
    table.ColorTableParameteriv = cglxiColorTableParameterv<2055>;

    table.ConvolutionParameterf = inOrder<4103>;
    table.ConvolutionParameterfv = cglxiConvolutionParameterv<4104>;
    table.ConvolutionParameteri = inOrder<4105>;
    table.ConvolutionParameteriv = cglxiConvolutionParameterv<4106>;
    table.CopyConvolutionFilter1D = inOrder<4107>;
    table.CopyConvolutionFilter2D = inOrder<4108>;

    table.Histogram = inOrder<4110>;
    table.Minmax = inOrder<4111>;
    table.ResetHistogram = inOrder<4112>;
    table.ResetMinmax = inOrder<4113>;

    table.PixelTransformParameterfEXT = inOrder<16385>;
    table.PixelTransformParameterfvEXT = firstValue<16385>;
    table.PixelTransformParameteriEXT = inOrder<16386>;
    table.PixelTransformParameterivEXT = firstValue<16386>;
}

}  // namespace qor
