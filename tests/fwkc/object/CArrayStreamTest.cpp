// The array as a byte stream: puts and gets, the cursor, and the serial form.

#include "tests/fwkc/object/CArrayFixture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using CArrayStreamTest = ArrayTest;

// Appending leaves the cursor at 0, so the stream made here is ready to be read from its start
// without setting the index first.
Ref<IArray> StreamOf(const std::string& bytes, unsigned int grow = 0)
{
    Ref<IArray> s(MakeArray(grow));
    MSGS_AryAppend add { bytes.data(), static_cast<uint32_t>(bytes.size()) };
    // An n of 0 asks the array to measure a zero-ended text, so an empty string is better not
    // sent.
    if (!bytes.empty())
        Send(s.get(), ARY_APPEND, &add);
    return s;
}

// 8 * 3 doubles in a record array of stride 8.
Ref<IArray> ThreeDoubles()
{
    Ref<IArray> a(MakeArray(8, 0, 8));
    // The records must exist before they are set, since the setter refuses an index at or beyond
    // the count. The values become 1, 2 and 3.
    SendV(a.get(), ARY_ADD_COUNT, 3);
    for (uint32_t i = 0; i < 3; ++i) {
        MSGS_ArySetDbl set { i, 1.0 + i };
        Send(a.get(), ARY_SET_DBL, &set);
    }
    return a;
}

// Stride 8, grow step 256, alignment 8 and count 3 fill 16 bytes, followed by the three doubles.
// The step is 256 because the array was made with 0, which selects that default.
const std::string kThreeDoublesForm("\x08\0\0\0"
                                    "\0\x01\0\0"
                                    "\x08\0\0\0"
                                    "\x03\0\0\0"
                                    "\0\0\0\0\0\0\xf0\x3f"
                                    "\0\0\0\0\0\0\0\x40"
                                    "\0\0\0\0\0\0\x08\x40",
    40);

TEST_F(CArrayStreamTest, PutsWriteLittleEndianBytesThatGetsReadBack)
{
    Ref<IArray> s(MakeArray(0u));
    uint64_t u64 = 0x0102030405060708;
    float f = 1.0f;
    double d = -2.0;
    double p2[2] = { 1.0, 0.5 };
    double p3[3] = { 0.0, 0.0, 2.0 };
    // The value is passed in the parameter itself and cut to the width of the put: 0x112 leaves
    // 0x12, and 0x13456 below leaves 0x3456. From the 64-bit put on, the parameter is a pointer to
    // the value.
    SendV(s.get(), ARY_IX_ADD_UCHAR, 0x112);
    SendV(s.get(), ARY_IX_ADD_USHORT, 0x13456);
    SendV(s.get(), ARY_IX_ADD_UINT, 0x789abcde);
    Send(s.get(), ARY_IX_ADD_UINT64, &u64);
    Send(s.get(), ARY_IX_ADD_FLOAT, &f);
    Send(s.get(), ARY_IX_ADD_DOUBLE, &d);
    Send(s.get(), ARY_IX_ADD_GPOINT2D, p2);
    Send(s.get(), ARY_IX_ADD_GPOINT3D, p3);
    const std::string expected("\x12"
                               "\x56\x34"
                               "\xde\xbc\x9a\x78"
                               "\x08\x07\x06\x05\x04\x03\x02\x01"
                               "\0\0\x80\x3f"
                               "\0\0\0\0\0\0\0\xc0"
                               "\0\0\0\0\0\0\xf0\x3f"
                               "\0\0\0\0\0\0\xe0\x3f"
                               "\0\0\0\0\0\0\0\0"
                               "\0\0\0\0\0\0\0\0"
                               "\0\0\0\0\0\0\0\x40",
        67);
    EXPECT_EQ(BytesOf(s.get()), expected);
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 67);

    // Puts and gets share one cursor, so it has to go back to the start. The gets must then follow
    // the order of the puts, because the bytes carry no mark of their type.
    SendV(s.get(), ARY_SET_IX, 0);
    unsigned char c = 0;
    uint16_t us = 0;
    uint32_t ui = 0;
    uint64_t ul = 0;
    float gf = 0;
    double gd = 0, g2[2] = {}, g3[3] = {};
    Send(s.get(), ARY_IX_GET_UCHAR, &c);
    Send(s.get(), ARY_IX_GET_USHORT, &us);
    Send(s.get(), ARY_IX_GET_UINT, &ui);
    Send(s.get(), ARY_IX_GET_UINT64, &ul);
    Send(s.get(), ARY_IX_GET_FLOAT, &gf);
    Send(s.get(), ARY_IX_GET_DOUBLE, &gd);
    Send(s.get(), ARY_IX_GET_GPOINT2D, g2);
    Send(s.get(), ARY_IX_GET_GPOINT3D, g3);
    EXPECT_EQ(c, 0x12);
    EXPECT_EQ(us, 0x3456);
    EXPECT_EQ(ui, 0x789abcdeu);
    EXPECT_EQ(ul, u64);
    EXPECT_EQ(gf, f);
    EXPECT_EQ(gd, d);
    EXPECT_EQ(g2[1], 0.5);
    EXPECT_EQ(g3[2], 2.0);
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 67);
}

TEST_F(CArrayStreamTest, APutInTheMiddleOverwritesAndStillAddsToTheCount)
{
    Ref<IArray> s(StreamOf("abcdef"));
    SendV(s.get(), ARY_SET_IX, 2);
    SendV(s.get(), ARY_IX_ADD_USHORT, 0x5958);
    // 0x5958 is stored low byte first as XY over the c and d. The count still rises by 2, from 6
    // to 8, which brings two zero bytes of spare storage into view.
    EXPECT_EQ(BytesOf(s.get()), std::string("abXYef\0\0", 8));
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 4);
}

TEST_F(CArrayStreamTest, APutBeyondTheStorageGrowsItToTheCursor)
{
    Ref<IArray> s(MakeArray(4));
    SendV(s.get(), ARY_SET_IX, 1000);
    SendV(s.get(), ARY_IX_ADD_UINT, 0x01020304);
    // The count rises only by the 4 bytes written, although they lie at 1000 to 1003. Count and
    // cursor are independent here, so the bytes must be looked for in the storage, not through the
    // count.
    EXPECT_EQ(CountOf(s.get()), 4u);
    EXPECT_GE(CapacityOf(s.get()), 1004u);
    EXPECT_EQ(std::memcmp(DataOf(s.get()) + 1000, "\x04\x03\x02\x01", 4), 0);
}

TEST_F(CArrayStreamTest, AGetThatDoesNotFitReadsNothing)
{
    const std::string written(30, '\xAA');
    struct Case {
        unsigned int msg;
        uint32_t size;
    } cases[] = {
        { ARY_IX_GET_UCHAR, 1 },
        { ARY_IX_GET_USHORT, 2 },
        { ARY_IX_GET_UINT, 4 },
        { ARY_IX_GET_UINT64, 8 },
        { ARY_IX_GET_FLOAT, 4 },
        { ARY_IX_GET_DOUBLE, 8 },
        { ARY_IX_GET_GPOINT2D, 16 },
        { ARY_IX_GET_GPOINT3D, 24 },
    };
    for (const Case& c : cases) {
        // Storage beyond the count holds bytes too: a get must not see them.
        Ref<IArray> s(StreamOf(written));
        // Marks the whole storage behind the count, so a get bounded by the capacity instead of
        // the count would show 0xBB in its result.
        std::memset(DataOf(s.get()) + 30, 0xBB, CapacityOf(s.get()) - 30);
        unsigned char out[24];

        // The last offset from which the value still lies within the 30 bytes: 22 for a double, 6
        // for a point of 24 bytes.
        uint32_t fits = 30 - c.size;
        SendV(s.get(), ARY_SET_IX, fits);
        Send(s.get(), c.msg, out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), c.size), std::string(c.size, '\xAA'));
        EXPECT_EQ(Send(s.get(), ARY_GET_IX), 30);

        SendV(s.get(), ARY_SET_IX, fits + 1);
        // The filling tells a cleared result from an untouched one. A get that does not fit writes
        // zeros over the whole value and leaves the cursor where it was.
        std::memset(out, 0x55, sizeof out);
        Send(s.get(), c.msg, out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), c.size), std::string(c.size, '\0'))
            << std::hex << c.msg;
        EXPECT_EQ(Send(s.get(), ARY_GET_IX), fits + 1);
    }
}

TEST_F(CArrayStreamTest, CursorMessages)
{
    Ref<IArray> s(StreamOf("abcdef"));
    Send(s.get(), ARY_IX_TO_END);
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 6);
    EXPECT_EQ(Send(s.get(), ARY_IX_PTR), Send(s.get(), ARY_DATA_PTR) + 6);
    Send(s.get(), ARY_SET_IX_PTR, DataOf(s.get()) + 2);
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 2);
    // An address outside the storage is no position in it, so the message must be ignored and the
    // cursor stay at 2.
    char elsewhere = 0;
    Send(s.get(), ARY_SET_IX_PTR, &elsewhere);
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 2);
}

TEST_F(CArrayStreamTest, PutLengthWritesTheByteCountFirst)
{
    Ref<IArray> s(StreamOf("0123456789"));
    // The count, 10, goes over the first four bytes as they are and shifts nothing, so a stream
    // should keep those bytes free for it. Unlike a put, this leaves the count alone. The result
    // is 0 although the length was written.
    EXPECT_EQ(Send(s.get(), ARY_IX_PUT_LENGTH), 0);
    EXPECT_EQ(BytesOf(s.get()),
        std::string("\x0a\0\0\0"
                    "456789",
            10));
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 4);

    Ref<IArray> small(MakeArray(2)); // room for 2 bytes: grows to hold the length
    Send(small.get(), ARY_IX_PUT_LENGTH);
    EXPECT_GE(CapacityOf(small.get()), 4u);
    // The room gained for the length does not count as contents: the length written is 0, and so
    // is the count afterwards.
    EXPECT_EQ(CountOf(small.get()), 0u);
    EXPECT_EQ(BytesOf(small.get(), 4), std::string(4, '\0'));
}

TEST_F(CArrayStreamTest, SetRecLenWritesTheBytesSinceAnOffset)
{
    Ref<IArray> s(MakeArray(0u));
    SendV(s.get(), ARY_IX_ADD_UINT, 0); // placeholder
    for (int i = 0; i < 3; ++i)
        SendV(s.get(), ARY_IX_ADD_UCHAR, 'x');
    // The length runs from the offset to the count and includes the four bytes it is written into:
    // 4 + 3 = 7.
    Send(s.get(), ARY_SET_REC_LEN, MsgParam(0));
    EXPECT_EQ(BytesOf(s.get()), std::string("\x07\0\0\0xxx", 7));
    // Four bytes at offset 5 would end at 9, beyond the count of 7, so nothing is written.
    Send(s.get(), ARY_SET_REC_LEN, MsgParam(5)); // would end past the count
    EXPECT_EQ(BytesOf(s.get()), std::string("\x07\0\0\0xxx", 7));
}

TEST_F(CArrayStreamTest, StringsGoInAsEightOrSixteenBitUnits)
{
    // The 8-bit form keeps the low byte of each character, so 0x4e2d becomes 0x2d. Both forms end
    // with a zero unit, which gives 4 + 8 = 12 bytes.
    TextStr text(L"A\u00e9\u4e2d");
    Ref<IArray> s(MakeArray(0u));
    Send(s.get(), ARY_ADD_STR8, &text);
    Send(s.get(), ARY_ADD_STR16, &text);
    EXPECT_EQ(BytesOf(s.get()),
        std::string("A\xe9\x2d\0"
                    "A\0\xe9\0\x2d\x4e\0\0",
            12));
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 12);
}

TEST_F(CArrayStreamTest, SerialisingThreeDoublesWritesSixteenPlusTwentyFourBytes)
{
    Ref<IArray> a(ThreeDoubles());
    // One byte in front shows that the form goes in at the cursor and not at offset 0, so the
    // cursor ends at 1 + 40.
    Ref<IArray> s(StreamOf("\x7f"));
    Send(s.get(), ARY_IX_TO_END);
    EXPECT_EQ(Send(a.get(), OBJ_SERIALIZE, s.get()), 1);
    EXPECT_EQ(BytesOf(s.get()), "\x7f" + kThreeDoublesForm);
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 41);

    // Starts with another grow step and a record of its own, both of which the form must replace.
    Ref<IArray> back(MakeArray(8, 4, 8));
    SendV(back.get(), ARY_ADD_COUNT, 1);
    SendV(s.get(), ARY_SET_IX, 1);
    // The answer is 0 even when the form was read in full, so success has to be told from the
    // cursor and the count.
    EXPECT_EQ(Send(back.get(), OBJ_DESERIALIZE, s.get()), 0);
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 41);
    ASSERT_EQ(CountOf(back.get()), 3u);
    EXPECT_EQ(BytesOf(back.get()), BytesOf(a.get()));
    EXPECT_EQ(CapacityOf(back.get()), 256u); // the grow step came with the form
}

TEST_F(CArrayStreamTest, SerialisingAtACursorPastTheCountWritesTheWholeForm)
{
    Ref<IArray> a(ThreeDoubles());
    Ref<IArray> s(StreamOf("\x7f"));
    SendV(s.get(), ARY_SET_IX, 100);
    EXPECT_EQ(Send(a.get(), OBJ_SERIALIZE, s.get()), 1);
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 140);
    // A put past the count grows the count by its own size only, so the form lies in the
    // storage beyond it.
    auto* data = reinterpret_cast<const char*>(Send(s.get(), ARY_DATA_PTR));
    // Stops the test before it reads up to offset 140, should the storage not reach that far.
    ASSERT_GE(Send(s.get(), ARY_END_PTR) - reinterpret_cast<MRESULT>(data), 140);
    EXPECT_EQ(std::string(data + 100, 40), kThreeDoublesForm);
}

TEST_F(CArrayStreamTest, SerialiseWritesNothingWhenTheStreamCannotGrow)
{
    Ref<IArray> a(ThreeDoubles());
    // The first header field alone would fit in the 4 bytes at hand. Room for the whole form must
    // therefore be secured before anything is written, or half a header would stay behind.
    Ref<IArray> s(MakeArray(4));
    sys.failAfter = 0;
    EXPECT_EQ(Send(a.get(), OBJ_SERIALIZE, s.get()), 0);
    EXPECT_EQ(CountOf(s.get()), 0u);
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 0);
}

// A serial form's header followed by `body` bytes.
std::string SerialForm(uint32_t stride, uint32_t grow, uint32_t align, uint32_t count, size_t body)
{
    // The fields stand in the order of the serial form, count last, each with its low byte first.
    std::string out;
    for (uint32_t v : { stride, grow, align, count })
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(v >> (8 * i));
    return out + std::string(body, '\x11');
}

TEST_F(CArrayStreamTest, DeserialisingABadFormLeavesTheArrayEmptyAndTheCursor)
{
    std::vector<std::string> bad;
    for (size_t n = 0; n < kThreeDoublesForm.size(); ++n)
        bad.push_back(kThreeDoublesForm.substr(0, n));
    bad.push_back(SerialForm(8, 0, 8, 0xffffffff, 8)); // count far beyond the bytes
    // 2 * 0x80000000 is 2^32 and would come out as 0, which the 8 bytes of body would seem to
    // satisfy.
    bad.push_back(SerialForm(0x80000000, 0, 8, 2, 8)); // count * stride wraps in 32 bits
    bad.push_back(SerialForm(4, 0, 4, 1, 4)); // stride below the record size
    bad.push_back(SerialForm(0, 0, 1, 5, 0)); // stride 0
    bad.push_back(SerialForm(8, 0, 0x80000000, 1, 8)); // absurd alignment
    bad.push_back(SerialForm(0xffffff00, 255, 1, 0, 0)); // empty, with an absurd stride
    for (const std::string& form : bad) {
        Ref<IArray> s(StreamOf(form));
        Ref<IArray> a(ThreeDoubles());
        EXPECT_EQ(Send(a.get(), OBJ_DESERIALIZE, s.get()), 0);
        EXPECT_EQ(CountOf(a.get()), 0u) << "form of " << form.size() << " bytes";
        // The cursor stays at the start of a refused form. As the result is 0 either way, this is
        // how a caller can see that nothing was taken.
        EXPECT_EQ(Send(s.get(), ARY_GET_IX), 0);
        // The form carries the stride but no record size, so the array keeps its own, and a stride
        // is judged against it.
        EXPECT_EQ(Send(a.get(), ARY_GET_REC_LEN), 8);
    }
    // An empty form whose stride a record of 8 bytes may have at the largest alignment.
    Ref<IArray> s(StreamOf(SerialForm(64, 0, 64, 0, 0)));
    Ref<IArray> a(ThreeDoubles());
    Send(a.get(), OBJ_DESERIALIZE, s.get());
    EXPECT_EQ(CountOf(a.get()), 0u);
    EXPECT_EQ(Send(s.get(), ARY_GET_IX), 16);
}

TEST_F(CArrayStreamTest, DeserialisingAHostileGrowStepReservesNoMoreThanTheRecords)
{
    Ref<IArray> s(StreamOf(SerialForm(8, 0xffffffff, 8, 2, 16)));
    Ref<IArray> a(MakeArray(8, 0, 8));
    Send(a.get(), OBJ_DESERIALIZE, s.get());
    EXPECT_EQ(CountOf(a.get()), 2u);
    // Rounding up to the step would ask for 0xffffffff records of 8 bytes; the two records in the
    // form are all that is reserved for.
    EXPECT_EQ(CapacityOf(a.get()), 2u);
}

} // namespace
