// The core module's side of a direct context.
#pragma once

#include "context/client_context.h"
#include "context/display_record.h"

namespace qor {

enum class DirectCreation {
    Created,
    NoCoreModule,  ///< The context can still be an indirect one.
    Failed,
};

/// Gives one client record a rendering context on its `screen`. `share` is a direct context or
/// null. Unless the result is Created, `record` is left not direct and without a rendering context.
/// The caller holds ThreadHashLock.
DirectCreation cglxdCreateContext(GlxDisplayPrivate& display, GlxFBConfig& config,
                                  const GlxClientContext* share, GlxClientContext& record,
                                  int renderType);

/// Unbinds and destroys the rendering context of one client record, if it has one. The record's
/// tables are the no-op tables afterwards.
void destroyCoreContext(GlxClientContext& record);

/// Copies state between two direct contexts, screen by screen. Does nothing when `destination` is
/// current or on another screen.
void copyDirectContext(const GlxClientContext& source, const GlxClientContext& destination,
                       uint32_t mask);

}  // namespace qor
