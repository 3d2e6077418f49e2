/*
 * Adds the data grid's cell and cells lines to a probe script and prints the grid's notifications.
 * Play handles those two words itself and gathers the other lines for ListCommands::Play, flushing
 * them before each grid line so that everything runs in script order. Both grid commands find
 * their target by id through FindGrid and report a bad line through Fail, which ends the run. Log
 * stands apart from the script and formats one notification packet at a time.
 */
#include "tools/ctlprobe/GridCommands.h"

#include "fwkw/ctl/CDataGrid2.h"
#include "fwkw/win/EventScript.h"
#include "tools/ctlprobe/ListCommands.h"
#include "tools/ctlprobe/ProbeOutput.h"

#include <sstream>

namespace {

// The grid with that id under the window (the chain is in pre-order), or null.
CDataGrid2* FindGrid(IMObject* window, unsigned int id)
{
    auto* end = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* c = reinterpret_cast<IMObject*>(window->Msg(DBOBJECT_FIRST_SL, nullptr)); c && c != end;
         c = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_NEXT, nullptr))) {
        // The first grid with the id decides: if it is not a CDataGrid2, the cast gives null and
        // the search ends there.
        if (c->Msg(OBJ_TYPE_CODE, nullptr) == CTLTYPE_DATAGRID && c->Msg(DBOBJECT_GET_ID, nullptr) == MRESULT(id))
            return dynamic_cast<CDataGrid2*>(c);
    }
    return nullptr;
}

// False when the line failed (its failure printed).
bool Fail(std::FILE* out, const std::string& line)
{
    std::fprintf(out, "ctlprobe: bad grid line: %s\n", line.c_str());
    std::fflush(out);
    return false;
}

bool Cell(std::istringstream& in, const std::string& line, IMObject* window, std::FILE* out)
{
    unsigned id = 0, row = 0, col = 0;
    if (!(in >> id >> row >> col))
        return Fail(out, line);
    std::string rest;
    std::getline(in, rest);
    const size_t open = rest.find('"');
    const size_t close = rest.rfind('"');
    CDataGrid2* grid = FindGrid(window, id);
    // The text runs from the first quote to the last, so quotes inside it are kept: "a "b"" gives
    // a "b". A single quote makes open and close equal and is refused, while "" is a valid empty
    // text.
    if (!grid || open == std::string::npos || close == open)
        return Fail(out, line);
    std::wstring text = WidenText(rest.substr(open + 1, close - open - 1));
    MSGS_DG2CellText set { row, col, text.c_str() };
    grid->Msg(DG2_SET_ITEM_TEXT, &set);
    return true;
}

bool Cells(std::istringstream& in, const std::string& line, IMObject* window, std::FILE* out)
{
    unsigned id = 0;
    CDataGrid2* grid = (in >> id) ? FindGrid(window, id) : nullptr;
    if (!grid)
        return Fail(out, line);
    // A grid with no rows or columns prints nothing and still succeeds.
    for (uint32_t r = 0; r < grid->Rows(); ++r) {
        for (uint32_t c = 0; c < grid->Cols(); ++c) {
            const DGITEM* cell = grid->Item(r, c);
            const wchar_t* text = cell->Text();
            std::fprintf(out, "%u %u %d,%d,%d,%d 0x%x \"%s\"\n", r, c, cell->left, cell->top, cell->right,
                cell->bottom, cell->flags, NarrowText(text).c_str());
        }
    }
    std::fflush(out);
    return true;
}

} // namespace

namespace GridCommands {

int Play(const std::string& script, IMObject* window, std::FILE* out)
{
    std::istringstream lines(script);
    std::string line, others;
    auto flush = [&]() {
        int status = others.empty() ? 0 : ListCommands::Play(others, window, out);
        others.clear();
        return status;
    };
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word != "cell" && word != "cells") {
            others += line + "\n";
            continue;
        }
        // For "add", "cells", "add" the first add is played before the cells are printed, and the
        // second waits for the flush after the loop.
        if (int status = flush())
            return status;
        const bool ok = word == "cell" ? Cell(in, line, window, out) : Cells(in, line, window, out);
        if (!ok)
            return EventScript::FAILED;
    }
    return flush();
}

bool Log(unsigned int msg, const void* param, std::FILE* out)
{
    if ((msg != DG2_CHANGED && msg != DG2_MOUSE_NOTIFY) || !param)
        return false;
    // Both messages are read through this one struct, but x and y only for DG2_MOUSE_NOTIFY, so a
    // DG2_CHANGED packet has to match it just up to col.
    auto* n = static_cast<const MSGS_DG2MouseNotify*>(param);
    const auto id = unsigned(reinterpret_cast<IMObject*>(n->grid)->Msg(DBOBJECT_GET_ID, nullptr));
    if (msg == DG2_CHANGED)
        std::fprintf(out, "%u 0x%x %u %u\n", id, msg, n->row, n->col);
    else
        std::fprintf(out, "%u 0x%x %u %u %d %d\n", id, msg, n->row, n->col, n->x, n->y);
    std::fflush(out);
    return true;
}

} // namespace GridCommands
