// The deflate and inflate stages: round trips, the bytes checked by zlib readers that do not go
// through the pipes, sends in pieces, damaged input, and the stages' own resources.

#include "tests/fwkc/data/PipeFixture.h"
#include "tests/support/NeedProgram.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <zlib.h>

namespace {

const size_t MiB = 1024 * 1024;

// zlib's one-call inflate of data whose size is known: no pipe code involved.
std::string ZlibUncompress(const std::string& packed, size_t size, int* result)
{
    std::string out(size, '\0');
    uLongf n = static_cast<uLongf>(size);
    *result = uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
        reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
    out.resize(n);
    return out;
}

struct RoundTrip {
    const char* name;
    std::string data;
};

void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << c.name;
}

class PipeZLibRoundTrip : public PipeTest, public ::testing::WithParamInterface<RoundTrip> { };

} // namespace

TEST_P(PipeZLibRoundTrip, DeflatedBytesInflateBackExactly)
{
    const std::string& data = GetParam().data;
    Outcome packed = Deflate(data);
    ASSERT_EQ(packed.error, 0u);
    if (data.empty()) {
        EXPECT_TRUE(packed.bytes.empty()) << "nothing sent: not even a zlib header";
    } else {
        int result = Z_DATA_ERROR;
        EXPECT_TRUE(ZlibUncompress(packed.bytes, data.size(), &result) == data);
        EXPECT_EQ(result, Z_OK);
    }

    Outcome unpacked = Inflate(packed.bytes);
    EXPECT_EQ(unpacked.error, 0u);
    EXPECT_EQ(unpacked.bytes.size(), data.size());
    EXPECT_TRUE(unpacked.bytes == data);
    EXPECT_EQ(sys.LiveBlocks(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Data, PipeZLibRoundTrip,
    ::testing::Values(RoundTrip { "Empty", "" }, RoundTrip { "OneByte", "x" },
        RoundTrip { "Random1MiB", RandomBytes(MiB, 1) },
        // Inflates to several times the stage's 512 KiB buffer from a few kilobytes of input.
        RoundTrip { "Repetitive3MiB", RepetitiveBytes(3 * MiB) }),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

using PipeZLib = PipeTest;

TEST_F(PipeZLib, PythonZlibReadsTheDeflatedBytes)
{
    FWK_NEED_PROGRAM("python3");
    TempDir tmp;
    const std::string data = RandomBytes(MiB, 2) + RepetitiveBytes(3 * MiB);
    Outcome packed = Deflate(data);
    ASSERT_EQ(packed.error, 0u);
    ASSERT_TRUE(WriteFileBytes(tmp.file("packed"), packed.bytes));

    std::string cmd = "python3 -c 'import zlib,sys; open(sys.argv[2],\"wb\").write("
                      "zlib.decompress(open(sys.argv[1],\"rb\").read()))' "
        + tmp.file("packed") + " " + tmp.file("plain");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(ReadFileBytes(tmp.file("plain")) == data);
}

TEST_F(PipeZLib, StagesSentInPiecesKeepEveryByte)
{
    const std::string data = RepetitiveBytes(3 * MiB) + RandomBytes(100000, 3);
    Ref<IArray> packedOut(MakeArray(1, 0x100000, 1));
    Ref<IDStream> deflate(MakeCompressZLib());
    Ref<IMObject> packedSink(MakeDSArySink(packedOut.get()));
    packedSink->Msg(PIPE_SOURCE, deflate.get());
    deflate->Msg(PIPE_RESET, nullptr);
    size_t pos = 0;
    for (size_t piece : { 1u, 7u, 4096u, 1000000u }) {
        MRESULT before = packedSink->Msg(PIPE_SIZE, nullptr);
        ASSERT_EQ(Send(deflate.get(), data.substr(pos, piece)), static_cast<MRESULT>(piece));
        // Each send ends with a sync flush: its output is in the sink already.
        EXPECT_GT(packedSink->Msg(PIPE_SIZE, nullptr), before);
        pos += piece;
    }
    ASSERT_EQ(Send(deflate.get(), data.substr(pos)), static_cast<MRESULT>(data.size() - pos));
    deflate->Msg(PIPE_FLUSH, nullptr);
    ASSERT_EQ(packedSink->Msg(PIPE_ERROR, nullptr), 0);
    const std::string packed = Bytes(packedOut.get());

    // Inflated a few bytes at a time, the output of one piece may fill the buffer many times.
    Ref<IArray> out(MakeArray(1, 0x100000, 1));
    Ref<IDStream> inflate(MakeUncompressZLib());
    Ref<IMObject> sink(MakeDSArySink(out.get()));
    sink->Msg(PIPE_SOURCE, inflate.get());
    inflate->Msg(PIPE_RESET, nullptr);
    for (size_t i = 0; i < packed.size(); i += 3) {
        std::string piece = packed.substr(i, 3);
        ASSERT_EQ(Send(inflate.get(), piece), static_cast<MRESULT>(piece.size())) << "at " << i;
    }
    inflate->Msg(PIPE_FLUSH, nullptr);
    EXPECT_EQ(sink->Msg(PIPE_ERROR, nullptr), 0);
    EXPECT_TRUE(Bytes(out.get()) == data);
}

namespace {

struct Damage {
    const char* name;
    std::string (*apply)(std::string packed);
    uint32_t error;
    bool wholeData; // the sink holds exactly the original data
};

void PrintTo(const Damage& c, std::ostream* os)
{
    *os << c.name;
}

class PipeZLibDamaged : public PipeTest, public ::testing::WithParamInterface<Damage> { };

} // namespace

TEST_P(PipeZLibDamaged, EndsWithItsErrorAndNeverHangs)
{
    const Damage& c = GetParam();
    const std::string data = RepetitiveBytes(MiB);
    Outcome packed = Deflate(data);
    ASSERT_EQ(packed.error, 0u);
    Outcome out = Inflate(c.apply(packed.bytes));
    EXPECT_EQ(out.error, c.error);
    EXPECT_EQ(out.bytes == data, c.wholeData);
    EXPECT_EQ(sys.LiveBlocks(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PipeZLibDamaged,
    ::testing::Values(Damage { "BadHeader",
                          [](std::string p) {
                              p[0] = 0x00;
                              return p;
                          },
                          PIPE_ERR_DATA, false },
        Damage { "BadBody",
            [](std::string p) {
                for (size_t i = p.size() / 2; i < p.size() / 2 + 16; ++i)
                    p[i] = static_cast<char>(~p[i]);
                return p;
            },
            PIPE_ERR_DATA, false },
        Damage { "CutShort", [](std::string p) { return p.substr(0, p.size() / 2); }, PIPE_ERR_DATA,
            false },
        // Every data byte arrived, but without the end and its checksum nothing vouches for them.
        Damage { "EndCutOff", [](std::string p) { return p.substr(0, p.size() - 5); },
            PIPE_ERR_DATA, true },
        Damage {
            "CutInHeader", [](std::string p) { return p.substr(0, 1); }, PIPE_ERR_DATA, false },
        Damage { "TrailingBytes", [](std::string p) { return p + std::string(5000, 'x'); },
            PIPE_ERR_NONE, true }),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// The buffers are counted by the system double; zlib's own state is checked by the leak
// checker of the sanitizer build, which reports a stream that was started and never ended.
TEST_F(PipeZLib, StagesGiveBackEverythingHoweverTheyEnd)
{
    const std::string packed = Deflate(RepetitiveBytes(200000)).bytes;
    for (bool inflating : { false, true }) {
        const std::string input = inflating ? packed : RandomBytes(1000, 4);
        auto make = [&] { return inflating ? MakeUncompressZLib() : MakeCompressZLib(); };
        {
            Ref<IArray> out(MakeArray(1, 0x100000, 1));
            Ref<IMObject> sink(MakeDSArySink(out.get()));

            // Never used; flushed without a send; flushed twice.
            Ref<IDStream> unused(make());
            Ref<IDStream> idle(make());
            sink->Msg(PIPE_SOURCE, idle.get());
            idle->Msg(PIPE_RESET, nullptr);
            idle->Msg(PIPE_FLUSH, nullptr);
            idle->Msg(PIPE_FLUSH, nullptr);
            EXPECT_EQ(sink->Msg(PIPE_ERROR, nullptr), 0);
            EXPECT_EQ(sink->Msg(PIPE_SIZE, nullptr), 0) << "nothing sent, nothing out";

            // Started, then reset twice and released, all without a flush.
            Ref<IDStream> open(make());
            sink->Msg(PIPE_SOURCE, open.get());
            open->Msg(PIPE_RESET, nullptr);
            ASSERT_NE(Send(open.get(), input.substr(0, 100)), 0);
            open->Msg(PIPE_RESET, nullptr);
            ASSERT_NE(Send(open.get(), input.substr(0, 100)), 0);
            open->Msg(PIPE_RESET, nullptr);
            ASSERT_NE(Send(open.get(), input), 0);
        }
        EXPECT_EQ(sys.LiveBlocks(), 0u) << (inflating ? "inflate" : "deflate");
    }
}

TEST_F(PipeZLib, AStageWithoutItsBufferFailsToStart)
{
    sys.failAfter = 0;
    Ref<IDStream> deflate(MakeCompressZLib());
    Ref<IDStream> inflate(MakeUncompressZLib());
    sys.failAfter = -1;
    EXPECT_EQ(Run("abc", { deflate.get() }).error, PIPE_ERR_DATA);
    EXPECT_EQ(Run("abc", { inflate.get() }).error, PIPE_ERR_LOAD);
}

// The deflate stage starts with a small buffer and grows it for a large send; when it cannot
// grow, the small one still makes a whole stream.
TEST_F(PipeZLib, DeflateThatCannotGrowItsBufferStillWritesTheWholeStream)
{
    const std::string data = RandomBytes(200000, 5);
    std::string packed(data.size() + data.size() / 4 + 1024, '\0');
    Ref<IDStream> deflate(MakeCompressZLib());
    Ref<IMObject> sink(MakeDSMemSink(reinterpret_cast<unsigned char*>(packed.data()),
        static_cast<unsigned int>(packed.size())));
    sink->Msg(PIPE_SOURCE, deflate.get());
    deflate->Msg(PIPE_RESET, nullptr);
    sys.failAfter = 0;
    EXPECT_EQ(Send(deflate.get(), data), static_cast<MRESULT>(data.size()));
    deflate->Msg(PIPE_FLUSH, nullptr);
    sys.failAfter = -1;
    ASSERT_EQ(sink->Msg(PIPE_ERROR, nullptr), 0);
    packed.resize(static_cast<size_t>(sink->Msg(PIPE_SIZE, nullptr)));
    Outcome out = Inflate(packed);
    EXPECT_EQ(out.error, 0u);
    EXPECT_TRUE(out.bytes == data);
}

// A few kilobytes that inflate to megabytes: the stage stops at its maximum instead of growing
// the sink to whatever the stream holds.
TEST_F(PipeZLib, InflateEndsWithAnErrorPastItsMaximumOutput)
{
    const std::string data(4 * MiB, 'z');
    Outcome packed = Deflate(data);
    ASSERT_EQ(packed.error, 0u);
    ASSERT_LT(packed.bytes.size(), 64 * 1024u);
    struct Case {
        uint64_t max;
        uint32_t error;
        size_t atMost; // bytes the sink may hold
    };
    const Case cases[] = {
        { data.size(), 0, data.size() }, // exactly the maximum
        { data.size() - 1, PIPE_ERR_DATA, data.size() - 1 },
        { 1000, PIPE_ERR_DATA, 1000 },
        { 0, PIPE_ERR_DATA, 0 },
    };
    for (const Case& c : cases) {
        Ref<IDStream> inflate(MakeUncompressZLib(c.max));
        Outcome out = Run(packed.bytes, { inflate.get() });
        EXPECT_EQ(out.error, c.error) << c.max;
        EXPECT_LE(out.bytes.size(), c.atMost) << c.max;
        if (c.error == 0) {
            EXPECT_TRUE(out.bytes == data);
        }
    }
}
