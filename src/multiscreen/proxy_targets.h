// A proxy command changes no texture or table, so a visible screen answers it even while its
// rendering is suspended.
#pragma once

#include <algorithm>
#include <array>

#include "glcore/tables.h"

namespace qor {

/// The targets that make the command in `Slot` a proxy command.
template <auto Slot>
inline constexpr auto kProxyTargets = nullptr;

#define PROXY_TARGETS(name, ...) \
    template <>                  \
    inline constexpr auto kProxyTargets<&ProcTable::name> = std::to_array<GLenum>({__VA_ARGS__})

PROXY_TARGETS(TexImage1D, GL_PROXY_TEXTURE_1D);
PROXY_TARGETS(TexSubImage1D, GL_PROXY_TEXTURE_1D);
PROXY_TARGETS(CompressedTexImage1D, GL_PROXY_TEXTURE_1D);
PROXY_TARGETS(CompressedTexSubImage1D, GL_PROXY_TEXTURE_1D);
PROXY_TARGETS(TexImage2D, GL_PROXY_TEXTURE_2D, GL_PROXY_TEXTURE_CUBE_MAP);
PROXY_TARGETS(TexSubImage2D, GL_PROXY_TEXTURE_2D);
PROXY_TARGETS(CompressedTexImage2D, GL_PROXY_TEXTURE_2D, GL_PROXY_TEXTURE_CUBE_MAP);
PROXY_TARGETS(CompressedTexSubImage2D, GL_PROXY_TEXTURE_2D);
PROXY_TARGETS(TexImage3D, GL_PROXY_TEXTURE_3D);
PROXY_TARGETS(TexSubImage3D, GL_PROXY_TEXTURE_3D);
PROXY_TARGETS(CompressedTexImage3D, GL_PROXY_TEXTURE_3D);
PROXY_TARGETS(CompressedTexSubImage3D, GL_PROXY_TEXTURE_3D);
PROXY_TARGETS(ColorTable, GL_PROXY_COLOR_TABLE, GL_PROXY_POST_CONVOLUTION_COLOR_TABLE,
              GL_PROXY_POST_COLOR_MATRIX_COLOR_TABLE, GL_PROXY_TEXTURE_COLOR_TABLE_SGI);
PROXY_TARGETS(Histogram, GL_PROXY_HISTOGRAM);

#undef PROXY_TARGETS

/// Does not compile for a command without a row above.
template <auto Slot>
constexpr bool isProxyTarget(GLenum target) {
    const auto& targets = kProxyTargets<Slot>;
    return std::find(targets.begin(), targets.end(), target) != targets.end();
}

}  // namespace qor
