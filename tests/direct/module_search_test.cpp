// The names and places of modules, which no test can install a module under.

#include <gmock/gmock.h>

#include "direct/graphics_device.h"
#include "direct/module_search.h"

namespace qor {
namespace {

using testing::ElementsAre;
using testing::Pair;

// An entry whose text is empty is a place left out, so it is dropped here. The expected lists
// below hold the usable places only, in search order.
auto placesFor(const ModuleQuery& query, const char* machineClass) {
    std::vector<std::pair<std::string, bool>> places;
    for (const ModulePath& path : modulePathsFor(query, machineClass)) {
        if (path.text[0]) places.emplace_back(path.text, path.platformSpecific);
    }
    return places;
}

TEST(ModuleSearch, GoesFromTheMachinesOwnFoldersToTheGenericOnes) {
    EXPECT_THAT(placesFor({.fileName = "m.so"}, "x86_64"),
                ElementsAre(Pair("m.so", true),
                            Pair("/etc/vantar/platform/x86_64/lib/sparcv9/GL/m.so", true),
                            Pair("/usr/vantar/platform/x86_64/lib/sparcv9/GL/m.so", true),
                            Pair("/etc/vantar/lib/sparcv9/GL/m.so", false),
                            Pair("/usr/vantar/lib/sparcv9/GL/m.so", false)));
    // The suffix follows the file name directly, and the handler folder ends every path but the
    // bare name. This machine class adds no platform folder, yet all three places count as
    // platform-specific.
    EXPECT_THAT(placesFor({.fileName = "m.so", .suffix = ".2", .deviceHandler = true}, "qor4v"),
                ElementsAre(Pair("m.so.2", true),
                            Pair("/etc/vantar/lib/sparcv9/GL/devhandlers/m.so.2", true),
                            Pair("/usr/vantar/lib/sparcv9/GL/devhandlers/m.so.2", true)));
}

TEST(ModuleSearch, APathThatIsTooLongIsLeftOutRatherThanCut) {
    // With its terminator this name takes 256 bytes. It fits alone, but no longer once a folder
    // stands before it.
    const std::string longest(255, 'm');
    EXPECT_THAT(placesFor({.fileName = longest.c_str()}, "x86_64"),
                ElementsAre(Pair(longest, true)));
    // One more character makes 256 without the terminator, so even the bare name goes.
    EXPECT_THAT(placesFor({.fileName = longest.c_str(), .suffix = "m"}, "x86_64"), ElementsAre());
}

TEST(ModuleSearch, ADeviceIdentifierMustFitAndStayInsideTheFolder) {
    // The limit lies between 115 and 116 characters. The last case fills the whole array and
    // leaves no terminator.
    const std::pair<std::string, bool> cases[] = {
        {"QORWgfx", true},
        {"/../../tmp/x", false},
        {std::string(115, 'x'), true},
        {std::string(116, 'x'), false},
        {std::string(sizeof(DeviceIdentifier), 'x'), false},
    };
    for (const auto& [text, fit] : cases) {
        DeviceIdentifier identifier{};
        // copy() adds no terminator; shorter texts end at the zeros from the initialiser.
        text.copy(identifier.data(), identifier.size());
        EXPECT_EQ(isFitForFileName(identifier), fit) << text;
    }
}

}  // namespace
}  // namespace qor
