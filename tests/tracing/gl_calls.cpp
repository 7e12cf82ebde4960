/*
 * Turns functions and table slots into GlCall records: describe() deduces the parameter types from
 * a signature, makes a sample for each, and wraps the target so that it takes a vector of values.
 * exportedCalls() gets its functions by expanding the command lists as macros, slotCalls() by
 * walking both tables of a route.
 */
#include "tracing/gl_calls.h"

#include <GL/glx.h>

#include <array>
#include <utility>

#include "context/client_context.h"

namespace qor::test {
namespace {

constexpr size_t kMaxArguments = 20;

/// No byte exceeds 0x3F, so the pattern is a finite positive number in every type.
void* sampleBuffer(size_t position) {
    // The buffers are shared by all calls in the process, so what one call writes is still there
    // for the next. A first byte of 0 means not yet filled, which works because the pattern
    // contains no 0.
    alignas(double) static std::array<uint8_t, kSampleBufferSize> buffers[kMaxArguments];
    auto& buffer = buffers[position];
    if (buffer[0] == 0) {
        // Bytes run from 1 to 61. At position 2 the first is 1 + 14 % 61 = 15, and byte 47 is 1 +
        // 61 % 61 = 1. As 7 and 61 share no factor, the 20 positions all start differently.
        for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = 1 + (i + 7 * position) % 61;
    }
    return buffer.data();
}

template <typename T>
T sample(size_t position) {
    if constexpr (std::is_pointer_v<T>) {
        return static_cast<T>(sampleBuffer(position));
    } else {
        // The fraction shows a double that was passed as a float, and a float passed as an integer.
        return static_cast<T>(static_cast<double>(position) + 2.1);
    }
}

template <typename Result, typename... Args, size_t... Positions>
GlCall describe(std::string_view function, SlotInfo slot, std::function<Result(Args...)> target,
                std::index_sequence<Positions...>) {
    static_assert(sizeof...(Args) <= kMaxArguments);
    return {
        .function = function,
        .slot = slot.name,
        .entry = slot.entry,
        .args = {sample<Args>(Positions)...},
        .returnsPointer = std::is_pointer_v<Result>,
        .returnsNumber = std::is_arithmetic_v<Result>,
        .invoke =
            [target = std::move(target)]([[maybe_unused]] const std::vector<Value>& args) {
                // A void result can't be passed to Value, so such a call returns an empty one.
                // at() throws if a test has removed arguments.
                if constexpr (std::is_void_v<Result>) {
                    target(args.at(Positions).as<Args>()...);
                    return Value();
                } else {
                    return Value(target(args.at(Positions).as<Args>()...));
                }
            },
    };
}

// Templates over the signature rather than the slot, of which there are far fewer.

template <typename Result, typename... Args>
[[gnu::noinline]] void addFunction(std::vector<GlCall>& calls, const char* name, SlotInfo slot,
                                   Result (*function)(Args...)) {
    calls.push_back(
        describe(name, slot, std::function(function), std::index_sequence_for<Args...>()));
}

template <typename Table, typename Result, typename... Args>
[[gnu::noinline]] void addSlot(std::vector<GlCall>& calls, const GlxContextHeader& route,
                               SlotInfo slot, const Table* GlxContextHeader::*table,
                               Result (*Table::*member)(OglContext*, Args...)) {
    if (slot.entry == EntryKind::Reserved) return;
    // The route is captured by reference and its table and handle are read at each call, so it
    // must outlive the GlCall. Later changes to the route take effect.
    const std::function<Result(Args...)> call = [&route, table, member](Args... args) {
        return (route.*table->*member)(route.renderContext, args...);
    };
    calls.push_back(describe(slot.name, slot, call, std::index_sequence_for<Args...>()));
    // Looked up once, now. A call through an empty slot would jump to null, so check this before
    // invoking.
    calls.back().filled = route.*table->*member != nullptr;
}

}  // namespace

std::vector<GlCall> exportedCalls() {
    std::vector<GlCall> calls;
// ADD(TexImage3DEXT, TexImage3D, Exported) calls glTexImage3DEXT and records "TexImage3D" as its
// slot.
#define ADD(function, slot, entry) \
    addFunction(calls, "gl" #function, {#slot, EntryKind::entry}, gl##function);
#define ADD_Exported(name) ADD(name, name, Exported)
#define ADD_Vectored(name) ADD(name, name, Vectored)
// These four kinds expand to nothing, so their commands are left out of the list. GL_COMMAND picks
// the macro by pasting the entry kind onto ADD_.
#define ADD_Special(name)
#define ADD_Local(name)
#define ADD_Internal(name)
#define ADD_Reserved(name)
#define GL_COMMAND(entry, name, ...) ADD_##entry(name)
#define GL_ALIAS(otherName, name) ADD(otherName, name, Exported)
#include "dispatch/aliases.def"
#include "dispatch/vertex_aliases.def"
#include "glcore/prim_commands.def"
#include "glcore/proc_commands.def"
    ADD(TexImage3DEXT, TexImage3D, Exported)
    // It has another name, but no slot.
    std::erase_if(calls, [](const GlCall& call) { return call.slot == "MultiDrawElementsEXT"; });
    return calls;
}

std::vector<GlCall> slotCalls(const GlxContextHeader& route) {
    std::vector<GlCall> calls;
    forEachSlot<ProcTable>([&]<auto Slot>(SlotInfo slot) {
        addSlot(calls, route, slot, &GlxContextHeader::procTable, Slot);
    });
    forEachSlot<PrimTable>([&]<auto Slot>(SlotInfo slot) {
        addSlot(calls, route, slot, &GlxContextHeader::primTable, Slot);
    });
    return calls;
}

const GlxContextHeader& currentRoute() {
    return *reinterpret_cast<const GlxClientContext*>(glXGetCurrentContext())->route;
}

}  // namespace qor::test
