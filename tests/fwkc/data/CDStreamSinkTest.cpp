// Sinks, linking and the way an error travels down a pipe.

#include "tests/fwkc/data/PipeFixture.h"
#include "tests/support/RecordingObject.h"

#include "fwkc/sdk/IStr.h"

#include <cstring>

using PipeSink = PipeTest;

namespace {

// Runs the bytes from a memory source straight into sink.
void RunInto(IMObject* sink, const std::string& input)
{
    Ref<IDStream> src(MakeDSMemSource(
        const_cast<char*>(input.data()), static_cast<unsigned int>(input.size()), false));
    sink->Msg(PIPE_SOURCE, src.get());
    // The reset carries the whole transfer through before it returns, so callers can read the
    // sink's error and size at once.
    src->Msg(PIPE_RESET, nullptr);
}

} // namespace

TEST_F(PipeSink, MemorySinkTakesExactlyItsCapacity)
{
    const std::string data = RandomBytes(5000, 5);
    // A first run finds the packed size n, from which both capacities are taken; the bytes also
    // serve as the expected contents.
    Outcome packed = Deflate(data);
    const auto n = static_cast<unsigned int>(packed.bytes.size());

    struct Case {
        unsigned int capacity;
        MRESULT error;
        MRESULT size;
    };
    // One capacity fits to the byte, the other is one short. The short one must report size 0, not
    // the count of bytes that did fit.
    for (Case c : { Case { n, 0, n }, Case { n - 1, PIPE_ERR_SINK_FULL, 0 } }) {
        // One byte longer than the packed data, so that block[capacity] exists in both cases and
        // its 0xAA shows a write past the end.
        std::vector<unsigned char> block(n + 1, 0xAA);
        Ref<IDStream> src(MakeDSMemSource(const_cast<char*>(data.data()), 5000, false));
        Ref<IDStream> deflate(MakeCompressZLib());
        Ref<IMObject> sink(MakeDSMemSink(block.data(), c.capacity));
        deflate->Msg(PIPE_SOURCE, src.get());
        sink->Msg(PIPE_SOURCE, deflate.get());
        src->Msg(PIPE_RESET, nullptr);

        EXPECT_EQ(sink->Msg(PIPE_ERROR, nullptr), c.error) << c.capacity;
        EXPECT_EQ(sink->Msg(PIPE_SIZE, nullptr), c.size) << c.capacity;
        EXPECT_EQ(block[c.capacity], 0xAA) << "nothing written past the capacity";
        if (c.error == 0) {
            EXPECT_EQ(std::memcmp(block.data(), packed.bytes.data(), n), 0);
        }
    }
}

TEST_F(PipeSink, AFailedSinkStopsTheNextRunAtItsFirstQuery)
{
    unsigned char block[4];
    Ref<IMObject> sink(MakeDSMemSink(block, sizeof block));
    RunInto(sink.get(), "12345");
    ASSERT_EQ(sink->Msg(PIPE_ERROR, nullptr), PIPE_ERR_SINK_FULL);

    // Two bytes would fit into the block of four, but neither the new source nor its reset clears
    // the error, so the size stays 0.
    RunInto(sink.get(), "12");
    EXPECT_EQ(sink->Msg(PIPE_ERROR, nullptr), PIPE_ERR_SINK_FULL);
    EXPECT_EQ(sink->Msg(PIPE_SIZE, nullptr), 0);
}

TEST_F(PipeSink, AnErrorSentToTheSourceReachesEveryStageDownstream)
{
    Ref<IArray> out(MakeArray(1, 16, 1));
    Ref<IDStream> src(MakeDSMemSource(nullptr, 0, false));
    Ref<IDStream> deflate(MakeCompressZLib());
    Ref<IDStream> inflate(MakeUncompressZLib());
    Ref<IMObject> sink(MakeDSArySink(out.get()));
    deflate->Msg(PIPE_SOURCE, src.get());
    inflate->Msg(PIPE_SOURCE, deflate.get());
    sink->Msg(PIPE_SOURCE, inflate.get());

    // The source returns the code it was sent, which shows that the answer coming back up the
    // linked pipe is still 3.
    EXPECT_EQ(src->Msg(PIPE_ERROR, MsgParam(3)), 3);
    // Each stage, cut off from the stages after it, answers with the code it now holds.
    for (IMObject* stage : { static_cast<IMObject*>(deflate.get()),
             static_cast<IMObject*>(inflate.get()), sink.get() }) {
        stage->Msg(PIPE_SINK, nullptr);
        EXPECT_EQ(stage->Msg(PIPE_ERROR, nullptr), 3);
    }
}

TEST_F(PipeSink, LinkingToASourceSetsBothDirections)
{
    Ref<IArray> out(MakeArray(1, 16, 1));
    unsigned char block[4];
    Ref<IMObject> stages[] = {
        Ref<IMObject>(MakeDSMemSource(nullptr, 0, false)),
        Ref<IMObject>(MakeCompressZLib()),
        Ref<IMObject>(MakeUncompressZLib()),
        Ref<IMObject>(MakeDSArySink(out.get())),
        Ref<IMObject>(MakeDSMemSink(block, sizeof block)),
    };
    for (Ref<IMObject>& stage : stages) {
        // It lives for one pass of the loop, so the stage has to be unlinked before the pass ends
        // or it would keep a pointer to a dead object.
        RecordingObject upstream;
        EXPECT_EQ(stage->Msg(PIPE_SOURCE, &upstream), 0);
        ASSERT_EQ(upstream.calls.size(), 1u);
        EXPECT_EQ(upstream.calls[0].msg, PIPE_SINK);
        EXPECT_EQ(upstream.calls[0].param, stage.get());
        stage->Msg(PIPE_SOURCE, nullptr); // unlinked again: nothing is sent to a null source
    }
}

TEST_F(PipeSink, ArraySinkRefusesAnArrayOfWiderRecords)
{
    // With four-byte records the array cannot take a stream of single bytes; the sink refuses the
    // input as a whole and appends nothing, not even the first four of the seven bytes.
    Ref<IArray> wide(MakeArray(4, 16, 4));
    Ref<IMObject> sink(MakeDSArySink(wide.get()));
    RunInto(sink.get(), "abcdefg");
    EXPECT_EQ(sink->Msg(PIPE_ERROR, nullptr), PIPE_ERR_SINK_FULL);
    EXPECT_EQ(wide->Msg(ARY_COUNT, nullptr), 0);
}

TEST_F(PipeSink, StringSinkJoinsCharactersSplitBetweenSends)
{
    const wchar_t text[] = L"h\u00e9llo \u4e16\u754c";
    // The terminator is left out, because the sink has to end the string itself.
    const std::string bytes(reinterpret_cast<const char*>(text), sizeof text - sizeof(wchar_t));
    Ref<IStr> str(MakeStr(L"old"));
    Ref<IMObject> sink(MakeDSStrSink(str.get()));
    // There is no source in this test, so reset, data and flush are sent by hand in the order of a
    // run.
    sink->Msg(PIPE_RESET, nullptr);
    // With a four-byte wchar_t the eight characters are 32 bytes, sent as ten pieces of three and
    // one of two. The first piece already ends inside a character, so the sink must keep the odd
    // bytes for the next send.
    for (size_t i = 0; i < bytes.size(); i += 3)
        ASSERT_NE(Send(sink.get(), bytes.substr(i, 3)), 0);
    sink->Msg(PIPE_FLUSH, nullptr);

    // The text replaces "old" and is not added to it.
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(str->Msg(STR_GET_TEXT_W, nullptr))),
        std::wstring(text));
    // The size counts characters, not the bytes that were sent.
    EXPECT_EQ(sink->Msg(PIPE_SIZE, nullptr), 8);
}
