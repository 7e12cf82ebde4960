// The encoders of the commands that move images and arrays of the caller's to and from the server.
#pragma once

#include "glcore/tables.h"

namespace qor {

/// Bitmaps, stipples, pixel rectangles, colour tables and convolution filters.
void installImageCommands(ProcTable& table);

/// Texture images and sub-images, plain and compressed.
void installTextureImageCommands(ProcTable& table);

/// The queries that return an image or a block of data.
void installImageQueries(ProcTable& table);

void installEvaluatorMaps(ProcTable& table);

/// Pixel maps and texture priorities; in the prim table, glCallLists.
void installListCommands(ProcTable& table);
void installListCommands(PrimTable& table);

/// All of the above, and the pixel-store modes.
void installPixelEncoders(ProcTable& table);
void installPixelEncoders(PrimTable& table);

}  // namespace qor
