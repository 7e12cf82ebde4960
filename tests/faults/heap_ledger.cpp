/*
 * Keeps count of heap blocks by standing between the callers and the real functions, to which the
 * linker redirects them. An allocation first asks grantsRequest(), which may refuse it, and what
 * the real function returns is entered with its size; freeing strikes it out again. One mutex
 * guards the books, and it is not held while a real function runs. Locks are counted apart from
 * that, for each thread.
 */
#include "faults/heap_ledger.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "pxa/pxa.h"

namespace qor::test::heap {
namespace {

// One per thread, so it needs no guard, and locks taken on other threads don't disturb a test's
// count.
thread_local size_t locksTaken = 0;

struct Ledger {
    std::mutex mutex;
    std::unordered_map<const void*, size_t> sizes;
    size_t requestCount = 0;
    // The number of a request since the start of the process, not a countdown. When empty it
    // equals no number, so nothing fails.
    std::optional<size_t> firstToFail;
    Shortage shortage = Shortage::Brief;
    bool hasFailed = false;
};

/// Never destroyed, since memory is freed until the process ends.
Ledger& ledger() {
    static Ledger& instance = *new Ledger;
    return instance;
}

bool grantsRequest() {
    Ledger& books = ledger();
    const std::lock_guard lock(books.mutex);
    // Refused requests are counted too. After 10 requests failAfter(2) sets 12: numbers 10 and 11
    // are granted and 12 fails. The count then moves past 12, so a brief shortage ends by itself,
    // while a lasting one goes on through hasFailed.
    const bool fails = books.requestCount++ == books.firstToFail ||
                       (books.hasFailed && books.shortage == Shortage::Lasting);
    books.hasFailed |= fails;
    return !fails;
}

template <typename T>
T* enter(T* block, size_t size) {
    const std::lock_guard lock(ledger().mutex);
    // A failed allocation returns null and is not entered, or it would count as a block that
    // nobody frees.
    if (block) ledger().sizes[block] = size;
    return block;
}

/// A block that somebody else has allocated is not in the books.
void strike(const void* block) {
    const std::lock_guard lock(ledger().mutex);
    ledger().sizes.erase(block);
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const Usage& usage) {
    return stream << usage.bytes << " bytes in " << usage.blocks << " blocks";
}

Usage held() {
    const std::lock_guard lock(ledger().mutex);
    Usage usage{.blocks = ledger().sizes.size()};
    for (const auto& [block, size] : ledger().sizes) usage.bytes += size;
    return usage;
}

size_t requestCount() {
    const std::lock_guard lock(ledger().mutex);
    return ledger().requestCount;
}

size_t lockCount() { return locksTaken; }

void failAfter(size_t count, Shortage shortage) {
    const std::lock_guard lock(ledger().mutex);
    ledger().firstToFail = ledger().requestCount + count;
    ledger().shortage = shortage;
}

bool endShortage() {
    const std::lock_guard lock(ledger().mutex);
    // Clearing the flag is what ends a lasting shortage. firstToFail may stay, since the count has
    // already passed it.
    return std::exchange(ledger().hasFailed, false);
}

void cancelShortage() {
    const std::lock_guard lock(ledger().mutex);
    ledger().firstToFail.reset();
}

// The names are the linker's: see --wrap. It wants them visible, since shared libraries use the
// same functions.
#pragma GCC visibility push(default)
extern "C" {

decltype(malloc) __real_malloc;
decltype(calloc) __real_calloc;
decltype(aligned_alloc) __real_aligned_alloc;
decltype(strdup) __real_strdup;
decltype(free) __real_free;
decltype(XGetVisualInfo) __real_XGetVisualInfo;
decltype(XFree) __real_XFree;
decltype(XAddToExtensionList) __real_XAddToExtensionList;
decltype(XPxaGrabDrawable) __real_XPxaGrabDrawable;
void __real_XPxaUnGrabDrawable(PxaGrab* grab, Drawable drawable);
// qor::mutex_lock(qor::mutex_t*) of the threads library, which is all that the library locks with.
int __real__ZN3qor10mutex_lockEPNS_7mutex_tE(void* mutex);

void* __wrap_malloc(size_t size) {
    return grantsRequest() ? enter(__real_malloc(size), size) : nullptr;
}

void* __wrap_calloc(size_t count, size_t size) {
    return grantsRequest() ? enter(__real_calloc(count, size), count * size) : nullptr;
}

void* __wrap_aligned_alloc(size_t alignment, size_t size) {
    return grantsRequest() ? enter(__real_aligned_alloc(alignment, size), size) : nullptr;
}

char* __wrap_strdup(const char* text) {
    return grantsRequest() ? enter(__real_strdup(text), std::strlen(text) + 1) : nullptr;
}

void __wrap_free(void* block) {
    // Struck out before it is freed. Afterwards another thread could be given the same address and
    // enter it, and a late strike would remove that new entry.
    strike(block);
    __real_free(block);
}

XVisualInfo* __wrap_XGetVisualInfo(Display* display, long mask, XVisualInfo* wanted, int* count) {
    XVisualInfo* visuals = __real_XGetVisualInfo(display, mask, wanted, count);
    return enter(visuals, *count * sizeof *visuals);
}

int __wrap_XFree(void* block) {
    strike(block);
    return __real_XFree(block);
}

/// Xlib frees the entry with the display.
int __wrap_XAddToExtensionList(XExtData** list, XExtData* entry) {
    // The entry belongs to Xlib from here on, so it must not count as held by the library.
    strike(entry);
    return __real_XAddToExtensionList(list, entry);
}

PxaGrab* __wrap_XPxaGrabDrawable(Display* display, Drawable drawable) {
    return enter(__real_XPxaGrabDrawable(display, drawable), /*unknown size*/ 0);
}

void __wrap_XPxaUnGrabDrawable(PxaGrab* grab, Drawable drawable) {
    strike(grab);
    __real_XPxaUnGrabDrawable(grab, drawable);
}

int __wrap__ZN3qor10mutex_lockEPNS_7mutex_tE(void* mutex) {
    ++locksTaken;
    return __real__ZN3qor10mutex_lockEPNS_7mutex_tE(mutex);
}

}  // extern "C"
#pragma GCC visibility pop

}  // namespace qor::test::heap
