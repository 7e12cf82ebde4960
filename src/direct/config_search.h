// Finding a display's configurations. Nothing here sends a request. A search gives null when there
// is no such configuration, or no such screen.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <optional>

#include "context/display_record.h"

namespace qor {

/// The first configuration of `screen` that has this visual.
GlxFBConfig* findConfigByVisual(const GlxDisplayPrivate& display, int screen, VisualID visual);

GlxFBConfig* findConfigById(const GlxDisplayPrivate& display, int screen, int fbconfigId);

/// The configuration that stands for a visual of `screen`. With multi-screen rendering switched
/// off, that may be the counterpart of one that only screen 0 lists.
GlxFBConfig* cglxGetVisualConfig(const GlxDisplayPrivate& display, int screen, VisualID visual);

using PerScreenConfigs = std::array<GlxFBConfig*, kMaxPhysicalScreens>;

/// A configuration of screen 0 and its counterpart on every other physical screen. Empty unless
/// every screen has one.
std::optional<PerScreenConfigs> __glXPanomaraiXFindFBConfig(const GlxDisplayPrivate& display,
                                                            int fbconfigId);

}  // namespace qor
