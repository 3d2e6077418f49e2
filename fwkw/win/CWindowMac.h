#pragma once
// CWindowMac: a top-level window. It owns one platform window, the offscreen image behind it
// and the drawing object that paints into the image; its controls paint into the image, and
// the image is presented in the platform window when the platform asks for a draw. Windows are
// the children of the "Controls" list (gp slot 71), newest first.
//
// It holds what it needs of the control base itself (its rectangle and client rectangle, the
// sized flag) until the control base joins; its children are the controls of the window.
//
// The platform's events reach the window through OnPlatformEvent (CWindowMacEvents.cpp), which
// turns them into mouse packets, keys and notices for the window manager.

#include "fwkc/object/CDbObject.h"
#include "fwkc/sdk/IImage.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "platform/Platform.h"

#include <vector>

class CWindowMac : public CDbObject {
public:
    CWindowMac(WINTYPE type, IMObject* owner, int x, int y, int w, int h, bool show, bool maximize);
    MRESULT Msg(unsigned int msg, void* param) override;

    bool Failed() const { return m_device.creating != 0; }
    platform::WindowId PlatformId() const { return m_platform; }
    IImage* Image() const { return m_image; }
    // The window whose platform window lies under the screen point, frontmost first; null when
    // none does.
    static CWindowMac* FindWindow(int32_t screenX, int32_t screenY);
    // The window of a platform window, or null.
    static CWindowMac* FromPlatform(platform::WindowId id);

private:
    ~CWindowMac() override;

    void Build(int x, int y, int w, int h);
    void MoveToFrontOfList();
    // Reads the bounds back from the platform: origin, device and control rectangles.
    void UpdateWindowSizes();
    platform::WindowBackend* Backend() const { return platform::Windows(); }
    // Nothing of a window is on the screen before the platform first asks it to draw, and that
    // draw lays it out and paints it whole (OnPlatformDraw): a paint before it would be thrown
    // away, so the window and its controls paint only from then on.
    bool PaintsNow() const { return m_drawnOnce || !Backend(); }

    // Messages (CWindowMac.cpp, CWindowMacDraw.cpp, CWindowMacFrame.cpp).
    MRESULT Dispatch(unsigned int msg, void* param);
    MRESULT OnClose(void* param);
    MRESULT OnMove(void* param);
    MRESULT OnWinCtrlsChanged(void* param);
    MRESULT OnMaximize(void* param);
    MRESULT OnTranslucent(void* param);
    MRESULT OnZMove(void* param);
    MRESULT OnHitTest(void* param);
    MRESULT OnGrowMove(void* param);
    MRESULT OnGetPos(void* param);
    MRESULT OnSetTitle(void* param);
    MRESULT OnShow(void* param);
    MRESULT OnHide(void* param);
    MRESULT OnMoveBehind(void* param);
    MRESULT OnDrawFrame(void* param);
    MRESULT OnActivateApp(void* param);
    MRESULT OnGetRestore(void* param);
    MRESULT OnSetCustomFlags(void* param);
    MRESULT OnAnimateClose(void* param);
    // Window animation (CWindowMacAnimate.cpp).
    bool CanAnimate() const;
    void DropAnimation();
    void StartAnimation(bool opening);
    MRESULT OnAnimateComplete(void* param);
    MRESULT OnWinResize(void* param);
    MRESULT OnWinRedraw(void* param);
    MRESULT OnWinContent(void* param);
    MRESULT OnWinUpdate(void* param);
    MRESULT OnDraw(void* param);
    MRESULT OnCanDraw(void* param);
    MRESULT OnSysLogWin(void* param);
    // Sends msg to every direct child, or to the application when the window has none.
    void SendToChildren(unsigned int msg, void* param);

    // Platform events (CWindowMacEvents.cpp).
    bool OnPlatformEvent(const platform::Event& e);
    bool OnPlatformDraw();
    void FirstPaint();
    bool OnBoundsChanged(const platform::Event& e);
    bool OnKeyEvent(const platform::Event& e);
    bool OnTextEvent(const platform::Event& e);
    // Dropped data (CWindowMacDrop.cpp) and drags passing over (CWindowMacDrag.cpp).
    bool OnDropEvent(const platform::Event& e);
    MRESULT OnDropData(void* param);
    bool OnDragEvent(const platform::Event& e);
    void ShowDragHilite(bool show);
    void PaintDragHilite();
    bool OnCloseBox();
    bool OnMouseDown(const platform::Event& e);
    bool OnMouseUp(const platform::Event& e);
    bool OnMouseTrack(const platform::Event& e);
    bool OnMouseWheel(const platform::Event& e);
    // Builds the packet in the content of the window under the pointer and hands it to the
    // window manager.
    void SendMousePacket(CWindowMac* window, uint32_t kind, const platform::Event& e, int32_t wheel = 0);
    CWindowMac* WindowForEvent(const platform::Event& e);

    static int s_nextWid;

    platform::WindowId m_platform = 0;
    IMObject* m_owner;
    WINTYPE m_type;
    DEVICE m_device {};
    IImage* m_image = nullptr;
    IDraw* m_draw = nullptr;
    IMObject* m_subscribe = nullptr;
    IMObject* m_notify = nullptr;
    IMObject* m_docContext = nullptr;
    IMObject* m_delNotify = nullptr; // told CTL_DELETED when the window is destroyed
    IMObject* m_notifyOnClose = nullptr;
    IMObject* m_animator = nullptr;   // owned until its animation ends
    IImage* m_animImage = nullptr;    // the content snapshot it draws
    uint32_t m_animKind = 0;          // 1 opening, 2 closing
    bool m_animStarted = false;
    uint32_t m_frameKind = 7;
    uint32_t m_zClass = 0;
    uint32_t m_cursor = 0;
    uint32_t m_color = 0;
    uint32_t m_frameParam = 0;
    uintptr_t m_cbData = 0;
    uint32_t m_sizeParam1 = 0;
    uint32_t m_sizeParam2 = 78;
    int32_t m_drawDisable = 0;
    uint32_t m_menuSet = 0;
    platform::Rect m_restore {};
    RECT m_rect {};    // the control rectangle: the window's content in its own coordinates
    RECT m_client {};  // what the children lay themselves out in
    WINPOS m_pos {};
    std::vector<uint8_t> m_underHilite; // the image's pixels before the drag highlight showed

    bool m_custom = false;
    bool m_maximized = false;
    bool m_destroyed = false;
    bool m_quitOnClose = false;
    bool m_hitTesting = false;
    bool m_frameIcons = false;
    bool m_translucent = false;
    bool m_tool = false;
    bool m_contentCaptured = false;
    bool m_drawnOnce = false;
    bool m_notifiedOnce = false;
    bool m_closing = false;
    bool m_sized = false;
    bool m_resized = false;
    bool m_needsLayout = false;
    bool m_dragHilite = false;
};
