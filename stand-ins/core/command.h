#pragma once

#include "glcore/ogl_context.h"

namespace qor::core {

/// A GL call with its arguments, to be made on any number of contexts. With its type erased, the
/// locking and the choice of contexts exist once, and not once for each slot.
class Command {
public:
    /// `makeCall(const GlxContextHeader&)` must outlive the command.
    template <typename MakeCall>
    explicit Command(const MakeCall& makeCall)
        : closure_(&makeCall), invoke_([](const void* closure, const GlxContextHeader& context) {
              (*static_cast<const MakeCall*>(closure))(context);
          }) {}

    void operator()(const GlxContextHeader& context) const { invoke_(closure_, context); }

private:
    const void* closure_;
    void (*invoke_)(const void* closure, const GlxContextHeader& context);
};

}  // namespace qor::core
