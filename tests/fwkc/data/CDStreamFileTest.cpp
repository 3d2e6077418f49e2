// File sources and file sinks: whole files in, files written at flush, and files never written
// when the run failed.

#include "tests/fwkc/data/PipeFixture.h"
#include "tests/support/TestFiles.h"

#include <sys/stat.h>

namespace {

// Sends a file through a deflate stage and an inflate stage into a second file and expects the
// same bytes back. Copy builds a new pipe for each call, runs it and returns the error that the
// sink holds, so a test needs only paths and the text mode. Failed runs must also leave no output
// file behind.
class CDStreamFile : public PipeTest {
protected:
    // Copies the file from through deflate and inflate into the file to; the sink's error.
    MRESULT Copy(const std::wstring& from, const std::wstring& to, bool text)
    {
        Ref<IDStream> src(MakeDSFileSource(from.c_str(), text));
        Ref<IDStream> deflate(MakeCompressZLib());
        Ref<IDStream> inflate(MakeUncompressZLib());
        Ref<IMObject> sink(MakeDSFileSink(to.c_str(), text));
        deflate->Msg(PIPE_SOURCE, src.get());
        inflate->Msg(PIPE_SOURCE, deflate.get());
        sink->Msg(PIPE_SOURCE, inflate.get());
        // The reset of the source starts the run, so all three links have to be in place before
        // it.
        src->Msg(PIPE_RESET, nullptr);
        return sink->Msg(PIPE_ERROR, nullptr);
    }

    static bool Exists(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }

    TempDir tmp;
};

} // namespace

TEST_F(CDStreamFile, FilesPassThroughAPipeAsBytesAndAsText)
{
    for (bool text : { false, true }) {
        // The text has two-byte and three-byte UTF-8 characters, so a wrong conversion in either
        // direction changes the bytes.
        const std::string content
            = text ? "caf\xC3\xA9 \xE4\xB8\x96\nline two\n" : RandomBytes(300000, 6);
        ASSERT_TRUE(WriteFileBytes(tmp.file("in"), content));
        EXPECT_EQ(Copy(tmp.wfile("in"), tmp.wfile("out"), text), 0) << text;
        // Compared inside EXPECT_TRUE so that a failure does not print 300000 bytes.
        EXPECT_TRUE(ReadFileBytes(tmp.file("out")) == content) << text;
    }
    EXPECT_EQ(sys.LiveBlocks(), 0u) << "the source gave its file block back";
}

TEST_F(CDStreamFile, FailedRunsWriteNoFile)
{
    ASSERT_TRUE(WriteFileBytes(tmp.file("in"), "data"));
    // 300 characters exceed the 255 that common file systems allow for one name.
    const std::wstring tooLong = tmp.wfile(std::string(300, 'n'));
    struct Case {
        const char* name;
        std::wstring from;
        std::wstring to;
        MRESULT error;
    };
    const Case cases[] = {
        { "MissingSource", tmp.wfile("missing"), tmp.wfile("out"), PIPE_ERR_LOAD },
        { "NameTooLong", tmp.wfile("in"), tooLong, PIPE_ERR_WRITE },
        { "NoSuchFolder", tmp.wfile("in"), tmp.wfile("none/out"), PIPE_ERR_WRITE },
    };
    for (const Case& c : cases) {
        for (bool text : { false, true }) {
            EXPECT_EQ(Copy(c.from, c.to, text), c.error) << c.name << " text " << text;
            // Each test has its own folder, so a file found here can only come from these runs.
            EXPECT_FALSE(Exists(tmp.file("out"))) << c.name;
        }
    }
}
