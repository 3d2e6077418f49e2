#pragma once
// CDirListCtl: the folder list (keyword DIRLIST). It shows the entries of one folder in columns
// that scroll sideways with a scroll bar docked at its bottom: folders first (a link to a folder
// is one), then the files that match the filter ("*.*" or no filter: every file), each group in
// the order of its names' characters. A left press on an entry sends DIRLIST_PICKED to the
// list's parent; there is no selection.
//
// The folder is read once per DIRLIST_SET; the columns are laid out once per filter, size and
// folder; a paint draws and a press tests only the columns in view. A name is everything after
// the folder's '/'; bytes that are not UTF-8 stay as the system spelled them (and go back so in
// a pick) and are drawn as U+FFFD.

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IDirPath.h"

#include <string>
#include <vector>

class CDirListCtl : public CControl {
public:
    CDirListCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

    struct Item {
        std::wstring name;
        IMObject* icon = nullptr;  // a built-in image (the resource manager keeps it), or null
        RECT rect {};              // at the last layout, unscrolled; bottom is the text's baseline
        uint32_t column = 0;       // 1-based
        bool attr16 = false;
        bool folder = false;
        bool hidden = true;        // not shown by the last layout
    };
    // The items shown by the last layout, in their order (for the probe and the tests).
    template <class F> void ForEachShown(F visit) const
    {
        for (int32_t i : m_order)
            visit(m_items[size_t(i)]);
    }

private:
    MRESULT OnSet(void* param);
    MRESULT OnEnumFile(void* param);
    MRESULT OnDrive(void* param);
    MRESULT OnDraw();
    MRESULT OnMouse(void* param);
    MRESULT OnResize(void* param);
    MRESULT OnScroll();
    void Clear();
    // Lays the items out into columns when the filter, the size or the items changed.
    void Layout(IMObject* draw);
    // The horizontal shift of the first column shown, and the columns in view.
    int32_t Shift() const;
    void ColumnsInView(size_t& first, size_t& last) const;

    std::vector<Item> m_items;
    std::vector<int32_t> m_order;        // shown items, column by column
    std::vector<int32_t> m_columnFirst;  // index into m_order of each column's first item
    std::vector<int32_t> m_columnOffset; // shift that brings column k + 1 to the left edge
    IMObject* m_scroll = nullptr;
    std::wstring m_path;
    std::wstring m_folder;
    std::wstring m_namePart;
    std::wstring m_filter;
    uint32_t m_firstColumn = 1;
    bool m_columnsValid = false;
    RECT m_layoutArea {};
};
