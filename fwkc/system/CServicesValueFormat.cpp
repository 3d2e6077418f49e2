// The services toolbox's value formatting into wide buffers: each id writes one value as text at
// the caller's cursor, ends it with a 0 and leaves the cursor on that 0, so that a line can be
// built piece by piece. No form writes more than SVC_FMT_MAX characters and its 0.

#include "fwkc/system/CServices.h"

#include "fwkc/text/DateTime.h"
#include "fwkc/text/ValueFormat.h"

#include <cstring>
#include <string>

namespace {

using FormatText::TextPiece;

// Copies n characters to the cursor, ends them with a 0 and moves the cursor onto that 0, so the
// next Put overwrites it. With "12" and then "," the buffer holds "12," and the cursor has moved
// by 3. The buffer's size is not passed in, so the caller must leave room for the text and its 0.
MRESULT Put(wchar_t** cursor, const wchar_t* text, size_t n)
{
    // Without a cursor or a buffer nothing is written, not even the 0.
    if (!cursor || !*cursor)
        return 0;
    // The cut must come before the copy: n also places the 0 and moves the cursor, so all three
    // agree on the shortened length.
    if (n > SVC_FMT_MAX)
        n = SVC_FMT_MAX;
    // n counts characters but memcpy counts bytes, hence the factor.
    std::memcpy(*cursor, text, n * sizeof(wchar_t));
    (*cursor)[n] = 0;
    *cursor += n;
    // The result is 0 whether or not text was written; a caller learns the length from how far its
    // cursor moved.
    return 0;
}

// The length goes along with the pointer, so the piece's text needs no 0 of its own.
MRESULT Put(wchar_t** cursor, const TextPiece& piece)
{
    return Put(cursor, piece.data(), piece.size());
}

MRESULT Put(wchar_t** cursor, const std::wstring& text)
{
    return Put(cursor, text.data(), text.size());
}

// The cursor of any formatting record: its first field.
template <class Rec> wchar_t** CursorOf(void* param)
{
    auto* rec = static_cast<Rec*>(param);
    return rec ? rec->cursor : nullptr;
}

} // namespace

// The digits are built in a local piece first, so the caller's buffer is touched only by Put and
// its length limit. A null record leaves everything as it was.
MRESULT CServices::OnFmtInt(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtInt*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    FormatText::AddInt(piece, rec->value);
    return Put(rec->cursor, piece);
}

MRESULT CServices::OnFmtInt64(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtInt64*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    FormatText::AddInt(piece, rec->value);
    return Put(rec->cursor, piece);
}

MRESULT CServices::OnFmtUInt(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtUInt*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    FormatText::AddUInt(piece, rec->value);
    return Put(rec->cursor, piece);
}

MRESULT CServices::OnFmtUInt64(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtUInt64*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    FormatText::AddUInt(piece, rec->value);
    return Put(rec->cursor, piece);
}

// Takes the same record as OnFmtUInt; only the formatter differs.
MRESULT CServices::OnFmtInt2(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtUInt*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    FormatText::AddInt2(piece, rec->value);
    return Put(rec->cursor, piece);
}

MRESULT CServices::OnFmtHex8(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtUInt*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    ValueFormat::AddHexByte(piece, rec->value);
    return Put(rec->cursor, piece);
}

// The width comes from the record and reaches AddHex unchecked.
MRESULT CServices::OnFmtHex(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtHex*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    FormatText::AddHex(piece, rec->value, rec->width);
    return Put(rec->cursor, piece);
}

MRESULT CServices::OnFmtHex64(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtHex64*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    FormatText::AddHex(piece, rec->value, rec->width);
    return Put(rec->cursor, piece);
}

MRESULT CServices::OnFmtDbl(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtDbl*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    FormatText::AddDouble(piece, rec->value);
    return Put(rec->cursor, piece);
}

MRESULT CServices::OnFmtDblEx(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtDblEx*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    ValueFormat::AddDoubleG(piece, rec->value, rec->width, rec->precision);
    return Put(rec->cursor, piece);
}

// The count n comes as an argument, not from the record, and must suit the coordinates that point
// refers to.
MRESULT CServices::OnFmtPoint(void* param, int n)
{
    auto* rec = static_cast<MSGS_SvcFmtPoint*>(param);
    if (!rec || !rec->point)
        return 0;
    TextPiece piece;
    FormatText::AddPoint(piece, rec->point, n);
    return Put(rec->cursor, piece);
}

MRESULT CServices::OnFmtIpAdr(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtUInt*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    ValueFormat::AddIpAddress(piece, rec->value);
    return Put(rec->cursor, piece);
}

// The record's value is in radians and is written in degrees, so pi/2 stands for 90; OnScanBrng
// does the reverse conversion when reading.
MRESULT CServices::OnFmtBrng(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtDbl*>(param);
    if (!rec)
        return 0;
    TextPiece piece;
    FormatText::AddDouble(piece, FormatText::ToDegrees(rec->value));
    return Put(rec->cursor, piece);
}

MRESULT CServices::OnFmtDate(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtTime*>(param);
    if (!rec || !rec->time)
        return 0;
    // Put copies the characters before it returns, so the text need not outlive this statement.
    return Put(rec->cursor, DateTime::LocalDateText(*rec->time));
}

MRESULT CServices::OnFmtTime(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtTime*>(param);
    if (!rec || !rec->time)
        return 0;
    return Put(rec->cursor, DateTime::LocalTimeText(*rec->time));
}

MRESULT CServices::OnFmtDateTime(void* param)
{
    auto* rec = static_cast<MSGS_SvcFmtTime*>(param);
    // A missing time writes nothing and leaves the cursor in place, as in the date and time forms
    // that share this record.
    if (!rec || !rec->time)
        return 0;
    return Put(rec->cursor, DateTime::LocalDateTimeText(*rec->time));
}
