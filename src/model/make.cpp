// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <new>
#include <set>
#include <stop_token>
#include <system_error>
#include <thread>

#include "base/places.h"
#include "model/intake.h"
#include "model/project.h"
#include "movie/encoder.h"
#include "compose/photo.h"
#include "compose/renderer.h"
#include "timeline/render_job.h"

namespace sorvida {

namespace {

// The photo copies a make reads, held open for as long as it runs: a copy
// whose name goes meanwhile (a temporary-file cleaner, a user clearing the
// temporary folder) is still read, through its descriptor.
class HeldPhotos {
  public:
    HeldPhotos() = default;
    HeldPhotos(const HeldPhotos&) = delete;
    HeldPhotos& operator=(const HeldPhotos&) = delete;
    ~HeldPhotos() {
        for (const auto& [photo, fd] : byPhoto_) {
            close(fd);
        }
    }

    // One photo whose copy has been made: the name to read it by (the same
    // descriptor every time it is asked for), nothing when it cannot be
    // opened (`why`, when given: the errno). Safe from any thread.
    // A copy being made is held by the descriptor it was opened by when it
    // was made (`copies`), so that its folder losing it since does not matter.
    std::optional<std::filesystem::path> holdOne(const std::filesystem::path& photo,
                                                 int* why = nullptr,
                                                 CopiesInProgress* copies = nullptr) {
        std::lock_guard lock(mutex_);
        auto it = byPhoto_.find(photo);
        if (it == byPhoto_.end()) {
            int fd = copies != nullptr ? copies->takeDescriptor(photo) : -1;
            if (fd < 0) fd = open(photo.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                if (why != nullptr) {
                    *why = errno;
                }
                return std::nullopt;
            }
            it = byPhoto_.emplace(photo, fd).first;
        }
        return "/proc/self/fd/" + std::to_string(it->second);
    }

    // Opens each of `photos` and names it by its descriptor from then on.
    // A photo the project could show (`shown`) that cannot be opened is the
    // error, naming it by its place; any other stays as it was (it shows as
    // a plain colour, as the project said it would).
    Result<void> hold(std::vector<std::filesystem::path>& photos,
                      const std::set<std::filesystem::path>& shown) {
        for (std::size_t i = 0; i < photos.size(); ++i) {
            int why = 0;
            if (std::optional<std::filesystem::path> read = holdOne(photos[i], &why)) {
                photos[i] = std::move(*read);
                continue;
            }
            if (!shown.contains(photos[i])) {
                continue;
            }
            Error e =
                failure(why == ENOENT ? Error::Kind::notFound : kindOfErrno(why),
                        why == ENOENT ? Error::Reason::copyRemoved : Error::Reason::photoUnreadable,
                        photos[i], Error::Action::none, {std::to_string(i + 1)});
            e.code = why;
            return e;
        }
        return {};
    }

  private:
    std::mutex mutex_;
    std::map<std::filesystem::path, int> byPhoto_;  // each held copy's descriptor
};

}  // namespace

std::optional<Project::Unshown> Project::unshownFor(const std::optional<PictureSize>& picture,
                                                    Destination destination) {
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        return Unshown::unreadable;
    }
    // The picture has the photo's shape, its thin side rounded.
    if (!photoShapeShown(picture->width, picture->height, pixelSize(shape(destination)), 0.5)) {
        return Unshown::shape;
    }
    return std::nullopt;
}

std::optional<Project::Unshown> Project::unshownFor(const std::optional<Bitmap>& picture,
                                                    Destination destination) {
    return unshownFor(
        picture ? std::optional(PictureSize{picture->width, picture->height}) : std::nullopt,
        destination);
}

std::optional<Project::Unshown> Project::unshownFor(const Photo& photo, Destination destination) {
    return unshownFor(photo.thumb
                          ? std::optional(PictureSize{photo.thumb->width, photo.thumb->height})
                          : photo.looked,
                      destination);
}

std::vector<Project::UnshownPhoto> Project::unshownPhotos() const {
    std::vector<UnshownPhoto> out;
    for (std::size_t i = 0; i < photos_.size(); ++i) {
        if (const std::optional<Unshown> why = unshownFor(photos_[i], destination_)) {
            out.push_back({static_cast<int>(i), *why});
        }
    }
    return out;
}

std::filesystem::path Project::videoFolder() { return userVideosFolder() / "Sorvida"; }

std::filesystem::path Project::newVideoName(const std::filesystem::path& folder) {
    return freshName(folder, "Sorvida " + stamp(), ".mp4");
}

Error Project::shownAsPicked(Error e) const {
    if (e.cause) {
        e.cause = std::make_shared<const Error>(shownAsPicked(*e.cause));
    }
    for (const Photo& p : photos_) {
        if (p.path == e.path && !p.source.empty()) {
            e.path = p.source;
            return e;
        }
    }
    if (myMusicSource_ && myMusic_ && e.path == *myMusic_) {
        e.path = *myMusicSource_;
    }
    return e;
}

void Project::make(std::function<void()> done, std::optional<std::filesystem::path> output) {
    std::filesystem::path folder = output ? std::filesystem::path() : videoFolder();
    startMake(std::move(done), std::move(output), std::move(folder));
}

void Project::makeIn(const std::filesystem::path& folder, std::function<void()> done) {
    startMake(std::move(done), std::nullopt, folder);
}

void Project::startMake(std::function<void()> done, std::optional<std::filesystem::path> output,
                        std::filesystem::path folder) {
    // The timeline and the job are taken together, before anything changes,
    // so both see the same choices. A timeline problem makes nothing and says
    // nothing: the status line already explains it. Nor does a second make
    // while one runs (canMake).
    std::optional<RenderJob> job = progress_ ? std::nullopt : renderJob();
    if (!job) {
        if (done) {
            done();
        }
        return;
    }
    assign(error_, std::optional<Error>(), Field::error);
    assign(result_, std::optional<std::filesystem::path>(), Field::result);
    assign(progress_, std::optional<double>(0.0), Field::progress);
    // The copies the make must find: those the project could decode.
    std::set<std::filesystem::path> shown;
    for (const Photo& p : photos_) {
        if (p.thumb) {
            shown.insert(p.path);
        }
    }

    auto stop = std::make_shared<std::stop_source>();
    makeStop_ = stop;
    const std::uint64_t editsAtStart = edits_;
    const double rest = restingTime(*job);

    // The render works on its own copy of the job; the project stays editable.
    // Every report goes through the main queue in the order it was made, and
    // the completion after all of them.
    MainQueue& main = main_;
    auto finish = [this, alive = alive_, done, stop, editsAtStart,
                   rest](Result<std::filesystem::path> made) {
        if (!*alive) {
            return;
        }
        if (makeStop_ == stop) {
            makeStop_.reset();
        }
        if (made) {
            madeEdits_ = editsAtStart;
            resultRestingTime_ = rest;
            assign(result_, std::optional<std::filesystem::path>(*made), Field::result);
        } else if (!stop->stop_requested()) {
            assign(error_, std::optional<Error>(shownAsPicked(made.error())), Field::error);
        }
        assign(progress_, std::optional<double>(), Field::progress);
        if (done) {
            done();
        }
    };
    // Photos still being copied are waited for as the make comes to them and
    // held from then on; a copy that never comes stops the make (the intake
    // tells why).
    auto held = std::make_shared<HeldPhotos>();
    PhotoCache::Wait waitForPhoto;
    if (copies_) {
        waitForPhoto =
            [copies = copies_, held,
             stop](const std::filesystem::path& photo) -> std::optional<PhotoCache::Waited> {
            // Held as soon as it is made; prepared once it is known to show,
            // not while it is looked at: the two decodes side by side were
            // what a make short of memory failed on, and a look that failed
            // so called a good photo one that cannot be shown. The first
            // photo comes decoded: the intake decoded it for the make as it
            // looked at it.
            if (copies->waitFor(photo)) {
                if (std::optional<std::filesystem::path> read =
                        held->holdOne(photo, nullptr, copies.get());
                    read && copies->waitForShown(photo)) {
                    return PhotoCache::Waited{std::move(*read), copies->takeDecoded(photo)};
                }
            }
            stop->request_stop();
            return std::nullopt;
        };
    }
    auto work = [this, &main, alive = alive_, job = std::move(*job), output,
                 folder = std::move(folder), shown = std::move(shown), finish, stop, held,
                 waitForPhoto, copies = copies_](std::stop_token programEnding) {
        // The program ending stops the make as a cancel does.
        std::stop_callback forward(programEnding, [stop] { stop->request_stop(); });
        Result<std::filesystem::path> made = std::filesystem::path();
        RenderJob heldJob = job;
        try {
            std::filesystem::path path;
            if (output) {
                path = *output;
            } else {
                // A folder that cannot be made shows as the place that could
                // not be written to.
                std::error_code ec;
                std::filesystem::create_directories(folder, ec);
                path = newVideoName(folder);
            }
            // Copies still being made are held the moment each is made, in
            // order, beside the render, which waits for them (waitForPhoto).
            std::jthread holder;
            const bool copying = copies != nullptr;
            if (copying) {
                holder = std::jthread(
                    [copies, held, photos = heldJob.photos, token = stop->get_token()] {
                        for (const std::filesystem::path& photo : photos) {
                            if (token.stop_requested() || !copies->waitFor(photo)) {
                                return;
                            }
                            held->holdOne(photo, nullptr, copies.get());
                        }
                    });
            }
            if (Result<void> opened = copying ? Result<void>() : held->hold(heldJob.photos, shown);
                !opened) {
                made = within(Error::Action::makeVideo, opened.error());
            } else {
                made = renderMovie(
                    heldJob, path,
                    [&main, this, alive](double p) {
                        main.post([this, alive, p] {
                            if (*alive) {
                                assign(progress_, std::optional<double>(p), Field::progress);
                            }
                        });
                    },
                    stop->get_token(), output ? Replace::existing : Replace::never, waitForPhoto);
            }
        } catch (const std::bad_alloc&) {
            made = within(Error::Action::makeVideo, outOfMemory());
        } catch (const std::system_error&) {
            // A thread of the render could not start.
            made = within(Error::Action::makeVideo, outOfMemory());
        } catch (...) {
            made = within(Error::Action::makeVideo, unexpected(std::current_exception()));
        }
        main.post([finish, made = std::move(made)] { finish(made); });
    };
    if (!runInBackground(std::move(work))) {
        finish(within(Error::Action::makeVideo, outOfMemory()));
    }
}

void Project::cancelMake() {
    if (makeStop_) {
        makeStop_->request_stop();
    }
}

}  // namespace sorvida
