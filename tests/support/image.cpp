/*
 * Copies a drawable's pixels out of the X server into an Image, which tests can then search,
 * compare, print or save. readImage stores the bottom row first, and both `at` and `savePng`
 * depend on that order.
 */
#include "support/image.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <stdexcept>

namespace qor::test {

std::ostream& operator<<(std::ostream& stream, const Rgb& color) {
    // The braces convert to int, as a stream would print a uint8_t as a character.
    return stream << "rgb(" << int{color.red} << ", " << int{color.green} << ", " << int{color.blue}
                  << ")";
}

namespace {

MATCHER_P2(IsWithin, tolerance, expected, "") {
    // The uint8_t channels are promoted to int, so 3 - 5 gives -2, not 254. The largest of the
    // three differences decides.
    return std::max({std::abs(arg.red - expected.red), std::abs(arg.green - expected.green),
                     std::abs(arg.blue - expected.blue)}) <= tolerance;
}

}  // namespace

testing::Matcher<Rgb> isNear(Rgb expected, int tolerance) { return IsWithin(tolerance, expected); }

Rgb Image::at(int x, int y) const {
    // Both coordinates are checked, since x == width would otherwise give the first pixel of the
    // next row up.
    if (x < 0 || x >= width || y < 0 || y >= height) throw std::out_of_range("no such pixel");
    return pixels[y * width + x];
}

int Image::count(Rgb color) const {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), color));
}

void Image::savePng(const std::string& path) const {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGB;
    // A negative stride tells libpng that the bottom row comes first in memory. A width of 256
    // gives -768, as rows have no padding.
    const int bottomUpStride = -width * static_cast<int>(sizeof(Rgb));
    if (!png_image_write_to_file(&png, path.c_str(), 0, pixels.data(), bottomUpStride, nullptr)) {
        throw std::runtime_error(path + ": " + png.message);
    }
}

std::ostream& operator<<(std::ostream& stream, const Image& image) {
    return stream << image.width << "x" << image.height << " image, "
                  << image.pixels.size() - image.count(kBlack) << " pixels not black";
}

Image readImage(Display* display, Drawable drawable) {
    Window root = None;
    int position = 0;
    unsigned width = 0, height = 0, unused = 0;
    XImage* source = nullptr;
    // The position, border width and depth are not needed, so they share variables. If this call
    // fails, `source` stays null and the check below covers both calls.
    if (XGetGeometry(display, drawable, &root, &position, &position, &width, &height, &unused,
                     &unused)) {
        source = XGetImage(display, drawable, 0, 0, width, height, AllPlanes, ZPixmap);
    }
    if (!source) throw std::runtime_error("cannot read the drawable's pixels");

    Image image{source->width, source->height};
    // X counts rows from the top, so a height of 3 is read as rows 2, 1, 0.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(source, x, y);
            // Expects red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 becomes
            // (255, 128, 0). The casts drop higher bits.
            image.pixels.push_back({uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
        }
    }
    XDestroyImage(source);
    return image;
}

}  // namespace qor::test
