#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <vector>

namespace qor::bench {

/// The usual vertex of a lit and textured model, in three separate arrays.
struct Mesh {
    using Pair = std::array<GLfloat, 2>;
    using Triple = std::array<GLfloat, 3>;

    static constexpr std::size_t kVertexSize = 2 * sizeof(Triple) + sizeof(Pair);

    explicit Mesh(std::size_t vertices)
        : positions(vertices), normals(vertices), texCoords(vertices) {}

    static void enableArrays() {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    void setPointers() const {
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    }

    std::vector<Triple> positions;
    std::vector<Triple> normals;
    std::vector<Pair> texCoords;
};

}  // namespace qor::bench
