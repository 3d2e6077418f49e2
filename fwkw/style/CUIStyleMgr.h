#pragma once
// CUIStyleMgr: the user-interface style manager (gp slot 49). It registers named style sets
// ("Default", "Dark Gradients", "Light Blue" built in), selects one, answers colour and icon
// queries, paints window frames and title bars, and paints styled controls through the
// painting context below. The work is split by concern: CUIStyleMgr.cpp (sets, selection,
// queries), CUIStyleData.cpp (the built-in sets), CUIStyleMgrFrames.cpp (window frames),
// CUIStyleMgrPaint.cpp (the painting primitives and the item protocol) and
// CUIStyleMgrItems.cpp (group boxes, tree and list rows, scroll bars).

#include "fwkw/sdk/IUIStyleMgr.h"

#include <memory>
#include <string>
#include <vector>

class IStr;

class CUIStyleMgr : public IMObject {
public:
    CUIStyleMgr();
    MRESULT Msg(unsigned int msg, void* param) override;

    // The entry of a group in a state (the background for state 4); for a window group the
    // window entry, which becomes the current window entry.
    const UISDATA* GetUISData(uint32_t group, uint32_t state);
    const UISWINDATA* GetUISWinData(uint32_t group);
    // The scroll bar's parts in the control's rectangle at a position from 0 to 1.
    void CalcScrollBarParts(const RECT* rect, double position, UISBPARTS& parts);
    // The packet's point lies strictly inside the rectangle.
    static bool Inside(const RECT* rect, const MOUSEPKT* pkt);

    // At most this many texts, icons, lines and selection marks wait in one item.
    static constexpr size_t MAX_DEFERRED = 10;

private:
    enum class Op : uint32_t { Text, Icon, Line, Mark };
    struct Deferred {
        Op kind;
        uint32_t state;
        std::wstring text;
        IMObject* image;
        uint32_t align;
        int32_t left, right;  // the cursors it saw
    };
    // Kept between painting messages; one painting sequence at a time.
    struct Context {
        IMObject* control = nullptr;
        IMObject* draw = nullptr;
        RECT rect {};
        uint32_t group = 0;
        uint32_t savedGroup = 0;
        int32_t left = 0, right = 0;  // pixels already taken at each side
        int32_t textEnd = 0;
        uint32_t paintColor = 0;
        uintptr_t itemValue = 0;
        bool recording = false;
        bool itemHasRect = false;
        RECT itemSavedRect {};
        int32_t itemStart = 0;
        int32_t savedLeft = 0, savedRight = 0;
        std::vector<Deferred> deferred;
    };

    ~CUIStyleMgr() override;

    // Sets (CUIStyleMgr.cpp).
    void Register(const wchar_t* name, const UISBLOCK& block);
    void PointAt(UISBLOCK* block);
    MRESULT OnGetName(void* param);
    MRESULT OnRegister(void* param);
    MRESULT OnUpdate(void* param);
    MRESULT OnEnum(void* param);
    MRESULT OnSelect(void* param);
    MRESULT OnSafeInset(void* param);
    MRESULT OnSafeInsetLoc(void* param);
    MRESULT OnColor(void* param);
    MRESULT OnGetIcon(void* param);
    MRESULT OnGetSessionItem(void* param);
    MRESULT OnScanDirCb(void* param);
    MRESULT OnEntDataChanged(void* param);

    // Window frames (CUIStyleMgrFrames.cpp).
    void SetContext(IMObject* control, const RECT* rect, uint32_t group);
    MRESULT OnWinStart(void* param);
    MRESULT OnWinEnd(void* param);
    MRESULT OnWinTitle(void* param);
    MRESULT OnWinHitTest(void* param);
    MRESULT OnDrawChildren(void* param);
    MRESULT OnMiniIconBarStart(void* param);
    MRESULT OnMiniIconBarEnd(void* param);

    // Painting primitives (CUIStyleMgrPaint.cpp).
    const UISDATA* Entry(uint32_t state);
    RECT Inner(const UISDATA* e) const;
    void Draw(unsigned int msg, const void* param);
    MRESULT OnSetupStyle(void* param);
    MRESULT OnItemStart(void* param);
    MRESULT OnItemEnd(void* param);
    MRESULT OnFill(void* param);
    MRESULT OnTrim(void* param);
    MRESULT OnOutline(void* param);
    MRESULT OnText(void* param);
    MRESULT OnIcon(void* param);
    MRESULT OnMarkSelected(void* param);
    MRESULT OnLine(void* param);
    int32_t PlaceText(uint32_t state, const wchar_t* text, uint32_t align, bool draw);
    // The colour of a text drawn with the entry over box: the entry's own, or black or white
    // where the entry's text would not read on what is already painted there.
    uint32_t TextColour(const UISDATA* e, const RECT& box);
    // The mean colour of the drawing's pixels in box; false when nothing of it is in the image.
    bool MeanColour(const RECT& box, uint32_t& mean) const;
    int32_t PlaceIcon(uint32_t state, IMObject* image, uint32_t align, bool draw);
    int32_t PlaceMark(uint32_t state, bool draw);
    MRESULT PlaceLine(uint32_t state, uint32_t mode, bool draw);
    void Defer(Deferred op);

    // Composite items (CUIStyleMgrItems.cpp).
    MRESULT OnGroupBox(void* param);
    MRESULT OnTreeItem(void* param);
    MRESULT OnTreeItemHitTest(void* param);
    MRESULT OnListItem(void* param);
    MRESULT OnScrollBar(void* param);
    MRESULT OnScrollBarHitTest(void* param);

    // The current entries point into the selected block (or the first built-in series).
    const UISDATA* m_entries[UIS_GROUP_ENTRIES] = {};
    const UISWINDATA* m_winEntries[UIS_WINDOW_GROUPS] = {};
    const UISWINDATA* m_curWin = nullptr;
    IStr* m_name = nullptr;
    std::vector<std::pair<std::wstring, std::unique_ptr<UISBLOCK>>> m_sets;
    std::unique_ptr<UISBLOCK> m_start;  // the entries before any set was selected
    IMObject* m_enumList = nullptr;
    Context m_ctx;
};
