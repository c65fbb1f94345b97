/*
 * Encodes a movie for a job by giving the encoder a source whose frames are all black, then
 * returns the encoder's own result.
 */
#include "render/encoder.h"

#include <cstring>

namespace sorvida {

namespace {

// Stands in for the renderer's pictures until it is connected: black frames.
class BlackFrames final : public FrameSource {
public:
    void frameYuv(int, const YuvPlanes& out) override {
        for (int y = 0; y < out.height; ++y) {
            // Luma 16 with chroma 128 is black in limited-range YUV.
            std::memset(out.y + static_cast<std::ptrdiff_t>(y) * out.strideY, 16,
                        static_cast<std::size_t>(out.width));
        }
        // Chroma planes are half size rounded up, so a picture 5 pixels wide gets 3 samples a row.
        for (int y = 0; y < (out.height + 1) / 2; ++y) {
            std::memset(out.u + static_cast<std::ptrdiff_t>(y) * out.strideU, 128,
                        static_cast<std::size_t>((out.width + 1) / 2));
            std::memset(out.v + static_cast<std::ptrdiff_t>(y) * out.strideV, 128,
                        static_cast<std::size_t>((out.width + 1) / 2));
        }
    }
};

}  // namespace

Result<void> renderMovie(const RenderJob& job, const std::filesystem::path& url,
                         const std::function<void(double)>& progress) {
    BlackFrames frames;
    return encodeMovie(job, frames, url, progress);
}

}  // namespace sorvida
