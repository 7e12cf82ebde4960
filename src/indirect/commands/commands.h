// The encoders of the commands that carry neither images nor vertex arrays. Each function fills the
// slots of one group, and is the list of that group's opcodes.
#pragma once

#include "glcore/tables.h"

namespace qor {

void installVertexCommands(PrimTable& table);
void installVertexCombinations(PrimTable& table);
void installStateCommands(ProcTable& table);
void installGeometryCommands(ProcTable& table);
void installImagingCommands(ProcTable& table);
void installEvaluatorMaps(ProcTable& table);
void installListCommands(ProcTable& table);
void installListCommands(PrimTable& table);
void installCompressedGeometry(ProcTable& table);
void installClientCommands(ProcTable& table);

/// No exported function reaches these slots, so the indirect table leaves them empty.
void installSecondaryColorAndFogCoord(PrimTable& table);

/// Fits the slot of any command that the protocol has no use for, such as a hint about client
/// arrays. It writes no output, records no error and returns zero. The commands that the protocol
/// has no encoding for are in unencoded_commands.h, and in no table.
template <typename Result, typename... Args>
Result sendNothing(OglContext*, Args...) {
    return Result();
}

}  // namespace qor
