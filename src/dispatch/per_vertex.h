// Which commands belong to the per-vertex region: the code that a vertex runs through, built as
// position-dependent code and kept together in the hot text (see entry_point.h). Those are the
// exported functions of vertex_entry_points.cpp and their thread-dispatch twins.
#pragma once

// GL_PER_VERTEX_PROC(name) and GL_PER_VERTEX_PRIM(name) are 1 for a slot of that table that is
// per-vertex, else 0: every PrimTable slot but those marked here, and of the ProcTable End and the
// slots of glBegin. (glBegin itself is written out in vertex_entry_points.cpp.)
#define GL_PER_VERTEX_PROC(name) GL_SECOND_OF(GL_PER_VERTEX_PROC_##name, 0, ~)
#define GL_PER_VERTEX_PRIM(name) GL_SECOND_OF(GL_PER_VERTEX_PRIM_##name, 1, ~)

#define GL_PER_VERTEX_PROC_End ~, 1
#define GL_PER_VERTEX_PROC_BeginPoints ~, 1
#define GL_PER_VERTEX_PROC_BeginLines ~, 1
#define GL_PER_VERTEX_PROC_BeginLineLoop ~, 1
#define GL_PER_VERTEX_PROC_BeginLineStrip ~, 1
#define GL_PER_VERTEX_PROC_BeginTriangles ~, 1
#define GL_PER_VERTEX_PROC_BeginTriangleStrip ~, 1
#define GL_PER_VERTEX_PROC_BeginTriangleFan ~, 1
#define GL_PER_VERTEX_PROC_BeginQuads ~, 1
#define GL_PER_VERTEX_PROC_BeginQuadStrip ~, 1
#define GL_PER_VERTEX_PROC_BeginPolygon ~, 1
#define GL_PER_VERTEX_PROC_BeginTriangleList ~, 1
#define GL_PER_VERTEX_PROC_BeginInvalid ~, 1
#define GL_PER_VERTEX_PRIM_EdgeFlag ~, 0
#define GL_PER_VERTEX_PRIM_EdgeFlagv ~, 0
#define GL_PER_VERTEX_PRIM_Materialf ~, 0
#define GL_PER_VERTEX_PRIM_Materiali ~, 0
#define GL_PER_VERTEX_PRIM_Materialfv ~, 0
#define GL_PER_VERTEX_PRIM_Materialiv ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord2f ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord2d ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord2fv ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord2dv ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord1f ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord1d ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord1fv ~, 0
#define GL_PER_VERTEX_PRIM_EvalCoord1dv ~, 0
#define GL_PER_VERTEX_PRIM_EvalPoint1 ~, 0
#define GL_PER_VERTEX_PRIM_EvalPoint2 ~, 0
#define GL_PER_VERTEX_PRIM_CallList ~, 0
#define GL_PER_VERTEX_PRIM_CallLists ~, 0
#define GL_PER_VERTEX_PRIM_ArrayElement ~, 0

// A name marked above expands to "~, flag", which moves the flag into second place.
#define GL_SECOND_OF(...) GL_SECOND_OF_LIST(__VA_ARGS__)
#define GL_SECOND_OF_LIST(first, second, ...) second

/// GL_IF(1, tokens) is the tokens; GL_IF(0, tokens) is nothing.
#define GL_IF(flag, ...) GL_IF_CAT(GL_IF_, flag)(__VA_ARGS__)
#define GL_IF_CAT(a, b) GL_IF_PASTE(a, b)
#define GL_IF_PASTE(a, b) a##b
#define GL_IF_1(...) __VA_ARGS__
#define GL_IF_0(...)
#define GL_NOT(flag) GL_IF_CAT(GL_NOT_, flag)
#define GL_NOT_0 1
#define GL_NOT_1 0
