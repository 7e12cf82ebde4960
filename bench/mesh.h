/*
 * Holds the vertices of an object and draws them in four ways, so that array calls can be compared
 * with immediate mode on equal data. Immediate mode and the indexed ways follow the same index
 * list, while drawArrays() takes the vertices in the order of memory. The three ways that use
 * arrays need enableArrays() to have run in the current context.
 */
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <numeric>
#include <vector>

namespace qor::bench {

/// A lit and textured object in three separate arrays, and the ways to draw it.
class Mesh {
    using Pair = std::array<GLfloat, 2>;
    using Triple = std::array<GLfloat, 3>;

public:
    using Draw = void (Mesh::*)() const;

    // 2 x 12 + 8 = 32 bytes.
    static constexpr std::size_t kVertexSize = 2 * sizeof(Triple) + sizeof(Pair);

    explicit Mesh(GLsizei count)
        : count_(count), positions_(count), normals_(count), texCoords_(count), indices_(count) {
        // Counts down: 36 vertices get the indices 35, 34 and so on to 0, which uses each vertex
        // once but not in the order of memory.
        std::iota(indices_.rbegin(), indices_.rend(), 0);
    }

    static void enableArrays() {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    void drawArrays() const {
        setPointers();
        glDrawArrays(GL_TRIANGLES, 0, count_);
    }

    void drawElements() const {
        setPointers();
        glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, indices_.data());
    }

    void drawByArrayElement() const {
        setPointers();
        glBegin(GL_TRIANGLES);
        for (const GLuint index : indices_) glArrayElement(static_cast<GLint>(index));
        glEnd();
    }

    void drawImmediately() const {
        glBegin(GL_TRIANGLES);
        for (const GLuint index : indices_) {
            // The vertex comes last, because it takes on the texture coordinates and the normal
            // that are current.
            glTexCoord2fv(texCoords_[index].data());
            glNormal3fv(normals_[index].data());
            glVertex3fv(positions_[index].data());
        }
        glEnd();
    }

private:
    void setPointers() const {
        // Set anew for each draw, since the addresses belong to this object and a copy has others.
        // Stride 0 means tightly packed.
        glVertexPointer(3, GL_FLOAT, 0, positions_.data());
        glNormalPointer(GL_FLOAT, 0, normals_.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords_.data());
    }

    GLsizei count_;
    std::vector<Triple> positions_;
    std::vector<Triple> normals_;
    std::vector<Pair> texCoords_;
    std::vector<GLuint> indices_;
};

}  // namespace qor::bench
