// What happens once per process. Nothing runs at load time: the first display set-up calls this.
#pragma once

namespace qor {

/// Fills the indirect tables and loads the libraries that core modules rely on. After a failure
/// the next call tries again. Any number of threads may call it at once.
[[nodiscard]] bool startLibrary();

bool libraryHasStarted();

}  // namespace qor
