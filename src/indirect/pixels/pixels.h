// The encoders of the commands that move images to and from the server. Each function fills the
// slots of one group, and is the list of that group's opcodes.
#pragma once

#include "glcore/tables.h"

namespace qor {

/// Bitmaps, stipples, pixel rectangles, colour tables and convolution filters.
void installImageCommands(ProcTable& table);

/// Texture images and sub-images, plain and compressed.
void installTextureImageCommands(ProcTable& table);

/// The queries that return an image or a block of data.
void installImageQueries(ProcTable& table);

}  // namespace qor
