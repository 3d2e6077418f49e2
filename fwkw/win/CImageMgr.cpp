#include "fwkw/win/CImageMgr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IImage.h"
#include "fwkc/sdk/INameTree.h"

namespace {

constexpr MRESULT NO_INDEX = -1;

bool IsEmpty(const wchar_t* name)
{
    return !name || !name[0];
}

} // namespace

IMObject* MakeImageMgr()
{
    auto* mgr = new CImageMgr;
    pgp[GP_IMAGE_MGR] = mgr;
    return mgr;
}

CImageMgr::CImageMgr()
    : m_names(MakeNameTree())
{
}

CImageMgr::~CImageMgr()
{
    if (!m_names)
        return;
    // Names whose load failed have no image and nothing to release.
    const MRESULT count = m_names->Msg(NL_COUNT, nullptr);
    for (MRESULT i = 0; i < count; ++i) {
        if (auto* image = reinterpret_cast<IMObject*>(m_names->Msg(NL_IX_OBJECT, MsgParam(i))))
            image->Release();
    }
    m_names->Release();
}

MRESULT CImageMgr::Msg(unsigned int msg, void* param)
{
    switch (msg) {
    case IMGMGR_GET:
        return OnGet(param);
    case IMGMGR_LOAD:
        return OnLoad(param);
    case IMGMGR_SAVE:
        return OnSave(param);
    case IMGMGR_RELEASE:
        return OnRelease(param);
    default:
        return 0;
    }
}

IMObject* CImageMgr::Cached(const wchar_t* name) const
{
    if (IsEmpty(name) || !m_names)
        return nullptr;
    return reinterpret_cast<IMObject*>(m_names->Msg(NL_OBJECT, const_cast<wchar_t*>(name)));
}

void CImageMgr::Define(const wchar_t* name, IMObject* image)
{
    MSGS_NlDefine def { name, image };
    // A failed entry is replaced by the new one; a failure to list gives the reference back.
    if (!m_names || m_names->Msg(NL_DEFINE, &def) == NO_INDEX) {
        if (image)
            image->Release();
    }
}

MRESULT CImageMgr::OnGet(void* param)
{
    return reinterpret_cast<MRESULT>(Cached(static_cast<const wchar_t*>(param)));
}

MRESULT CImageMgr::OnLoad(void* param)
{
    auto* name = static_cast<const wchar_t*>(param);
    if (IsEmpty(name))
        return 0;
    if (IMObject* image = Cached(name)) {
        image->AddRef();
        return reinterpret_cast<MRESULT>(image);
    }
    IMObject* image = MakeImage(name);
    // One reference for the caller, one for the cache. A failed load is listed too.
    if (image)
        image->AddRef();
    Define(name, image);
    return reinterpret_cast<MRESULT>(image);
}

MRESULT CImageMgr::OnSave(void* param)
{
    auto* rec = static_cast<MSGS_ImgMgrSave*>(param);
    if (!rec || IsEmpty(rec->name) || !rec->image)
        return 0;
    IMObject* old = Cached(rec->name);
    if (old != rec->image) {
        rec->image->AddRef();
        if (!old) {
            Define(rec->name, rec->image);
        } else {
            MSGS_NlIxReplaceObj swap { static_cast<uint32_t>(m_names->Msg(NL_GET_OBJ_IDX, old)), rec->image };
            m_names->Msg(NL_IX_REPLACE_OBJ, &swap);
            old->Release();
        }
    }
    rec->image->Msg(IMG_SAVE_TO_FILE, const_cast<wchar_t*>(rec->name));
    return 0;
}

MRESULT CImageMgr::OnRelease(void* param)
{
    auto* image = static_cast<IMObject*>(param);
    if (!image)
        return 0;
    // The last reference is the cache's own: the name goes with it, so the next load reads the
    // file again. An image the cache does not list is only released.
    if (image->RefCount() == 1 && m_names) {
        MRESULT index = m_names->Msg(NL_GET_OBJ_IDX, image);
        if (index != NO_INDEX)
            m_names->Msg(NL_IX_REMOVE, MsgParam(index));
    }
    image->Release();
    return 0;
}
