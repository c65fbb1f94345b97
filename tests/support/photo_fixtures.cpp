// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/photo_fixtures.h"

#include <vips/vips8>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "media/vips.h"
#include "pixels/image_ops.h"

namespace sorvida::test {

using vips::VImage;

// Paints a raster of one or two colours in memory and has libvips encode it in the format a file
// suffix names. The file writer stores those same bytes, taking the suffix from the path. A
// separate helper goes the other way and saves a rendered image as a PNG. The encoder reports
// failure by throwing, while the PNG helper drops a libvips error and still gives the path.
std::vector<std::uint8_t> encodePhoto(const PhotoRecipe& recipe, const std::string& format) {
    if (!ensureVips()) throw std::runtime_error("libvips did not start");
    std::vector<std::uint8_t> px(static_cast<std::size_t>(recipe.width) * recipe.height * 3);
    for (int y = 0; y < recipe.height; ++y) {
        for (int x = 0; x < recipe.width; ++x) {
            // At least 1, because the checker test below divides by it.
            const int cell = std::max(1, recipe.cell);
            // In the checker, cell 8 puts pixel (8, 0) in the second colour (1 + 0 is odd) and (8,
            // 8) in the first (1 + 1 is even).
            bool second = (recipe.split == Split::leftRight && x >= recipe.width / 2) ||
                          (recipe.split == Split::topBottom && y >= recipe.height / 2) ||
                          (recipe.split == Split::checker && (x / cell + y / cell) % 2 == 1);
            const Color& c = second ? recipe.second : recipe.first;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * recipe.width + x) * 3];
            // Adding 0.5 makes the truncating cast round to nearest, for channels from 0 to 1: 0.5
            // gives 127.5 + 0.5 = 128.
            p[0] = static_cast<std::uint8_t>(c.r * 255 + 0.5f);
            p[1] = static_cast<std::uint8_t>(c.g * 255 + 0.5f);
            p[2] = static_cast<std::uint8_t>(c.b * 255 + 0.5f);
        }
    }
    // libvips does not copy this memory, so px must stay alive and unchanged until the image is
    // encoded below.
    VImage im = VImage::new_from_memory(px.data(), px.size(), recipe.width, recipe.height, 3,
                                        VIPS_FORMAT_UCHAR)
                    .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    if (recipe.orientation != 0) {
        im.set("orientation", recipe.orientation);
    }
    void* buf = nullptr;
    std::size_t size = 0;
    VipsImage* raw = im.get_image();
    std::string suffix = format;
    if (format == ".jpg") suffix = ".jpg[Q=95]";
    if (vips_image_write_to_buffer(raw, suffix.c_str(), &buf, &size, nullptr) != 0) {
        vips_error_clear();
        throw std::runtime_error("libvips cannot write " + format);
    }
    // Copied out because the buffer belongs to GLib and has to be released with g_free.
    std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(buf),
                                  static_cast<std::uint8_t*>(buf) + size);
    g_free(buf);
    return out;
}

void writePhoto(const std::filesystem::path& file, const PhotoRecipe& recipe) {
    std::vector<std::uint8_t> bytes = encodePhoto(recipe, file.extension().string());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path keepForInspection(const Image& image, const std::string& name) {
    const char* tmp = std::getenv("SORVIDA_TEST_TMP");
    std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / (name + ".png");
    RenderContext ctx;
    Bitmap bm;
    convertToRgba8(ctx, image, bm);
    if (ensureVips()) {
        try {
            VImage::new_from_memory(bm.rgba.data(), bm.rgba.size(), bm.width, bm.height, 4,
                                    VIPS_FORMAT_UCHAR)
                .pngsave(file.string().c_str());
        } catch (const vips::VError&) {
            vips_error_clear();
        }
    }
    return file;
}

}  // namespace sorvida::test
