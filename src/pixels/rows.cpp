// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/rows.h"

#include <cstring>
#include <vector>

namespace sorvida {

void composeRows(RenderContext& ctx, Image& out, const RowSource& source, const RowStep& finish) {
    out.reshape(source.width(), source.height());
    const std::size_t bytes = static_cast<std::size_t>(out.stride()) * sizeof(std::uint16_t);
    ctx.pool().forRows(out.height(), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            std::uint16_t* row = out.row(y);
            const std::uint16_t* made = source.row(y, row);
            if (made != row) std::memcpy(row, made, bytes);
            if (finish) finish(row, y);
        }
    });
}

namespace {

// The scratch rows of this thread, a stack: rows [0, depth) are borrowed.
struct ScratchRows {
    std::vector<std::vector<std::uint16_t>> rows;
    std::size_t depth = 0;
};
thread_local ScratchRows tScratchRows;

}  // namespace

ScratchRow::ScratchRow(int width) {
    ScratchRows& s = tScratchRows;
    if (s.depth == s.rows.size()) s.rows.emplace_back();  // moves keep the rows' storage
    std::vector<std::uint16_t>& row = s.rows[s.depth++];
    // One pixel of padding: kernels that read pixel pairs may read it.
    const auto need = static_cast<std::size_t>(width + 1) * 4;
    if (row.size() < need) row.resize(need);
    data_ = row.data();
}

ScratchRow::~ScratchRow() { --tScratchRows.depth; }

}  // namespace sorvida
