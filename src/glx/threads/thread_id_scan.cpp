#include "glx/threads/thread_id_scan.h"

namespace qor {
namespace {

constexpr uint32_t kReturn = 0x81C7E008;  // ret

constexpr uint32_t kCallMask = 0xC0000000;
constexpr uint32_t kCall = 0x40000000;

constexpr uint32_t kLoadMask = 0xC1FFE000;                // any destination, any offset
constexpr uint32_t kLoadFromThreadRegister = 0xC001E000;  // ld [%g7 + offset]
constexpr uint32_t kLoadFromResult = 0xC0022000;          // ld [%o0 + offset]
constexpr uint32_t kOffsetMask = 0x1FFF;

/// A call further in is not thr_self's way to its thread record.
constexpr std::size_t kCallSearchLength = 6;

std::optional<int> findDirectLoad(std::span<const uint32_t> code) {
    for (const uint32_t instruction : code) {
        if ((instruction & kLoadMask) == kLoadFromThreadRegister) return instruction & kOffsetMask;
        if (instruction == kReturn) break;
    }
    return std::nullopt;
}

std::optional<int> findLoadAfterCall(std::span<const uint32_t> code) {
    for (std::size_t position = 0; position < kCallSearchLength; ++position) {
        if ((code[position] & kCallMask) == kCall) {
            position += 2;  // past the delay slot
            if ((code[position] & kLoadMask) == kLoadFromResult) {
                return code[position] & kOffsetMask;
            }
        }
        if (code[position] == kReturn) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> scanForThreadIdOffset(std::span<const uint32_t, kScannedInstructions> code) {
    const std::optional<int> offset = findDirectLoad(code);
    return offset ? offset : findLoadAfterCall(code);
}

}  // namespace qor
