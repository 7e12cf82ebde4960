// Which screens replay an entry. Every worker reads every entry, and asks the gate for its screen.
#pragma once

#include "multiscreen/proxy_targets.h"
#include "multiscreen/record/entry.h"
#include "multiscreen/xinerama_global.h"

namespace qor {

enum class Gate {
    Exec,          ///< Drawing and server state.
    Active,        ///< What takes effect at once, even while the primary alone compiles a list.
    ExecOrActive,  ///< Either of the two.
    ExecOrProxy,   ///< Exec, and also Active when the command has one of its proxy targets.
    Primary,       ///< Work on the lists, which the screens share.
    Open,          ///< Every screen, whatever its flags.
};

template <Gate Kind, auto Slot>
bool admits(const OglContext& gc, const std::byte* entry) {
    if constexpr (Kind == Gate::ExecOrProxy) {
        return gc.execFlag || (gc.activeFlag && isProxyTarget<Slot>(firstFieldOf<GLenum>(entry)));
    }
    switch (Kind) {
        case Gate::Exec: return gc.execFlag;
        case Gate::Active: return gc.activeFlag;
        case Gate::ExecOrActive: return gc.execFlag || gc.activeFlag;
        case Gate::Primary: return isPrimary(recordOf(&gc));
        default: return true;
    }
}

}  // namespace qor
