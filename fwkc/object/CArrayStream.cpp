// The array as a byte stream: the cursor, typed puts and gets, and the serial form.
//
// A put adds its size to the count (as ARY_ADD_COUNT, so the added records are zeroed), then
// writes at the cursor and advances it; the count grows even when the cursor is not at the
// end. A get reads at the cursor only when its bytes lie within the count; otherwise it writes
// zeros into the destination and leaves the cursor where it is.
//
// Serial form, little-endian: u32 stride, u32 grow step, u32 alignment, u32 count, then
// count times stride bytes of storage as it lies.

#include "fwkc/object/CArray.h"

#include "fwkc/object/CArrayBytes.h"
#include "fwkc/sdk/IStr.h"

#include <algorithm>
#include <cstring>

unsigned char* CArray::PutSpace(uint64_t n)
{
    // The storage must hold both the grown count and the bytes at the cursor, which may stand
    // beyond the count.
    uint64_t end = static_cast<uint64_t>(m_cursor) + n;
    uint64_t cover = (end + m_stride - 1) / m_stride;
    if (!CheckSize(std::max(cover, static_cast<uint64_t>(m_count) + n)) || !AddRecords(n))
        return nullptr;
    unsigned char* at = m_data + m_cursor;
    m_cursor = static_cast<uint32_t>(end);
    return at;
}

void CArray::Put(const unsigned char* bytes, uint32_t n)
{
    if (unsigned char* at = PutSpace(n))
        std::memcpy(at, bytes, n);
}

void CArray::Get(unsigned char* out, uint32_t n)
{
    if (static_cast<uint64_t>(m_cursor) + n > UsedBytes()) {
        std::memset(out, 0, n);
        return;
    }
    std::memcpy(out, m_data + m_cursor, n);
    m_cursor += n;
}

MRESULT CArray::OnAryGetIx(void*)
{
    return m_cursor;
}

MRESULT CArray::OnArySetIx(void* param)
{
    m_cursor = static_cast<uint32_t>(ParamValue(param));
    return 0;
}

MRESULT CArray::OnAryIxToEnd(void*)
{
    m_cursor = static_cast<uint32_t>(UsedBytes());
    return 0;
}

MRESULT CArray::OnAryIxPtr(void*)
{
    return reinterpret_cast<MRESULT>(m_data) + m_cursor;
}

MRESULT CArray::OnArySetIxPtr(void* param)
{
    uintptr_t at = ParamValue(param);
    uintptr_t base = reinterpret_cast<uintptr_t>(m_data);
    if (at >= base && at - base <= StorageBytes())
        m_cursor = static_cast<uint32_t>((at - base) / m_stride);
    return 0;
}

MRESULT CArray::OnAryIxPutLength(void*)
{
    auto length = static_cast<uint32_t>(UsedBytes());
    if (CheckSize((4 + m_stride - 1) / m_stride)) {
        arybytes::PutU32(m_data, length);
        m_cursor = 4;
    }
    return 0;
}

MRESULT CArray::OnArySetRecLen(void* param)
{
    uintptr_t offset = ParamValue(param);
    if (offset <= UsedBytes() && UsedBytes() - offset >= 4)
        arybytes::PutU32(m_data + offset, m_cursor - static_cast<uint32_t>(offset));
    return 0;
}

MRESULT CArray::OnAryIxAddUchar(void* param)
{
    auto byte = static_cast<unsigned char>(ParamValue(param));
    Put(&byte, 1);
    return 0;
}

MRESULT CArray::OnAryIxGetUchar(void* param)
{
    if (param)
        Get(static_cast<unsigned char*>(param), 1);
    return 0;
}

MRESULT CArray::OnAryIxAddUshort(void* param)
{
    unsigned char bytes[2];
    arybytes::PutU16(bytes, static_cast<uint16_t>(ParamValue(param)));
    Put(bytes, 2);
    return 0;
}

MRESULT CArray::OnAryIxGetUshort(void* param)
{
    if (!param)
        return 0;
    unsigned char bytes[2];
    Get(bytes, 2);
    uint16_t value = arybytes::GetU16(bytes);
    std::memcpy(param, &value, 2);
    return 0;
}

MRESULT CArray::OnAryIxAddUint(void* param)
{
    unsigned char bytes[4];
    arybytes::PutU32(bytes, static_cast<uint32_t>(ParamValue(param)));
    Put(bytes, 4);
    return 0;
}

MRESULT CArray::OnAryIxGetUint(void* param)
{
    if (!param)
        return 0;
    unsigned char bytes[4];
    Get(bytes, 4);
    uint32_t value = arybytes::GetU32(bytes);
    std::memcpy(param, &value, 4);
    return 0;
}

// 4- and 8-byte values given by pointer (integers and floating point) travel as their bit
// patterns, little-endian.
template <class Bits> static void EncodeValues(unsigned char* out, const void* values, int n)
{
    for (int i = 0; i < n; ++i) {
        Bits v;
        std::memcpy(&v, static_cast<const unsigned char*>(values) + i * sizeof v, sizeof v);
        if constexpr (sizeof v == 4)
            arybytes::PutU32(out + i * sizeof v, v);
        else
            arybytes::PutU64(out + i * sizeof v, v);
    }
}

template <class Bits> static void DecodeValues(void* values, const unsigned char* in, int n)
{
    for (int i = 0; i < n; ++i) {
        Bits v;
        if constexpr (sizeof v == 4)
            v = arybytes::GetU32(in + i * sizeof v);
        else
            v = arybytes::GetU64(in + i * sizeof v);
        std::memcpy(static_cast<unsigned char*>(values) + i * sizeof v, &v, sizeof v);
    }
}

template <class Bits, int N> void CArray::PutValues(const void* values)
{
    if (!values)
        return;
    unsigned char bytes[N * sizeof(Bits)];
    EncodeValues<Bits>(bytes, values, N);
    Put(bytes, sizeof bytes);
}

template <class Bits, int N> void CArray::GetValues(void* values)
{
    if (!values)
        return;
    unsigned char bytes[N * sizeof(Bits)];
    Get(bytes, sizeof bytes);
    DecodeValues<Bits>(values, bytes, N);
}

MRESULT CArray::OnAryIxAddUint64(void* param)
{
    PutValues<uint64_t, 1>(param);
    return 0;
}

MRESULT CArray::OnAryIxGetUint64(void* param)
{
    GetValues<uint64_t, 1>(param);
    return 0;
}

MRESULT CArray::OnAryIxAddFloat(void* param)
{
    PutValues<uint32_t, 1>(param);
    return 0;
}

MRESULT CArray::OnAryIxGetFloat(void* param)
{
    GetValues<uint32_t, 1>(param);
    return 0;
}

MRESULT CArray::OnAryIxAddDouble(void* param)
{
    PutValues<uint64_t, 1>(param);
    return 0;
}

MRESULT CArray::OnAryIxGetDouble(void* param)
{
    GetValues<uint64_t, 1>(param);
    return 0;
}

MRESULT CArray::OnAryIxAddGPoint2D(void* param)
{
    PutValues<uint64_t, 2>(param);
    return 0;
}

MRESULT CArray::OnAryIxGetGPoint2D(void* param)
{
    GetValues<uint64_t, 2>(param);
    return 0;
}

MRESULT CArray::OnAryIxAddGPoint3D(void* param)
{
    PutValues<uint64_t, 3>(param);
    return 0;
}

MRESULT CArray::OnAryIxGetGPoint3D(void* param)
{
    GetValues<uint64_t, 3>(param);
    return 0;
}

// The characters of a string, or none when it has no text.
static const wchar_t* StrText(IMObject* s, uint64_t* length)
{
    auto* text = s ? reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr)) : nullptr;
    *length = text ? static_cast<uint32_t>(s->Msg(STR_GET_COUNT, nullptr)) : 0;
    return text;
}

MRESULT CArray::OnAryAddStr8(void* param)
{
    uint64_t length;
    const wchar_t* text = StrText(static_cast<IMObject*>(param), &length);
    if (!text)
        return 0;
    if (unsigned char* at = PutSpace(length + 1)) {
        for (uint64_t i = 0; i < length; ++i)
            at[i] = static_cast<unsigned char>(text[i]);
        at[length] = 0;
    }
    return 0;
}

MRESULT CArray::OnAryAddStr16(void* param)
{
    uint64_t length;
    const wchar_t* text = StrText(static_cast<IMObject*>(param), &length);
    if (!text)
        return 0;
    if (unsigned char* at = PutSpace(2 * (length + 1))) {
        for (uint64_t i = 0; i < length; ++i)
            arybytes::PutU16(at + 2 * i, static_cast<uint16_t>(text[i]));
        arybytes::PutU16(at + 2 * length, 0);
    }
    return 0;
}

namespace {

// What a stream array shows through its messages: its storage, the bytes written to it
// (count times stride) and its cursor.
struct StreamView {
    unsigned char* data = nullptr;
    uint64_t storage = 0;
    uint64_t written = 0;
    uint32_t cursor = 0;
};

bool ViewStream(IMObject* stream, StreamView* v)
{
    if (!stream || stream->Msg(ARY_QUERY, nullptr) != 1)
        return false;
    v->data = reinterpret_cast<unsigned char*>(stream->Msg(ARY_DATA_PTR, nullptr));
    auto end = static_cast<uintptr_t>(stream->Msg(ARY_END_PTR, nullptr));
    auto capacity = static_cast<uint32_t>(stream->Msg(ARY_CAPACITY, nullptr));
    v->storage = end - reinterpret_cast<uintptr_t>(v->data);
    uint64_t stride = capacity ? v->storage / capacity : 0;
    v->written = static_cast<uint32_t>(stream->Msg(ARY_COUNT, nullptr)) * stride;
    v->cursor = static_cast<uint32_t>(stream->Msg(ARY_GET_IX, nullptr));
    return v->data && v->written <= v->storage;
}

} // namespace

MRESULT CArray::OnObjSerialize(void* param)
{
    auto* stream = static_cast<IMObject*>(param);
    if (!stream || stream->Msg(ARY_QUERY, nullptr) != 1)
        return 0;
    uint64_t body = UsedBytes();
    if (body > INT32_MAX - 16)
        return 0;
    // Room for everything first, so the form is not left half-written. The form goes at the
    // cursor, which may stand beyond the count; each record holds at least one byte, so this
    // many records always cover the bytes up to the form's end.
    auto count = static_cast<uint64_t>(stream->Msg(ARY_COUNT, nullptr));
    auto cursor = static_cast<uint64_t>(stream->Msg(ARY_GET_IX, nullptr));
    uint64_t room = std::max(cursor, count) - count + 16 + body;
    if (room > INT32_MAX || !stream->Msg(ARY_GROW_FOR, MsgParam(static_cast<uintptr_t>(room))))
        return 0;
    // Taken before the puts: an array serialised into itself grows with them.
    const uint32_t header[4] = { m_stride, m_grow, m_align, m_count };
    for (uint32_t value : header)
        stream->Msg(ARY_IX_ADD_UINT, MsgParam(value));
    if (!stream->Msg(ARY_ADD_COUNT, MsgParam(body)))
        return 0;
    StreamView v;
    if (!ViewStream(stream, &v) || v.cursor + body > v.storage)
        return 0;
    std::memmove(v.data + v.cursor, m_data, static_cast<size_t>(body));
    stream->Msg(ARY_SET_IX, MsgParam(v.cursor + static_cast<uint32_t>(body))); // after the form
    return 1;
}

MRESULT CArray::OnObjDeserialize(void* param)
{
    // Always answers 0. A form that does not fit the bytes written to the stream leaves this
    // array empty and the stream's cursor where it was.
    auto* stream = static_cast<IMObject*>(param);
    if (!stream || stream->Msg(ARY_QUERY, nullptr) != 1)
        return 0;
    OnAryEmpty(nullptr);
    StreamView v;
    if (!ViewStream(stream, &v) || v.cursor > v.written)
        return 0;
    arybytes::Reader in(v.data + v.cursor, static_cast<size_t>(v.written - v.cursor));
    uint32_t stride = in.U32();
    uint32_t grow = in.U32();
    uint32_t align = in.U32();
    uint32_t count = in.U32();
    uint64_t body = static_cast<uint64_t>(count) * stride;
    // The record size is kept, so each record must still fit in its stride. An empty form is
    // backed by no bytes, so nothing else bounds its stride: one wider than a record of this
    // array at the largest alignment would let 16 bytes claim a huge storage for its next record.
    bool wide = count == 0 && stride > AryStride(m_recSize, kMaxLoadAlign);
    if (in.Failed() || stride < m_recSize || wide || align > kMaxLoadAlign || body > in.Remaining())
        return 0;
    if (!ReplaceWith(count, m_recSize, stride, grow ? grow : kDefaultGrow, align ? align : 1, 0,
            in.Here(), stride))
        return 0;
    stream->Msg(ARY_SET_IX, MsgParam(v.cursor + 16 + body));
    return 0;
}
