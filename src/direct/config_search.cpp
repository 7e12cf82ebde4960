/*
 * Searches the configuration arrays of a display's screens by visual, by id, or by likeness to a
 * configuration of screen 0. Results point into those arrays, so a configuration's index can be
 * had by subtracting the array's start. The search for counterparts relies on this: it tries the
 * same index on the other screen first.
 */
#include "direct/config_search.h"

#include <algorithm>
#include <span>

#include "context/process_settings.h"
#include "direct/pix_format.h"

namespace qor {
namespace {

using Configs = std::span<GlxFBConfig>;

template <typename Predicate>
GlxFBConfig* findFirst(Configs configs, Predicate matches) {
    const auto found = std::find_if(configs.begin(), configs.end(), matches);
    return found == configs.end() ? nullptr : &*found;
}

/// Screens of one kind list their configurations in the same order, so the one in the position of
/// `reference`, which belongs to screen 0, is the best guess.
GlxFBConfig* findCounterpart(const GlxDisplayPrivate& display, int screen,
                             const GlxFBConfig& reference) {
    const auto fits = [&](const GlxFBConfig& candidate) {
        return panoramiXCheckFBConfigCompatibilty(candidate, reference);
    };
    const Configs candidates = fbConfigsOf(display.screens[screen]);
    // `reference` must be an element of screen 0's array, or the subtraction means nothing. For
    // index 7, entry 7 of the other screen is tried first; if that screen has only 5 entries, or
    // entry 7 does not fit, the first that fits from the front is taken.
    const auto position = static_cast<std::size_t>(&reference - display.screens[0].configs);
    if (position < candidates.size() && fits(candidates[position])) return &candidates[position];
    return findFirst(candidates, fits);
}

}  // namespace

GlxFBConfig* findConfigByVisual(const GlxDisplayPrivate& display, int screen, VisualID visual) {
    // Without the test for None, a search for 0 would find the first configuration whose visualId
    // is 0.
    if (!findScreenRecord(display, screen) || visual == None) return nullptr;
    // Looks through all `configsLength` entries, so it also works where the server reported
    // visuals only. The search by id stops at `configCount`.
    return findFirst(configsOf(display.screens[screen]), [=](const GlxFBConfig& config) {
        return static_cast<uint32_t>(config.visualId) == visual;
    });
}

GlxFBConfig* findConfigById(const GlxDisplayPrivate& display, int screen, int fbconfigId) {
    if (!findScreenRecord(display, screen)) return nullptr;
    return findFirst(fbConfigsOf(display.screens[screen]),
                     [=](const GlxFBConfig& config) { return config.fbconfigId == fbconfigId; });
}

GlxFBConfig* cglxGetVisualConfig(const GlxDisplayPrivate& display, int screen, VisualID visual) {
    if (GlxFBConfig* own = findConfigByVisual(display, screen, visual)) return own;
    if (!__glXineramaDisabled || !findScreenRecord(display, screen)) return nullptr;

    const GlxFBConfig* reference = findConfigByVisual(display, 0, visual);
    if (!reference) return nullptr;
    // An index beyond the screen's own FB configurations ends the search here: index 12 on a
    // screen with 10 gives null. The search from the front in findCounterpart is therefore reached
    // only when the entry at the same index exists but does not fit.
    if (reference - display.screens[0].configs >= display.screens[screen].configCount) {
        return nullptr;
    }
    return findCounterpart(display, screen, *reference);
}

std::optional<PerScreenConfigs> __glXPanomaraiXFindFBConfig(const GlxDisplayPrivate& display,
                                                            int fbconfigId) {
    PerScreenConfigs configs{findConfigById(display, 0, fbconfigId)};
    // The array has room for kMaxPhysicalScreens entries, so a display with more screens is turned
    // down before the loop writes. Entries past `screenCount` stay null.
    if (!configs[0] || display.screenCount > kMaxPhysicalScreens) return std::nullopt;
    for (int screen = 1; screen < display.screenCount; ++screen) {
        configs[screen] = findCounterpart(display, screen, *configs[0]);
        if (!configs[screen]) return std::nullopt;
    }
    return configs;
}

}  // namespace qor
