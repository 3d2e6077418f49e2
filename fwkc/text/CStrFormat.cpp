// CStr: appending formatted values (the ids IsStrFormatMsg names). Each value becomes a short
// piece of text (fwkc/text/StrFormat.h) that is appended with room ensured first; the date and
// time ids ask the services toolbox, which replaces the whole text.

#include "fwkc/text/CStr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/text/StrFormat.h"
#include "fwkc/text/WideText.h"

using FormatText::TextPiece;

// Hands param on untouched, so what it means depends on the id: some handlers take the value from
// the pointer's own bits, others read the value or a record through it. Ids that share a case,
// such as STR_FMT_DBL and STR_FMT_DIST, give identical text. The time ids return the services
// toolbox's answer.
MRESULT CStr::MsgFormat(unsigned int msg, void* param)
{
    switch (msg) {
    case STR_FMT_INT32:
        return OnStrFmtInt32(param);
    case STR_FMT_INT64:
        return OnStrFmtInt64(param);
    case STR_FMT_U_INT32:
        return OnStrFmtUInt32(param);
    case STR_FMT_U_INT64:
        return OnStrFmtUInt64(param);
    case STR_FMT_HEX8:
        return OnStrFmtHex8(param);
    case STR_FMT_HEX32:
        return OnStrFmtHex32(param);
    case STR_FMT_HEX64:
        return OnStrFmtHex64(param);
    case STR_FMT_DBL:
    case STR_FMT_DIST:
        return OnStrFmtDbl(param);
    case STR_FMT_DBL_EX:
        return OnStrFmtDblEx(param);
    case STR_FMT_P2:
        return OnStrFmtP2(param);
    case STR_FMT_P3:
        return OnStrFmtP3(param);
    case STR_FMT_IP_ADR:
        return OnStrFmtIpAdr(param);
    case STR_FMT_BRNG:
    case STR_FMT_A_WID:
        return OnStrFmtBrng(param);
    case STR_FMT_TIME:
        return OnStrFmtTime(param);
    case STR_FMT_DATE:
        return OnStrFmtDate(param);
    case STR_FMT_DATE_TIME:
        return OnStrFmtDateTime(param);
    case STR_DATA2TEXT:
        return OnStrData2Text(param);
    case STR_FMT_Q_TEXT:
        return OnStrFmtQText(param);
    case STR_FMT_INT2:
        return OnStrFmtInt2(param);
    case STR_FMT_FLOAT:
    case STR_FMT_F_DIST:
        return OnStrFmtFloat(param);
    case STR_FMT_FP2:
        return OnStrFmtFP2(param);
    case STR_FMT_FP3:
        return OnStrFmtFP3(param);
    case STR_FMT_F_BRNG:
    case STR_FMT_FA_WID:
        return OnStrFmtFBrng(param);
    default:
        return 0; // the unused ids of the range
    }
}

// The handlers that build a TextPiece all end here. The size is passed along, so the text is
// copied by count and not up to a terminator.
void CStr::AppendPiece(const TextPiece& piece)
{
    AppendChars(piece.data(), piece.size());
}

// Common path of the time, date and date-time ids, which differ only in svcMsg. A null time
// returns 0 without asking the toolbox, so the text stays as it was.
MRESULT CStr::SendTimeText(unsigned int svcMsg, void* param)
{
    if (!param)
        return 0;
    // The record names this string as the target and carries the pointer to the 64-bit time, not a
    // copy. It lives on the stack, so it is valid only until GPSend returns.
    MSGS_SvcStrTime rec { this, static_cast<const int64_t*>(param), 0 };
    return GPSend(GP_SERVICES, svcMsg, &rec);
}

// Appends text in double quotes, with backslash, line feed, carriage return and quote written as
// two-character escapes. It works in two passes, one that counts and one that writes, so room is
// ensured once. On null text, a failed copy or no room it returns false before anything is
// written.
bool CStr::AppendQuoted(const wchar_t* text)
{
    if (!text)
        return false;
    size_t length = WideText::Length(text);
    // The text may be this string's own: it is set aside before the buffer can move.
    StableText source(*this, text, length);
    if (!source.get())
        return false;
    // Starts at 2 for the enclosing quotes. The text a"b counts 2 + 1 + 2 + 1 = 6 characters. The
    // set of characters counted double here must match the escapes in the switch below, or the
    // writes would run past the ensured room.
    size_t n = 2;
    for (size_t i = 0; i < length; ++i) {
        wchar_t c = source.get()[i];
        n += (c == L'\\' || c == L'\n' || c == L'\r' || c == L'"') ? 2 : 1;
    }
    if (!EnsureRoom(uint64_t { m_length } + n))
        return false;
    // Taken only after EnsureRoom, because growing can move m_text and leave an earlier pointer
    // dangling.
    wchar_t* out = m_text + m_length;
    *out++ = L'"';
    for (size_t i = 0; i < length; ++i) {
        wchar_t c = source.get()[i];
        switch (c) {
        case L'\\':
            *out++ = L'\\';
            *out++ = L'\\';
            break;
        case L'\n':
            *out++ = L'\\';
            *out++ = L'n';
            break;
        case L'\r':
            *out++ = L'\\';
            *out++ = L'r';
            break;
        case L'"':
            *out++ = L'\\';
            *out++ = L'"';
            break;
        default:
            *out++ = c;
            break;
        }
    }
    *out = L'"';
    // The length changes only once everything is written; n already includes both quotes and the
    // added backslashes.
    SetLength(static_cast<uint32_t>(m_length + n));
    return true;
}

MRESULT CStr::OnStrFmtInt32(void* param)
{
    TextPiece piece;
    // The value travels in the pointer's own bits. Cutting it to 32 bits first and then reading it
    // as signed gives the right sign whatever the pointer's width: 0xFFFFFFFF becomes -1.
    FormatText::AddInt(piece, static_cast<int32_t>(static_cast<uint32_t>(ParamValue(param))));
    AppendPiece(piece);
    return 0;
}

// Here param points to the value, unlike in OnStrFmtInt32. Null appends nothing.
MRESULT CStr::OnStrFmtInt64(void* param)
{
    if (auto* value = static_cast<const int64_t*>(param)) {
        TextPiece piece;
        FormatText::AddInt(piece, *value);
        AppendPiece(piece);
    }
    return 0;
}

MRESULT CStr::OnStrFmtUInt32(void* param)
{
    TextPiece piece;
    // The same 32 bits as in OnStrFmtInt32 without the signed step, so 0xFFFFFFFF stays
    // 4294967295.
    FormatText::AddUInt(piece, static_cast<uint32_t>(ParamValue(param)));
    AppendPiece(piece);
    return 0;
}

MRESULT CStr::OnStrFmtUInt64(void* param)
{
    if (auto* value = static_cast<const uint64_t*>(param)) {
        TextPiece piece;
        FormatText::AddUInt(piece, *value);
        AppendPiece(piece);
    }
    return 0;
}

MRESULT CStr::OnStrFmtHex8(void* param)
{
    TextPiece piece;
    FormatText::AddHex8(piece, static_cast<uint32_t>(ParamValue(param)));
    AppendPiece(piece);
    return 0;
}

MRESULT CStr::OnStrFmtHex32(void* param)
{
    if (auto* rec = static_cast<const MSGS_StrHex32*>(param)) {
        TextPiece piece;
        FormatText::AddHex(piece, rec->value, rec->width);
        AppendPiece(piece);
    }
    return 0;
}

MRESULT CStr::OnStrFmtHex64(void* param)
{
    if (auto* rec = static_cast<const MSGS_StrHex64*>(param)) {
        TextPiece piece;
        FormatText::AddHex(piece, rec->value, rec->width);
        AppendPiece(piece);
    }
    return 0;
}

MRESULT CStr::OnStrFmtDbl(void* param)
{
    if (auto* value = static_cast<const double*>(param)) {
        TextPiece piece;
        FormatText::AddDouble(piece, *value);
        AppendPiece(piece);
    }
    return 0;
}

MRESULT CStr::OnStrFmtDblEx(void* param)
{
    if (auto* rec = static_cast<const MSGS_StrDblEx*>(param)) {
        TextPiece piece;
        FormatText::AddDoubleEx(piece, rec->value, rec->width, rec->precision);
        AppendPiece(piece);
    }
    return 0;
}

// param must point to two consecutive doubles; OnStrFmtP3 needs three. The count passed to
// AddPoint is the only thing that tells it how many to read.
MRESULT CStr::OnStrFmtP2(void* param)
{
    if (auto* point = static_cast<const double*>(param)) {
        TextPiece piece;
        FormatText::AddPoint(piece, point, 2);
        AppendPiece(piece);
    }
    return 0;
}

MRESULT CStr::OnStrFmtP3(void* param)
{
    if (auto* point = static_cast<const double*>(param)) {
        TextPiece piece;
        FormatText::AddPoint(piece, point, 3);
        AppendPiece(piece);
    }
    return 0;
}

MRESULT CStr::OnStrFmtIpAdr(void* param)
{
    TextPiece piece;
    FormatText::AddIpAddress(piece, static_cast<uint32_t>(ParamValue(param)));
    AppendPiece(piece);
    return 0;
}

MRESULT CStr::OnStrFmtBrng(void* param)
{
    if (auto* value = static_cast<const double*>(param)) {
        TextPiece piece;
        FormatText::AddDegrees(piece, *value);
        AppendPiece(piece);
    }
    return 0;
}

MRESULT CStr::OnStrFmtTime(void* param)
{
    return SendTimeText(SVC_STR_TIME, param);
}

MRESULT CStr::OnStrFmtDate(void* param)
{
    return SendTimeText(SVC_STR_DATE, param);
}

MRESULT CStr::OnStrFmtDateTime(void* param)
{
    return SendTimeText(SVC_STR_DATE_TIME, param);
}

// The outcome of AppendQuoted is not passed on: the result is 0 whether or not text was added.
MRESULT CStr::OnStrFmtQText(void* param)
{
    AppendQuoted(static_cast<const wchar_t*>(param));
    return 0;
}

MRESULT CStr::OnStrFmtInt2(void* param)
{
    TextPiece piece;
    FormatText::AddInt2(piece, static_cast<uint32_t>(ParamValue(param)));
    AppendPiece(piece);
    return 0;
}

MRESULT CStr::OnStrFmtFloat(void* param)
{
    if (auto* value = static_cast<const float*>(param)) {
        // Widening a float is exact, so the formatter gets the float's true value: 0.1f arrives as
        // about 0.10000000149, not as 0.1.
        double wide = *value;
        return OnStrFmtDbl(&wide);
    }
    return 0;
}

MRESULT CStr::OnStrFmtFP2(void* param)
{
    if (auto* point = static_cast<const float*>(param)) {
        // OnStrFmtP2 reads 16 bytes, while two floats fill only 8, so the coordinates are widened
        // into a local array instead of passing the pointer on. The array may be local because the
        // text is built before the call returns.
        double wide[2] = { point[0], point[1] };
        return OnStrFmtP2(wide);
    }
    return 0;
}

MRESULT CStr::OnStrFmtFP3(void* param)
{
    if (auto* point = static_cast<const float*>(param)) {
        double wide[3] = { point[0], point[1], point[2] };
        return OnStrFmtP3(wide);
    }
    return 0;
}

// Goes through the double handler, so float and double bearings share one format.
MRESULT CStr::OnStrFmtFBrng(void* param)
{
    if (auto* value = static_cast<const float*>(param)) {
        double wide = *value;
        return OnStrFmtBrng(&wide);
    }
    return 0;
}
