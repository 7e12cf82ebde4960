// A visual library of whatever version the test wants.

#include <cstdlib>

extern "C" [[gnu::visibility("default")]] const char* vl_version() {
    return std::getenv("QOR_TEST_VL_VERSION");
}
