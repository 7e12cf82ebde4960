/*
 * Tells a server the client's version and the names of the GL extensions that it serves. The names
 * come from one table, and isTold picks the rows for a server by their reach. Two texts are built
 * from it at compile time, one for Qor's server with every row and one for the others.
 * servedOnOtherServers asks the same isTold, so its answer agrees with the text that those servers
 * get.
 */
#include "indirect/client_info.h"

#include <algorithm>
#include <array>
#include <ranges>

#include "base/extension_list.h"

namespace qor {
namespace {

enum class Reach { Everywhere, QorOpcodes, Unexported };

struct ClientExtension {
    Reach reach;
    std::string_view names;
};

constexpr ClientExtension kClientExtensions[] = {
#define CLIENT_EXTENSION(reach, names, entryPoints) {Reach::reach, names},
#include "indirect/client_extensions.def"
#undef CLIENT_EXTENSION
};

constexpr bool isTold(const ClientExtension& extension, bool toQorServer) {
    return toQorServer || extension.reach == Reach::Everywhere;
}

/// Servers may match this text as it stands, so it begins with two blanks, and every name is
/// followed by one.
constexpr std::string_view kLeadingBlanks = "  ";

template <bool ToQorServer>
constexpr std::size_t textSize() {
    // This has to count exactly what ext_strings writes. Two told rows of 6 and 9 characters give
    // 2 + 1 + 7 + 10 = 20 bytes.
    std::size_t size = kLeadingBlanks.size() + sizeof '\0';
    for (const ClientExtension& extension : kClientExtensions) {
        if (isTold(extension, ToQorServer)) size += extension.names.size() + sizeof ' ';
    }
    return size;
}

/// With its terminator, which ClientInfo counts.
template <bool ToQorServer>
constexpr std::array<char, textSize<ToQorServer>()> ext_strings() {
    // The braces zero the array. The loop stops one byte short of the end, and that zero is the
    // terminator.
    std::array<char, textSize<ToQorServer>()> text{};
    char* next = std::ranges::copy(kLeadingBlanks, text.begin()).out;
    for (const ClientExtension& extension : kClientExtensions) {
        if (!isTold(extension, ToQorServer)) continue;
        next = std::ranges::copy(extension.names, next).out;
        *next++ = ' ';
    }
    return text;
}

template <bool ToQorServer>
void sendClientInfo(Connection connection) {
    static constexpr auto kText = ext_strings<ToQorServer>();
    sendRequest(connection, GlxRequest::ClientInfo,
                {kClientMajorVersion, kClientMinorVersion, kText.size()},
                bytesAt(kText.data(), kText.size()));
}

}  // namespace

void __glXClientInfo(Connection connection, bool toQorServer) {
    toQorServer ? sendClientInfo<true>(connection) : sendClientInfo<false>(connection);
}

bool servedOnOtherServers(std::string_view name) {
    return std::ranges::any_of(kClientExtensions, [&](const ClientExtension& extension) {
        return isTold(extension, false) && checkExtension(name, extension.names);
    });
}

}  // namespace qor
