// A set of display-list or texture names, as a list of ranges.
#pragma once

#include <GL/gl.h>

#include "glcore/screen_record.h"

namespace qor {

// A registry is the pointer to its first XiIdRange. When memory runs out it may forget names, but
// it never gains one.

/// Marks `n` consecutive free names behind the first range and returns the first of them. 0 when
/// `n` is not positive or there is no such block below 2^31.
GLuint xiGenerateIds(XiIdRange*& registry, GLsizei n);

/// Marks the `n` names from `first`. A `first` of 0, which is nobody's name, marks nothing.
void xiMarkIdUsed(XiIdRange*& registry, GLuint first, GLsizei n = 1);

bool xiIsIdDefined(const XiIdRange* registry, GLuint name);

/// Frees the `n` names from `first`.
void xiDeleteIdsFrList(XiIdRange*& registry, GLuint first, GLsizei n);

void clearRegistry(XiIdRange*& registry);

}  // namespace qor
