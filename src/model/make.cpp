#include "model/project.h"
#include "render/render_job.h"

namespace sorvida {

// Placeholder until the encoder lands: a make fails with a clear message.
void Project::make(std::function<void()> done, std::optional<std::filesystem::path>) {
    if (!renderJob()) {
        return;
    }
    assign(error_, std::optional<std::string>("The video could not be made: not available yet"),
           Field::error);
    if (done) {
        done();
    }
}

}  // namespace sorvida
