// Drives the containers of the core as a state machine: the input is a sequence of steps, each
// picking one container and one of its messages and building the parameter record from the
// input, with indexes, counts and sizes chosen to sit on the edges (0, the count, the capacity,
// one beyond, negative, huge) and source pointers that point into the container's own storage.
// Pointers passed are always valid; only the numbers are hostile.
//
// After each step cheap invariants are checked: the counts that the containers report against
// a model kept here, and that the objects held by the owning containers are released exactly
// once: every counted object made here is gone when everything has been released.

#include "fwkc/object/CArray.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/IIndex.h"
#include "fwkc/sdk/INameTree.h"
#include "fwkc/sdk/IRefList.h"
#include "fwkc/sdk/IStrList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Traps instead of using assert, so a broken invariant stops the run in builds where NDEBUG
// removes asserts too, and the fuzzer keeps the input that led there.
void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Number of Counted objects alive. Steps read it before and after a message to see how many
// objects a container released or copied, and Run requires it to be back at 0 at its end, which
// also gives the next input in the same process a clean start.
int g_live = 0;

// A small counted object whose construction and destruction are tracked.
class Counted : public IMObject {
public:
    explicit Counted(uint32_t tag)
        : m_tag(tag)
    {
        ++g_live;
    }
    ~Counted() override { --g_live; }
    MRESULT Msg(unsigned int msg, void* param) override
    {
        // A copy is a separate object with the same tag that counts in g_live by itself, so the
        // steps that copy an owning container can require that releasing the copy brings g_live
        // back to its earlier value.
        if (msg == OBJ_COPY)
            return reinterpret_cast<MRESULT>(new Counted(m_tag));
        // The one message that shows which object was reached: StepIndex sends it through IDX_MSG
        // to the object in a slot.
        if (msg == MSG_APP_BASE + 1)
            return m_tag;
        return IMObject::Msg(msg, param);
    }

private:
    uint32_t m_tag;
};

struct Input {
    const uint8_t* p;
    size_t n;
    bool More() const { return n > 0; }
    // An exhausted input yields zeros instead of failing, so a step that is under way runs to its
    // end with zeros as its choices. Run looks at More only between steps.
    uint8_t U8()
    {
        if (!n)
            return 0;
        --n;
        return *p++;
    }
    uint32_t U16() { return U8() | uint32_t(U8()) << 8; }
    uint32_t U32() { return U16() | U16() << 16; }
};

// An edge value around a count and a capacity.
uint32_t Edge(Input& in, uint32_t count, uint32_t capacity)
{
    // The unsigned arithmetic is meant to wrap. With count 0, case 1 gives 0xFFFFFFFF. With count
    // 5, case 10 gives 0xFFFFFFFB, which added to 5 wraps to 0, and case 11 gives 0xFFFFFFFA,
    // which makes the sum 0xFFFFFFFF. Read as signed they are -5 and -6: dropping exactly all
    // records, and one too many. Two of the sixteen choices fall to the default, a small number
    // from 0 to 7.
    switch (in.U8() % 16) {
    case 0: return count;
    case 1: return count - 1;
    case 2: return count + 1;
    case 3: return capacity;
    case 4: return capacity - 1;
    case 5: return capacity + 1;
    case 6: return 0xFFFFFFFF;
    case 7: return 0x80000000;
    case 8: return 0x7FFFFFFF;
    case 9: return 0xFFFFFFFF - in.U8();
    case 10: return 0u - count;
    case 11: return 0u - count - 1;
    case 12: return 0;
    case 13: return in.U32();
    default: return in.U8() % 8;
    }
}

// Names from a small alphabet, so that defines hit existing names in other case.
std::wstring Name(Input& in)
{
    static const wchar_t kAlphabet[] = { L'a', L'b', L'A', L'B', L'c', 0xE9, 0x10400, L'z' };
    size_t length = 1 + in.U8() % 4;
    std::wstring s;
    for (size_t i = 0; i < length; ++i)
        s += kAlphabet[in.U8() % 8];
    return s;
}

// Folds only a to z, so "aB" equals "Ab" while 0xE9 and 0x10400 match only themselves. The models
// of the name list and the string list look names up with it, so the containers' own lookup has to
// fold the same way for their checks to hold.
bool SameName(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        if (x >= L'a' && x <= L'z')
            x -= 32;
        if (y >= L'a' && y <= L'z')
            y -= 32;
        if (x != y)
            return false;
    }
    return true;
}

// Passes a number where Msg takes a pointer; the messages sent this way take an index, a count or
// an address as the parameter itself, not a record.
MRESULT Send(IMObject* o, unsigned int msg, uintptr_t value)
{
    return o->Msg(msg, MsgParam(value));
}

// ---- Arrays ----------------------------------------------------------------------------------

struct Arr {
    // The array and the layout it is expected to have. The stride is the distance between records,
    // the record size rounded up to the alignment; the two differ for 5-byte records aligned to 4,
    // where the stride is 8. Count, capacity and data pointer are asked for at each use, since a
    // step may change them.
    IArray* a;
    uint32_t recSize;
    uint32_t grow;
    uint32_t stride;
    uint32_t Count() const { return static_cast<uint32_t>(a->Msg(ARY_COUNT, nullptr)); }
    uint32_t Capacity() const { return static_cast<uint32_t>(a->Msg(ARY_CAPACITY, nullptr)); }
    unsigned char* Data() const
    {
        return reinterpret_cast<unsigned char*>(a->Msg(ARY_DATA_PTR, nullptr));
    }
    // Growth to hold n records would take a large block that the heap would give: such a step
    // only costs time and memory, so it is not sent. The capacity is worked out as the array
    // does it, whole grow steps with at most CArray::kMaxSpareBytes to spare.
    bool Costly(uint64_t n) const
    {
        // No growth is needed up to the capacity, and a count beyond 32 bits cannot be held, so
        // neither costs anything and both are sent.
        if (n <= Capacity() || n > UINT32_MAX)
            return false;
        // With grow 7, 10 records give (10 / 7 + 1) * 7 = 14. A count that is already a multiple
        // still gets a whole step more: 14 gives 21. The arithmetic is in 64 bits so that counts
        // near UINT32_MAX do not wrap to small ones.
        uint64_t capacity = (n / grow + 1) * grow;
        if (capacity - n > CArray::kMaxSpareBytes / stride)
            capacity = n + std::max<uint64_t>(1, CArray::kMaxSpareBytes / stride);
        // Only the middle range is held back. With a stride of 4, a capacity of 65536 takes
        // exactly 256 KiB and is sent, 70000 takes 280000 bytes and is skipped, and 0x80000000
        // passes UINT32_MAX bytes and is sent again, to exercise the refusal.
        return capacity <= UINT32_MAX && capacity * stride <= UINT32_MAX
            && capacity * stride > (256u << 10);
    }
    // Some count from..to (a cursor moving through puts) is costly.
    bool CostlySpan(uint64_t from, uint64_t to) const
    {
        // Looks at the first 65 counts one by one and then at the end of the span, so a long span
        // does not cost a long loop. If the end lies beyond 32 bits, Costly would wave it through,
        // so the largest count below that limit is tested in its place.
        for (uint64_t n = from; n <= to && n <= from + 64; ++n)
            if (Costly(n))
                return true;
        return Costly(to) || (to > UINT32_MAX && from <= UINT32_MAX && Costly(UINT32_MAX - 1));
    }
    // The layout after a load, which takes record size, grow step and stride from the bytes.
    void Refresh()
    {
        // Saving has to succeed even after a load that was refused or read damaged bytes: the
        // array must be left in a state that can be written out again.
        std::vector<unsigned char> block(static_cast<size_t>(a->Msg(ARY_SIZE_DATA, nullptr)));
        MSGS_AryDataPos save { block.data(), block.data() + block.size() };
        Check(a->Msg(ARY_SAVE_DATA, &save) == 1);
        // The packed form holds the record size at byte 6 and the grow step at byte 10. They are
        // copied out with memcpy because the offsets are not aligned for a 32-bit read.
        std::memcpy(&recSize, block.data() + 6, 4);
        std::memcpy(&grow, block.data() + 10, 4);
        // The serial form starts with the stride, which an array without storage does not show.
        Ref<IArray> serial(MakeArray(1, 0, 1));
        // Without this the checks would go on using the old stride after a load that changed it,
        // and work out wrong item addresses.
        Check(serial && a->Msg(OBJ_SERIALIZE, serial.get()) == 1);
        std::memcpy(&stride, reinterpret_cast<void*>(serial->Msg(ARY_DATA_PTR, nullptr)), 4);
    }
};

void CheckArray(const Arr& r)
{
    uint32_t count = r.Count(), capacity = r.Capacity();
    Check(count <= capacity);
    // The byte size counts record sizes and not strides: 3 records of 5 bytes with a stride of 8
    // report 15, although the last one starts at byte 16. The product is taken in 64 bits so that
    // a wrapped size cannot pass for a right one.
    Check(static_cast<uint64_t>(r.a->Msg(ARY_BYTE_SIZE, nullptr))
        == static_cast<uint64_t>(count) * r.recSize);
    // The count itself is the first index without a record, so it must give no pointer even where
    // the capacity has room for one.
    Check(r.a->Msg(ARY_ITEM_PTR, MsgParam(count)) == 0);
    if (count)
        Check(r.a->Msg(ARY_ITEM_PTR, MsgParam(count - 1))
            == reinterpret_cast<MRESULT>(r.Data() + static_cast<size_t>(count - 1) * r.stride));
    // The end pointer marks the end of the storage, not of the records in use, hence the capacity
    // here and not the count.
    Check(static_cast<uint64_t>(r.a->Msg(ARY_END_PTR, nullptr) - r.a->Msg(ARY_DATA_PTR, nullptr))
        == static_cast<uint64_t>(capacity) * r.stride);
}

// A source inside the array's own storage, or a buffer of the caller big enough for n records
// (none when that would be large: a stride read from a stream may be huge).
const unsigned char* Source(Input& in, Arr& r, uint32_t n, std::vector<unsigned char>& own)
{
    // The position is drawn from the whole capacity, so it can lie past the records in use, and
    // the added offset can put it in the middle of a record. Taking the capacity as divisor is why
    // an array without storage goes to the other branch.
    if (in.U8() % 2 && r.Capacity()) {
        uint32_t at = in.U16() % r.Capacity();
        return r.Data() + static_cast<size_t>(at) * r.stride + in.U8() % r.stride;
    }
    // The buffer covers at most 65536 records, plus one. StepRecords therefore drops a step whose
    // source is this buffer and whose count is larger; changing one limit means changing the
    // other.
    uint64_t bytes = (std::min<uint64_t>(n, 1u << 16) + 1) * r.stride;
    // Callers treat the null as the null source of an append or insert, so the step still runs,
    // only without data to copy.
    if (bytes > (4u << 20))
        return nullptr;
    own.assign(static_cast<size_t>(bytes), in.U8());
    return own.data();
}

// Steps for a plain record array (not owning) and the byte stream.
void StepRecords(Input& in, Arr& r, Arr& other)
{
    // The count taken here is the whole model of a record array: each case works out the count it
    // expects from this value and from whether the message succeeded. The contents are compared
    // only after a copy.
    uint32_t count = r.Count(), capacity = r.Capacity();
    uint32_t v = Edge(in, count, capacity);
    uint32_t w = Edge(in, count, capacity);
    std::vector<unsigned char> own;
    switch (in.U8() % 24) {
    case 0:
        r.a->Msg(ARY_EMPTY, nullptr);
        Check(r.Count() == 0);
        break;
    case 1:
        if (!r.Costly(v)) {
            MRESULT ok = Send(r.a, ARY_SET_COUNT, v);
            // A refused change must leave the count as it was, and so must the other messages
            // below: the pattern is the new count on success and the old one on failure.
            Check(r.Count() == (ok ? v : count));
        }
        break;
    case 2:
        // The sum is formed in 64 bits; in 32 bits a count of 5 plus 0xFFFFFFFF would come out as
        // 4 and look cheap.
        if (!r.Costly(uint64_t { count } + v))
            Send(r.a, ARY_GROW_FOR, v);
        Check(r.Count() == count);
        break;
    case 3: {
        // The parameter is signed for this message, so the upper half of the range removes
        // records. The sum below relies on wrapping: count 5 with 0xFFFFFFFE, which is -2, gives
        // 3. Only the growing half can be costly.
        auto n = static_cast<int32_t>(v);
        if (n >= 0 && r.Costly(uint64_t { count } + uint32_t(n)))
            break;
        MRESULT ok = Send(r.a, ARY_ADD_COUNT, v);
        Check(r.Count() == (ok ? count + v : count));
        break;
    }
    case 4:
        r.a->Msg(ARY_EXACT_FIT, nullptr);
        Check(r.Count() == count);
        break;
    case 5: {
        // Appending n records: a null source reserves, a source copies.
        uint32_t n = v;
        if (r.Costly(uint64_t { count } + n))
            break;
        const unsigned char* src = in.U8() % 4 == 0 ? nullptr : Source(in, r, n, own);
        if (src && n == 0 && r.stride <= 2)
            n = 1; // a text length would be read up to a 0 that may not be there
        if (src && src >= own.data() && src < own.data() + own.size() && n > (1u << 16))
            break;
        MSGS_AryAppend rec { src, n };
        MRESULT at = r.a->Msg(ARY_APPEND, &rec);
        // With a null source a successful append only makes room, so the count rises only when
        // there was a source as well. An insert differs: there the gap is counted even without
        // one.
        Check(r.Count() == (at && src ? count + n : count));
        break;
    }
    case 6:
    case 7: {
        uint32_t n = v;
        if (r.Costly(uint64_t { count } + n))
            break;
        const unsigned char* src = in.U8() % 4 == 0 ? nullptr : Source(in, r, n, own);
        if (src && src >= own.data() && src < own.data() + own.size() && n > (1u << 16))
            break;
        MSGS_AryInsert rec { src, n, w };
        MRESULT at = r.a->Msg(ARY_INSERT, &rec);
        Check(r.Count() == (at ? count + n : count));
        // The result points at the first new record. An index beyond the end inserts at the end,
        // so with count 5 and w 9 the expected place is record 5. The data pointer is read after
        // the message because the insert may have moved the storage.
        if (at)
            Check(at
                == reinterpret_cast<MRESULT>(
                    r.Data() + static_cast<size_t>(std::min(w, count)) * r.stride));
        break;
    }
    case 8: {
        if (r.Costly(uint64_t { count } + v))
            break;
        MSGS_AryRange rec { v, w };
        MRESULT at = r.a->Msg(ARY_INSERT_MEM, &rec);
        Check(r.Count() == (at ? count + v : count));
        break;
    }
    case 9:
    case 10: {
        MSGS_AryRange rec { v, w };
        MRESULT ok = r.a->Msg(ARY_DELETE, &rec);
        // The first number is how many records to delete, the second where to start. The sum needs
        // 64 bits: 0xFFFFFFFF records from index 1 would wrap to 0 and seem to fit. Deleting none
        // at the very end counts as success.
        Check(ok == (uint64_t { v } + w <= count ? 1 : 0));
        Check(r.Count() == (ok ? count - v : count));
        break;
    }
    case 11: {
        MSGS_AryMove rec { v, w };
        MRESULT ok = r.a->Msg(in.U8() % 2 ? ARY_MOVE_ITEM : ARY_SWAP_ITEMS, &rec);
        (void)ok;
        // Either index may be out of range, so the result is left open; what has to hold is that
        // moving and swapping neither add nor lose records.
        Check(r.Count() == count);
        break;
    }
    case 12: {
        // Another array, or this one, appended.
        Arr& src = in.U8() % 2 ? r : other;
        if (r.Costly(uint64_t { count } + src.Count()))
            break;
        // Read before the message, because the source may be the array itself, whose count changes
        // while it is appended: 4 records have to become 8.
        uint32_t added = src.Count();
        MRESULT ok = r.a->Msg(ARY_APPEND_ARY, src.a);
        Check(r.Count() == (ok ? count + added : count));
        break;
    }
    case 13: {
        IArray* copy = reinterpret_cast<IArray*>(r.a->Msg(ARY_COPY, nullptr));
        Check(copy != nullptr);
        Check(static_cast<uint32_t>(copy->Msg(ARY_COUNT, nullptr)) == count);
        // Compares the last record over the record size only; the padding up to the stride is not
        // part of what a copy must preserve. An empty array has no last record to look at.
        Check(count == 0
            || std::memcmp(reinterpret_cast<void*>(copy->Msg(ARY_ITEM_PTR, MsgParam(count - 1))),
                   r.Data() + static_cast<size_t>(count - 1) * r.stride, r.recSize)
                == 0);
        copy->Release();
        break;
    }
    case 14: {
        // Packed form out and back in.
        std::vector<unsigned char> block(static_cast<size_t>(r.a->Msg(ARY_SIZE_DATA, nullptr)));
        MSGS_AryDataPos save { block.data(), block.data() + block.size() };
        Check(r.a->Msg(ARY_SAVE_DATA, &save) == 1);
        // Damage starts at byte 18, past the record size and grow step that Refresh reads at 6 and
        // 10, so those arrive intact unless the block is cut short below. The size test also keeps
        // the divisor from being 0.
        if (in.U8() % 2 && block.size() > 18)
            block[18 + in.U16() % (block.size() - 18)] ^= in.U8();
        // The new length lies between 0 and the full size, so a block can end anywhere, inside its
        // first fields too.
        if (in.U8() % 4 == 0)
            block.resize(in.U16() % (block.size() + 1));
        MSGS_AryDataPos load { block.data(), block.data() + block.size() };
        r.a->Msg(ARY_LOAD_DATA, &load);
        r.Refresh();
        break;
    }
    case 15: {
        // Serial form into the other array (a stream) or into this one.
        Arr& to = in.U8() % 2 ? other : r;
        uint64_t body = uint64_t { count } * r.stride;
        uint32_t cursor = static_cast<uint32_t>(to.a->Msg(ARY_GET_IX, nullptr));
        // The serial form may land at the end of the target or at its cursor, so the step is
        // dropped if growth from either place would be costly. The cursor counts bytes and is
        // divided by the stride to get records. The 16 leaves room for what is written besides the
        // records.
        if (to.CostlySpan(to.Count(), to.Count() + 16 + body)
            || to.CostlySpan(cursor / to.stride, (uint64_t { cursor } + 16 + body) / to.stride + 1))
            break;
        r.a->Msg(OBJ_SERIALIZE, to.a);
        break;
    }
    case 16: {
        Arr& src = in.U8() % 2 ? other : r;
        // Puts the reading cursor anywhere from the first byte to 63 bytes past the records, so
        // reading may start in the middle of data or beyond its end. The bytes need not form a
        // valid array, hence no check of the result.
        Send(src.a, ARY_SET_IX, v % (uint64_t { src.Count() } * src.stride + 64));
        r.a->Msg(OBJ_DESERIALIZE, src.a);
        r.Refresh();
        break;
    }
    case 17: {
        // The cursor: anywhere within reach of the count, or far beyond it.
        uint64_t reach = uint64_t { count } * r.stride + 64;
        // A cursor far out would make the next put grow the array a long way, so it is folded
        // back: with count 5 and stride 8 the reach is 104, and 1000 becomes 64. The top 256
        // values stay, as adding to them passes the 32-bit limit.
        if (v > reach && v < 0xFFFFFF00)
            v = static_cast<uint32_t>(v % reach);
        Send(r.a, ARY_SET_IX, v);
        break;
    }
    case 18: {
        // The added one lets the pointer be the end of the storage, and keeps the divisor from
        // being 0 when there is none.
        uint32_t at = in.U16() % (capacity * r.stride + 1);
        Send(r.a, ARY_SET_IX_PTR, reinterpret_cast<uintptr_t>(r.Data() + at));
        break;
    }
    case 19: {
        uint32_t cursor = static_cast<uint32_t>(r.a->Msg(ARY_GET_IX, nullptr));
        // A put writes at the cursor, which may lie past the count. The allowance of 32 bytes
        // covers the 24 bytes of values below, and the growth is tested from the cursor as well as
        // from the count.
        if (r.CostlySpan(cursor / r.stride, (uint64_t { cursor } + 32) / r.stride + 1)
            || r.CostlySpan(count, uint64_t { count } + 32 * r.stride))
            break;
        uint64_t values[3] = { in.U32(), in.U32(), in.U32() };
        static const unsigned int kPuts[]
            = { ARY_IX_ADD_UCHAR, ARY_IX_ADD_USHORT, ARY_IX_ADD_UINT };
        static const unsigned int kPtrPuts[] = { ARY_IX_ADD_UINT64, ARY_IX_ADD_FLOAT,
            ARY_IX_ADD_DOUBLE, ARY_IX_ADD_GPOINT2D, ARY_IX_ADD_GPOINT3D };
        // Values 0 to 2 pick a put that takes its number directly, 3 to 7 one that takes a
        // pointer, less three as the index: 5 picks ARY_IX_ADD_DOUBLE. The pointer puts all read
        // from the same buffer.
        uint8_t k = in.U8() % 8;
        if (k < 3)
            Send(r.a, kPuts[k], values[0]);
        else
            r.a->Msg(kPtrPuts[k - 3], values);
        break;
    }
    case 20: {
        uint64_t values[3] = {};
        // Relies on the eight get messages being numbered two apart from ARY_IX_GET_UCHAR on;
        // renumbering them changes what is sent here. The buffer is as large as the one used for
        // the puts.
        r.a->Msg(ARY_IX_GET_UCHAR + 2 * (in.U8() % 8), values);
        break;
    }
    case 21:
        // With the sizes and grow steps that Run starts from, 8 records are never costly; a layout
        // loaded from damaged or foreign bytes can make them so.
        if (!r.Costly(8))
            r.a->Msg(ARY_IX_PUT_LENGTH, nullptr);
        break;
    case 22:
        Send(r.a, ARY_SET_REC_LEN, w);
        break;
    default: {
        // The indexes may be far out of range. The values read are not compared; the point is that
        // typed access by index does not change the count.
        uint32_t u = 0;
        double x = 0;
        MSGS_AryGetInt gi { v, &u };
        MSGS_ArySetInt si { w, in.U32() };
        MSGS_AryGetDbl gd { v, &x };
        MSGS_ArySetDbl sd { w, 1.5 };
        r.a->Msg(ARY_GET_INT, &gi);
        r.a->Msg(ARY_SET_INT, &si);
        r.a->Msg(ARY_GET_DBL, &gd);
        r.a->Msg(ARY_SET_DBL, &sd);
        Check(r.Count() == count);
        break;
    }
    }
    CheckArray(r);
}

// ---- Owning object array ---------------------------------------------------------------------

IMObject* ObjAt(IArray* a, uint32_t i)
{
    // The pointer comes without a reference of its own, as CheckObjects expects a count of 1 while
    // it holds one. The index must be below the count, or the check traps; an empty record gives
    // null.
    IMObject* obj = nullptr;
    MSGS_AryGetObj rec { i, &obj };
    Check(a->Msg(ARY_GET_OBJ, &rec) == 1);
    return obj;
}

void PutObj(IArray* a, uint32_t i, IMObject* obj)
{
    // The record's previous object is not released by this, which the callers rely on: TakeOut
    // clears a record and then releases the object itself.
    MSGS_ArySetObj rec { i, obj };
    Check(a->Msg(ARY_SET_OBJ, &rec) == 1);
}

// The caller's side of shrinking: the objects of the dropped records are taken out first.
void TakeOut(IArray* a, uint32_t from, uint32_t to)
{
    for (uint32_t i = from; i < to; ++i)
        if (IMObject* obj = ObjAt(a, i)) {
            // The record is cleared before the object is released, so the array does not hold a
            // pointer to a destroyed object at any time.
            PutObj(a, i, nullptr);
            obj->Release();
        }
}

// Every item must be a distinct live object or 0, so each is released exactly once.
void CheckObjects(Arr& r)
{
    CheckArray(r);
    uint32_t count = r.Count();
    std::vector<IMObject*> seen;
    for (uint32_t i = 0; i < count; ++i)
        if (IMObject* obj = ObjAt(r.a, i)) {
            // A count above 1 would mean that a step left a reference behind; the sort below then
            // brings equal pointers together, so that an object held by two records is found.
            Check(obj->RefCount() == 1);
            seen.push_back(obj);
        }
    std::sort(seen.begin(), seen.end());
    Check(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
}

void StepObjects(Input& in, Arr& r, uint32_t& tag)
{
    uint32_t count = r.Count(), capacity = r.Capacity();
    uint32_t v = Edge(in, count, capacity);
    uint32_t w = Edge(in, count, capacity);
    switch (in.U8() % 14) {
    case 0:
        r.a->Msg(ARY_EMPTY, nullptr);
        break;
    case 1: {
        if (r.Costly(v))
            break;
        // Setting a lower count drops the records without releasing their objects, so they are
        // taken out before the message. With count 5 and v 3, records 3 and 4 are emptied first;
        // on growth to 8, records 5 to 7 are cleared afterwards.
        if (v < count)
            TakeOut(r.a, v, count);
        if (Send(r.a, ARY_SET_COUNT, v))
            for (uint32_t i = count; i < v; ++i)
                PutObj(r.a, i, nullptr); // records added by growth hold whatever was there
        break;
    }
    case 2: {
        auto n = static_cast<int32_t>(v);
        // The value is widened before it is negated, since -0x80000000 does not fit in 32 bits.
        // With count 5 and n -2, records 3 and 4 are emptied. If more would be dropped than there
        // are, nothing is taken out and the message is still sent.
        if (n < 0 && uint32_t(-int64_t { n }) <= count)
            TakeOut(r.a, count + n, count);
        if (n >= 0 && r.Costly(uint64_t { count } + uint32_t(n)))
            break;
        // The records gained here are not cleared as in case 1, so CheckObjects requires the array
        // to leave them empty itself.
        Send(r.a, ARY_ADD_COUNT, v);
        break;
    }
    case 3:
    case 4: {
        // New objects appended or inserted from the caller's buffer.
        uint32_t n = 1 + in.U8() % 4;
        std::vector<IMObject*> objs;
        for (uint32_t i = 0; i < n; ++i)
            objs.push_back(new Counted(tag++));
        MRESULT at;
        if (in.U8() % 2) {
            MSGS_AryAppend rec { objs.data(), n };
            at = r.a->Msg(ARY_APPEND, &rec);
        } else {
            MSGS_AryInsert rec { objs.data(), n, w };
            at = r.a->Msg(ARY_INSERT, &rec);
        }
        // On success the array owns the new objects. On failure they remain with the caller, and
        // without this release the count at the end of Run would not reach 0.
        if (!at)
            for (IMObject* obj : objs)
                obj->Release();
        break;
    }
    case 5:
    case 6: {
        // Records of the array itself appended, inserted or opened as a gap again: the copies
        // are then cleared, so each object stays held once.
        if (!capacity)
            break;
        uint32_t from = in.U16() % capacity;
        // Up to twice the capacity plus one, so the run of records asked for can reach past the
        // end of the storage it starts in: a capacity of 4 allows up to 9.
        uint32_t n = v % (2 * capacity + 2);
        if (r.Costly(uint64_t { count } + n))
            break;
        const unsigned char* src = r.Data() + size_t { from } * r.stride;
        MSGS_AryAppend append { src, n };
        MSGS_AryInsert insert { src, n, w };
        MSGS_AryRange gap { n, w };
        uint32_t first = std::min(w, count);
        MRESULT at = 0;
        switch (in.U8() % 3) {
        case 0:
            at = r.a->Msg(ARY_APPEND, &append);
            first = count;
            break;
        case 1: at = r.a->Msg(ARY_INSERT, &insert); break;
        default: at = r.a->Msg(ARY_INSERT_MEM, &gap); break;
        }
        // Cleared without a release, because the originals are still held by their own records.
        // For an append the copies start at the old count, for the other two at the insert
        // position, limited to the count.
        if (at)
            for (uint32_t i = first; i < first + n; ++i)
                PutObj(r.a, i, nullptr);
        break;
    }
    case 7:
    case 8: {
        MSGS_AryRange rec { v, w };
        int live = g_live;
        // Objects are counted before the message, as the records are gone after it. Here the array
        // releases the objects itself, unlike when its count is set lower, so g_live must fall by
        // exactly the number found. Empty records do not count.
        uint32_t held = 0;
        bool fits = uint64_t { v } + w <= count;
        for (uint32_t i = w; fits && i < w + v; ++i)
            held += ObjAt(r.a, i) != nullptr;
        MRESULT ok = r.a->Msg(ARY_DELETE, &rec);
        Check(ok == (fits ? 1 : 0));
        Check(g_live == live - static_cast<int>(held));
        break;
    }
    case 9: {
        MSGS_AryMove rec { v, w };
        r.a->Msg(in.U8() % 2 ? ARY_MOVE_ITEM : ARY_SWAP_ITEMS, &rec);
        Check(r.Count() == count);
        break;
    }
    case 10: {
        // A new object into a record: the old one is taken out first.
        auto* obj = new Counted(tag++);
        IMObject* old = nullptr;
        MSGS_AryGetObj get { v, &old };
        // Storing does not release the old object, so that is done here first. If the index is out
        // of range, nothing is fetched, the store fails as well, and the new object goes back to
        // the caller to be released.
        if (r.a->Msg(ARY_GET_OBJ, &get) && old)
            old->Release();
        MSGS_ArySetObj set { v, obj };
        if (!r.a->Msg(ARY_SET_OBJ, &set)) {
            obj->Release();
            Check(v >= count);
        }
        break;
    }
    case 11: {
        int live = g_live;
        IArray* copy = reinterpret_cast<IArray*>(r.a->Msg(ARY_COPY, nullptr));
        Check(copy && static_cast<uint32_t>(copy->Msg(ARY_COUNT, nullptr)) == count);
        copy->Release();
        // The copy may release only what it holds for itself; CheckObjects afterwards confirms
        // that the originals still have one reference each.
        Check(g_live == live);
        break;
    }
    case 12:
        r.a->Msg(ARY_EXACT_FIT, nullptr);
        Check(r.Count() == count);
        break;
    default:
        if (!r.Costly(uint64_t { count } + v))
            Send(r.a, ARY_GROW_FOR, v);
        Check(r.Count() == count);
        break;
    }
    CheckObjects(r);
}

// ---- Id index --------------------------------------------------------------------------------

struct IndexModel {
    // Mirrors the index slot by slot, empty ones included, so the size of the table is the
    // expected capacity.
    IMObject* idx;
    std::vector<uintptr_t> table;
    uint32_t grow;
    // Whole grow steps with at least one slot to spare: with grow 7, id 12 gives 14 and id 13
    // gives 21. The sum is taken in 64 bits so that id 0xFFFFFFFF does not wrap to 0.
    uint64_t NewCapacity(uint32_t id) const { return (uint64_t { id } + 1) / grow * grow + grow; }
    bool Grow(uint32_t id)
    {
        if (table.size() > id)
            return true;
        uint64_t capacity = NewCapacity(id);
        // Growth whose size in bytes does not fit in 32 bits is expected to be refused, and the
        // model then stays as it is. New slots otherwise start out as 0.
        if (capacity > UINT32_MAX || capacity * sizeof(uintptr_t) > UINT32_MAX)
            return false;
        table.resize(static_cast<size_t>(capacity));
        return true;
    }
    // Ids that would grow the table a long way are not sent; ids past the heap's reach are.
    bool Costly(uint32_t id) const
    {
        // Held back are ids outside the table that need more than 16384 slots but whose block
        // could still be allocated. Larger ones go out, since they must fail without changing
        // anything.
        uint64_t capacity = NewCapacity(id);
        return id >= table.size() && capacity > (1u << 14)
            && capacity * sizeof(uintptr_t) <= UINT32_MAX;
    }
};

void StepIndex(Input& in, IndexModel& m, IMObject* const* pool)
{
    auto capacity = static_cast<uint32_t>(m.table.size());
    uint32_t id = Edge(in, capacity, capacity);
    uint32_t id2 = Edge(in, capacity, capacity);
    uintptr_t value = in.U8() % 5 ? reinterpret_cast<uintptr_t>(pool[in.U8() % 4]) : 0;
    MSGS_IdxItem item { id, value };
    switch (in.U8() % 12) {
    case 0:
        Check(static_cast<uintptr_t>(Send(m.idx, IDX_GET_ITEM, id))
            == (id < capacity ? m.table[id] : 0));
        break;
    case 1: {
        if (m.Costly(id))
            break;
        MRESULT ok = m.idx->Msg(IDX_SET_ITEM, &item);
        // Grow changes the model, so it runs only for an id that may be stored; 0xFFFFFFFF is
        // refused before that.
        bool stored = id != 0xFFFFFFFF && m.Grow(id);
        if (stored)
            m.table[id] = value;
        Check(ok == (stored ? 1 : 0));
        break;
    }
    case 2: {
        MRESULT found = Send(m.idx, IDX_FIND, value);
        auto it = std::find(m.table.begin(), m.table.end(), value);
        // The answer is the first slot with the value, and 0 also stands for not found, so a hit
        // in slot 0 looks the same as a miss. Searching for 0 finds the first empty slot.
        Check(found == (it == m.table.end() ? 0 : it - m.table.begin()));
        break;
    }
    case 3:
        Send(m.idx, IDX_REMOVE, id);
        if (id < capacity)
            m.table[id] = 0;
        break;
    case 4: {
        IMObject* copy = reinterpret_cast<IMObject*>(m.idx->Msg(IDX_COPY, nullptr));
        Check(copy != nullptr);
        Check(static_cast<uintptr_t>(Send(copy, IDX_GET_ITEM, id))
            == (id < capacity ? m.table[id] : 0));
        copy->Release();
        break;
    }
    case 5:
        m.idx->Msg(IDX_EMPTY, nullptr);
        // Emptying gives a table of one grow step, whatever size it had before or was created
        // with.
        m.table.assign(m.grow, 0);
        break;
    case 6: {
        if (m.Costly(id))
            break;
        MRESULT ok = m.idx->Msg(IDX_NEW, &item);
        bool stored = false;
        // Unlike IDX_SET_ITEM this does not overwrite: within the table the slot must be empty,
        // and beyond it the table grows.
        if (id != 0xFFFFFFFF && (id < capacity ? m.table[id] == 0 : m.Grow(id))) {
            m.table[id] = value;
            stored = true;
        }
        Check(ok == (stored ? 1 : 0));
        break;
    }
    case 7: {
        MRESULT ok = m.idx->Msg(IDX_CHANGE, &item);
        if (id < capacity && m.table[id]) {
            m.table[id] = value;
            Check(ok == 1);
        } else {
            // Changing an empty or absent slot fails, except that id 0xFFFFFFFF reports success
            // although nothing is stored.
            Check(ok == (id == 0xFFFFFFFF ? 1 : 0));
        }
        break;
    }
    case 8: {
        MSGS_IdxMsg rec { id, MSG_APP_BASE + 1, nullptr };
        MRESULT tag = m.idx->Msg(IDX_MSG, &rec);
        if (id >= capacity || !m.table[id])
            Check(tag == 0);
        break;
    }
    case 9: {
        MSGS_IdxPair rec { id, id2 };
        MRESULT ok = m.idx->Msg(IDX_MOVE_ITEM, &rec);
        bool fits = id < capacity && id2 < capacity;
        Check(ok == (fits ? 1 : 0));
        // The slots between the two ids move up or down by one. Moving 1 to 3 turns a b c d into a
        // c d b, and moving 3 to 1 turns it into a d b c. Both ids must lie in the table, or
        // nothing changes.
        if (fits && id < id2)
            std::rotate(m.table.begin() + id, m.table.begin() + id + 1, m.table.begin() + id2 + 1);
        else if (fits && id > id2)
            std::rotate(m.table.begin() + id2, m.table.begin() + id, m.table.begin() + id + 1);
        break;
    }
    case 10: {
        MSGS_IdxPair rec { id, id2 };
        MRESULT ok = m.idx->Msg(IDX_SWAP_ITEMS, &rec);
        bool fits = id < capacity && id2 < capacity;
        Check(ok == (fits ? 1 : 0));
        if (fits)
            std::swap(m.table[id], m.table[id2]);
        break;
    }
    default: {
        MSGS_IdxNotify on { pool[in.U8() % 4], id, in.U8() };
        MSGS_IdxClearNotify off { on.target, id };
        m.idx->Msg(in.U8() % 2 ? IDX_SET_CHANGE_NOTIFY : IDX_CLEAR_CHANGE_NOTIFY,
            in.U8() % 2 ? static_cast<void*>(&on) : static_cast<void*>(&off));
        break;
    }
    }
    auto* table = reinterpret_cast<const uintptr_t*>(m.idx->Msg(IDX_DATA_PTR, nullptr));
    // After each step the whole table is compared, so a message that touched a slot other than its
    // own is caught even if its result was right.
    Check(std::equal(m.table.begin(), m.table.end(), table));
    Check(Send(m.idx, IDX_GET_ITEM, m.table.size()) == 0);
}

// ---- Name tree (owning) ----------------------------------------------------------------------

const wchar_t* TreeName(INameTree* t, uint32_t i)
{
    return reinterpret_cast<const wchar_t*>(Send(t, NL_IX_NAME, i));
}

// A name from the input, or one inside the tree's pool (possibly the tail of a name).
const wchar_t* PickName(Input& in, std::wstring& own, const wchar_t* inside)
{
    // The offset stays below the length, so a tail has at least one character. Such a pointer may
    // go stale once the container changes its names; callers that need the text after the step
    // copy it first.
    if (inside && in.U8() % 3 == 0) {
        size_t length = std::wcslen(inside);
        return inside + (length ? in.U8() % length : 0);
    }
    // The text is kept in the caller's string, which has to outlive the pointer returned here.
    own = Name(in);
    return own.c_str();
}

void CheckTree(INameTree* t)
{
    auto count = static_cast<uint32_t>(t->Msg(NL_COUNT, nullptr));
    std::vector<IMObject*> seen;
    for (uint32_t i = 0; i < count; ++i) {
        const wchar_t* name = TreeName(t, i);
        Check(name && *name);
        if (i)
            Check(!SameName(TreeName(t, i - 1), name) && std::wstring(TreeName(t, i - 1)) != name);
        // Looking a name up must lead back to the index it came from, which would fail for one of
        // two entries with the same name.
        Check(static_cast<uint32_t>(t->Msg(NL_GET_NAME_IDX, const_cast<wchar_t*>(name))) == i);
        if (auto* obj = reinterpret_cast<IMObject*>(Send(t, NL_IX_OBJECT, i))) {
            Check(obj->RefCount() == 1);
            seen.push_back(obj);
        }
    }
    Check(Send(t, NL_IX_NAME, count) == 0);
    std::sort(seen.begin(), seen.end());
    Check(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
}

void StepTree(Input& in, INameTree* t, uint32_t& tag)
{
    auto count = static_cast<uint32_t>(t->Msg(NL_COUNT, nullptr));
    uint32_t v = Edge(in, count, count);
    std::wstring own;
    const wchar_t* inside = count ? TreeName(t, in.U8() % count) : nullptr;
    const wchar_t* name = PickName(in, own, inside);
    switch (in.U8() % 9) {
    case 0:
    case 1:
    case 2: {
        auto* obj = in.U8() % 8 ? new Counted(tag++) : nullptr;
        MSGS_NlDefine rec { in.U8() % 16 ? name : nullptr, obj };
        MRESULT result = t->Msg(NL_DEFINE, &rec);
        if (result != 0 && obj)
            obj->Release(); // refused: the object stayed with the caller
        break;
    }
    case 3: {
        int live = g_live;
        // What is there is noted before the removal, because the name may point into the tree's
        // own storage and is not used after it. An entry can have a name but no object, so the
        // count and g_live are expected to fall independently. Removing an absent name still
        // returns 0.
        IMObject* held = reinterpret_cast<IMObject*>(t->Msg(NL_OBJECT, const_cast<wchar_t*>(name)));
        bool present = t->Msg(NL_GET_NAME_IDX, const_cast<wchar_t*>(name)) != -1;
        Check(t->Msg(NL_REMOVE, const_cast<wchar_t*>(name)) == 0);
        Check(static_cast<uint32_t>(t->Msg(NL_COUNT, nullptr)) == count - (present ? 1 : 0));
        Check(g_live == live - (held ? 1 : 0));
        break;
    }
    case 4: {
        int live = g_live;
        auto* held = reinterpret_cast<IMObject*>(Send(t, NL_IX_OBJECT, v)); // 0 past the end
        Check(Send(t, NL_IX_REMOVE, v) == 0);
        Check(static_cast<uint32_t>(t->Msg(NL_COUNT, nullptr)) == count - (v < count ? 1 : 0));
        Check(g_live == live - (held ? 1 : 0));
        break;
    }
    case 5: {
        auto* obj = new Counted(tag++);
        MSGS_NlIxReplaceObj rec { v, obj };
        MRESULT result = t->Msg(NL_IX_REPLACE_OBJ, &rec);
        if (result != 0)
            obj->Release();
        // Replacing succeeds exactly for an index below the count; the object then belongs to the
        // tree, otherwise it stays here and has been released above.
        Check((result == 0) == (v < count));
        break;
    }
    case 6: {
        int live = g_live;
        INameTree* copy = reinterpret_cast<INameTree*>(t->Msg(NL_COPY, nullptr));
        Check(copy && static_cast<uint32_t>(copy->Msg(NL_COUNT, nullptr)) == count);
        CheckTree(copy);
        copy->Release();
        Check(g_live == live);
        break;
    }
    case 7:
        t->Msg(NL_EMPTY, nullptr);
        Check(t->Msg(NL_COUNT, nullptr) == 0);
        break;
    default: {
        IMObject* obj = reinterpret_cast<IMObject*>(Send(t, NL_IX_OBJECT, v));
        MRESULT at = t->Msg(NL_GET_OBJ_IDX, obj);
        // An object is found at the first entry that holds it, so the index cannot be beyond the
        // one it was taken from.
        if (obj)
            Check(static_cast<uint32_t>(at) <= v);
        t->Msg(NL_NAME, obj);
        break;
    }
    }
    CheckTree(t);
}

// ---- Name list (not owning) ------------------------------------------------------------------

struct NameListModel {
    // Mirrors the list in its order. The objects are borrowed from the pool in Run, so neither the
    // model nor the steps release them.
    INameTree* nl;
    std::vector<std::pair<std::wstring, IMObject*>> items;
    int Find(const std::wstring& name) const
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (SameName(items[i].first, name))
                return static_cast<int>(i);
        return -1;
    }
};

void StepNameList(Input& in, NameListModel& m, IMObject* const* pool)
{
    auto count = static_cast<uint32_t>(m.items.size());
    uint32_t v = Edge(in, count, count);
    uint32_t w = Edge(in, count, count);
    std::wstring own;
    const wchar_t* inside
        = count ? reinterpret_cast<const wchar_t*>(Send(m.nl, NL_IX_NAME, in.U8() % count))
                : nullptr;
    const wchar_t* name = PickName(in, own, inside);
    // One time in 16 the name becomes a single letter repeated up to 2000 times, so the list has
    // to store names far longer than the usual four characters.
    if (in.U8() % 16 == 0) {
        own.assign(1 + in.U16() % 2000, static_cast<wchar_t>(L'a' + in.U8() % 3));
        name = own.c_str();
    }
    std::wstring text = name; // the name as it was before the step
    IMObject* obj = pool[in.U8() % 4];
    switch (in.U8() % 10) {
    case 0:
    case 1:
    case 2: {
        MSGS_NlDefine rec { name, obj };
        MRESULT result = m.nl->Msg(NL_DEFINE, &rec);
        int at = m.Find(text);
        // Defining a name that exists, in either case of its letters, returns the former object
        // and puts the new one in its place. The spelling stays the first one: after "ab" and then
        // "AB" the list still shows "ab".
        if (at >= 0) {
            Check(result == reinterpret_cast<MRESULT>(m.items[at].second));
            m.items[at].second = obj;
        } else if (result == 0) {
            m.items.emplace_back(text, obj);
        }
        break;
    }
    case 3: {
        m.nl->Msg(NL_REMOVE, const_cast<wchar_t*>(name));
        int at = m.Find(text);
        if (at >= 0)
            m.items.erase(m.items.begin() + at);
        break;
    }
    case 4: {
        MRESULT result = Send(m.nl, NL_IX_REMOVE, v);
        if (v < count) {
            // The list does not own its objects, so a removal hands the pointer back instead of
            // releasing it.
            Check(result == reinterpret_cast<MRESULT>(m.items[v].second));
            m.items.erase(m.items.begin() + v);
        }
        break;
    }
    case 5: {
        MSGS_NlIxReplaceObj rec { v, obj };
        MRESULT result = m.nl->Msg(NL_IX_REPLACE_OBJ, &rec);
        if (v < count) {
            Check(result == reinterpret_cast<MRESULT>(m.items[v].second));
            m.items[v].second = obj;
        } else {
            // Both forms of -1 are accepted, as a 32-bit value and as a full-width one, since the
            // width of the result depends on the platform.
            Check(result == static_cast<MRESULT>(0xFFFFFFFF) || result == -1);
        }
        break;
    }
    case 6: {
        MSGS_NlMoveItem rec { v, w };
        MRESULT ok = m.nl->Msg(NL_IX_MOVE_ITEM, &rec);
        Check(ok == (v < count ? 1 : 0));
        if (v < count) {
            // A target beyond the end means the last place. With 4 entries, moving 0 to 9 gives
            // the target 3, which is the end once the entry has been taken out.
            uint32_t to = std::min(w, count - 1);
            auto item = m.items[v];
            m.items.erase(m.items.begin() + v);
            m.items.insert(m.items.begin() + to, item);
        }
        break;
    }
    case 7: {
        INameTree* copy = reinterpret_cast<INameTree*>(m.nl->Msg(NL_COPY, nullptr));
        Check(copy && static_cast<uint32_t>(copy->Msg(NL_COUNT, nullptr)) == count);
        for (uint32_t i = 0; i < count; ++i)
            Check(Send(copy, NL_IX_OBJECT, i) == reinterpret_cast<MRESULT>(m.items[i].second));
        copy->Release();
        break;
    }
    case 8:
        if (in.U8() % 4 == 0) {
            m.nl->Msg(NL_EMPTY, nullptr);
            m.items.clear();
        }
        break;
    default: {
        MRESULT at = m.nl->Msg(NL_GET_OBJ_IDX, obj);
        int expect = -1;
        for (size_t i = 0; i < m.items.size() && expect < 0; ++i)
            if (m.items[i].second == obj)
                expect = static_cast<int>(i);
        Check(expect < 0 ? at == -1 || at == static_cast<MRESULT>(0xFFFFFFFF) : at == expect);
        m.nl->Msg(NL_NAME, obj);
        break;
    }
    }
    Check(static_cast<uint32_t>(m.nl->Msg(NL_COUNT, nullptr)) == m.items.size());
    for (uint32_t i = 0; i < m.items.size(); ++i) {
        auto* got = reinterpret_cast<const wchar_t*>(Send(m.nl, NL_IX_NAME, i));
        // Compares the exact spelling, where the lookup below ignores case.
        Check(got && m.items[i].first == got);
        Check(Send(m.nl, NL_IX_OBJECT, i) == reinterpret_cast<MRESULT>(m.items[i].second));
        Check(m.nl->Msg(NL_GET_NAME_IDX, const_cast<wchar_t*>(got)) == m.Find(got));
    }
    Check(Send(m.nl, NL_IX_NAME, m.items.size()) == 0);
}

// ---- String list -----------------------------------------------------------------------------

struct StrListModel {
    IStrList* sl;
    std::vector<std::wstring> items;
    void Insert(const std::wstring& s, uint32_t position)
    {
        // A position at or beyond the end appends, so no index is refused.
        if (position < items.size())
            items.insert(items.begin() + position, s);
        else
            items.push_back(s);
    }
};

void StepStrList(Input& in, StrListModel& m)
{
    auto count = static_cast<uint32_t>(m.items.size());
    uint32_t v = Edge(in, count, count);
    uint32_t w = Edge(in, count, count);
    std::wstring own;
    const wchar_t* inside
        = count ? reinterpret_cast<const wchar_t*>(Send(m.sl, STRLIST_GET_STR, in.U8() % count))
                : nullptr;
    const wchar_t* str = PickName(in, own, inside);
    if (in.U8() % 8 == 0) {
        own.assign(1 + in.U16() % 3000, L'q'); // long strings make the buffer grow
        str = own.c_str();
    }
    std::wstring text = str;
    // A string of the list concatenated to itself doubles at each step: a list grown large is
    // emptied instead.
    size_t total = text.size();
    // The one added for each string stands for its closing 0. Past 262144 characters the list is
    // emptied and the step ends there, which also bounds the cost of comparing all strings after
    // each step.
    for (const std::wstring& item : m.items)
        total += item.size() + 1;
    if (total > (1u << 18)) {
        m.sl->Msg(STRLIST_EMPTY, nullptr);
        m.items.clear();
        return;
    }
    switch (in.U8() % 10) {
    case 0:
    case 1: {
        MRESULT result = m.sl->Msg(STRLIST_APPEND, const_cast<wchar_t*>(str));
        m.items.push_back(text);
        Check(result == static_cast<MRESULT>(m.items.size()));
        break;
    }
    case 2: {
        // On an empty list the text becomes the first string, as an append.
        MRESULT result = m.sl->Msg(STRLIST_CONCAT, const_cast<wchar_t*>(str));
        bool wasEmpty = m.items.empty();
        if (wasEmpty)
            m.items.push_back(text);
        else
            m.items.back() += text;
        // A concatenation returns one more than the number of strings, although it adds none: 3
        // strings give 4. On an empty list it gives 1, the same as an append.
        Check(result == static_cast<MRESULT>(m.items.size()) + (wasEmpty ? 0 : 1));
        break;
    }
    case 3:
        Send(m.sl, STRLIST_DELETE, v);
        if (v < count)
            m.items.erase(m.items.begin() + v);
        break;
    case 4:
    case 5: {
        MSGS_StrListInsert rec { str, v };
        m.sl->Msg(STRLIST_INSERT, &rec);
        m.Insert(text, v);
        break;
    }
    case 6: {
        MSGS_StrListPair rec { v, w };
        MRESULT ok = m.sl->Msg(STRLIST_SWAP_ITEMS, &rec);
        bool fits = v < count && w < count;
        Check(ok == (fits ? 1 : 0));
        if (fits)
            std::swap(m.items[v], m.items[w]);
        break;
    }
    case 7: {
        MSGS_StrListPair rec { v, w };
        MRESULT ok = m.sl->Msg(STRLIST_MOVE_ITEM, &rec);
        Check(ok == (v < count ? 1 : 0));
        if (v < count) {
            std::wstring moved = m.items[v];
            m.items.erase(m.items.begin() + v);
            // The string is taken out first, so the target counts in the shortened list. With 4
            // strings, moving 1 to 9 gives min(9, 4) = 4, which is past the 3 that remain and
            // appends.
            m.Insert(moved, std::min(w, count));
        }
        break;
    }
    case 8: {
        IStrList* copy = reinterpret_cast<IStrList*>(m.sl->Msg(STRLIST_COPY, nullptr));
        Check(copy && static_cast<uint32_t>(copy->Msg(STRLIST_COUNT, nullptr)) == count);
        if (count)
            Check(m.items.back()
                == reinterpret_cast<const wchar_t*>(Send(copy, STRLIST_GET_STR, count - 1)));
        copy->Release();
        break;
    }
    default: {
        MRESULT found = m.sl->Msg(STRLIST_FIND_STR, const_cast<wchar_t*>(str));
        int expect = 0;
        // The result is the position plus one, so that 0 can mean not found; of several matches
        // the first one counts.
        for (size_t i = 0; i < m.items.size() && !expect; ++i)
            if (SameName(m.items[i], text))
                expect = static_cast<int>(i) + 1;
        Check(found == expect);
        MSGS_StrListContains rec { str, static_cast<uint8_t>(in.U8() % 2) };
        m.sl->Msg(STRLIST_CONTAINS, &rec);
        // Sent before the list may be emptied below, as the pointer has to be one of a string
        // still in the list.
        if (inside)
            m.sl->Msg(STRLIST_NEXT, const_cast<wchar_t*>(inside));
        if (in.U8() % 16 == 0) {
            m.sl->Msg(STRLIST_EMPTY, nullptr);
            m.items.clear();
        }
        break;
    }
    }
    Check(static_cast<uint32_t>(m.sl->Msg(STRLIST_COUNT, nullptr)) == m.items.size());
    for (uint32_t i = 0; i < m.items.size(); ++i) {
        auto* got = reinterpret_cast<const wchar_t*>(Send(m.sl, STRLIST_GET_STR, i));
        Check(got && m.items[i] == got);
    }
    Check(Send(m.sl, STRLIST_GET_STR, m.items.size()) == 0);
}

// ---- Handle table ----------------------------------------------------------------------------

struct RefModel {
    IMObject* refs;
    // Indexed by handle and of fixed size. Slot 0 stays empty, because handle 0 means failure, and
    // next is where the search for a free slot begins.
    std::vector<uintptr_t> slots;
    uint32_t next = 1;
};

void StepRefs(Input& in, RefModel& m, IMObject* const* pool)
{
    auto capacity = static_cast<uint32_t>(m.slots.size());
    uint32_t h = Edge(in, capacity, capacity);
    switch (in.U8() % 3) {
    case 0: {
        uintptr_t ptr = in.U8() % 8 ? reinterpret_cast<uintptr_t>(pool[in.U8() % 4]) : 0;
        MRESULT handle = Send(m.refs, REF_ADD, ptr);
        uint32_t expect = 0;
        // The search starts after the last slot given out and wraps to 1, so a freed slot is not
        // reused at once. With 4 slots, next at 4 and slot 1 taken, the handle is 2 and next
        // becomes 3. Capacity plus one looks pass every slot; if none is free, or the pointer is
        // 0, the handle is 0.
        if (ptr && capacity >= 2) {
            uint32_t slot = m.next;
            for (uint64_t looks = 0; looks <= capacity; ++looks, ++slot) {
                if (slot >= capacity)
                    slot = 1;
                if (!m.slots[slot]) {
                    m.slots[slot] = ptr;
                    m.next = slot + 1;
                    expect = slot;
                    break;
                }
            }
        }
        Check(handle == expect);
        break;
    }
    case 1:
        Check(static_cast<uintptr_t>(Send(m.refs, REF_GET, h)) == (h < capacity ? m.slots[h] : 0));
        break;
    default:
        Send(m.refs, REF_DEL, h);
        // Only the slot is cleared; next stays, so the following add goes on from where it was.
        if (h < capacity)
            m.slots[h] = 0;
        break;
    }
}

void Run(Input& in)
{
    uint32_t tag = 1;
    static const uint32_t kGrow[] = { 1, 2, 3, 7, 16, 256 };
    static const uint32_t kRecSize[] = { 1, 2, 3, 5, 6, 8, 12, 16 };
    static const uint32_t kAlign[] = { 0, 1, 2, 4, 8 };
    uint32_t recSize = kRecSize[in.U8() % 8], grow = kGrow[in.U8() % 6];
    uint32_t align = kAlign[in.U8() % 5];
    // An alignment of 0 counts as 1, which keeps the rounding below from dividing by 0. Size 5
    // with alignment 4 gives (5 + 3) / 4 * 4 = 8 as the stride.
    uint32_t a1 = align ? align : 1;
    Arr records { MakeArray(recSize, grow, align), recSize, grow, (recSize + a1 - 1) / a1 * a1 };
    uint32_t streamGrow = kGrow[in.U8() % 6];
    Arr stream { MakeArray(streamGrow), 1, streamGrow, 1 };
    uint32_t objGrow = kGrow[in.U8() % 6];
    Arr objects { MakeObjArray(objGrow, true), sizeof(IMObject*), objGrow, sizeof(IMObject*) };
    // Sizes from 0 to 8, so the index may start without any slot and has to grow on its first
    // store.
    uint32_t idxSize = in.U8() % 9, idxGrow = kGrow[in.U8() % 6];
    IndexModel index { MakeIndex(idxSize, idxGrow), std::vector<uintptr_t>(idxSize), idxGrow };
    INameTree* tree = MakeObjNameTree();
    NameListModel names { MakeNameList(), {} };
    StrListModel strings { MakeStrList(), {} };
    // Also from 0 to 8. With 0 or 1 slots there is no usable handle, and each add has to return 0.
    uint32_t refSlots = in.U8() % 9;
    RefModel refs { MakeRefList(refSlots), std::vector<uintptr_t>(refSlots) };
    Check(records.a && stream.a && objects.a && index.idx && tree && names.nl && strings.sl
        && refs.refs);

    // Objects that the index, the name list and the handle table point to without owning.
    IMObject* pool[4];
    for (IMObject*& obj : pool)
        obj = new Counted(0);

    // Each step takes at least one byte, so the loop ends with the input; the limit of 4000 bounds
    // the time of long ones, as many steps compare a whole container.
    for (int steps = 0; in.More() && steps < 4000; ++steps) {
        switch (in.U8() % 8) {
        case 0: StepRecords(in, records, stream); break;
        case 1: StepRecords(in, stream, records); break;
        case 2: StepObjects(in, objects, tag); break;
        case 3: StepIndex(in, index, pool); break;
        case 4: StepTree(in, tree, tag); break;
        case 5: StepNameList(in, names, pool); break;
        case 6: StepStrList(in, strings); break;
        default: StepRefs(in, refs, pool); break;
        }
    }

    records.a->Release();
    stream.a->Release();
    objects.a->Release();
    index.idx->Release();
    tree->Release();
    names.nl->Release();
    strings.sl->Release();
    refs.refs->Release();
    // The pool goes last because the index, the name list and the handle table still hold pointers
    // to its objects until they are released.
    for (IMObject* obj : pool)
        obj->Release();
    // Reached only if the owning array and the tree released each object they took, and the steps
    // released each one that was refused.
    Check(g_live == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs above 64 KiB are passed over: the number of steps is limited anyway, so more bytes
    // would add little but time.
    if (size > (1u << 16))
        return 0;
    GetGPAdr();
    Input in { data, size };
    Run(in);
    return 0;
}
