// Requests that carry or return a list of object names.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <span>

#include "indirect/single_request.h"

namespace qor {

using Names = std::span<const GLuint>;

/// Whether the context is current and the application's list of names is one. Records the error.
bool canSendNames(OglContext* gc, GLsizei n, const GLuint* names);

/// Cuts a list of names into batches that each fit a request behind their count, and hands them to
/// `send` for as long as it returns true. An empty list is one batch. Returns whether all went.
template <typename Send>
bool forEachNameBatch(OglContext* gc, GLsizei n, const GLuint* names, const Send& send) {
    if (!canSendNames(gc, n, names)) return false;
    const std::size_t batchSize = SingleRequest::maxDataSize(gc, 1) / sizeof(GLuint);
    Names rest(names, n);
    do {
        const Names batch = rest.first(std::min(rest.size(), batchSize));
        if (!send(batch)) return false;
        rest = rest.subspan(batch.size());
    } while (!rest.empty());
    return true;
}

/// The commands of the form glGen*(n, names). A reply without all `n` names stores none.
void generateNames(OglContext* gc, SingleOpcode opcode, GLsizei n, GLuint* names);

/// The commands of the form glDelete*(n, names). Nothing is sent for a negative `n`.
void deleteNames(OglContext* gc, SingleOpcode opcode, GLsizei n, const GLuint* names);

}  // namespace qor
