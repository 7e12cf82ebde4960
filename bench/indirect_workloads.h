// The work of an indirect context, and its floors.
#pragma once

#include <cstddef>

#include "bench/mesh.h"
#include "bench/workload.h"
#include "headless/headless_server.h"

namespace qor::bench {

enum class Threading { Single, Multi };

/// Per call, on the client side.
Workload encodingVertices(const HeadlessServer& server, Threading threading);
Workload storingVertices();

/// Per frame of 100,000 vertices, until glFinish returns.
Workload drawingFrames(const HeadlessServer& server);
Workload sendingEncodedFrames(const HeadlessServer& server);

enum class ByteOrder { Kept, Swapped };

inline constexpr int kImageSide = 1024;
inline constexpr std::size_t kImageBytes = std::size_t{4} * kImageSide * kImageSide;

/// Per glTexImage2D of an RGBA image out of a wider one, on the client side.
Workload packingImages(const HeadlessServer& server, ByteOrder order);

/// Per mesh, on the client side.
Workload encodingMeshes(const HeadlessServer& server, int vertices, Mesh::Draw draw);

enum class Query { Integer, TextureImage, PixelMap };

/// Per query, over a display that every request reaches 2 ms late: glGetIntegerv, or one that
/// copies a whole object, a 2D texture image or a pixel map.
Workload askingFarAway(const HeadlessServer& server, Query query);

/// Per memcpy.
Workload copying(std::size_t bytes);

}  // namespace qor::bench
