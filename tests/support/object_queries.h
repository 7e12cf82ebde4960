#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qor::test {

/// A query that copies a whole object into the caller's memory, as much of it as OpenGL says the
/// memory holds, and no more whatever a server claims.
struct ObjectQuery {
    std::string name;
    /// The bytes of the object, as OpenGL gives it.
    std::size_t size;
    std::function<void(void* memory)> query;
};

/// Gives the current context small objects of every kind that these queries copy whole: pixel
/// maps, evaluator maps, a texture image and a compressed one. Returns the queries of them.
std::vector<ObjectQuery> makeQueriedObjects();

/// How many bytes `query` writes, from the start of memory that is far larger than any of the
/// objects, up to the last byte that it changed.
std::size_t bytesWrittenBy(const std::function<void(void* memory)>& query);

}  // namespace qor::test
