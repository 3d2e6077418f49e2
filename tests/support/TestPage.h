#pragma once
// A page of a property sheet for tests: a control that fills its rectangle with one colour and
// writes its title, answers PS_PAGE_GET_INFO with its record, and writes what the sheet asks of
// it ("activate", "deactivate", "delete") and its own destruction ("released") into a shared
// log, prefixed with its title, so that a test can count every page release.

#include "fwkw/ctl/CControl.h"
#include "fwkw/ctl/CtlPaint.h"
#include "fwkw/sdk/IPropSheet.h"

#include <string>
#include <vector>

class TestPage : public CControl {
public:
    using Log = std::vector<std::wstring>;

    // Made under the sheet (as a dialog description would make it), then registered with it.
    static TestPage* Add(IMObject* sheet, const wchar_t* title, Log* log, uint32_t colour = 0xFFB0D0FF, bool sub = false)
    {
        auto* page = new TestPage(sheet, title, log, colour, sub);
        sheet->Msg(PS_PAGE_CTL_REGISTER, &page->info);
        return page;
    }

    MRESULT Msg(unsigned int msg, void* param) override
    {
        switch (msg) {
        case PS_PAGE_GET_INFO: return reinterpret_cast<MRESULT>(&info);
        case PS_PAGE_ACTIVATE: Note(L"activate"); return 0;
        case PS_PAGE_DEACTIVATE: Note(L"deactivate"); return 0;
        case PS_PAGE_DELETE: Note(L"delete"); return 0;
        case CTL_DRAW: return OnDraw();
        default: return CControl::Msg(msg, param);
        }
    }

    PSPAGEINFO info {};

protected:
    TestPage(IMObject* sheet, const wchar_t* title, Log* log, uint32_t colour, bool sub)
        : CControl(sheet, 0)
        , m_title(title)
        , m_log(log)
        , m_colour(colour)
    {
        m_loc = CTRLLOC { LOC_ALL, 0, 0, 0, 0, 0 };
        info = PSPAGEINFO { AsControl(), sub ? 1u : 0u, m_title.c_str() };
    }
    ~TestPage() override { Note(L"released"); }

private:
    void Note(const wchar_t* what)
    {
        if (m_log)
            m_log->push_back(m_title + L" " + what);
    }
    MRESULT OnDraw()
    {
        IMObject* draw = PaintContext();
        if (!draw)
            return 0;
        CtlPaint::ImageLock lock(draw);
        CtlPaint::Fill(draw, m_colour, m_rect);
        CtlPaint::UsePromptText(this);
        CtlPaint::Text(draw, 0xFF000000, m_rect.left + 10, m_rect.top + 24, m_title.c_str());
        return 0;
    }

    std::wstring m_title;
    Log* m_log;
    uint32_t m_colour;
};
