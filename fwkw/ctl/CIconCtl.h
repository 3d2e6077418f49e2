#pragma once
// CIconCtl: a small clickable picture (keyword ICON) centred in a face painted by the style
// manager, that tells its target BTN_SELECT_CHANGE. A push icon notifies 1 when the left button
// is released on it after a press on it; a switch icon turns on at one press (notifying 1) and
// off at the next (notifying 0), and keeps its pressed look while it is on. The icon owns a copy
// of its image (CImageOwnerCtl); BTN_SET_IMAGE replaces it, and null leaves only the face.
// BTN_SET_STATE sets the look from outside without notifying: 0 releases the icon (a switch turns
// off), another value presses it (a switch turns on); an edit's drop button is released so when
// its list closes.

#include "fwkw/ctl/CImageOwnerCtl.h"

class CIconCtl : public CImageOwnerCtl {
public:
    CIconCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc, bool isSwitch);
    MRESULT Msg(unsigned int msg, void* param) override;

    // The face's state as the style manager takes it.
    static constexpr uint32_t NORMAL = 0;
    static constexpr uint32_t HOVER = 1;
    static constexpr uint32_t PRESSED = 2;

private:
    MRESULT OnDraw(void* param);
    MRESULT OnMouseEvent(void* param);
    MRESULT OnSetState(void* param);
    void PushMouse(uint32_t event);
    void SwitchMouse(uint32_t event);
    void SetState(uint32_t state);
    // The hover look, repainted only when it is new.
    void Hover();
    void SendSelect(uint8_t value);

    bool m_switch = false;
    uint32_t m_state = NORMAL;
    // A switch icon is on.
    bool m_down = false;
    // The left button went down on this push icon and has not left it since.
    bool m_armed = false;
};
