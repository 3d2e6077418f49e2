/*
 * Holds the one image of a picture control, taken from a named file or from a message, and makes
 * such controls from description lines.
 */
#include "fwkw/ctl/CImageOwnerCtl.h"

#include "fwkw/ctl/CtlLineReader.h"
#include "fwkw/sdk/IButtonCtl.h"

CImageOwnerCtl::CImageOwnerCtl(IMObject* parent, unsigned int id, const CTRLLOC* loc)
    : CControl(parent, id, loc)
{
}

MRESULT CImageOwnerCtl::Msg(unsigned int msg, void* param)
{
    if (msg == BTN_SET_IMAGE)
        return OnSetImage(param);
    return CControl::Msg(msg, param);
}

void CImageOwnerCtl::AdoptImageFile(const wchar_t* name)
{
    if (name && *name)
        AdoptImage(MakeImage(name));
}

IControl* CImageOwnerCtl::MakeFromLine(wchar_t** cursor, IControl** parent, LineMaker make)
{
    CtlLineReader line(cursor, parent);
    int32_t id = 0;
    CTRLLOC loc {};
    wchar_t name[FWK_MAX_PATH] = {};
    line.IdLoc(id, loc);
    line.QText(name, FWK_MAX_PATH);
    line.Flags();
    // make runs only once the whole line has scanned; loc and name are locals, so it must not keep
    // their addresses.
    if (!line.Commit())
        return nullptr;
    return make(line, static_cast<unsigned int>(id), &loc, name);
}

const IMGINFO* CImageOwnerCtl::ImageInfo() const
{
    return m_image ? reinterpret_cast<const IMGINFO*>(m_image->Msg(IMG_GET_INFO, nullptr))
                   : nullptr;
}

MRESULT CImageOwnerCtl::OnSetImage(void* param)
{
    // A copy, so the caller may release or change its image at once.
    auto* image = static_cast<IImage*>(param);
    // The copy is made before reset drops the old image, so the control's own image may be passed
    // too.
    m_image.reset(image ? MakeImage(image) : nullptr);
    Repaint();
    return 0;
}
