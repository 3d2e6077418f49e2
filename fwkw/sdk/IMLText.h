#pragma once
// Interface 0x49: the multi-line text (CMLText, keyword MLTEXT) and the multi-line edit
// (CMLEdit, keyword MLEDIT): a text shown as lines broken only at its own line ends, with a
// vertical scroll bar, a caret and a selection across lines. CMLEdit also tells its
// notification target about edits and Return.

#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IControl.h"

constexpr unsigned int MLTEXT_QUERY = 0x4900; // -> 1
constexpr unsigned int MLTEXT_SET_CSTR = 0x4901; // IStr*, not owned -> 0
constexpr unsigned int MLTEXT_GET_CSTR = 0x4902; // -> IStr*
constexpr unsigned int MLTEXT_4903 = 0x4903; // flag: read-only
constexpr unsigned int MLTEXT_SET_SEL = 0x4904; // MSGS_MLTextSel* (CMLEdit) -> 0
constexpr unsigned int MLTEXT_SCROLL_TO_TOP_LINE = 0x4905; // i32 line (RT edit, code editor: row) -> 0
constexpr unsigned int MLTEXT_LOAD_OBJ = 0x490b; // IStr*: the code editor's text becomes a copy -> 1
constexpr unsigned int MLTEXT_GET_OBJ = 0x490c;  // IStr*: receives a copy of the code editor's text -> 1

struct MSGS_MLTextSel {
    int32_t start;
    int32_t end; // negative or past the text: its end
};

constexpr MRESULT CTLTYPE_MLTEXT = 0x30012;

IControl* MakeMLText(IControl* parent, unsigned int id, CTRLLOC* loc, IStr* text);
IControl* MakeMLText(wchar_t** cursor, IControl** parent);
IControl* MakeMLEdit(IControl* parent, unsigned int id, CTRLLOC* loc, IStr* text);
IControl* MakeMLEdit(wchar_t** cursor, IControl** parent);

// The RT edit (keyword RTEDIT) edits the creator's string, wrapped at spaces and drawn with the
// integer font system; the code editor (keyword CODEEDIT) owns its text, draws it monospaced
// with row numbers in a gutter and scrolls by itself while a selection is dragged past an edge.
// Both answer CTLTYPE_MLTEXT and MLTEXT_QUERY; their top line counts rows, not lines.
IControl* MakeRTEdit(IControl* parent, unsigned int id, CTRLLOC* loc, IStr* text);
IControl* MakeRTEdit(wchar_t** cursor, IControl** parent);
IControl* MakeCodeEdit(IControl* parent, unsigned int id, CTRLLOC* loc);
IControl* MakeCodeEdit(wchar_t** cursor, IControl** parent);
