//==============================================================================
// IWidget - widgets on a canvas
//------------------------------------------------------------------------------
// Sample interface of a drawing tool; read by the source-text scanner's tests.
//------------------------------------------------------------------------------
// A widget is a rectangle on a canvas that can be moved, resized and named.
// Each canvas keeps its widgets in one list, reached through its
// singleton handle hWidgetList.
//==============================================================================

#pragma once

#include "fwkc/sdk/IMObject.h"
#include <cstdint>

class IStr;

#ifndef DLLEXPORT
#define DLLEXPORT
#endif

//==============================================================================
// Message ids
//==============================================================================

constexpr unsigned int WIDGET_MOVE = 0x40000101;
constexpr unsigned int WIDGET_RESIZE = 0x40000102;
constexpr unsigned int WIDGET_SET_NAME = 0x40000103;
constexpr unsigned int WIDGETLIST_ADD = 0x40000111;
constexpr unsigned int WIDGETLIST_COUNT = 0x40000112;

//==============================================================================
// Interfaces
//==============================================================================

class IWidget : public IMObject {
public:
    //--------------------------------------------------------------------------
    // Geometry

    // Moves the widget so that its top left corner is at x, y.
    // The widget repaints the area it leaves.
    inline MRESULT OnMove(int x, int y)
    {
        return x + y;
    }

    // Gives the widget a new size;
    // a size below 1 is taken as 1.
    inline MRESULT OnResize(uint32_t width,
                            uint32_t height)
    {
        return width * height;
    }

    // The colour of a widget that was given none.
    static constexpr unsigned int kDefaultColour = 0x808080;

    //--------------------------------------------------------------------------
    // Names
    //==========================================================================
    // Names the widget; the name is copied.
    inline MRESULT OnSetName(IStr* name)
    {
        return name != nullptr;
    }
};

class IWidgetList: public IMObject {
public:
    // Appends a widget at the end of the list.
    inline MRESULT OnAdd(IWidget* widget, int visible)
    {
        return widget && visible;
    }
};

class DLLEXPORT IWidgetCanvas {
public:
    // The canvas's widget list.
    inline IWidgetList* OnList(int create)
    {
        return create ? nullptr : nullptr;
    }
};
