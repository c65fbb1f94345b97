/*
 * Fills an image in bands of rows on the context's pool, and sizes a scratch buffer that grows but
 * does not shrink here.
 */
#include "render/rows.h"

#include <cstring>

namespace sorvida {

void composeRows(RenderContext& ctx, Image& out, const RowSource& source, const RowStep& finish) {
    out.reshape(source.width(), source.height());
    const std::size_t bytes = static_cast<std::size_t>(out.stride()) * sizeof(std::uint16_t);
    ctx.pool().forRows(out.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint16_t* row = out.row(y);
            const std::uint16_t* made = source.row(y, row);
            // A source may return pixels of its own; copying them first lets finish edit the
            // output row.
            if (made != row) std::memcpy(row, made, bytes);
            if (finish) finish(row, y);
        }
    });
}

ScratchRow::ScratchRow(int width) {
    // One pixel of padding: kernels that read pixel pairs may read it.
    const auto need = static_cast<std::size_t>(width + 1) * 4;
    if (buf_->size() < need) buf_->resize(need);
}

}  // namespace sorvida
