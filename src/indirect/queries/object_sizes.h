// The sizes of the objects that some queries copy whole: a pixel map, an evaluator map, a texture
// image, a table or filter. OpenGL says that the caller's buffer holds the object, but only the
// server knows how large it is; its reply to the query itself is not to be trusted with that.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "glcore/ogl_context.h"
#include "indirect/queries/primitive_probe.h"
#include "indirect/single_request.h"

namespace qor {

/// The value of a query that has one, such as a size, or 0 where the answer is not well formed: a
/// refusal, more values or data than one, or a negative value. A round trip of its own; the caller
/// has made sure that the server is not inside a primitive.
GLint askSize(OglContext* gc, SingleOpcode opcode, Words arguments);

/// A query that copies a whole object, sent in one batch behind what the client must learn first:
/// whether the server is inside a primitive, where a called list has left that in doubt, and the
/// object's size, as a program could ask for it. The batch costs one wait.
///
/// Each size is the answer to a question of its own. One that is not well formed counts as none,
/// as from a server that gives none: a refusal, another count of values, data that don't hold just
/// them, or a negative value.
class ObjectQuery {
public:
    static constexpr std::size_t kMaxSizes = 2;

    explicit ObjectQuery(OglContext* gc);

    /// Queues a question of `count` sizes, up to kMaxSizes; up to three questions.
    void ask(SingleOpcode opcode, Words arguments, std::size_t count = 1);

    /// Sends the query itself and waits for every answer. The reply must not outlive this object.
    [[nodiscard]] Reply awaitReply(SingleOpcode opcode, Words arguments, Bytes data = {}) &;

    /// Once answered: whether the server stood inside a primitive, where it answers no query and
    /// the caller's memory is to be left alone. The reply is then to be dropped.
    bool serverWasInsidePrimitive() { return probe_.serverIsInside(); }

    /// Once answered: the sizes that the question `question` got, or none.
    std::optional<std::array<GLint, kMaxSizes>> sizesOf(std::size_t question) const;
    bool wasAsked(std::size_t question) const { return question < asked_; }

    /// The one size of a question, and 0 where its answer is not well formed.
    GLint sizeOf(std::size_t question) const {
        const auto sizes = sizesOf(question);
        return sizes ? (*sizes)[0] : 0;
    }

private:
    static constexpr std::size_t kMaxQuestions = Request::kMaxEarlyReplies - 1;

    SingleBatch batch_;
    PrimitiveProbe probe_;
    std::array<EarlyReply, kMaxQuestions> answers_;
    std::array<std::size_t, kMaxQuestions> counts_{};
    std::size_t asked_ = 0;
};

/// Sends a query of an object of values behind the questions that `ask(ObjectQuery&)` queues, and
/// stores as readValues() does, at most as many as `held(const ObjectQuery&)` makes of the answers.
template <typename T>
void askObjectValues(OglContext* gc, SingleOpcode opcode, Words arguments, T* values, auto ask,
                     auto held) {
    ObjectQuery query(gc);
    ask(query);
    Reply reply = query.awaitReply(opcode, arguments);
    if (!query.serverWasInsidePrimitive()) readValues(reply, values, sizeof(T), held(query));
}

// Each pair queues its questions, and then makes the object's size of their answers, 0 for an
// object that doesn't exist or that the server won't size.

/// The values of a state variable that is a list, such as GL_COMPRESSED_TEXTURE_FORMATS, whose
/// length is the state variable `countPname`. A pixel map's entries are such a length too.
void askListLength(ObjectQuery& query, GLenum countPname);
std::size_t listLength(const ObjectQuery& query);

GLenum pixelMapSizePname(GLenum map);

/// The values of an evaluator map's control points: its order, or both orders, times the number
/// of values at each point.
void askMapCoefficientCount(ObjectQuery& query, GLenum target);
std::size_t mapCoefficientCount(const ObjectQuery& query, GLenum target);

/// The pixels of a texture image in each dimension, its border included. A target without a
/// dimension has 1 in it.
struct ImageExtent {
    GLsizei width = 0;
    GLsizei height = 1;
    GLsizei depth = 1;
};
void askTextureImageExtent(ObjectQuery& query, GLenum target, GLint level);

/// The extent that the questions give, in the order of the dimensions; 1 in a dimension that was
/// not asked for. An image of more pixels than a server can count is empty.
ImageExtent imageExtent(const ObjectQuery& query);

/// The bytes of a compressed texture image.
void askCompressedImageSize(ObjectQuery& query, GLenum target, GLint level);
std::size_t compressedImageSize(const ObjectQuery& query);

/// The integer form of a parameter query of the imaging subset: the single's opcode, and the
/// vendor code for servers before GLX 1.3.
struct ImagingParameterQuery {
    uint8_t opcode;
    uint32_t vendorCode;
};
inline constexpr ImagingParameterQuery kColorTableParameteriv{149, 4100};
inline constexpr ImagingParameterQuery kConvolutionParameteriv{152, 3};
inline constexpr ImagingParameterQuery kHistogramParameteriv{156, 7};

/// The width of a colour table, filter or histogram, and with a `heightPname` its height too, as
/// `parameters` gives them. imageExtent() makes the extent of the answers.
void askImagingExtent(OglContext* gc, ObjectQuery& query, ImagingParameterQuery parameters,
                      GLenum target, GLenum widthPname, GLenum heightPname = GL_NONE);

/// The points of a texture's detail or sharpen function, each two values, or the weights of its
/// filter: the texture parameter `pname` counts them.
void askTextureFunctionSize(ObjectQuery& query, GLenum target, GLenum pname);
std::size_t textureFunctionSize(const ObjectQuery& query, GLenum pname);

}  // namespace qor
