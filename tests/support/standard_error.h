#pragma once

#include <gmock/gmock.h>

#include <string>

namespace qor::test {

/// What `action` prints on standard error.
std::string stderrOf(auto action) {
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

}  // namespace qor::test
