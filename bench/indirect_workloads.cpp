/*
 * Builds the workloads of the indirect context. Those that need a server open a connection and a
 * context of their own when they run, then time batches until the sampler has enough. The
 * client-side ones go through IndirectContext, which cuts off the socket while the work runs, so
 * that the server's time stays out. Frames and queries keep the socket, since their time includes
 * the reply. The server is held by reference and has to outlive the closures.
 */
#include "bench/indirect_workloads.h"

#include "support/gl_window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/call_loop.h"
#include "bench/socket_tap.h"
#include "bench/store_vertex.h"

namespace qor::bench {
namespace {

constexpr std::size_t kCallsPerSample = 1'000'000;
// A sample moves about 32 MiB whatever the size of a command: 8 images of 4 MiB, or 29,127 meshes
// of 36 vertices at 32 bytes each.
constexpr std::size_t kBytesPerSample = 8 * kImageBytes;
constexpr std::size_t kVertexCommandSize = 16;
constexpr std::size_t kFrameVertices = 100'000;
constexpr int kWindowSide = 64;

/// An indirect context, current on a connection of its own.
class IndirectContext {
public:
    explicit IndirectContext(const HeadlessServer& server)
        : display_(test::openDisplay(server.displayName())),
          window_(display(), {0, 0, kWindowSide, kWindowSide}) {
        require(!glXIsDirect(display(), window_.context), "the context is direct");
    }

    Display* display() const { return display_.get(); }

    /// Samples the client's share of `work`, which encodes `units` of at least `unitSize` bytes.
    void sampleClientSide(Sampler& sampler, std::size_t units, std::size_t unitSize,
                          const auto& work) const {
        const auto workToTheEnd = [&] {
            work();
            glFlush();
        };
        // Sends the setup that is still buffered; the first run would otherwise drop it and count
        // its bytes.
        glFinish();
        // An unmeasured run shows that the work is really encoded: a million vertices have to
        // yield at least 16,000,000 bytes.
        require(withoutSocket(display(), workToTheEnd) >= units * unitSize, "too little was sent");
        while (sampler.wantsSample()) {
            // The clock runs inside the cut, so neither the XSync calls nor the NoOperations that
            // follow count towards the sample.
            withoutSocket(display(), [&] { sampler.time(units, workToTheEnd); });
            require(glGetError() == GL_NO_ERROR, "a GL error was raised");
        }
    }

    /// The same for a command that carries `size` bytes.
    void sampleCommand(Sampler& sampler, std::size_t size, const auto& command) const {
        // Rounds down: 100,000 vertices of 32 bytes give 10 commands. `size` must lie between 1
        // and kBytesPerSample, or no command is left to time.
        const std::size_t count = kBytesPerSample / size;
        sampleClientSide(sampler, count, size, [&] {
            for (std::size_t i = 0; i < count; ++i) command();
        });
    }

private:
    // Declared ahead of the window, which is created on it and has to go first.
    test::XOwned<Display> display_;
    test::GlWindow window_;
};

/// Triangles without an area: the less the server has to do, the more the client's share shows.
void drawFrame() {
    glBegin(GL_TRIANGLES);
    callRepeatedly<glVertex3f>(kFrameVertices);
    glEnd();
    glFinish();
}

/// All that drawFrame() sends ahead of its Finish request.
EncodedRequests encodeFrame(Display* display) {
    // Empties the GL's buffer, so that the next capture holds the Finish request alone.
    glFinish();
    const EncodedRequests finish = captureRequests(display, glFinish);
    EncodedRequests frame = captureRequests(display, drawFrame);
    require(frame.bytes.size() > kFrameVertices * kVertexCommandSize, "too little was sent");
    // drawFrame() ends in the same glFinish(), so that request is the tail of the stream. Bytes
    // and count shrink together, because sendRequests() advances Xlib's request number by the
    // count.
    frame.bytes.resize(frame.bytes.size() - finish.bytes.size());
    frame.count -= finish.count;
    return frame;
}

}  // namespace

Workload encodingVertices(const HeadlessServer& server, Threading threading) {
    return [&server, threading](Sampler& sampler) {
        if (threading == Threading::Multi) require(glXInitThreadsQOR(), "no multi-threaded mode");
        IndirectContext(server).sampleClientSide(sampler, kCallsPerSample, kVertexCommandSize, [] {
            callRepeatedly<glVertex3f>(kCallsPerSample);
        });
    };
}

Workload storingVertices() {
    return [](Sampler& sampler) {
        while (sampler.wantsSample()) {
            sampler.time(kCallsPerSample, [] { callRepeatedly<storeVertex>(kCallsPerSample); });
        }
    };
}

Workload drawingFrames(const HeadlessServer& server) {
    return [&server](Sampler& sampler) {
        const IndirectContext context(server);
        while (sampler.wantsSample()) sampler.time(1, drawFrame);
    };
}

Workload sendingEncodedFrames(const HeadlessServer& server) {
    return [&server](Sampler& sampler) {
        const IndirectContext context(server);
        // GLX requests carry the tag of their context, so the frame is captured in the very
        // context that replays it.
        const EncodedRequests frame = encodeFrame(context.display());
        while (sampler.wantsSample()) {
            sampler.time(1, [&] {
                sendRequests(context.display(), frame);
                glFinish();
            });
        }
    };
}

Workload packingImages(const HeadlessServer& server, ByteOrder order) {
    return [&server, order](Sampler& sampler) {
        constexpr int kRowLength = 1280;
        const std::vector<GLuint> pixels(std::size_t{kRowLength} * kImageSide, 1);
        const bool swapped = order == ByteOrder::Swapped;

        const IndirectContext context(server);
        // The image is 1024 pixels wide, so 256 pixels are skipped after each row and one memcpy
        // cannot take the whole image.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, kRowLength);
        // Swapping does nothing to single bytes, so the swapped case declares its pixels as 4-byte
        // integers.
        glPixelStorei(GL_UNPACK_SWAP_BYTES, swapped);
        context.sampleCommand(sampler, kImageBytes, [&] {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kImageSide, kImageSide, 0, GL_RGBA,
                         swapped ? GL_UNSIGNED_INT_8_8_8_8 : GL_UNSIGNED_BYTE, pixels.data());
        });
    };
}

Workload encodingMeshes(const HeadlessServer& server, int vertices, Mesh::Draw draw) {
    return [&server, vertices, draw](Sampler& sampler) {
        const Mesh mesh(vertices);
        const IndirectContext context(server);
        Mesh::enableArrays();
        context.sampleCommand(sampler, vertices * Mesh::kVertexSize, [&] { (mesh.*draw)(); });
    };
}

Workload askingFarAway(const HeadlessServer& server, Query query) {
    return [&server, query](Sampler& sampler) {
        using namespace std::chrono_literals;
        constexpr std::size_t kQueries = 20;
        constexpr int kSide = 16;
        // 16 x 16 values of 4 bytes hold the texture image, 1024 bytes, and so also the 16 floats
        // of the map or the single integer.
        std::vector<GLuint> values(std::size_t{kSide} * kSide, 1);

        const IndirectContext context(server);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     values.data());
        const std::vector<GLfloat> entries(kSide, 0.5);
        glPixelMapfv(GL_PIXEL_MAP_R_TO_R, kSide, entries.data());
        const auto ask = [&] {
            switch (query) {
                case Query::Integer:
                    glGetIntegerv(GL_MAX_TEXTURE_SIZE, reinterpret_cast<GLint*>(values.data()));
                    break;
                case Query::TextureImage:
                    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, values.data());
                    break;
                case Query::PixelMap:
                    glGetPixelMapfv(GL_PIXEL_MAP_R_TO_R, reinterpret_cast<GLfloat*>(values.data()));
                    break;
            }
        };
        // Tries the query once without latency, which also gets the buffered setup out of the way
        // of the first sample.
        ask();
        require(glGetError() == GL_NO_ERROR, "a GL error was raised");
        while (sampler.wantsSample()) {
            withLatency(context.display(), 2ms, [&] {
                // At one round trip per query, 20 queries take at least 40 ms, which outweighs the
                // work at either end.
                sampler.time(kQueries, [&] {
                    for (std::size_t i = 0; i < kQueries; ++i) ask();
                });
            });
        }
    };
}

Workload copying(std::size_t bytes) {
    return [bytes](Sampler& sampler) {
        const std::vector<char> from(bytes, 1);
        // Both buffers are filled before the first sample, so that it does not pay for the first
        // touch of their pages.
        std::vector<char> to(bytes);
        const std::size_t count = kBytesPerSample / bytes;
        while (sampler.wantsSample()) {
            sampler.time(count, [&] {
                for (std::size_t i = 0; i < count; ++i) {
                    // Without DoNotOptimize the compiler could drop copies that nobody reads.
                    benchmark::DoNotOptimize(std::memcpy(to.data(), from.data(), bytes));
                }
            });
        }
    };
}

}  // namespace qor::bench
