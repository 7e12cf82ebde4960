// The commands that may stand between glBegin and glEnd.

#include <type_traits>

#include "indirect/commands/commands.h"
#include "indirect/commands/layouts.h"
#include "indirect/parameter_counts.h"

namespace qor {
namespace {

template <RenderOpcode Opcode, std::size_t Count, typename T>
void cglxiMultiTexCoordv(OglContext* gc, GLenum target, const T* coordinates) {
    // GLX puts doubles ahead of a command's other parameters, so only the GLdouble form sends the
    // target last. MultiTexCoord2d gives 16 bytes of coordinates and then the target;
    // MultiTexCoord2f gives the target and then 8 bytes.
    if constexpr (std::is_same_v<T, GLdouble>) {
        sendCommand(gc, Opcode, valuesAt<Count>(coordinates), target);
    } else {
        sendCommand(gc, Opcode, target, valuesAt<Count>(coordinates));
    }
}

// Gathers the values into an array and goes on through the vector form, so that the place of the
// target is decided only once.
template <RenderOpcode Opcode, typename T, typename... Others>
void cglxiMultiTexCoord(OglContext* gc, GLenum target, T s, Others... others) {
    // The array lasts only for this call, so nothing may keep the pointer beyond it. Its length
    // follows from the signature: MultiTexCoord4s makes an array of four, and so a Count of 4.
    const T coordinates[] = {s, others...};
    cglxiMultiTexCoordv<Opcode, std::size(coordinates)>(gc, target, coordinates);
}

// Takes T from the vector slot and Values from the scalar slot, so a call names only the opcode,
// which both forms share. Values leaves out the target: for MultiTexCoord3s it is three GLshort,
// and the vector form reads 3.
template <RenderOpcode Opcode, typename T, typename... Values>
void installWithTarget(Encoder<GLenum, Values...>& scalarSlot,
                       Encoder<GLenum, const T*>& vectorSlot) {
    scalarSlot = cglxiMultiTexCoord<Opcode>;
    vectorSlot = cglxiMultiTexCoordv<Opcode, sizeof...(Values)>;
}

// Each number is the opcode that GLX gives the command, one for the scalar and vector forms
// together. The Vertex opcodes run by size, then by type in the order d, f, i, s: Vertex3i is 65 +
// 4 * 1 + 2 = 71.
void installPositions(PrimTable& table) {
    installWithVector<65>(table.Vertex2d, table.Vertex2dv);
    installWithVector<66>(table.Vertex2f, table.Vertex2fv);
    installWithVector<67>(table.Vertex2i, table.Vertex2iv);
    installWithVector<68>(table.Vertex2s, table.Vertex2sv);
    installWithVector<69>(table.Vertex3d, table.Vertex3dv);
    installWithVector<70>(table.Vertex3f, table.Vertex3fv);
    installWithVector<71>(table.Vertex3i, table.Vertex3iv);
    installWithVector<72>(table.Vertex3s, table.Vertex3sv);
    installWithVector<73>(table.Vertex4d, table.Vertex4dv);
    installWithVector<74>(table.Vertex4f, table.Vertex4fv);
    installWithVector<75>(table.Vertex4i, table.Vertex4iv);
    installWithVector<76>(table.Vertex4s, table.Vertex4sv);
    installWithVector<28>(table.Normal3b, table.Normal3bv);
    installWithVector<29>(table.Normal3d, table.Normal3dv);
    installWithVector<30>(table.Normal3f, table.Normal3fv);
    installWithVector<31>(table.Normal3i, table.Normal3iv);
    installWithVector<32>(table.Normal3s, table.Normal3sv);
    installWithVector<22>(table.EdgeFlag, table.EdgeFlagv);
}

// Within each size of Color the types run b, d, f, i, s, ub, ui, us, so a size takes eight opcodes
// and Color4ub is 14 + 5 = 19.
void installColors(PrimTable& table) {
    installWithVector<6>(table.Color3b, table.Color3bv);
    installWithVector<7>(table.Color3d, table.Color3dv);
    installWithVector<8>(table.Color3f, table.Color3fv);
    installWithVector<9>(table.Color3i, table.Color3iv);
    installWithVector<10>(table.Color3s, table.Color3sv);
    installWithVector<11>(table.Color3ub, table.Color3ubv);
    installWithVector<12>(table.Color3ui, table.Color3uiv);
    installWithVector<13>(table.Color3us, table.Color3usv);
    installWithVector<14>(table.Color4b, table.Color4bv);
    installWithVector<15>(table.Color4d, table.Color4dv);
    installWithVector<16>(table.Color4f, table.Color4fv);
    installWithVector<17>(table.Color4i, table.Color4iv);
    installWithVector<18>(table.Color4s, table.Color4sv);
    installWithVector<19>(table.Color4ub, table.Color4ubv);
    installWithVector<20>(table.Color4ui, table.Color4uiv);
    installWithVector<21>(table.Color4us, table.Color4usv);
    installWithVector<24>(table.Indexd, table.Indexdv);
    installWithVector<25>(table.Indexf, table.Indexfv);
    installWithVector<26>(table.Indexi, table.Indexiv);
    installWithVector<27>(table.Indexs, table.Indexsv);
    installWithVector<194>(table.Indexub, table.Indexubv);
    // The material forms can't share an opcode: the scalar one carries a single value, while the
    // vector one carries as many as its pname takes, such as four for GL_AMBIENT but one for
    // GL_SHININESS.
    table.Materialf = inOrder<96>;
    table.Materialfv = byPname<97, pvglMaterialfv_size>;
    table.Materiali = inOrder<98>;
    table.Materialiv = byPname<99, pvglMaterialiv_size>;
}

// Each size takes four opcodes, in the type order d, f, i, s: TexCoord3f is 49 + 4 * 2 + 1 = 58.
void installTexCoords(PrimTable& table) {
    installWithVector<49>(table.TexCoord1d, table.TexCoord1dv);
    installWithVector<50>(table.TexCoord1f, table.TexCoord1fv);
    installWithVector<51>(table.TexCoord1i, table.TexCoord1iv);
    installWithVector<52>(table.TexCoord1s, table.TexCoord1sv);
    installWithVector<53>(table.TexCoord2d, table.TexCoord2dv);
    installWithVector<54>(table.TexCoord2f, table.TexCoord2fv);
    installWithVector<55>(table.TexCoord2i, table.TexCoord2iv);
    installWithVector<56>(table.TexCoord2s, table.TexCoord2sv);
    installWithVector<57>(table.TexCoord3d, table.TexCoord3dv);
    installWithVector<58>(table.TexCoord3f, table.TexCoord3fv);
    installWithVector<59>(table.TexCoord3i, table.TexCoord3iv);
    installWithVector<60>(table.TexCoord3s, table.TexCoord3sv);
    installWithVector<61>(table.TexCoord4d, table.TexCoord4dv);
    installWithVector<62>(table.TexCoord4f, table.TexCoord4fv);
    installWithVector<63>(table.TexCoord4i, table.TexCoord4iv);
    installWithVector<64>(table.TexCoord4s, table.TexCoord4sv);

    // The same pattern from 198: MultiTexCoord4i is 198 + 4 * 3 + 2 = 212. These go through
    // installWithTarget because the place of the target depends on the type.
    installWithTarget<198>(table.MultiTexCoord1d, table.MultiTexCoord1dv);
    installWithTarget<199>(table.MultiTexCoord1f, table.MultiTexCoord1fv);
    installWithTarget<200>(table.MultiTexCoord1i, table.MultiTexCoord1iv);
    installWithTarget<201>(table.MultiTexCoord1s, table.MultiTexCoord1sv);
    installWithTarget<202>(table.MultiTexCoord2d, table.MultiTexCoord2dv);
    installWithTarget<203>(table.MultiTexCoord2f, table.MultiTexCoord2fv);
    installWithTarget<204>(table.MultiTexCoord2i, table.MultiTexCoord2iv);
    installWithTarget<205>(table.MultiTexCoord2s, table.MultiTexCoord2sv);
    installWithTarget<206>(table.MultiTexCoord3d, table.MultiTexCoord3dv);
    installWithTarget<207>(table.MultiTexCoord3f, table.MultiTexCoord3fv);
    installWithTarget<208>(table.MultiTexCoord3i, table.MultiTexCoord3iv);
    installWithTarget<209>(table.MultiTexCoord3s, table.MultiTexCoord3sv);
    installWithTarget<210>(table.MultiTexCoord4d, table.MultiTexCoord4dv);
    installWithTarget<211>(table.MultiTexCoord4f, table.MultiTexCoord4fv);
    installWithTarget<212>(table.MultiTexCoord4i, table.MultiTexCoord4iv);
    installWithTarget<213>(table.MultiTexCoord4s, table.MultiTexCoord4sv);
}

}  // namespace

// The three helpers write separate slots, so their order is free. Slots not named here keep what
// they held, so the table must be cleared before this runs, as init_IndirectPrimTable does.
void installVertexCommands(PrimTable& table) {
    installPositions(table);
    installColors(table);
    installTexCoords(table);

    installWithVector<151>(table.EvalCoord1d, table.EvalCoord1dv);
    installWithVector<152>(table.EvalCoord1f, table.EvalCoord1fv);
    installWithVector<153>(table.EvalCoord2d, table.EvalCoord2dv);
    installWithVector<154>(table.EvalCoord2f, table.EvalCoord2fv);
    // The opcodes skip 155 and 157, which in GLX are the evaluator meshes; those may not stand
    // between glBegin and glEnd.
    table.EvalPoint1 = inOrder<156>;
    table.EvalPoint2 = inOrder<158>;
    // These run ui, ub, us, unlike the colors, where ub comes before ui. The ui pair is also what
    // the ReplacementCodeui combinations call first.
    installWithVector<16388>(table.ReplacementCodeuiQOR, table.ReplacementCodeuivQOR);
    installWithVector<16389>(table.ReplacementCodeubQOR, table.ReplacementCodeubvQOR);
    installWithVector<16390>(table.ReplacementCodeusQOR, table.ReplacementCodeusvQOR);
}

// installVertexCommands leaves these slots alone. A caller that wants them must call this after
// init_IndirectPrimTable, which begins by emptying the table.
void installSecondaryColorAndFogCoord(PrimTable& table) {
    installWithVector<4124>(table.FogCoordf, table.FogCoordfv);
    installWithVector<4125>(table.FogCoordd, table.FogCoorddv);
    // The types run b, s, i, f, d, ub, us, ui here, so the order of Color3 can't be carried over:
    // f is the fourth of this run, at 4129, but the third of that one.
    installWithVector<4126>(table.SecondaryColor3b, table.SecondaryColor3bv);
    installWithVector<4127>(table.SecondaryColor3s, table.SecondaryColor3sv);
    installWithVector<4128>(table.SecondaryColor3i, table.SecondaryColor3iv);
    installWithVector<4129>(table.SecondaryColor3f, table.SecondaryColor3fv);
    installWithVector<4130>(table.SecondaryColor3d, table.SecondaryColor3dv);
    installWithVector<4131>(table.SecondaryColor3ub, table.SecondaryColor3ubv);
    installWithVector<4132>(table.SecondaryColor3us, table.SecondaryColor3usv);
    installWithVector<4133>(table.SecondaryColor3ui, table.SecondaryColor3uiv);
}

}  // namespace qor
