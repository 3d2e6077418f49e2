/*
 * Keeps a static text's string object from construction to destruction and answers the text
 * messages for the classes that paint it. Line gathers the fields of a description line first, so
 * a control is created only after the whole line has scanned.
 */
#include "fwkw/ctl/CLabelBase.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkw/sdk/ILabelCtl.h"

CLabelBase::CLabelBase(IMObject* parent, unsigned int id, const CTRLLOC* loc, const wchar_t* text, bool repaintOnText)
    : CControl(parent, id, loc)
    , m_text(MakeStr(text))
    , m_repaintOnText(repaintOnText)
{
    // A label shows its parent's background.
    m_bkColor = static_cast<uint32_t>(SendMsg(parent, CTL_GET_BKCOLOR));
}

CLabelBase::~CLabelBase()
{
    if (m_text)
        m_text->Release();
}

const wchar_t* CLabelBase::Text() const
{
    return reinterpret_cast<const wchar_t*>(SendMsg(m_text, STR_GET_TEXT_W));
}

MRESULT CLabelBase::Msg(unsigned int msg, void* param)
{
    // Messages 0x0100 to 0x01FF skip CControl and go to CDbObject.
    if ((msg & 0xff00) == 0x0100)
        return CDbObject::Msg(msg, param);
    switch (msg) {
    case OBJ_TYPE_CODE: return CTLTYPE_LABEL;
    case LABEL_GET_TEXT: return reinterpret_cast<MRESULT>(Text());
    case CTL_GET_SHOWN_TEXT: return GiveShownText(param, Text());
    case LABEL_SET_TEXT:
        // A null parameter clears the text to an empty string.
        SendMsg(m_text, STR_SET_TEXT_W, param ? param : const_cast<wchar_t*>(L""));
        if (m_repaintOnText)
            Repaint();
        return 0;
    default: return CControl::Msg(msg, param);
    }
}

bool CLabelBase::Line::Read(wchar_t** cursor, IControl** parentAt, bool flags)
{
    CtlLineReader line(cursor, parentAt);
    line.Int(id);
    line.Loc(loc);
    line.QText(text.get(), CtlLineReader::QTEXT_CHARS);
    if (flags)
        line.Flags();
    if (!line.Commit())
        return false;
    parent = line.Parent();
    return true;
}

bool CLabelBase::Line::Flag(const wchar_t* name) const
{
    // The struct keeps no flags: the services object is asked by name alone, so test them before
    // another line's flags are read.
    return GPSend(GP_SERVICES, SVC_TEST_FLAG, const_cast<wchar_t*>(name)) != 0;
}
