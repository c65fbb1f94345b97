// SPDX-License-Identifier: GPL-3.0-or-later
// frame: the composed picture at one moment of the video, as a PNG: a
// preview of any moment without making the video.

#include <vips/vips8>

#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <system_error>

#include "cli/commands.h"
#include "cli/project_options.h"
#include "media/vips.h"
#include "compose/renderer.h"
#include "timeline/render_job.h"

namespace sorvida::cli {

namespace {

// Adds the "frame" subcommand, which draws one moment of the video and saves it as a PNG. Parsing
// fills a FrameArgs; the registered action then passes it to runFrame, which checks the options,
// loads them into a Project, takes a RenderJob from it and has a Renderer draw the frame. writePng
// flattens that picture and writes it. Failures are printed and become exit codes.
struct FrameArgs {
    ProjectOptions options;
    std::string at;
    std::string output;
};

// The frame as an opaque 8-bit sRGB PNG: what the video shows (any
// transparency is over black there too).
Result<void> writePng(RenderContext& ctx, const Image& frame, const std::string& path) {
    Bitmap rgba;
    convertToRgba8(ctx, frame, rgba);
    // The width is widened before multiplying, so the product is not computed in int.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(rgba.width) * rgba.height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(rgba.width) * rgba.height; i < n; ++i) {
        const unsigned a = rgba.rgba[4 * i + 3];
        // Scaling a colour by its alpha is the same as laying it over black, and the 127 rounds to
        // the nearest value: 200 at alpha 128 gives 25727 / 255 = 100, and at alpha 255 it stays
        // 200.
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = static_cast<std::uint8_t>((rgba.rgba[4 * i + c] * a + 127) / 255);
    }
    if (!ensureVips()) return said(Error::Kind::other, "could not start the image library");
    // The PNG goes to the path handed to the lambda, while messages name the path the user gave.
    return writeInPlaceOf(path, [&](const std::filesystem::path& file) -> Result<void> {
        try {
            // libvips does not copy this memory, so `rgb` has to outlive the image; pngsave reads
            // the pixels before it returns. The copy() only marks the three bands as sRGB.
            vips::VImage im =
                vips::VImage::new_from_memory(rgb.data(), rgb.size(), rgba.width, rgba.height, 3,
                                              VIPS_FORMAT_UCHAR)
                    .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
            im.pngsave(file.c_str());
        } catch (const vips::VError&) {
            // libvips collects its messages in a buffer; emptying it keeps this failure out of a
            // later one's text.
            vips_error_clear();
            return said(Error::Kind::other, "could not write " + path, path);
        }
        return {};
    });
}

int runFrame(const FrameArgs& args) {
    // The options are checked before anything is loaded or drawn, so a mistyped one costs no work.
    if (std::optional<int> failed = args.options.projectFailure()) return *failed;
    std::optional<double> t = parseNumber(args.at);
    if (!t) return usageError("--at: '" + args.at + "' is not a number of seconds");
    if (args.options.photoFiles().empty()) return usageError("frame: give at least one photo file");
    if (Result<void> fits = checkOutputOption(args.output, args.options); !fits) {
        return usageError(describe(fits.error()));
    }
    // Declared before the project that refers to it, so it is destroyed after it.
    EventLoop loop;
    Project project(loop);
    if (std::optional<int> failed =
            args.options.applyToRender(project, loop, ProjectOptions::PhotoFiles::read)) {
        return *failed;
    }
    std::optional<RenderJob> job = project.renderJob();
    // No job means there is nothing to draw; the project's summary serves as the message.
    if (!job) {
        printLine("frame: " + project.summary());
        return kExitFailed;
    }
    // The renderer has to live until writePng is done, which converts the frame with the
    // renderer's context.
    Renderer renderer(std::move(*job));
    const Image& frame = renderer.frameAt(*t);
    if (Result<void> written = writePng(renderer.context(), frame, args.output); !written) {
        printLine("frame: " + describe(written.error()));
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

void addFrameCommand(CLI::App& app, Registry& registry) {
    // The parser writes into these fields after this function has returned. The action's copy of
    // the pointer keeps them alive until then.
    auto args = std::make_shared<FrameArgs>();
    CLI::App* cmd =
        app.add_subcommand("frame", "Write the picture at one moment of the video as a PNG");
    args->options.add(cmd, {.photoCount = false, .words = true});
    cmd->add_option("--at", args->at, "Seconds from the start of the video")->required();
    needsAName(cmd->add_option("-o,--output", args->output, "The PNG file to write")->required());
    registry.add(cmd, [args] {
        try {
            return runFrame(*args);
        } catch (const std::bad_alloc&) {
        } catch (const std::system_error&) {
            // A thread that could not start: the same shortage.
        }
        std::cerr << "The frame could not be made: " << describe(outOfMemory()) << '\n';
        return kExitFailed;
    });
}

}  // namespace sorvida::cli
