// PDF documents of page images through cairo: the paper sizes, the file's name and the
// temporary file it is written under.

#include "platform/PdfWriter.h"
#include "tests/support/TestFiles.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <regex>
#include <vector>

namespace {

// The tests write PDF files into a temporary folder of their own and judge the writer by what is
// then on disk: the folder's names and the bytes of the files. A document goes through Begin,
// AddPage and Finish in that order, and the folder is listed between the steps to see when the
// final name appears. This helper counts page objects in the raw bytes; the [^s] keeps the page
// tree's "/Type /Pages" out of the count.
int Pages(const std::string& file)
{
    std::string pdf = ReadFileBytes(file);
    std::regex page("/Type\\s*/Page[^s]");
    return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

std::vector<std::string> Names(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    for (dirent* e; d && (e = readdir(d));) {
        // Skips "." and ".." but keeps a hidden name such as ".job", so a temporary file with a
        // leading dot is still counted.
        if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.'))
            names.push_back(e->d_name);
    }
    if (d)
        closedir(d);
    // readdir gives names in no set order, so they are sorted for comparing with a fixed list. A
    // folder that can't be opened gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PdfWriter, PagesAre300DotsPerInchAQuarterInchInsideThePaper)
{
    platform::PaperSize a4 = platform::A4Paper(), letter = platform::LetterPaper();
    // A4 is 595.28 pt wide: 595.28 / 72 * 300 is about 2480 dots, less a margin of 75 on both
    // sides gives 2330. Letter is 8.5 * 300 - 150 = 2400.
    EXPECT_EQ(a4.pageWidth, 2330);
    EXPECT_EQ(a4.pageHeight, 3358);
    EXPECT_EQ(a4.margin, 75);
    EXPECT_NEAR(a4.widthPt, 595.28, 0.01);
    EXPECT_EQ(letter.pageWidth, 2400);
    EXPECT_EQ(letter.pageHeight, 3150);
    TempDir dir;
    WriteFileBytes(dir.file("papersize"), "letter\n");
    EXPECT_EQ(platform::DefaultPaper(dir.file("papersize")).pageWidth, 2400);
    WriteFileBytes(dir.file("papersize"), "a4\n");
    EXPECT_EQ(platform::DefaultPaper(dir.file("papersize")).pageWidth, 2330);
    // With no file to read the paper is A4.
    EXPECT_EQ(platform::DefaultPaper(dir.file("missing")).pageWidth, 2330);
}

TEST(PdfWriter, TheDocumentAppearsUnderItsNameOnlyWhenFinished)
{
    TempDir dir;
    std::vector<uint32_t> white(100 * 50, 0xFFFFFFFF);
    // The last number is the bytes in a row: 100 pixels of 4 bytes. The view only points at the
    // vector's pixels.
    platform::ImageView page { reinterpret_cast<const uint8_t*>(white.data()), 100, 50, 400 };
    platform::PdfWriter pdf;
    ASSERT_TRUE(pdf.Begin(dir.file("job.pdf"), platform::A4Paper()));
    ASSERT_TRUE(pdf.AddPage(page));
    ASSERT_TRUE(pdf.AddPage(page));
    EXPECT_EQ(Names(dir.path()).size(), 1u);  // the temporary file only
    ASSERT_TRUE(pdf.Finish(false));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string> { "job.pdf" });
    EXPECT_EQ(Pages(dir.file("job.pdf")), 2);
}

TEST(PdfWriter, AFileThatAppearedMeanwhileIsNotReplaced)
{
    TempDir dir;
    std::vector<uint32_t> white(10 * 10, 0xFFFFFFFF);
    platform::ImageView page { reinterpret_cast<const uint8_t*>(white.data()), 10, 10, 40 };
    {
        platform::PdfWriter pdf;
        ASSERT_TRUE(pdf.Begin(dir.file("job.pdf"), platform::A4Paper()));
        pdf.AddPage(page);
        // The name was free at Begin and is taken only now, so it is Finish that has to notice,
        // and it must leave the other file's bytes alone.
        WriteFileBytes(dir.file("job.pdf"), "mine");
        EXPECT_FALSE(pdf.Finish(false));
    }
    EXPECT_EQ(ReadFileBytes(dir.file("job.pdf")), "mine");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string> { "job.pdf" });
    // An unfinished document leaves nothing behind.
    {
        platform::PdfWriter pdf;
        // The writer is destroyed at the end of this block without Finish, which has to remove its
        // temporary file.
        ASSERT_TRUE(pdf.Begin(dir.file("other.pdf"), platform::A4Paper()));
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string> { "job.pdf" });
    EXPECT_FALSE(platform::PdfWriter().Begin(dir.file("no/such/folder.pdf"), platform::A4Paper()));
}

TEST(PdfWriter, FreeNamesCountUpFromTwo)
{
    TempDir dir;
    EXPECT_EQ(platform::FreeFileName(dir.path(), "qolm print job", ".pdf"), dir.file("qolm print job.pdf"));
    WriteFileBytes(dir.file("qolm print job.pdf"), "");
    WriteFileBytes(dir.file("qolm print job 2.pdf"), "");
    // The plain name and "2" both exist, though empty, so the next free number is 3.
    EXPECT_EQ(platform::FreeFileName(dir.path(), "qolm print job", ".pdf"), dir.file("qolm print job 3.pdf"));
}

} // namespace
