// SPDX-License-Identifier: GPL-3.0-or-later
#include "movie/encoder.h"
#include "pixels/image_ops.h"
#include "compose/renderer.h"

namespace sorvida {

namespace {

// The renderer's frames, made straight into yuv420p on its row pool.
class RendererFrames final : public FrameSource {
  public:
    explicit RendererFrames(Renderer& renderer) : renderer_(renderer) {}

    void frameYuv(int n, const YuvPlanes& out) override {
        renderer_.frameYuvAt(static_cast<double>(n) / renderer_.job().fps, out);
    }
    PixelSize frameSize(const RenderJob&) const override { return renderer_.size(); }

  private:
    Renderer& renderer_;
};

}  // namespace

Result<std::filesystem::path> Renderer::render(const std::filesystem::path& path,
                                               const std::function<void(double)>& progress,
                                               std::stop_token stop, Replace replace) {
    beginRender();
    RendererFrames frames(*this);
    // The encoder has the cores first: the row workers and the photos
    // prepared ahead neither spin on them nor take them from its threads.
    struct Background {
        ThreadPool& pool;
        PhotoCache& photos;
        Background(ThreadPool& p, PhotoCache& c) : pool(p), photos(c) {
            pool.setSpinning(false);
            pool.setNiceness(kComposerNiceness);
            photos.setNiceness(kComposerNiceness);
        }
        ~Background() {
            pool.setSpinning(true);
            pool.setNiceness(0);
            photos.setNiceness(0);
        }
    } background(ctx_.pool(), photos_);
    return encodeMovie(job_, frames, path, progress, std::move(stop), replace);
}

Result<std::filesystem::path> renderMovie(const RenderJob& job, const std::filesystem::path& path,
                                          const std::function<void(double)>& progress,
                                          std::stop_token stop, Replace replace,
                                          PhotoCache::Wait waitForPhoto) {
    Renderer renderer(job, nullptr, std::move(waitForPhoto));
    return renderer.render(path, progress, std::move(stop), replace);
}

}  // namespace sorvida
