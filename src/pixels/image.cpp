// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/image.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace sorvida {

namespace {

constexpr std::size_t kHugePage = 2u << 20;
constexpr std::size_t kPage = 4096;
constexpr std::size_t kSmall = 256u << 10;

// Frame-sized storage is mapped from the system, never left to malloc:
// freed blocks of 16 MB in malloc's arenas (one per thread that ever
// allocated one) stay resident and fragment, which a make that prepares a
// photo every half second turned into hundreds of MB. A fresh mapping costs
// a fault and a page of zeros per 4 KB (a few per cent of a make's CPU), so
// the last few blocks released are kept, process-wide, for the next frame
// of their size; the bound keeps what they hold well under one photo.
bool isMapped(std::size_t granted) { return granted > kSmall; }

class SpareBlocks {
  public:
    // A kept block of exactly `granted` bytes, or null.
    void* take(std::size_t granted) {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < count_; ++i) {
            if (blocks_[i].granted == granted) {
                void* p = blocks_[i].p;
                held_ -= granted;
                std::move(blocks_ + i + 1, blocks_ + count_, blocks_ + i);
                --count_;
                return p;
            }
        }
        return nullptr;
    }
    // Keeps the block, making room by unmapping the oldest kept ones, so
    // sizes no longer asked for go first.
    void keep(void* p, std::size_t granted) {
        if (granted > kMaxHeld) {
            munmap(p, granted);
            return;
        }
        std::lock_guard lock(mutex_);
        while (count_ == kMaxBlocks || held_ + granted > kMaxHeld) {
            munmap(blocks_[0].p, blocks_[0].granted);
            held_ -= blocks_[0].granted;
            std::move(blocks_ + 1, blocks_ + count_, blocks_);
            --count_;
        }
        blocks_[count_++] = {p, granted};
        held_ += granted;
    }

  private:
    static constexpr std::size_t kMaxBlocks = 4;
    static constexpr std::size_t kMaxHeld = 48u << 20;
    struct Block {
        void* p;
        std::size_t granted;
    };
    std::mutex mutex_;
    Block blocks_[kMaxBlocks]{};
    std::size_t count_ = 0;
    std::size_t held_ = 0;
};

SpareBlocks& spareBlocks() {
    static SpareBlocks* blocks = new SpareBlocks;  // outlives every image
    return *blocks;
}

// `zeroed` says whether the storage reads as zeros (a fresh mapping does).
void* allocate(std::size_t bytes, std::size_t& granted, bool* zeroed = nullptr) {
    if (zeroed != nullptr) *zeroed = false;
    if (bytes > kSmall) {
        // Whole small pages: the system backs the aligned 2 MB stretches with
        // huge pages and the rest with small ones, so a 16.6 MB frame holds
        // 16.6 MB, not the 18 MB of nine huge pages.
        granted = (bytes + kPage - 1) / kPage * kPage;
        if (void* kept = spareBlocks().take(granted)) return kept;
        // Over-map by one huge page and cut the ends off so the storage
        // starts on a huge-page boundary.
        const std::size_t span = granted + kHugePage;
        void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const auto base = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (base + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > base) munmap(raw, aligned - base);
        const std::uintptr_t end = base + span, used = aligned + granted;
        if (end > used) munmap(reinterpret_cast<void*>(used), end - used);
        void* p = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
        madvise(p, granted, MADV_HUGEPAGE);
#endif
        if (zeroed != nullptr) *zeroed = true;
        return p;
    }
    granted = (bytes + 63) / 64 * 64;
    void* p = std::aligned_alloc(64, granted);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void deallocate(void* p, std::size_t granted) noexcept {
    if (p == nullptr) return;
    if (isMapped(granted)) {
        spareBlocks().keep(p, granted);
    } else {
        std::free(p);
    }
}

}  // namespace

void Image::reshape(int width, int height, bool zeroed) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    bool fresh = false;
    if (n > capacity_) {
        deallocate(px_, capacity_ * sizeof(std::uint16_t));
        px_ = nullptr;
        capacity_ = 0;
        std::size_t granted = 0;
        px_ = static_cast<std::uint16_t*>(allocate(n * sizeof(std::uint16_t), granted, &fresh));
        capacity_ = granted / sizeof(std::uint16_t);
    }
    if (zeroed && !fresh) clear();
}

void Image::clear() {
    if (px_ != nullptr) {
        std::memset(px_, 0,
                    static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4 *
                        sizeof(std::uint16_t));
    }
}

void Image::release() noexcept {
    deallocate(px_, capacity_ * sizeof(std::uint16_t));
    px_ = nullptr;
    capacity_ = 0;
    width_ = height_ = 0;
}

Image& Image::operator=(const Image& other) {
    if (this != &other) {
        reshape(other.width_, other.height_);
        if (other.px_ != nullptr && !empty()) {
            std::memcpy(px_, other.px_,
                        static_cast<std::size_t>(width_) * height_ * 4 * sizeof(std::uint16_t));
        }
    }
    return *this;
}

namespace {

// Nearest: v / 257 rounded. Monotonic, so colour never exceeds alpha.
void narrowRow(const std::uint16_t* s, std::uint8_t* d, int channels) {
    for (int c = 0; c < channels; ++c) d[c] = static_cast<std::uint8_t>((s[c] + 128u) / 257u);
}

void widenRow(const std::uint8_t* s, std::uint16_t* d, int channels) {
    for (int c = 0; c < channels; ++c) d[c] = static_cast<std::uint16_t>(s[c] * 257);
}

}  // namespace

Image8::Image8(const Image& from) : width_(from.width()), height_(from.height()) {
    if (from.empty()) {
        width_ = height_ = 0;
        return;
    }
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    px_ = static_cast<std::uint8_t*>(allocate(n, bytes_));
    for (int y = 0; y < height_; ++y) {
        narrowRow(from.row(y), px_ + static_cast<std::ptrdiff_t>(y) * stride(), 4 * width_);
    }
}

Image8::~Image8() { deallocate(px_, bytes_); }

Image Image8::widened() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y) widenRow(row(y), out.row(y), 4 * width_);
    return out;
}

Image8 Image8::mapped(const std::function<void(std::uint16_t*, int)>& step) const {
    Image8 out;
    if (empty()) return out;
    out.width_ = width_;
    out.height_ = height_;
    out.px_ = static_cast<std::uint8_t*>(allocate(
        static_cast<std::size_t>(stride()) * static_cast<std::size_t>(height_), out.bytes_));
    std::vector<std::uint16_t> wide(static_cast<std::size_t>(4 * width_));
    for (int y = 0; y < height_; ++y) {
        widenRow(row(y), wide.data(), 4 * width_);
        step(wide.data(), y);
        narrowRow(wide.data(), out.px_ + static_cast<std::ptrdiff_t>(y) * stride(), 4 * width_);
    }
    return out;
}

}  // namespace sorvida
