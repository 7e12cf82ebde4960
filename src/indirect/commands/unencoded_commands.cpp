#include "indirect/commands/unencoded_commands.h"

#include "context/client_context.h"

namespace qor {
namespace {

// None of them records an error or writes an output, and those that return something return 0:
// no object, or false.
//
// Like every encoder, they find their client record through the handle, not by asking which thread
// calls: for a context that is current the two are the same.

/// An attribute or program command finds its record, as every encoder does first, and then has
/// nothing to send and no state to change.
template <typename Result, typename... Args>
Result unencodedCommand(OglContext* gc, Args...) {
    [[maybe_unused]] const GlxClientContext& context = recordOf(gc);
    return Result();
}

/// A shader-object command does not even look.
template <typename Result, typename... Args>
Result unencodedShaderObject(OglContext*, Args...) {
    return Result();
}

/// What a query would have sent goes nowhere, but the display is set up as for any request.
template <typename Result, typename... Args>
Result unencodedQuery(OglContext* gc, Args...) {
    if (Display* display = recordOf(gc).currentDisplay) unencodedQuerySetUp.load()(display);
    return Result();
}

}  // namespace

#define UNENCODED(kind, table, name) \
    constinit const decltype(table##Table::name) cglxi##name = unencoded##kind;
#include "indirect/commands/unencoded_commands.def"
#undef UNENCODED

}  // namespace qor
