/*
 * Walks a buffer of packed entries in order and calls, for each, the function found in a table
 * under its opcode.
 */
#include "multiscreen/record/replay.h"

#include <iterator>

#include "multiscreen/record/recorders.h"

namespace qor {
namespace {

using ReplayFunction = void (*)(OglContext* gc, const std::byte* entry);

// The opcode is the index, so the rows must stand in the order of Opcode's values.
constexpr ReplayFunction xiExe_RenderFunc[] = {
#define XI_COMMAND(name, ...) xiExe<Opcode::name>,
#define XI_SPECIAL(name, ...) xiExe<Opcode::name>,
#include "multiscreen/record/opcodes.def"
};

static_assert(std::size(xiExe_RenderFunc) == 444);

}  // namespace

Opcode replayEntries(OglContext* gc, Bytes buffer) {
    Opcode last = Opcode::Noop;
    const std::byte* const end = buffer.data() + buffer.size();
    for (const std::byte* entry = buffer.data(); entry < end;) {
        const auto header = load<XiCommand>(entry);
        last = header.opcode;
        xiExe_RenderFunc[static_cast<std::size_t>(last)](gc, entry);
        // The length counts bytes from the start of the entry; a length of 0 would never end the
        // loop.
        entry += header.length;
    }
    return last;
}

}  // namespace qor
