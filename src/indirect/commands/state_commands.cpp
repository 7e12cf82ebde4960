// The commands that say how primitives become pixels.

#include "indirect/commands/commands.h"
#include "indirect/commands/layouts.h"
#include "indirect/parameter_counts.h"
#include "indirect/variable_command.h"

namespace qor {
namespace {

// The double goes ahead of the two enums, unlike in the call. That is why TexGend can't use
// inOrder, as TexGenf and TexGeni do.
template <RenderOpcode Opcode>
void cglxiTexGend(OglContext* gc, GLenum coord, GLenum pname, GLdouble value) {
    sendCommand(gc, Opcode, value, coord, pname);
}

/// Servers don't agree on how many values the vector command has for the fog source. The Qor
/// server takes the pname alone, the others the scalar command.
template <RenderOpcode Opcode, RenderOpcode ScalarOpcode, typename T>
void cglxiFogv(OglContext* gc, GLenum pname, const T* values) {
    // Every other pname has an agreed number of values, so byPname can look it up, and it refuses
    // a pname that has none.
    if (pname != GL_FOG_COORDINATE_SOURCE) {
        byPname<Opcode, pvglFogfv_size>(gc, pname, values);
    } else if (recordOf(gc).server.isQor) {
        sendCommand(gc, Opcode, pname);
    } else {
        // The scalar command has the same value type as the vector one, 80 for Fogfv and 82 for
        // Fogiv, so the value goes out unconverted.
        sendCommand(gc, ScalarOpcode, pname, values[0]);
    }
}

/// Sends `fields`, then `n` itself, then `n` items of `floatsPerItem` floats.
template <typename... Fields>
void sendTexFunc(OglContext* gc, RenderOpcode opcode, GLsizei n, std::size_t floatsPerItem,
                 const GLfloat* items, Fields... fields) {
    // This has to precede the cast below, which would turn a negative n into a huge size.
    if (n < 0) {
        recordError(gc, GL_INVALID_VALUE);
        return;
    }
    // Widening n first keeps the product out of 32-bit arithmetic where size_t is wider. Four
    // points of two floats take 4 * 2 * 4 = 32 bytes.
    const std::size_t size = static_cast<std::size_t>(n) * floatsPerItem * sizeof(GLfloat);
    sendVariableCommand(gc, opcode, commandFields(fields..., n), CommandData::at(items, size));
}

template <RenderOpcode Opcode>
void texFuncOfPoints(OglContext* gc, GLenum target, GLsizei n, const GLfloat* points) {
    // A point is a pair of floats, so n = 3 puts 24 bytes behind the target and n.
    sendTexFunc(gc, Opcode, n, /*floatsPerItem=*/2, points, target);
}

template <RenderOpcode Opcode>
void texFuncOfWeights(OglContext* gc, GLenum target, GLenum filter, GLsizei n,
                      const GLfloat* weights) {
    // A weight is a single float, so n = 3 puts 12 bytes behind the target, the filter and n.
    sendTexFunc(gc, Opcode, n, /*floatsPerItem=*/1, weights, target, filter);
}

// The slot has a third parameter that the command doesn't carry. With inOrder it would be sent too
// and make the command longer than its two floats.
template <RenderOpcode Opcode>
void cglxiPolygonOffset(OglContext* gc, GLfloat factor, GLfloat units, GLboolean /*standardForm*/) {
    sendCommand(gc, Opcode, factor, units);
}

// The same command has one opcode on the Qor server and another elsewhere, so the choice falls at
// each call, by the server of the context. The arguments are laid out alike for both.
template <RenderOpcode QorOpcode, RenderOpcode PublishedOpcode>
void cglxiPointParameterfARB(OglContext* gc, GLenum pname, GLfloat value) {
    sendCommand(gc, recordOf(gc).server.isQor ? QorOpcode : PublishedOpcode, pname, value);
}

template <RenderOpcode QorOpcode, RenderOpcode PublishedOpcode>
void cglxiPointParameterfvARB(OglContext* gc, GLenum pname, const GLfloat* values) {
    const RenderOpcode opcode = recordOf(gc).server.isQor ? QorOpcode : PublishedOpcode;
    // The opcode is known only at run time, so byPname, which takes it as a template argument,
    // doesn't fit. An unknown pname has a count of 0, and sendParameters then records
    // GL_INVALID_ENUM and sends nothing.
    sendParameters(gc, opcode, pvglPointParameterfv_size(pname), values, pname);
}

// A scalar form always carries one value, so it is sent without a look at its pname, and the
// server judges that. A vector form needs the pname to know how many values to read from the
// caller, and so an unknown one is refused in the client.
void installLightingAndFog(ProcTable& table) {
    table.ShadeModel = inOrder<104>;
    table.ColorMaterial = inOrder<78>;
    table.Lightf = inOrder<86>;
    table.Lightfv = byPname<87, pvglLightfv_size>;
    table.Lighti = inOrder<88>;
    table.Lightiv = byPname<89, pvglLightiv_size>;
    table.LightModelf = inOrder<90>;
    table.LightModelfv = byPname<91, pvglLightModelfv_size>;
    table.LightModeli = inOrder<92>;
    table.LightModeliv = byPname<93, pvglLightModeliv_size>;
    table.Fogf = inOrder<80>;
    // The vector opcode comes first and the scalar one second. Swapping them would compile just as
    // well.
    table.Fogfv = cglxiFogv<81, 80>;
    table.Fogi = inOrder<82>;
    table.Fogiv = cglxiFogv<83, 82>;
}

void installRasterisation(ProcTable& table) {
    table.PointSize = inOrder<100>;
    // The Qor server's opcode comes first, then the one for all other servers.
    table.PointParameterfARB = cglxiPointParameterfARB<220, 2065>;
    table.PointParameterfvARB = cglxiPointParameterfvARB<221, 2066>;
    table.LineStipple = inOrder<94>;
    table.LineWidth = inOrder<95>;
    table.CullFace = inOrder<79>;
    table.FrontFace = inOrder<84>;
    table.PolygonMode = inOrder<101>;
    table.PolygonOffset = cglxiPolygonOffset<192>;
}

void installTexturing(ProcTable& table) {
    table.ActiveTexture = inOrder<197>;
    table.BindTexture = inOrder<4117>;
    table.TexParameterf = inOrder<105>;
    table.TexParameterfv = byPname<106, pvglTexParameterfv_size>;
    table.TexParameteri = inOrder<107>;
    table.TexParameteriv = byPname<108, pvglTexParameteriv_size>;
    table.TexEnvf = inOrder<111>;
    table.TexEnvfv = byPname<112, pvglTexEnvfv_size>;
    table.TexEnvi = inOrder<113>;
    table.TexEnviv = byPname<114, pvglTexEnviv_size>;
    table.TexGend = cglxiTexGend<115>;
    table.TexGendv = byPname<116, pvglTexGendv_size>;
    table.TexGenf = inOrder<117>;
    table.TexGenfv = byPname<118, pvglTexGenfv_size>;
    table.TexGeni = inOrder<119>;
    table.TexGeniv = byPname<120, pvglTexGeniv_size>;
    table.CopyTexImage1D = inOrder<4119>;
    table.CopyTexImage2D = inOrder<4120>;
    table.CopyTexSubImage1D = inOrder<4121>;
    table.CopyTexSubImage2D = inOrder<4122>;
    table.CopyTexSubImage3D = inOrder<4123>;
    // The detail and sharpen functions are both lists of points and differ only in their opcode.
    // The filter function is a list of weights and has a filter besides the target.
    table.DetailTexFuncSGIS = texFuncOfPoints<2051>;
    table.SharpenTexFuncSGIS = texFuncOfPoints<2052>;
    table.TexFilterFuncSGIS = texFuncOfWeights<2064>;
    table.FinishTextureQORX = inOrder<16387>;
    table.SetTextureTargetiQOR = inOrder<16411>;
    table.SetTextureTargetModeQOR = inOrder<16412>;
}

void installFragmentOperations(ProcTable& table) {
    table.Scissor = inOrder<103>;
    table.SampleCoverage = inOrder<229>;
    table.AlphaFunc = inOrder<159>;
    table.StencilFunc = inOrder<162>;
    table.StencilOp = inOrder<163>;
    table.DepthFunc = inOrder<164>;
    table.BlendFunc = inOrder<160>;
    table.BlendFuncSeparateEXT = inOrder<4134>;
    table.BlendColor = inOrder<4096>;
    table.BlendEquation = inOrder<4097>;
    table.LogicOp = inOrder<161>;
    // Each type of the factor has its own opcode, while inOrder takes the type of the value from
    // the slot. A row with the wrong opcode would still compile, but the server would read the
    // value as another type.
    table.GlobalAlphaFactorbQOR = inOrder<16391>;
    table.GlobalAlphaFactorsQOR = inOrder<16392>;
    table.GlobalAlphaFactoriQOR = inOrder<16393>;
    table.GlobalAlphaFactorfQOR = inOrder<16394>;
    table.GlobalAlphaFactordQOR = inOrder<16395>;
    table.GlobalAlphaFactorubQOR = inOrder<16396>;
    table.GlobalAlphaFactorusQOR = inOrder<16397>;
    table.GlobalAlphaFactoruiQOR = inOrder<16398>;
}

void installFrameBuffer(ProcTable& table) {
    table.DrawBuffer = inOrder<126>;
    table.ReadBuffer = inOrder<171>;
    table.StencilMask = inOrder<133>;
    table.ColorMask = inOrder<134>;
    table.DepthMask = inOrder<135>;
    table.IndexMask = inOrder<136>;
    table.Accum = inOrder<137>;
    table.Clear = inOrder<127>;
    table.ClearAccum = inOrder<128>;
    table.ClearIndex = inOrder<129>;
    table.ClearColor = inOrder<130>;
    table.ClearStencil = inOrder<131>;
    table.ClearDepth = inOrder<132>;
    table.ClearColorModeEXT = inOrder<16405>;
    // The opcodes don't alternate between scalar and vector here as they do for lights (86 to 89).
    // The two vector forms have 16406 and 16407, and the two scalar forms follow with 16408 and
    // 16409.
    table.ClearParameterfEXT = inOrder<16408>;
    table.ClearParameterfvEXT = byPname<16406, pvglClearParameterfvEXT_size>;
    table.ClearParameteriEXT = inOrder<16409>;
    table.ClearParameterivEXT = byPname<16407, pvglClearParameterivEXT_size>;
}

}  // namespace

// No slot is filled twice, here or in the groups, so the groups may run in any order.
void installStateCommands(ProcTable& table) {
    installLightingAndFog(table);
    installRasterisation(table);
    installTexturing(table);
    installFragmentOperations(table);
    installFrameBuffer(table);

    table.Enable = inOrder<139>;
    table.Disable = inOrder<138>;
    table.Hint = inOrder<85>;
    table.PushAttrib = inOrder<142>;
    // For a slot without arguments, as here and for InitNames and PopName, inOrder has an empty
    // pack and sends the opcode with nothing behind it.
    table.PopAttrib = inOrder<141>;
    // The base is passed on and not kept here, so the client can't tell from it which lists a
    // later CallLists will run.
    table.ListBase = inOrder<3>;
    table.InitNames = inOrder<121>;
    table.LoadName = inOrder<122>;
    table.PushName = inOrder<125>;
    table.PopName = inOrder<124>;
    table.PassThrough = inOrder<123>;
}

}  // namespace qor
