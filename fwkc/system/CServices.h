#pragma once
// CServices: the services toolbox in gp slot 2. Stateless tools for every subsystem: file names
// with named paths and prefixes, wide-string tools, comparisons and wildcards, Unicode
// conversions, whole files and text files, packed string lists. Msg dispatches each id to one
// handler; the handlers live in files by concern: CServices.cpp (dispatch, factory),
// CServicesFileNames.cpp, CServicesTextTools.cpp, CServicesUnicode.cpp, CServicesFiles.cpp,
// CServicesLists.cpp and CServicesZLib.cpp (the one-call zlib functions). The only state is the
// base folder that a leading '@' stands for.

#include "fwkc/sdk/IServices.h"

#include <string>

class CServices : public IServices {
public:
    CServices();
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    // The dispatch switch; Msg wraps it so that no exception leaves the object.
    MRESULT Dispatch(unsigned int msg, void* param);

    // File names (CServicesFileNames.cpp).
    // The full path of a name, or false when a folder it needs is unknown or the result does
    // not fit a path buffer.
    bool ExpandName(const wchar_t* name, std::wstring& out) const;
    MRESULT OnFullFileName(void* param);
    MRESULT OnFileType(void* param);
    MRESULT OnNameInPath(void* param);
    MRESULT OnTruncatePath(void* param);
    MRESULT OnFileInPgmPath(void* param);
    MRESULT OnSimplifyPath(void* param);
    MRESULT OnPgmNameNewType(void* param);
    MRESULT OnChgFileType(void* param);
    MRESULT OnMatchFile(void* param);
    MRESULT OnSameFile(void* param);
    MRESULT OnMakeRelativeFileName(void* param);
    MRESULT OnSetBaseFolderA(void* param);
    MRESULT OnSetBaseFolderW(void* param);

    // Wide-string tools, comparisons and wildcards (CServicesTextTools.cpp).
    MRESULT OnLengthW(void* param);
    MRESULT OnLengthA(void* param);
    MRESULT OnCopyW(void* param);
    MRESULT OnCopyA(void* param);
    MRESULT OnCopyNW(void* param);
    MRESULT OnCopyWD(void* param);
    MRESULT OnAppendW(void* param);
    MRESULT OnMatchW(void* param);
    MRESULT OnFindSubStrW(void* param);
    MRESULT OnIsPattern(void* param);
    MRESULT OnContainsW(void* param);
    MRESULT OnGetSubStrW(void* param);
    MRESULT OnNextLineW(void* param);
    MRESULT OnGetLineW(void* param);
    MRESULT OnCmpUnicode(void* param);
    MRESULT OnCmpUnicodeCS(void* param);
    MRESULT OnCmpUnicodeN(void* param);
    MRESULT OnStCmp(void* param);
    MRESULT OnStCmpCS(void* param);
    MRESULT OnStCmpN(void* param);
    MRESULT OnBinaryMatch(void* param);
    MRESULT OnReplaceW(void* param);
    MRESULT OnInsideRect(void* param);
    MRESULT OnCoverRect(void* param);
    MRESULT OnOverlapRect(void* param);
    MRESULT OnStrHexDump(void* param);
    MRESULT OnGenId(void* param);
    MRESULT OnGenIdW(void* param);

    // Unicode conversions (CServicesUnicode.cpp).
    MRESULT OnToUnicode(void* param);
    MRESULT OnFromUnicode(void* param);
    MRESULT OnCmpUtf8(void* param);
    MRESULT OnCmpUtf8CS(void* param);
    MRESULT OnMatchUtf8(void* param);
    MRESULT OnStrToUtf8(void* param);
    MRESULT OnUtf8ToStr(void* param);
    MRESULT OnUtf8ToStrN(void* param);
    MRESULT OnWToUtf8(void* param);
    MRESULT OnUtf8ToW(void* param);

    // Whole files and text files (CServicesFiles.cpp).
    MRESULT OnLoadFile(void* param);
    MRESULT OnSaveFile(void* param);
    MRESULT OnCopyFile(void* param);
    MRESULT OnLoadTextMem(void* param);
    MRESULT OnLoadTextFile(void* param);
    MRESULT OnSaveTextFile(void* param);
    MRESULT OnFileDataType(void* param);
    MRESULT OnNestedDelDir(void* param);
    MRESULT OnNestedDelDirCB(void* param);

    // Packed string lists (CServicesLists.cpp).
    MRESULT OnListCopy(void* param);
    MRESULT OnListGetStr(void* param);
    MRESULT OnListFindStrNr(void* param);
    MRESULT OnListAppendStr(void* param);
    MRESULT OnListConcatStr(void* param);
    MRESULT OnListNextStr(void* param);
    MRESULT OnListCount(void* param);
    MRESULT OnListContains(void* param);
    MRESULT OnListLength(void* param);
    MRESULT OnListFindIndexedStg(void* param);

    // The folder that a leading '@' stands for; empty: not set.
    wchar_t m_baseFolder[FWK_MAX_PATH] = {};
};
