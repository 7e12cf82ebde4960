// The tables of every rendering context. Each slot hands its command to the library's encoder.
#pragma once

#include "glcore/screen_record.h"

namespace qor::core {

extern const ProcTable relayProcTable;
extern const PrimTable relayPrimTable;

void setPostHooks(PostHook postFlush, PostHook postFinish);

}  // namespace qor::core
