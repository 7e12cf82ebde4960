// Pbuffers. The client keeps no record of one until a direct context draws to it.

#include "context/thread_hash.h"
#include "direct/drawable_list.h"
#include "glx/back_ends.h"
#include "glx/display/display_setup.h"
#include "glx/handles.h"
#include "glx/sgix_request.h"
#include "wire/request.h"

namespace qor {
namespace {

/// The part of an attribute list that goes to the server, uninterpreted.
struct AttributePairs {
    // Pairs after the tenth are dropped without an error.
    static constexpr std::size_t kMaxCount = 10;

    // Only the name position of a pair is tested for the end, so a value of 0 does not stop the
    // count. {GLX_PBUFFER_WIDTH, 64, GLX_PBUFFER_HEIGHT, 0, None} gives count 2 and, with 4-byte
    // ints, 16 bytes. A null list gives none.
    explicit AttributePairs(const int* list) {
        while (list && count < kMaxCount && list[2 * count] != None) ++count;
        bytes = bytesAt(list, count * 2 * sizeof(int));
    }

    std::size_t count = 0;
    Bytes bytes;
};

// The hash lock ends with this function, before the caller sends its request, because no thread
// may wait for a display with the hash locked.
void destroyDirectRecord(GlxDisplayPrivate& display, GLXPbuffer pbuffer) {
    const ThreadHashLock lock;
    cglxdDestroyGlxDrawable(display, pbuffer);
}

}  // namespace

GLXPbuffer __glXCreatePbuffer(Display* dpy, GLXFBConfig config, const int* attribList) {
    const GlxFBConfig* record = configOf(config);
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!record || !display) return None;

    const XID id = allocateXid(dpy);
    const AttributePairs pairs(attribList);
    sendRequest(connectionOf(*display), GlxRequest::CreatePbuffer,
                {record->screen, record->fbconfigId, id, pairs.count}, pairs.bytes);
    // The client picks the ID itself and no reply is read here, so an ID returned does not prove
    // that the server made the pbuffer.
    return id;
}

GLXPbufferSGIX __glXCreateGLXPbufferSGIX(Display* dpy, GLXFBConfigSGIX config, unsigned width,
                                         unsigned height, int* attribList) {
    const GlxFBConfig* record = configOf(config);
    const GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!record || !display) return None;

    const XID id = allocateXid(dpy);
    // Unlike the core request, this one reports refusal, and the ID is then withheld. The size
    // travels in words of its own, ahead of the attributes.
    const bool accepted = sendSgixRequest(*display, VendorCode::CreateGLXPbufferSGIX,
                                          {record->screen, record->fbconfigId, id, width, height},
                                          AttributePairs(attribList).bytes);
    return accepted ? id : None;
}

void __glXDestroyPbuffer(Display* dpy, GLXPbuffer pbuf) {
    GlxDisplayPrivate* display = __glXSetupForCommand(dpy);
    if (!display) return;
    destroyDirectRecord(*display, pbuf);
    if (hasGlx13(*display)) {
        sendRequest(connectionOf(*display), GlxRequest::DestroyPbuffer, {pbuf});
    } else {
        sendSgixRequest(*display, VendorCode::DestroyGLXPbufferSGIX, {pbuf});
    }
}

}  // namespace qor
