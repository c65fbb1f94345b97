#include <system_error>

#include "base/files.h"
#include "model/project.h"
#include "render/encoder.h"
#include "render/render_job.h"

namespace sorvida {

void Project::make(std::function<void()> done, std::optional<std::filesystem::path> output) {
    // The timeline and the job are taken together, before anything changes,
    // so both see the same choices. A timeline problem makes nothing and says
    // nothing: the status line already explains it.
    std::optional<RenderJob> job = renderJob();
    if (!job) {
        if (done) {
            done();
        }
        return;
    }
    assign(error_, std::optional<std::string>(), Field::error);
    assign(result_, std::optional<std::filesystem::path>(), Field::result);
    assign(progress_, std::optional<double>(0.0), Field::progress);

    const bool ownFolder = !output;
    std::filesystem::path url =
        output ? *output : tempFolder() / ("Sorvida " + stamp() + ".mp4");

    // The render works on its own copy of the job; the project stays editable.
    // Every report goes through the main queue in the order it was made, and
    // the completion after all of them.
    MainQueue& main = main_;
    runInBackground([this, &main, alive = alive_, job = std::move(*job), url, ownFolder,
                     done = std::move(done)] {
        if (ownFolder) {
            std::error_code ec;
            std::filesystem::create_directories(url.parent_path(), ec);  // a failure shows below
        }
        Result<void> made = renderMovie(job, url, [&main, this, alive](double p) {
            main.post([this, alive, p] {
                if (*alive) {
                    assign(progress_, std::optional<double>(p), Field::progress);
                }
            });
        });
        main.post([this, alive, made = std::move(made), url, done] {
            if (!*alive) {
                return;
            }
            if (made) {
                assign(result_, std::optional<std::filesystem::path>(url), Field::result);
            } else {
                assign(error_, std::optional<std::string>(made.error().message), Field::error);
            }
            assign(progress_, std::optional<double>(), Field::progress);
            if (done) {
                done();
            }
        });
    });
}

}  // namespace sorvida
