#pragma once
// CDirPathCtl: the path bar (keyword DIRPATH). It shows a path on one line beside an up icon
// (the style's icon 5); a click on the icon removes the path's last component, keeping the '/'
// before it ("/a/b/c" and "/a/b/c/" give "/a/b/", "/a/" gives "/", "/" gives the empty path),
// and sends DIRPATH_SET with the new path to the bar's parent.

#include "fwkw/ctl/CControl.h"
#include "fwkw/sdk/IDirPath.h"

#include <string>

class CDirPathCtl : public CControl {
public:
    CDirPathCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc);
    MRESULT Msg(unsigned int msg, void* param) override;

    // The path one folder up (the climb of the up icon).
    static std::wstring Climb(const std::wstring& path);

private:
    MRESULT OnDraw();
    MRESULT OnIcon(void* param);

    IMObject* m_up = nullptr;
    std::wstring m_path;
    RECT m_textRect {};
};
