#pragma once

#include <memory>

#include "context/client_context.h"
#include "core/canvas.h"
#include "core/command.h"
#include "core/relay_connection.h"

namespace qor::core {

/// What a context draws to and reads from. Both are null when it is not bound.
struct Canvases {
    std::shared_ptr<Canvas> draw;
    std::shared_ptr<Canvas> read;
};

/// Where the results of feedback and selection mode go.
struct ResultBuffers {
    ResultBuffer feedback;
    ResultBuffer selection;
};

/// An indirect context on the headless server, with a client record for the library's encoders.
/// While it is not bound, its commands are dropped.
///
/// Any thread may use it.
class ServerContext {
public:
    /// Null for lack of memory; a refusal by the server shows in bind(). `connection` must outlive
    /// the context. `share` may be null, or belong to another connection.
    static std::unique_ptr<ServerContext> create(RelayConnection& connection,
                                                 const GlxFBConfig& config, int renderType,
                                                 const ServerContext* share);

    explicit ServerContext(RelayConnection& connection) : connection_(connection) {}
    ~ServerContext();
    ServerContext(const ServerContext&) = delete;
    ServerContext& operator=(const ServerContext&) = delete;

    /// Encodes a command, which finds its arrays and pixel-store modes in `state`.
    void encode(Command command, ClientState& state);

    /// With empty `canvases` it releases the context. Fails in feedback and selection mode, where
    /// the server keeps the old binding.
    bool bind(const Canvases& canvases);
    Canvases canvases();

    /// Goes on in new buffers if a target has changed its size.
    void followTargets();

    /// Puts the commands so far before whatever is next sent on the connection.
    void submit();

    /// Returns when the server has swapped.
    void swapBuffers();

    GLenum renderMode();
    ResultBuffers exchangeResultBuffers(const ResultBuffers& buffers);

private:
    struct Surfaces {
        std::shared_ptr<Surface> draw;
        std::shared_ptr<Surface> read;

        bool operator==(const Surfaces&) const = default;
    };

    bool bindSurfacesOf(const Canvases& canvases);

    RelayConnection& connection_;  ///< Its mutex guards the rest.
    GlxClientContext record_{};
    Canvases canvases_;
    /// Kept alive here, because a context whose drawable is destroyed can never be bound again.
    Surfaces surfaces_;
};

}  // namespace qor::core
