#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "support/x_connection.h"

namespace qor::test {

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;

    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Rgb& color);

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};

/// Matches a colour whose channels each differ from those of `expected` by `tolerance` at most.
testing::Matcher<Rgb> isNear(Rgb expected, int tolerance = 2);

/// A picture, addressed as GL addresses a window: (0, 0) is the bottom left corner.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  ///< The bottom row first.

    /// Throws, which fails the test, outside the picture.
    Rgb at(int x, int y) const;

    /// How many pixels have exactly this colour.
    int count(Rgb color) const;

    /// For looking at a failure. Throws if the file cannot be written.
    void savePng(const std::string& path) const;

    bool operator==(const Image&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Image& image);

/// What a window or pixmap of 24 or 32 bits holds, as the X server has it. A window must lie
/// wholly on the screen. Drawing that GL has not finished yet is not waited for.
Image readImage(Display* display, Drawable drawable);

}  // namespace qor::test
