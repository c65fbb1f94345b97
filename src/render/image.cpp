/*
 * Manages an image's pixel storage, four 16-bit channels per pixel in one aligned block. Resizing,
 * and assignment through it, allocate only when the size outgrows the capacity, so shrinking keeps
 * the memory until release.
 */
#include "render/image.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace sorvida {

namespace {

constexpr std::size_t kHugePage = 2u << 20;
constexpr std::size_t kSmall = 256u << 10;

std::uint16_t* allocate(std::size_t bytes, std::size_t& granted) {
    if (bytes >= kSmall) {
        // aligned_alloc wants a multiple of the alignment: a 1920 × 1080 image, 16,588,800 bytes,
        // is granted eight huge pages, 16,777,216 bytes.
        granted = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, granted);
        if (p == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(p, granted, MADV_HUGEPAGE);
#endif
        return static_cast<std::uint16_t*>(p);
    }
    granted = (bytes + 63) / 64 * 64;
    void* p = std::aligned_alloc(64, granted);
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<std::uint16_t*>(p);
}

}  // namespace

void Image::reshape(int width, int height, bool zeroed) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    if (n > capacity_) {
        // Growing discards the old pixels instead of copying them; pointer and capacity are reset
        // first because allocate may throw.
        std::free(px_);
        px_ = nullptr;
        capacity_ = 0;
        std::size_t granted = 0;
        px_ = allocate(n * sizeof(std::uint16_t), granted);
        // Counted in channels and including the rounding slack, so a slightly larger image can
        // still reuse the block.
        capacity_ = granted / sizeof(std::uint16_t);
    }
    if (zeroed) clear();
}

void Image::clear() {
    if (px_ != nullptr) {
        std::memset(px_, 0, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4 * sizeof(std::uint16_t));
    }
}

void Image::release() noexcept {
    std::free(px_);
    px_ = nullptr;
    capacity_ = 0;
    width_ = height_ = 0;
}

Image& Image::operator=(const Image& other) {
    if (this != &other) {
        reshape(other.width_, other.height_);
        if (other.px_ != nullptr && !empty()) {
            std::memcpy(px_, other.px_, static_cast<std::size_t>(width_) * height_ * 4 * sizeof(std::uint16_t));
        }
    }
    return *this;
}

}  // namespace sorvida
