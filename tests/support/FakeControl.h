#pragma once
// Stands in for a control inside a window until the controls exist: a child in the object
// database with an id, a rectangle and a visible flag. It records the mouse packets and keys it
// is given, paints its rectangle in one colour into its window's image when asked to draw, and
// runs a test's hook on each packet or key.

#include "fwkc/object/CDbObject.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/IStr.h"
#include "fwkw/sdk/IDraw.h"
#include "fwkw/sdk/IControl.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

class FakeControl : public CDbObject {
public:
    static constexpr MRESULT TYPE_CODE = 0x30005;

    FakeControl(IMObject* parent, unsigned int id, RECT rect, uint32_t colour = 0xFFFF0000)
        : CDbObject(parent, id)
        , rect(rect)
        , colour(colour)
    {
    }

    MRESULT Msg(unsigned int msg, void* param) override
    {
        switch (msg) {
        case OBJ_TYPE_CODE:
            return TYPE_CODE;
        case CTL_GET_RECT:
            return reinterpret_cast<MRESULT>(&rect);
        case CTL_IS_VISIBLE:
            return visible;
        case CTL_SHOW:
            visible = param != nullptr;
            return 0;
        case CTL_GET_SHOWN_TEXT:
            if (text.empty())
                return 0;
            SendMsg(static_cast<IMObject*>(param), STR_SET_TEXT_W, const_cast<wchar_t*>(text.c_str()));
            return 1;
        case CTL_MOUSE_EVENT:
            packets.push_back(*static_cast<MOUSEPKT*>(param));
            if (onPacket)
                onPacket(packets.back());
            return 0;
        case CTL_KEY:
            keys.push_back(static_cast<uint32_t>(ParamValue(param)));
            if (onKey)
                onKey(keys.back());
            return 1;
        case CTL_DRAW:
            Paint();
            ++draws;
            return 0;
        default:
            return CDbObject::Msg(msg, param);
        }
    }

    void Paint()
    {
        auto* window = reinterpret_cast<IMObject*>(Msg(DBOBJECT_PARENT, nullptr));
        auto* image = window ? reinterpret_cast<IMObject*>(window->Msg(DRAW_GET_IMAGE, nullptr)) : nullptr;
        auto* info = image ? reinterpret_cast<const IMGINFO*>(image->Msg(IMG_GET_INFO, nullptr)) : nullptr;
        if (!info || !info->pixels)
            return;
        for (int32_t y = rect.top; y < rect.bottom && y < int32_t(info->height); ++y)
            for (int32_t x = rect.left; x < rect.right && x < int32_t(info->width); ++x)
                std::memcpy(info->pixels + (size_t(info->height - 1 - y) * info->width + x) * 4, &colour, 4);
    }

    RECT rect;
    uint32_t colour;
    MRESULT visible = 1;
    std::wstring text; // shown on it, for CTL_GET_SHOWN_TEXT; empty: it shows none
    int draws = 0;
    std::vector<MOUSEPKT> packets;
    std::vector<uint32_t> keys;
    std::function<void(const MOUSEPKT&)> onPacket;
    std::function<void(uint32_t)> onKey;
};
