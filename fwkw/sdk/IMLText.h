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
constexpr unsigned int MLTEXT_SCROLL_TO_TOP_LINE = 0x4905; // i32 line -> 0

struct MSGS_MLTextSel {
    int32_t start;
    int32_t end; // negative or past the text: its end
};

constexpr MRESULT CTLTYPE_MLTEXT = 0x30012;

IControl* MakeMLText(IControl* parent, unsigned int id, CTRLLOC* loc, IStr* text);
IControl* MakeMLText(wchar_t** cursor, IControl** parent);
IControl* MakeMLEdit(IControl* parent, unsigned int id, CTRLLOC* loc, IStr* text);
IControl* MakeMLEdit(wchar_t** cursor, IControl** parent);
