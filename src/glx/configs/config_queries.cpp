// The attributes of visuals and configurations. The client answers them all from its records.

#include "base/heap.h"
#include "direct/config_search.h"
#include "glx/back_ends.h"
#include "glx/configs/config_attributes.h"
#include "glx/display/display_setup.h"
#include "glx/handles.h"
#include "glx/xlib_guards.h"

namespace qor {
namespace {

int answer(int* value, int result) {
    *value = result;
    return Success;
}

// Without a configuration, GLX_USE_GL still succeeds, with False as its value. Other attributes
// fail and leave *value untouched.
int answerWithoutConfig(int attribute, int* value) {
    return attribute == GLX_USE_GL ? answer(value, False) : GLX_BAD_VISUAL;
}

}  // namespace

int __glXGetConfig(Display* dpy, XVisualInfo* visual, int attribute, int* value) {
    const GlxDisplayPrivate* display = __glXCommonInit(dpy);
    if (!display) return GLX_NO_EXTENSION;
    if (!visual) return GLX_BAD_VISUAL;
    if (!findScreenRecord(*display, visual->screen)) return GLX_BAD_SCREEN;
    // The visual is matched by screen and ID, so its other members play no part in the answer.
    const GlxFBConfig* config = findConfigByVisual(*display, visual->screen, visual->visualid);
    if (!config) return answerWithoutConfig(attribute, value);

    // This and GLX_RGBA are answered before the lookup because visualField() returns null for
    // both.
    if (attribute == GLX_USE_GL) return answer(value, True);
    // Render type bits of 3 (RGBA and color index) give 1, and bits of 2 (color index only) give
    // 0.
    if (attribute == GLX_RGBA) return answer(value, (config->renderTypeBits & GLX_RGBA_BIT) != 0);
    // A zero here is an error, not a value. In glXChooseVisual such a failed query ends the whole
    // choice.
    if (attribute == kVendorAttrib8173 && config->vendorAttrib8173 == 0) return GLX_BAD_VALUE;
    const ConfigField field = visualField(attribute);
    return field ? answer(value, config->*field) : GLX_BAD_ATTRIBUTE;
}

// The display goes unused: the handle alone leads to the record.
int __glXGetFBConfigAttrib(Display*, GLXFBConfig config, int attribute, int* value) {
    if (!config) return answerWithoutConfig(attribute, value);
    const ConfigField field = fbConfigField(attribute);
    return field ? answer(value, configOf(config)->*field) : GLX_BAD_ATTRIBUTE;
}

GLXFBConfig* __glXGetFBConfigs(Display* dpy, int screen, int* nelements) {
    const GlxScreenRecord* record = setUpScreen(dpy, screen);
    if (!record) return nullptr;
    // Ownership of the array passes to the caller. If the allocation fails, the count becomes 0
    // and the loop below does not run.
    GLXFBConfig* handles = allocateArray<GLXFBConfig>(record->configCount).release();
    *nelements = handles ? record->configCount : 0;
    // The handles refer to the entries of the screen's record, not to copies.
    for (int i = 0; i < *nelements; ++i) handles[i] = handleOf(&record->configs[i]);
    return handles;
}

XVisualInfo* __glXGetVisualFromFBConfig(Display* dpy, GLXFBConfig config) {
    const GlxFBConfig* record = configOf(config);
    // A configuration without a visual has None as its visual ID.
    if (!dpy || !record || record->visualId == None) return nullptr;
    return findVisual(dpy, record->screen, record->visualId).release();
}

}  // namespace qor

GLXFBConfigSGIX glXGetFBConfigFromVisualSGIX(Display* dpy, XVisualInfo* vis) {
    const qor::GlxDisplayPrivate* display = qor::__glXCommonInit(dpy);
    // vis is checked before its screen and ID are read for the search.
    if (!display || !vis) return nullptr;
    return qor::handleOf(qor::findConfigByVisual(*display, vis->screen, vis->visualid));
}
