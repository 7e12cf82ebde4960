/*
 * Clears the user settings before GoogleMock starts and the tests run.
 */
#include <gmock/gmock.h>

#include "support/user_settings.h"

int main(int argc, char** argv) {
    qor::test::clearUserSettings();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
