// What becomes of a command's arguments. The application may reuse its memory as soon as a call
// returns, so whatever a pointer leads to is either copied into the entry or lent to the workers
// while the recorder waits for them.
//
// A rule has `record(gc, opcode, args...)`, and a `Packing<Args...>` that reads them back.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/checked_size.h"
#include "indirect/data_sizes.h"
#include "multiscreen/record/query_recorders.h"

namespace qor {

/// A pointer argument, as the `Count` values that it leads to.
template <typename Arg, std::size_t Count>
struct Field {
    using Stored = std::array<std::remove_const_t<std::remove_pointer_t<Arg>>, Count>;
    static Stored pack(Arg vector) { return load<Stored>(vector); }
    static Arg unpack(const std::byte* field) { return reinterpret_cast<Arg>(field); }
};

/// An argument as it is.
template <typename Arg>
struct Field<Arg, 0> {
    using Stored = Arg;
    static Stored pack(Arg value) { return value; }
    static Arg unpack(const std::byte* field) { return load<Arg>(field); }
};

/// The last arguments point to vectors of `Counts` values, which take their place in the entry.
template <std::size_t... Counts>
class Copies {
    template <std::size_t ArgCount>
    static constexpr auto kCounts = [] {
        constexpr std::array<std::size_t, sizeof...(Counts)> kVectors{Counts...};
        std::array<std::size_t, ArgCount> counts{};
        std::copy_backward(kVectors.begin(), kVectors.end(), counts.end());
        return counts;
    }();

    template <typename Indices, typename... Args>
    struct IndexedPacking;

    template <std::size_t... Index, typename... Args>
    struct IndexedPacking<std::index_sequence<Index...>, Args...> {
        template <typename Arg, std::size_t At>
        using FieldAt = Field<Arg, kCounts<sizeof...(Args)>[At]>;
        using Layout = EntryLayout<typename FieldAt<Args, Index>::Stored...>;

        static void append(CommandStream& stream, Opcode opcode, Args... args) {
            stream.append(opcode, FieldAt<Args, Index>::pack(args)...);
        }

        template <typename Function>
        static void call(Function function, OglContext* gc,
                         [[maybe_unused]] const std::byte* entry) {
            function(gc, FieldAt<Args, Index>::unpack(entry + Layout::template kOffset<Index>)...);
        }
    };

public:
    template <typename... Args>
    using Packing = IndexedPacking<std::index_sequence_for<Args...>, Args...>;

    template <typename... Args>
    static void record(OglContext* gc, Opcode opcode, Args... args) {
        Packing<Args...>::append(streamOf(gc), opcode, args...);
    }
};

/// Every argument as it is. If one is a pointer, the command only takes note of it.
using Values = Copies<>;

/// Values, for a command that may change the vertex arrays. The screens judge it, and the next draw
/// learns the outcome from the primary.
struct ChangesArrays : Values {
    template <typename... Args>
    static void record(OglContext* gc, Opcode opcode, Args... args) {
        recorderOf(gc).arrayMirror.forget();
        Values::record(gc, opcode, args...);
    }
};

/// The screens read or write the application's memory where it is.
struct Lends : Values {
    template <typename... Args>
    static void record(OglContext* gc, Opcode opcode, Args... args) {
        streamOf(gc).append(opcode, args...);
        streamOf(gc).roundTrip();
    }
};

/// Lends, for a change to an object that the screens may share: none of them makes it while another
/// is still drawing with what was there before.
struct LendsAfterSync : Values {
    template <typename... Args>
    static void record(OglContext* gc, Opcode opcode, Args... args) {
        streamOf(gc).sync();
        Lends::record(gc, opcode, args...);
    }
};

/// LendsAfterSync once textures are known to be shared, and Lends until then.
struct LendsTexture : Values {
    template <typename... Args>
    static void record(OglContext* gc, Opcode opcode, Args... args) {
        if (recorderOf(gc).directTexture) streamOf(gc).sync();
        Lends::record(gc, opcode, args...);
    }
};

/// The last argument points to `Size::of(args...)` bytes. They are copied to the end of the entry,
/// and the pointer leads there instead. What is too long, or of unknown size, is lent.
///
/// NULL where the size says that there are bytes to read is refused with GL_INVALID_VALUE, as an
/// indirect context refuses it, and nothing is recorded: also where the array would be lent, so
/// that a recorder that reads it after its entry, as glDeleteTextures does, never reads NULL.
template <typename Size>
struct CopiesArray : Values {
    template <typename... Args>
    static void record(OglContext* gc, Opcode opcode, Args... args) {
        using Layout = EntryLayout<Args...>;
        constexpr std::size_t kLast = sizeof...(Args) - 1;
        const auto* source = std::get<kLast>(std::tie(args...));
        const CheckedSize size = Size::of(args...);
        // A size that is unknown, or has overflowed, leaves the screens to judge.
        if (!source && !size.atMost(0) && size.atMost(SIZE_MAX)) {
            return refuse(gc, GL_INVALID_VALUE);
        }
        const CheckedSize length = (size + Layout::kLength).roundedUp(kEntryAlignment);
        if (!length.atMost(CommandStream::kRoomBehindMark)) {
            return Lends::record(gc, opcode, args...);
        }

        CommandStream& stream = streamOf(gc);
        std::byte* entry = stream.cursor();
        std::byte* copy = entry + Layout::kLength;
        const Bytes array = bytesAt(source, size.value());
        std::copy(array.begin(), array.end(), copy);
        Layout::write(entry, args...);
        store(entry + Layout::template kOffset<kLast>, copy);
        stream.commit(entry, opcode, length.value());
    }
};

inline constexpr CheckedSize kUnknownSize = -1;

/// A parameter name that `CountOf` doesn't know may still mean something to a core module.
template <GLint (*CountOf)(GLenum)>
struct ParameterSize {
    template <typename Value>
    static CheckedSize of(GLenum pname, const Value*) {
        const GLint count = CountOf(pname);
        return count > 0 ? CheckedSize(count) * sizeof(Value) : kUnknownSize;
    }
    static CheckedSize of(GLenum /*target*/, GLenum pname, auto* values) {
        return of(pname, values);
    }
};

template <std::size_t Width>
struct UniformsSize {
    static CheckedSize of(GLint /*location*/, GLsizei count, auto...) {
        return CheckedSize(count) * Width * sizeof(GLfloat);
    }
};

struct NamesSize {
    static CheckedSize of(GLsizei n, const GLuint*) { return CheckedSize(n) * sizeof(GLuint); }
    static CheckedSize of(GLsizei n, GLenum type, const void*) {
        const std::size_t nameSize = pvglCallLists_size(1, type);
        return nameSize > 0 ? CheckedSize(n) * nameSize : kUnknownSize;
    }
};

template <GLint (*CountOf)(GLenum)>
using CopiesByName = CopiesArray<ParameterSize<CountOf>>;
template <std::size_t Width>
using CopiesUniforms = CopiesArray<UniformsSize<Width>>;
using CopiesNames = CopiesArray<NamesSize>;

}  // namespace qor
