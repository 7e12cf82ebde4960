// The forms of single requests that many commands share. As with the layouts of render commands,
// each is a family whose types come from the slot that it is stored in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "indirect/name_lists.h"
#include "indirect/single_request.h"

namespace qor {

/// No query but those for a list has more values than a matrix.
inline constexpr std::size_t kMaxQueryValues = 16;

/// The room that the caller of a query has made, given the count that parameter_counts.h has for
/// the pname. A server may well know pnames that the client doesn't.
constexpr std::size_t capacityFor(GLint knownCount) {
    return knownCount > 0 ? knownCount : kMaxQueryValues;
}

/// The count function of a query that has no pname with several values.
constexpr GLint oneValue(GLenum /*pname*/) { return 1; }

template <uint8_t Opcode, typename... Args>
void withoutReply(OglContext* gc, Args... args) {
    sendSingle(gc, single(Opcode), {args...});
}

/// A GLboolean is the low byte of the result.
template <uint8_t Opcode, typename Result, typename... Args>
Result withResult(OglContext* gc, Args... args) {
    return static_cast<Result>(askResult(gc, single(Opcode), {args...}));
}

template <uint8_t Opcode, auto& Count = oneValue, typename T>
void getParameter(OglContext* gc, GLenum target, GLenum pname, T* values) {
    askValues(gc, single(Opcode), {target, pname}, values, capacityFor(Count(pname)));
}

template <uint8_t Opcode>
void generating(OglContext* gc, GLsizei n, GLuint* names) {
    generateNames(gc, single(Opcode), n, names);
}

template <uint8_t Opcode>
void deleting(OglContext* gc, GLsizei n, const GLuint* names) {
    deleteNames(gc, single(Opcode), n, names);
}

}  // namespace qor
