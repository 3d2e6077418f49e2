#pragma once
// The text runs drawn on printed pages, with their places: it stands in the integer font
// manager's slot in front of the manager, hands out fonts that pass every request on to the
// manager's own fonts, and keeps each text a font draws into a printer device's context.
// The test puts it into the slot and puts Manager() back.

#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IMObject.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IIntFontMgr.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class PrintedTextRuns : public IMObject {
public:
    struct Run {
        std::wstring text;
        int32_t x, baseline;
        int32_t right;  // where the last character ends
    };

    explicit PrintedTextRuns(IMObject* manager) : m_manager(manager) {}
    IMObject* Manager() const { return m_manager; }
    const std::vector<Run>& Runs() const { return *m_runs; }

    MRESULT Msg(unsigned int msg, void* param) override
    {
        MRESULT result = SendMsg(m_manager, msg, param);
        if (msg == INTFONT_MAKE_FONT && result)
            return reinterpret_cast<MRESULT>(new Font(reinterpret_cast<IMObject*>(result), m_runs));
        return result;
    }

private:
    // A font of the manager's, seen from outside; it may outlive the recorder, so the runs are
    // shared.
    class Font : public IMObject {
    public:
        Font(IMObject* font, std::shared_ptr<std::vector<Run>> runs) : m_font(font), m_runs(std::move(runs)) {}
        ~Font() override { m_font->Release(); }
        MRESULT Msg(unsigned int msg, void* param) override
        {
            if (msg == FTFONT_SET_TEXT_POS && param)
                m_pen = *static_cast<const MSGS_FtPoint*>(param);
            if (msg == FTFONT_DRAW_TEXT && param)
                Keep(*static_cast<const MSGS_FtDrawText*>(param));
            return m_font->Msg(msg, param);
        }

    private:
        void Keep(const MSGS_FtDrawText& rec)
        {
            // A page is an image made for the printer's device.
            auto* page = reinterpret_cast<IMObject*>(SendMsg(rec.target, DRAW_GET_IMAGE));
            auto* device = reinterpret_cast<const DEVICE*>(SendMsg(page, IMG_GET_ORIG_DEVICE));
            if (!rec.text || !device || device->kind != DEVICE_KIND_PRINTER)
                return;
            std::wstring text = rec.text;
            std::vector<int32_t> ends(text.size() + 1);
            MSGS_FtTxTable table { text.c_str(), uint32_t(text.size()), m_pen.x, ends.data() };
            m_font->Msg(FTFONT_GET_TX_TABLE, &table);
            m_runs->push_back({ std::move(text), m_pen.x, m_pen.y, ends.back() });
        }
        IMObject* m_font;
        std::shared_ptr<std::vector<Run>> m_runs;
        MSGS_FtPoint m_pen {};
    };

    IMObject* m_manager;
    std::shared_ptr<std::vector<Run>> m_runs = std::make_shared<std::vector<Run>>();
};

// Whether the runs print the text whole, in order and within the area: each run is the text's
// next characters, and after it the text has nothing more, one blank or one line end (where its
// row was wrapped or its line ended); each run starts and ends inside the area, its baseline too.
inline testing::AssertionResult PrintsWholeWithin(const std::vector<PrintedTextRuns::Run>& runs,
    const std::wstring& text, const RECT& area)
{
    size_t at = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const PrintedTextRuns::Run& run = runs[i];
        if (text.compare(at, run.text.size(), run.text) != 0)
            return testing::AssertionFailure() << "run " << i << " is not the text at " << at;
        if (run.x < area.left || run.right > area.right || run.baseline < area.top || run.baseline > area.bottom)
            return testing::AssertionFailure() << "run " << i << " from " << run.x << " to " << run.right
                                               << " at baseline " << run.baseline << " is outside the area";
        at += run.text.size();
        if (at < text.size() && text[at] == L' ')
            ++at;
        else if (at < text.size() && text[at] == L'\r')
            at += text.compare(at, 2, L"\r\n") == 0 ? 2 : 1;
        else if (at < text.size() && text[at] == L'\n')
            ++at;
    }
    if (at < text.size())
        return testing::AssertionFailure() << "the runs end at " << at << " of " << text.size() << " characters";
    return testing::AssertionSuccess();
}

// The rows each page holds: a page begins where a run's baseline goes up.
inline std::vector<size_t> RowsPerPage(const std::vector<PrintedTextRuns::Run>& runs)
{
    std::vector<size_t> pages;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (i == 0 || runs[i].baseline <= runs[i - 1].baseline)
            pages.push_back(0);
        ++pages.back();
    }
    return pages;
}

// count lines of width characters, each followed by end: words of varying length with one blank
// between them; every tenth line is one word without a blank.
inline std::wstring PrintTestLines(int count, size_t width, const wchar_t* end = L"\n")
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        std::wstring line;
        for (int k = 0; line.size() < width; ++k)
            line += (i % 10 == 9 || line.empty() ? L"" : L" ") + std::wstring(size_t(3 + (i + k) % 9), wchar_t(L'a' + k % 26));
        line.resize(width);
        if (line.back() == L' ')
            line.back() = L'z';
        text += line + end;
    }
    return text;
}
