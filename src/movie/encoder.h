// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encoding run of a make: every frame of the job composed, encoded as
// H.264 and written with the job's sound track into an MP4 file.
//
// Threads: the run blocks its caller. Frames are composed on one producer
// thread of its own while the caller's thread encodes and writes (x264 adds
// its own threads), with at most kFramesInFlight frames between the two, so
// composing frame n + 1 overlaps encoding frame n and memory stays bounded.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>

#include "base/output_file.h"
#include "base/result.h"
#include "pixels/image_ops.h"
#include "compose/photo.h"
#include "timeline/render_job.h"

namespace sorvida {

// The pictures of one video.
class FrameSource {
  public:
    virtual ~FrameSource() = default;
    // Writes frame n, the picture at n ÷ fps seconds, into `out` (of
    // frameSize()). Called for n = 0, 1, …, N − 1 in order, all from one
    // thread that is not the run's caller.
    virtual void frameYuv(int n, const YuvPlanes& out) = 0;
    // The frames' size: the job's destination frame unless the source draws
    // them smaller.
    virtual PixelSize frameSize(const RenderJob& job) const { return pixelSize(job.shape); }
};

// Frames composed ahead of the encoder at most. Frames differ in cost (a
// transition composes two photos) and the composer shares the cores with
// x264: with three, the encoder waited for frames about a second in a make
// of 685; with six, a third of that, for 9 MB more.
inline constexpr int kFramesInFlight = 6;

// The niceness frames are composed at while x264 encodes (see
// ThreadPool::setNiceness): the composer and its row workers take the cores
// the encoder's threads leave idle and never hold one of them up. Not
// SCHED_IDLE, though x264 suffers less beside idle-only threads: the encoder
// waits for the composer, the composer for its row workers and its photos,
// and while another program kept every core busy, idle-only threads barely
// ran at all: a make that took 30 s at niceness 10 had not ended after 180.
inline constexpr int kComposerNiceness = 10;

// N = ceil(fps × duration): the number of frames a video of `duration` seconds has.
int frameCount(int fps, double duration);

// Writes the job's video to `path`: N frames from `frames` with presentation
// times n ÷ fps, and the job's sound track (see sound_track.h). `progress` is
// called on the caller's thread with n ÷ N after the first frame and every
// 15 frames, then with 1.0 once the file is complete. The file is written
// under a temporary name in the same folder and takes the place of `path`
// only when it is complete (replacing what was there, or with Replace::never
// moving on to a free " (N)" name; the result is where the video is); a
// failed run leaves `path` as it was and removes its partial file.
// A failure is Error::Action::makeVideo ("The video could not be made: …",
// or for a sound track of the kind noSound "That video has no sound to
// use."), or a sound that could not be read (Action::readSound).
// A stop requested through `stop` ends the run between two frames as a
// failure: `path` stays as it was and the partial file is removed.
Result<std::filesystem::path> encodeMovie(const RenderJob& job, FrameSource& frames,
                                          const std::filesystem::path& path,
                                          const std::function<void(double)>& progress,
                                          std::stop_token stop = {},
                                          Replace replace = Replace::existing);

// The whole render of a make: a Renderer for a copy of `job`, its frames
// through encodeMovie. Blocking; run it away from the main thread.
// `waitForPhoto` (see PhotoCache::Wait) holds back each photo until its file
// is complete, for a make that starts while its photos are being taken in.
Result<std::filesystem::path> renderMovie(const RenderJob& job, const std::filesystem::path& path,
                                          const std::function<void(double)>& progress,
                                          std::stop_token stop = {},
                                          Replace replace = Replace::existing,
                                          PhotoCache::Wait waitForPhoto = {});

}  // namespace sorvida
