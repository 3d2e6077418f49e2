#pragma once
// CLabelBase: what the three static texts share (CLabelCtl, CLabelCtl2, CGroupBox): the text,
// the parent's background, the type code, and the text messages. A group box changes its text
// without repainting; the labels repaint.

#include "fwkw/ctl/CControl.h"
#include "fwkw/ctl/CtlLineReader.h"

#include <memory>

class CLabelBase : public CControl {
public:
    CLabelBase(IMObject* parent, unsigned int id, const CTRLLOC* loc, const wchar_t* text, bool repaintOnText);
    MRESULT Msg(unsigned int msg, void* param) override;

    // The fields of a static text's description line: id, location, quoted text and, when asked
    // for, the flags word (tested afterwards with Flag).
    struct Line {
        int32_t id = 0;
        CTRLLOC loc {};
        std::unique_ptr<wchar_t[]> text = std::make_unique<wchar_t[]>(CtlLineReader::QTEXT_CHARS);
        IControl* parent = nullptr;
        // False, with the cursor where it was, when a field does not scan.
        bool Read(wchar_t** cursor, IControl** parent, bool flags);
        bool Flag(const wchar_t* name) const;
    };

protected:
    ~CLabelBase() override;
    const wchar_t* Text() const;

    IStr* m_text;

private:
    bool m_repaintOnText;
};
