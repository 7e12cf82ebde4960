/*
 * Fetches a window's pixels from the X server, converts them to packed 8-bit RGB and lets libpng
 * write the file.
 */
#include "picture.h"

#include <X11/Xutil.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>

enum { kChannels = 3, kFullIntensity = 255 };

static png_byte channelOf(unsigned long pixel, unsigned long mask) {
    // Dividing by the mask cancels its shift and scales a field of any width to 0..255. With the
    // mask 0xF800, a full field gives 255 and 0x8000 gives 32768 * 255 / 63488 = 131. The mask
    // must not be 0.
    return (png_byte)((pixel & mask) * kFullIntensity / mask);
}

/// The caller frees the result, which is NULL if memory is short.
static png_byte* convertToRgb(XImage* image, const Visual* visual) {
    png_byte* rgb = malloc((size_t)image->width * (size_t)image->height * kChannels);
    if (!rgb) return NULL;
    png_byte* out = rgb;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            *out++ = channelOf(pixel, visual->red_mask);
            *out++ = channelOf(pixel, visual->green_mask);
            *out++ = channelOf(pixel, visual->blue_mask);
        }
    }
    return rgb;
}

bool saveWindowPicture(Display* display, Window window, const char* path) {
    XWindowAttributes about;
    XGetWindowAttributes(display, window, &about);
    XImage* image = XGetImage(display, window, 0, 0, about.width, about.height, AllPlanes, ZPixmap);
    // A failed XGetImage and a failed allocation both end in a NULL `rgb` and share one message.
    png_byte* rgb = image ? convertToRgb(image, about.visual) : NULL;
    if (image) XDestroyImage(image);
    if (!rgb) {
        fprintf(stderr, "Cannot read the window's picture.\n");
        return false;
    }

    png_image png = {.version = PNG_IMAGE_VERSION,
                     .width = about.width,
                     .height = about.height,
                     .format = PNG_FORMAT_RGB};
    // The row stride 0 tells libpng that the rows are tightly packed, as convertToRgb leaves them.
    const bool saved = png_image_write_to_file(&png, path, 0, rgb, 0, NULL);
    if (!saved) fprintf(stderr, "Cannot write %s: %s\n", path, png.message);
    free(rgb);
    return saved;
}
