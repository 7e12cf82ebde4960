/*
 * Fills the slots for pixel and list commands by calling one installer per group, and sets the two
 * pixel-store slots directly.
 */
#include "indirect/pixels/pixel_encoders.h"

#include "state/pixel_store.h"

namespace qor {

void installPixelEncoders(ProcTable& table) {
    table.PixelStorei = cglxiPixelStorei;
    table.PixelStoref = cglxiPixelStoref;
    installImageCommands(table);
    installTextureImageCommands(table);
    installImageQueries(table);
    installEvaluatorMaps(table);
    installListCommands(table);
}

void installPixelEncoders(PrimTable& table) { installListCommands(table); }

}  // namespace qor
