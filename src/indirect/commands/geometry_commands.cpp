// Primitives, raster positions, evaluator grids and the transformations. Where a command mixes
// doubles with other arguments, the protocol wants the doubles first.

#include "indirect/commands/commands.h"
#include "indirect/commands/layouts.h"
#include "indirect/matrix.h"

namespace qor {
namespace {

/// For an unknown mode the Qor server is told the index. To servers with a later OpenGL that number
/// is a primitive, so they get one that is sure to raise the error.
GLenum modeFor(const OglContext* gc, GLuint primitiveIndex) {
    constexpr GLenum kNoPrimitive = 0xFFFF;
    if (primitiveIndex == kInvalidPrimitiveIndex && !recordOf(gc).server.isQor) return kNoPrimitive;
    return primitiveModeOf(primitiveIndex);
}

/// Counts what the server executes: a glBegin that a GL_COMPILE list takes in does not open a
/// primitive. Only the modes up to GL_POLYGON, which every server takes, are followed, and only
/// they leave the server in one known place whatever came before. Any other may be refused, and
/// leaves the server where it was, or be taken, and opens a primitive; so after it the server
/// judges, and the client asks where it stands before a query, unless it knows that it is inside
/// already.
void noteBegin(GlxClientContext& context, GLuint primitiveIndex) {
    BeginEndState& state = context.beginEnd;
    const bool executed = state.listMode != GL_COMPILE;
    if (!executed) return;
    if (primitiveIndex <= GL_POLYGON) {
        state.inside = true;
        state.lostTrack = false;
    } else if (!state.inside) {
        state.lostTrack = true;
    }
}

/// A glEnd that the server executes leaves it outside any primitive, or raises an error there.
void noteEnd(GlxClientContext& context) {
    context.beginEnd.inside = false;
    if (context.beginEnd.listMode != GL_COMPILE) context.beginEnd.lostTrack = false;
}

template <RenderOpcode Opcode>
void cglxiBegin(OglContext* gc, GLuint primitiveIndex) {
    gc->inBeginEnd = true;
    noteBegin(recordOf(gc), primitiveIndex);
    sendCommand(gc, Opcode, modeFor(gc, primitiveIndex));
}

template <RenderOpcode Opcode>
void cglxiEnd(OglContext* gc) {
    gc->inBeginEnd = false;
    noteEnd(recordOf(gc));
    sendCommand(gc, Opcode);
}

template <RenderOpcode Opcode>
void cglxiMapGrid1d(OglContext* gc, GLint un, GLdouble u1, GLdouble u2) {
    sendCommand(gc, Opcode, u1, u2, un);
}

template <RenderOpcode Opcode>
void cglxiMapGrid2d(OglContext* gc, GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1,
                    GLdouble v2) {
    sendCommand(gc, Opcode, u1, u2, v1, v2, un, vn);
}

template <RenderOpcode Opcode>
void cglxiClipPlane(OglContext* gc, GLenum plane, const GLdouble* equation) {
    sendCommand(gc, Opcode, valuesAt<4>(equation), plane);
}

template <RenderOpcode Opcode, typename T>
void transposing(OglContext* gc, const T* matrix) {
    sendCommand(gc, Opcode, transposed(matrix));
}

template <RenderOpcode Opcode, typename T>
void installWithTranspose(Encoder<const T*>& plainSlot, Encoder<const T*>& transposeSlot) {
    plainSlot = fromArrays<Opcode, kMatrixSize>;
    transposeSlot = transposing<Opcode>;
}

void installPrimitives(ProcTable& table) {
    for (const auto slot : kBeginSlots) table.*slot = cglxiBegin<4>;
    table.End = cglxiEnd<23>;
    installWithVector<33>(table.RasterPos2d, table.RasterPos2dv);
    installWithVector<34>(table.RasterPos2f, table.RasterPos2fv);
    installWithVector<35>(table.RasterPos2i, table.RasterPos2iv);
    installWithVector<36>(table.RasterPos2s, table.RasterPos2sv);
    installWithVector<37>(table.RasterPos3d, table.RasterPos3dv);
    installWithVector<38>(table.RasterPos3f, table.RasterPos3fv);
    installWithVector<39>(table.RasterPos3i, table.RasterPos3iv);
    installWithVector<40>(table.RasterPos3s, table.RasterPos3sv);
    installWithVector<41>(table.RasterPos4d, table.RasterPos4dv);
    installWithVector<42>(table.RasterPos4f, table.RasterPos4fv);
    installWithVector<43>(table.RasterPos4i, table.RasterPos4iv);
    installWithVector<44>(table.RasterPos4s, table.RasterPos4sv);
    installWithVector<45>(table.Rectd, table.Rectdv);
    installWithVector<46>(table.Rectf, table.Rectfv);
    installWithVector<47>(table.Recti, table.Rectiv);
    installWithVector<48>(table.Rects, table.Rectsv);
}

void installEvaluatorGrids(ProcTable& table) {
    table.MapGrid1d = cglxiMapGrid1d<147>;
    table.MapGrid1f = inOrder<148>;
    table.MapGrid2d = cglxiMapGrid2d<149>;
    table.MapGrid2f = inOrder<150>;
    table.EvalMesh1 = inOrder<155>;
    table.EvalMesh2 = inOrder<157>;
}

void installTransformations(ProcTable& table) {
    table.MatrixMode = inOrder<179>;
    table.LoadIdentity = inOrder<176>;
    installWithTranspose<177>(table.LoadMatrixf, table.LoadTransposeMatrixf);
    installWithTranspose<178>(table.LoadMatrixd, table.LoadTransposeMatrixd);
    installWithTranspose<180>(table.MultMatrixf, table.MultTransposeMatrixf);
    installWithTranspose<181>(table.MultMatrixd, table.MultTransposeMatrixd);
    table.PopMatrix = inOrder<183>;
    table.PushMatrix = inOrder<184>;
    table.Rotated = inOrder<185>;
    table.Rotatef = inOrder<186>;
    table.Scaled = inOrder<187>;
    table.Scalef = inOrder<188>;
    table.Translated = inOrder<189>;
    table.Translatef = inOrder<190>;
    table.Frustum = inOrder<175>;
    table.Ortho = inOrder<182>;
    table.Viewport = inOrder<191>;
    table.DepthRange = inOrder<174>;
    table.ClipPlane = cglxiClipPlane<77>;
}

}  // namespace

void installGeometryCommands(ProcTable& table) {
    installPrimitives(table);
    installEvaluatorGrids(table);
    installTransformations(table);
}

}  // namespace qor
