// The table of the GL extensions that the client names, held against what the library exports.

#include <gmock/gmock.h>

#include "support/client_extensions.h"

namespace qor::test {
namespace {

using testing::IsEmpty;
using testing::Not;

TEST(ClientExtensions, ReachOnlyTheServersThatTheirEntryPointsAllow) {
    for (const ClientExtension& extension : kClientExtensions) {
        SCOPED_TRACE(extension.names);
        // An extension without entry points leaves this empty, and so passes only as
        // Reach::Everywhere.
        std::vector<std::string_view> missing;
        for (const std::string_view name : namesIn(extension.entryPoints)) {
            if (!isExported(name)) missing.push_back(name);
        }
        switch (extension.reach) {
            case Reach::Everywhere: EXPECT_THAT(missing, IsEmpty()); break;
            case Reach::QorOpcodes:
                EXPECT_THAT(missing, IsEmpty());
                EXPECT_THAT(extension.entryPoints, Not(IsEmpty())) << "nothing to keep it back";
                break;
            // Fails once the last absent entry point is exported, so the row has to move to
            // another reach in the same change. A single absent one is enough to keep it here.
            case Reach::Unexported:
                EXPECT_THAT(missing, Not(IsEmpty())) << "all there now: tell every server";
                break;
        }
    }
}

}  // namespace
}  // namespace qor::test
