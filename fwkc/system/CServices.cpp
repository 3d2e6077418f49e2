// The services toolbox: the factory and the dispatch of its ids to their handlers.

#include "fwkc/system/CServices.h"

#include "fwkc/sdk/GlobalPtrs.h"

#include <new>

// Creates the toolbox object and carries requests to its handlers. The constructor enters the
// object in the global pointer table; Msg then takes an id with an untyped parameter, and Dispatch
// hands that parameter to the handler chosen by the id. The nothrow form answers null when memory
// runs out. The constructor has not run in that case, so the table slot keeps what it held before,
// and the caller must test for null.
IServices* MakeServices()
{
    return new (std::nothrow) CServices;
}

CServices::CServices()
{
    // The member initialisers have already run, so the object enters the table with an empty base
    // folder, a null scan position and an empty token. A second object would replace the first in
    // the slot.
    pgp[GP_SERVICES] = this;
}

// The meaning of param depends on the id: a record, a bare string or a pointer to a time value,
// for example. The 0 given after an exception looks the same as an ordinary 0: for SVC_MATCH_FILE
// a failed allocation reads as no match. Whatever a handler wrote before the throw is not undone.
MRESULT CServices::Msg(unsigned int msg, void* param)
{
    try {
        return Dispatch(msg, param);
    } catch (...) {
        // Work areas are strings; a failed allocation fails the operation, not the caller.
        return 0;
    }
}

// Handlers cast param to their own record type, and nothing here checks that it fits the id, so
// the sender and the case must agree on the record. A new id needs a case here; without one it
// gets the 0 of the default branch.
MRESULT CServices::Dispatch(unsigned int msg, void* param)
{
    switch (msg) {
    // Answers the output pointer on success, also for an empty name, which gives an empty path.
    // When a folder is unknown or the result is too long, the output is emptied and the answer is
    // 0.
    case SVC_FULL_FILE_NAME:
        return OnFullFileName(param);
    case SVC_FILE_TYPE:
        return OnFileType(param);
    case SVC_NAME_IN_PATH:
        return OnNameInPath(param);
    case SVC_TRUNCATE_PATH:
        return OnTruncatePath(param);
    case SVC_FILE_IN_PGM_PATH:
        return OnFileInPgmPath(param);
    // Works in place, which is possible since the result is never longer than the input. For
    // a/b/../c the text built so far is a/b/ when ../ is met; it is cut back to a/ and the result
    // is a/c.
    case SVC_SIMPLIFY_PATH:
        return OnSimplifyPath(param);
    case SVC_PGM_NAME_NEW_TYPE:
        return OnPgmNameNewType(param);
    case SVC_CHG_FILE_TYPE:
        return OnChgFileType(param);
    case SVC_MATCH_FILE:
        return OnMatchFile(param);
    // Compares text without asking the file system, so one file reached through two different
    // paths counts as two. /tmp/x and /TMP/X/ match: a to z are folded and one trailing slash is
    // ignored.
    case SVC_SAME_FILE:
        return OnSameFile(param);
    // With base /a/b the name /a/b/c.txt becomes $c.txt; without a base the program path is used
    // and the prefix is #. The answer is 0 either way, so the result is read from the output.
    case SVC_MAKE_RELATIVE_FILE_NAME:
        return OnMakeRelativeFileName(param);
    case SVC_LENGTH_W:
        return OnLengthW(param);
    case SVC_LENGTH_A:
        return OnLengthA(param);
    case SVC_COPY_W:
        return OnCopyW(param);
    case SVC_COPY_A:
        return OnCopyA(param);
    case SVC_COPY_NW:
        return OnCopyNW(param);
    case SVC_COPY_WD:
        return OnCopyWD(param);
    case SVC_APPEND_W:
        return OnAppendW(param);
    case SVC_MATCH_W:
        return OnMatchW(param);
    case SVC_FIND_SUB_STR_W:
        return OnFindSubStrW(param);
    case SVC_IS_PATTERN:
        return OnIsPattern(param);
    case SVC_CONTAINS_W:
        return OnContainsW(param);
    case SVC_GET_SUB_STR_W:
        return OnGetSubStrW(param);
    case SVC_NEXT_LINE_W:
        return OnNextLineW(param);
    case SVC_GET_LINE_W:
        return OnGetLineW(param);
    case SVC_TO_UNICODE:
        return OnToUnicode(param);
    case SVC_FROM_UNICODE:
        return OnFromUnicode(param);
    case SVC_CMP_UNICODE:
        return OnCmpUnicode(param);
    case SVC_CMP_UNICODE_CS:
        return OnCmpUnicodeCS(param);
    case SVC_CMP_UNICODE_N:
        return OnCmpUnicodeN(param);
    case SVC_CMP_UTF8:
        return OnCmpUtf8(param);
    case SVC_CMP_UTF8_CS:
        return OnCmpUtf8CS(param);
    case SVC_MATCH_UTF8:
        return OnMatchUtf8(param);
    case SVC_LOAD_FILE:
        return OnLoadFile(param);
    case SVC_SAVE_FILE:
        return OnSaveFile(param);
    case SVC_COPY_FILE:
        return OnCopyFile(param);
    case SVC_LOAD_TEXT_MEM:
        return OnLoadTextMem(param);
    case SVC_LOAD_TEXT_FILE:
        return OnLoadTextFile(param);
    case SVC_SAVE_TEXT_FILE:
        return OnSaveTextFile(param);
    case SVC_FILE_DATA_TYPE:
        return OnFileDataType(param);
    case SVC_BINARY_MATCH:
        return OnBinaryMatch(param);
    case SVC_REPLACE_W:
        return OnReplaceW(param);
    // The narrow form converts its text and then calls the wide handler, so both follow the same
    // rules: null clears the folder, and a text of FWK_MAX_PATH characters or more changes
    // nothing.
    case SVC_SET_BASE_FOLDER_A:
        return OnSetBaseFolderA(param);
    case SVC_SET_BASE_FOLDER_W:
        return OnSetBaseFolderW(param);
    case SVC_INSIDE_RECT:
        return OnInsideRect(param);
    case SVC_COVER_RECT:
        return OnCoverRect(param);
    case SVC_OVERLAP_RECT:
        return OnOverlapRect(param);
    case SVC_ST_CMP:
        return OnStCmp(param);
    case SVC_ST_CMP_CS:
        return OnStCmpCS(param);
    case SVC_ST_CMP_N:
        return OnStCmpN(param);
    case SVC_STR_TO_UTF8:
        return OnStrToUtf8(param);
    case SVC_UTF8_TO_STR:
        return OnUtf8ToStr(param);
    case SVC_UTF8_TO_STR_N:
        return OnUtf8ToStrN(param);
    case SVC_W_TO_UTF8:
        return OnWToUtf8(param);
    case SVC_UTF8_TO_W:
        return OnUtf8ToW(param);
    case SVC_STR_HEX_DUMP:
        return OnStrHexDump(param);
    case SVC_NESTED_DEL_DIR:
        return OnNestedDelDir(param);
    case SVC_NESTED_DEL_DIR_CB:
        return OnNestedDelDirCB(param);
    case SVC_GEN_ID:
        return OnGenId(param);
    case SVC_GEN_ID_W:
        return OnGenIdW(param);
    case SVC_LIST_COPY:
        return OnListCopy(param);
    case SVC_LIST_GET_STR:
        return OnListGetStr(param);
    case SVC_LIST_FIND_STR_NR:
        return OnListFindStrNr(param);
    case SVC_LIST_APPEND_STR:
        return OnListAppendStr(param);
    case SVC_LIST_CONCAT_STR:
        return OnListConcatStr(param);
    case SVC_LIST_NEXT_STR:
        return OnListNextStr(param);
    case SVC_LIST_COUNT:
        return OnListCount(param);
    case SVC_LIST_CONTAINS:
        return OnListContains(param);
    case SVC_LIST_LENGTH:
        return OnListLength(param);
    case SVC_LIST_FIND_INDEXED_STG:
        return OnListFindIndexedStg(param);
    case SVC_STR_DATE:
        return OnStrDate(param);
    case SVC_STR_TIME:
        return OnStrTime(param);
    case SVC_STR_DATE_TIME:
        return OnStrDateTime(param);
    case SVC_TIME2DATA:
        return OnTime2Data(param);
    case SVC_DATA2TIME:
        return OnData2Time(param);
    case SVC_TIME_CONST:
        return OnTimeConst(param);
    case SVC_STR_DAY_NAME:
        return OnStrDayName(param);
    case SVC_STR_MONTH_NAME:
        return OnStrMonthName(param);
    case SVC_STR_YEAR:
        return OnStrYear(param);
    case SVC_ADD_YEARS:
        return OnAddYears(param);
    case SVC_ADD_MONTHS:
        return OnAddMonths(param);
    case SVC_ADD_DAYS:
        return OnAddDays(param);
    case SVC_ADD_HOURS:
        return OnAddHours(param);
    case SVC_ADD_MINUTES:
        return OnAddMinutes(param);
    case SVC_ADD_SECONDS:
        return OnAddSeconds(param);
    case SVC_START_OF_DAY:
        return OnStartOfDay(param);
    case SVC_LOCAL_TIME_TO_UTC:
        return OnLocalTimeToUtc(param);
    case SVC_UTC_TO_LOCAL_TIME:
        return OnUtcToLocalTime(param);
    case SVC_SCAN_INT:
        return OnScanInt(param);
    case SVC_SCAN_INT64:
        return OnScanInt64(param);
    case SVC_SCAN_DBL:
        return OnScanDbl(param);
    case SVC_SCAN_TOKEN:
        return OnScanToken(param);
    case SVC_SCAN_Q_TEXT:
        return OnScanQText(param);
    case SVC_SCAN_KEYWORD:
        return OnScanKeyword(param);
    case SVC_SCAN_BOOL:
        return OnScanBool(param);
    case SVC_SCAN_FLAGS:
        return OnScanFlags(param);
    case SVC_TEST_FLAG:
        return OnTestFlag(param);
    case SVC_SCAN_CTL_LOC:
        return OnScanCtlLoc(param);
    case SVC_SCAN_T_BAR_LOC:
        return OnScanTBarLoc(param);
    case SVC_SCAN_FILE_NAME:
        return OnScanFileName(param);
    // The literal tells the shared handler which of the two ids was sent, since Dispatch does not
    // pass msg on.
    case SVC_SCAN_POINT2:
        return OnScanPoint(param, 2);
    case SVC_SCAN_POINT3:
        return OnScanPoint(param, 3);
    case SVC_SKIP_WHITE_SPACE:
        return OnSkipWhiteSpace(param);
    case SVC_SCAN_AT_SOL:
        return OnScanAtSol(param);
    case SVC_SCAN_IP_ADR:
        return OnScanIpAdr(param);
    case SVC_SCAN_BRNG:
    case SVC_SCAN_BRNG2:
        return OnScanBrng(param);
    case SVC_FMT_INT:
        return OnFmtInt(param);
    case SVC_FMT_INT64:
        return OnFmtInt64(param);
    case SVC_FMT_U_INT:
        return OnFmtUInt(param);
    case SVC_FMT_U_INT64:
        return OnFmtUInt64(param);
    case SVC_FMT_INT2:
        return OnFmtInt2(param);
    case SVC_FMT_HEX8:
        return OnFmtHex8(param);
    case SVC_FMT_HEX:
        return OnFmtHex(param);
    case SVC_FMT_HEX64:
        return OnFmtHex64(param);
    case SVC_FMT_DBL:
        return OnFmtDbl(param);
    case SVC_FMT_DBL_EX:
        return OnFmtDblEx(param);
    case SVC_FMT_P2:
        return OnFmtPoint(param, 2);
    case SVC_FMT_P3:
        return OnFmtPoint(param, 3);
    case SVC_FMT_IP_ADR:
        return OnFmtIpAdr(param);
    // Both ids make the same call, and the handler is not told which one came.
    case SVC_FMT_BRNG:
    case SVC_FMT_BRNG2:
        return OnFmtBrng(param);
    case SVC_FMT_DATE:
        return OnFmtDate(param);
    case SVC_FMT_TIME:
        return OnFmtTime(param);
    case SVC_FMT_DATE_TIME:
        return OnFmtDateTime(param);
    default:
        // SVC_SCAN_DATE_TIME (it recognises nothing), the unused ids of this interface and
        // every other id answer 0.
        return 0;
    }
}
