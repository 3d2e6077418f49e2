// docprobe's document type list text: one type a line, bad lines reported and skipped.

#include "tools/docprobe/DocTypeText.h"

#include <gtest/gtest.h>

// ParseDocTypeText hands back the good types and the error texts side by side, so both lists are
// checked after one call. A bad line costs only itself: of the nine lines here, 2, 4 and 9 become
// types and 5 to 8 become errors, while the comment and the blank line give neither but still
// count in the line numbers.
TEST(DocTypeText, ReadsTypesAndReportsBadLines)
{
    DocTypeText t = ParseDocTypeText("# types\n"
                                     ".kv7|Pictures||Bitmap picture|9\r\n"
                                     "\n"
                                     ".txt|||Plain text|8\n"
                                     "kv7|a||b|0\n"
                                     ".x|a|b|c\n"
                                     ".y|a|b|c|1x\n"
                                     ".a.b|a|b|c|1\n"
                                     ".grü|Bilder||Grüße|0");
    ASSERT_EQ(t.types.size(), 3u);
    EXPECT_EQ(t.types[0].extension, L".kv7");
    EXPECT_EQ(t.types[0].category, L"Pictures");
    EXPECT_EQ(t.types[0].subcategory, L"");
    EXPECT_EQ(t.types[0].description, L"Bitmap picture");
    EXPECT_EQ(t.types[0].flags, 9u);
    EXPECT_EQ(t.types[1].flags, 8u);
    // The last line has no newline and must still be read.
    EXPECT_EQ(t.types[2].description, L"Grüße");
    EXPECT_EQ(t.errors, (std::vector<std::string> { "line 5: the file type must be a dot and a name",
                            "line 6: five fields separated by | are needed", "line 7: the flags must be a decimal number",
                            "line 8: the file type must be a dot and a name" }));
}

TEST(DocTypeText, LimitsFieldsAndTypeCount)
{
    DocTypeText t = ParseDocTypeText(".x|" + std::string(300, 'c') + "||d|0\n");
    EXPECT_TRUE(t.types.empty());
    EXPECT_EQ(t.errors, std::vector<std::string> { "line 1: a field is too long" });
    std::string many;
    // The <= writes one line more than the limit, which gives the single error.
    for (size_t i = 0; i <= DOC_TYPE_TEXT_MAX_TYPES; ++i)
        many += ".t" + std::to_string(i) + "|||d|0\n";
    t = ParseDocTypeText(many);
    EXPECT_EQ(t.types.size(), DOC_TYPE_TEXT_MAX_TYPES);
    EXPECT_EQ(t.errors.size(), 1u);
}
