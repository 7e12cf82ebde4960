// Context creation. Its three forms differ in how the configuration is found, and in the request
// that tells the server about an indirect context.

#include <cstdlib>
#include <optional>

#include "direct/config_search.h"
#include "direct/pix_format.h"
#include "glx/back_ends.h"
#include "glx/contexts/context_change.h"
#include "glx/contexts/context_record.h"
#include "glx/contexts/direct_context.h"
#include "glx/contexts/indirect_context.h"
#include "glx/display/display_setup.h"
#include "glx/display/local_display.h"
#include "glx/handles.h"
#include "glx/sgix_request.h"
#include "glx/threads/thread_checks.h"
#include "glx/threads/threads.h"
#include "system/float_traps.h"

namespace qor {
namespace {

struct ContextRecipe;

struct CreationForm {
    SourcePlace conflictPlace;
    /// Creates an indirect context on the server. False if it is known to have been refused.
    bool (*announce)(const GlxDisplayPrivate& display, XID id, const ContextRecipe& recipe);
};

/// What the application asked for.
struct ContextRecipe {
    const XVisualInfo* visual;  ///< Only where the application named one.
    GlxFBConfig* config;
    int renderType;
    GlxClientContext* share;
    bool direct;

    XID shareId() const { return share ? share->contextXid : None; }
};

constexpr bool kNotDirect = false;

bool sendCreateContext(const GlxDisplayPrivate& display, XID id, const ContextRecipe& recipe) {
    sendRequest(connectionOf(display), GlxRequest::CreateContext,
                {id, recipe.visual->visualid, recipe.visual->screen, recipe.shareId(), kNotDirect});
    return true;
}

bool sendCreateNewContext(const GlxDisplayPrivate& display, XID id, const ContextRecipe& recipe) {
    sendRequest(connectionOf(display), GlxRequest::CreateNewContext,
                {id, recipe.config->fbconfigId, recipe.config->screen, recipe.renderType,
                 recipe.shareId(), kNotDirect});
    return true;
}

bool sendCreateContextSgix(const GlxDisplayPrivate& display, XID id, const ContextRecipe& recipe) {
    return sendSgixRequest(display, VendorCode::CreateContextWithConfigSGIX,
                           {id, recipe.config->fbconfigId, recipe.config->screen, recipe.renderType,
                            recipe.shareId(), kNotDirect});
}

constexpr char kSourceName[] = "objs/sparcv9/m4/cglxcreatecontext";
constexpr CreationForm kFromVisual = {{kSourceName, 300}, sendCreateContext};
constexpr CreationForm kFromConfig = {{kSourceName, 622}, sendCreateNewContext};
constexpr CreationForm kFromSgixConfig = {{kSourceName, 950}, sendCreateContextSgix};

ContextRecipe recipeFor(GLXFBConfig config, int renderType, Bool direct) {
    return {.config = configOf(config), .renderType = renderType, .direct = direct != False};
}

bool mayRenderDirectly(Display* dpy, const ContextRecipe& recipe) {
    return recipe.direct && !std::getenv("QOR_OGL_FORCE_INDIRECT") &&
           (!recipe.share || recipe.share->isDirect) && IsLocalDisplay(dpy);
}

ContextPtr newRecord(const GlxDisplayPrivate& display, const ContextRecipe& recipe) {
    ContextPtr context = cglxAllocateContext(display, mayRenderDirectly(display.display, recipe));
    if (!context) return nullptr;
    context->fbConfig = recipe.config;
    context->visualId = recipe.config->visualId;
    context->screen = context->multiScreen ? 0 : recipe.config->screen;
    context->renderType = recipe.renderType;
    context->shareContext = recipe.share;
    context->readBackFormat = GL_ABGR_EXT;
    return context;
}

ContextPtr buildContext(GlxDisplayPrivate& display, const CreationForm& form,
                        const ContextRecipe& recipe) {
    ContextPtr context = newRecord(display, recipe);
    if (!context) return nullptr;
    if (context->isDirect) {
        const DirectCreation outcome = initDirectContext(display, *context);
        if (outcome == DirectCreation::Created) return context;
        if (outcome == DirectCreation::Failed) return nullptr;
    }
    if (!GLXIndirect_init(*context) || !form.announce(display, context->contextXid, recipe)) {
        return nullptr;
    }
    return context;
}

/// As __glXSetupForCommand, without sending the current context's commands while another thread
/// holds it and may be filling its buffer. Another thread's commands come before the creation only
/// once that thread has called glFinish, in either mode.
GlxDisplayPrivate* setUpDisplay(Display* dpy) {
    return isHeldElsewhere() ? __glXCommonInit(dpy) : __glXSetupForCommand(dpy);
}

/// A failure at any step leaves the thread mode and the holder of the current context as they
/// were. So creation switches modes only once the context exists, and until then touches the
/// current context only if the calling thread may.
GLXContext createContext(Display* dpy, const CreationForm& form, ContextRecipe recipe,
                         GLXContext shareList) {
    const FloatTrapsOff floatTrapsOff;
    obeyThreadSetting();
    if (const ThreadHashLock lock; !checkOwnHashSlot(form.conflictPlace)) return nullptr;
    if (!recipe.config || !supportsRenderType(*recipe.config, recipe.renderType)) return nullptr;
    GlxDisplayPrivate* display = setUpDisplay(dpy);
    if (!display) return nullptr;

    ContextPtr context;
    {
        const ContextChange change(dpy);
        recipe.share = contextOf(shareList);
        if (shareList && !(recipe.share && isUsable(*recipe.share))) return nullptr;
        // The creation's round trips go outside the change's locks.
        std::optional<ContextClaim> leaning;
        if (recipe.share) leaning.emplace(*recipe.share, ContextClaim::Leaning);
        context = buildContext(*display, form, recipe);
        if (!context) return nullptr;
        addToContextList(*context);
    }
    keepThreadsApart(nullptr);
    return handleOf(context.release());
}

}  // namespace

GLXContext __glXCreateContext(Display* dpy, XVisualInfo* vis, GLXContext shareList, Bool direct) {
    const GlxDisplayPrivate* display = __glXCommonInit(dpy);
    if (!display || !vis) return nullptr;
    GlxFBConfig* config = cglxGetVisualConfig(*display, vis->screen, vis->visualid);
    const bool rgba = config && supportsRenderType(*config, GLX_RGBA_TYPE);
    return createContext(dpy, kFromVisual,
                         {.visual = vis,
                          .config = config,
                          .renderType = rgba ? GLX_RGBA_TYPE : GLX_COLOR_INDEX_TYPE,
                          .direct = direct != False},
                         shareList);
}

GLXContext __glXCreateNewContext(Display* dpy, GLXFBConfig config, int renderType,
                                 GLXContext shareList, Bool direct) {
    return createContext(dpy, kFromConfig, recipeFor(config, renderType, direct), shareList);
}

GLXContext __glXCreateContextWithConfigSGIX(Display* dpy, GLXFBConfigSGIX config, int renderType,
                                            GLXContext shareList, Bool direct) {
    return createContext(dpy, kFromSgixConfig, recipeFor(config, renderType, direct), shareList);
}

}  // namespace qor
