// Inserting and removing rows and columns. Every existing cell keeps its row and column,
// shifted past an insertion point or closed up over a removal. An edit in progress ends first:
// its cell may move or go, and the tool edits that cell's string.

#include "fwkw/ctl/CDataGrid2.h"

#include "fwkc/object/Ref.h"

#include <algorithm>

namespace {

// The range record, or null.
const MSGS_DG2Range* Range(const void* param)
{
    return static_cast<const MSGS_DG2Range*>(param);
}

bool Fits(uint64_t rows, uint64_t cols)
{
    return rows <= DG2_MAX_CELLS && cols <= DG2_MAX_CELLS && rows * cols <= DG2_MAX_CELLS;
}

} // namespace

MRESULT CDataGrid2::OnAddColumns(void* param)
{
    const MSGS_DG2Range* r = Range(param);
    if (!r || r->count == 0 || !Fits(m_rows, uint64_t(m_cols) + r->count))
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    EndEditing();
    m_dragCol = -1;
    // Checked again: the owner may have refilled the grid while hearing of the edit.
    const uint64_t cols = uint64_t(m_cols) + r->count;
    if (!Fits(m_rows, cols))
        return 0;
    const uint32_t at = std::min(r->at, m_cols);
    const uint32_t n = r->count;
    const auto newCols = static_cast<uint32_t>(cols);
    std::vector<DGITEM> cells(size_t(m_rows) * newCols);
    // By index: a grid of rows without columns has no cell to take a row's address from.
    for (uint32_t row = 0; row < m_rows; ++row) {
        const size_t from = size_t(row) * m_cols, to = size_t(row) * newCols;
        for (uint32_t c = 0; c < at; ++c)
            cells[to + c] = std::move(m_cells[from + c]);
        for (uint32_t c = at; c < at + n; ++c)
            InitItem(cells[to + c]);
        for (uint32_t c = at; c < m_cols; ++c)
            cells[to + n + c] = std::move(m_cells[from + c]);
    }
    m_cells.swap(cells);
    m_cols = newCols;
    Relayout();
    return m_cells.empty() ? 0 : at;
}

MRESULT CDataGrid2::OnRmvColumns(void* param)
{
    const MSGS_DG2Range* r = Range(param);
    if (!r || r->at >= m_cols || r->count == 0)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    EndEditing();
    m_dragCol = -1;
    // The owner may have emptied the grid while hearing of the edit.
    if (r->at >= m_cols)
        return 0;
    const uint32_t at = r->at;
    const uint32_t n = std::min(r->count, m_cols - at);
    const uint32_t newCols = m_cols - n;
    std::vector<DGITEM> cells(size_t(m_rows) * newCols);
    // By index: with every column gone the new rows have no cell to take an address from.
    for (uint32_t row = 0; row < m_rows; ++row) {
        const size_t from = size_t(row) * m_cols, to = size_t(row) * newCols;
        for (uint32_t c = at; c < at + n; ++c)
            m_cells[from + c].Free();
        for (uint32_t c = 0; c < at; ++c)
            cells[to + c] = std::move(m_cells[from + c]);
        for (uint32_t c = at + n; c < m_cols; ++c)
            cells[to + c - n] = std::move(m_cells[from + c]);
    }
    m_cells.swap(cells);
    m_cols = newCols;
    m_curRow = m_curCol = -1;
    Relayout();
    return 0;
}

MRESULT CDataGrid2::OnAddRows(void* param)
{
    const MSGS_DG2Range* r = Range(param);
    if (!r || r->count == 0 || !Fits(uint64_t(m_rows) + r->count, m_cols))
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    EndEditing();
    m_dragCol = -1;
    const uint64_t rows = uint64_t(m_rows) + r->count;
    if (!Fits(rows, m_cols))
        return 0;
    const uint32_t at = std::min(r->at, m_rows);
    const size_t first = size_t(at) * m_cols;
    const size_t added = size_t(r->count) * m_cols;
    m_cells.insert(m_cells.begin() + std::ptrdiff_t(first), added, DGITEM {});
    for (size_t i = first; i < first + added; ++i)
        InitItem(m_cells[i]);
    m_rows = static_cast<uint32_t>(rows);
    Relayout();
    return m_cells.empty() ? 0 : at;
}

MRESULT CDataGrid2::OnRmvRows(void* param)
{
    const MSGS_DG2Range* r = Range(param);
    if (!r || r->at >= m_rows || r->count == 0)
        return 0;
    Ref<IMObject> hold = Ref<IMObject>::Retain(this);
    EndEditing();
    m_dragCol = -1;
    if (r->at >= m_rows)
        return 0;
    const uint32_t n = std::min(r->count, m_rows - r->at);
    auto first = m_cells.begin() + std::ptrdiff_t(size_t(r->at) * m_cols);
    auto last = first + std::ptrdiff_t(size_t(n) * m_cols);
    for (auto it = first; it != last; ++it)
        it->Free();
    m_cells.erase(first, last);
    m_rows -= n;
    m_curRow = m_curCol = -1;
    Relayout();
    return 0;
}
