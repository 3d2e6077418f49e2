// The source-text scanner over whole headers: finding classes in a source document, listing
// their inline functions with comments, groups and parameter lists, reading a file's banner
// and finding sections. Most cases read the fixture tests/data/codetools/IWidget.h.

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/ICodeTools.h"
#include "fwkc/sdk/IStr.h"
#include "tests/support/GPFixture.h"
#include "tests/support/StrTexts.h"
#include "tests/support/RecordingObject.h"
#include "tests/support/SystemDouble.h"
#include "tests/support/TestFiles.h"

#include <string>
#include <vector>

namespace {

// A source document over one string: it finds texts in it (a to z folded, as the string's own
// search does) and hands out its text record.
class SourceDoc : public RecordingObject {
public:
    // The record points at the caller's string, so a position found through it is a position in
    // the very text the test compares against.
    explicit SourceDoc(IStr* text) : record { 0, text } {}

    MRESULT Msg(unsigned int msg, void* param) override
    {
        // The base sees each message before it is answered, which lets a test count those that get
        // no answer of their own here, such as SRCDOC_REWIND. Its own result is dropped.
        RecordingObject::Msg(msg, param);
        switch (msg) {
        case SRCDOC_FIND: {
            auto* text = static_cast<const wchar_t*>(param);
            // Noted before the search, so that misses are listed too and the list shows the order
            // of the tries.
            finds.push_back(text);
            MSGS_StrFind find { text, 0 };
            // A match at the very start has position 0, so the test is >= 0. The sender learns
            // only whether the text is there, not where, and needs the text record to work out a
            // position.
            return record.text->Msg(STR_FIND_W, &find) >= 0;
        }
        case SRCDOC_GET_TEXT:
            // The address of the member itself is handed out, not a copy, so a test can compare a
            // returned pointer with &record.
            return giveText ? reinterpret_cast<MRESULT>(&record) : 0;
        default:
            return 0;
        }
    }

    SrcDocText record;
    bool giveText = true;
    std::vector<std::wstring> finds;
};

// What one CT_INLINE_FOUND carried.
struct Inline {
    // The texts are held by value, since the strings they come from serve for the whole scan.
    std::wstring declaration;
    std::wstring comment;
    std::wstring firstLine;
    std::wstring group;
    // The scan position after the declaration, not the start of the declaration.
    uint32_t start;
};

// Receives CT_INLINE_FOUND and notes what the record held at that moment.
class InlineCollector : public IMObject {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg != CT_INLINE_FOUND)
            return 0;
        auto* rec = static_cast<MSGS_CtFindInlines*>(param);
        // One set of strings is given for a whole scan, so the texts must be copied now; a kept
        // pointer would show what a later function left there.
        found.push_back({ StrText(rec->declaration), StrText(rec->comment), StrText(rec->firstLine),
            StrText(rec->group), rec->start });
        return 1;
    }
    std::vector<Inline> found;
};

// Holds the code tools under test, the fixture header as a string and four work strings that the
// scans fill. The system double stands in its slot for as long as any of these live, and TearDown
// releases them all before it asks the double for blocks left over. A test must therefore let go
// of whatever it makes itself, which Ref does at the end of the test body.
class CodeToolsHeader : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        // The double must be in its slot before the tools and strings are made, or their blocks
        // would escape the count in TearDown.
        SetSlot(GP_SYSTEM, &sys);
        tools.reset(MakeCodeTools());
        bool ok = false;
        std::string bytes = ReadFileBytes(FWK_TEST_DATA "/codetools/IWidget.h", &ok);
        ASSERT_TRUE(ok);
        header.reset(MakeStr(bytes.c_str()));
        // The loop goes over the addresses of the members, because it fills the pointers
        // themselves.
        for (IStr** s : { &comment, &firstLine, &group, &declaration })
            *s = MakeStr();
    }

    void TearDown() override
    {
        // These are bare pointers, so the reference each one got in SetUp is given back by hand.
        for (IStr* s : { comment, firstLine, group, declaration })
            s->Release();
        header.reset();
        tools.reset();
        // Counted only after the work strings, the header and the tools are gone; anything still
        // held at this point would show up as a leak.
        EXPECT_EQ(sys.LiveBlocks(), 0u) << "a block outlived the test";
        GPFixture::TearDown();
    }

    MRESULT Send(unsigned int msg, void* param) { return tools->Msg(msg, param); }

    // Each call uses a new document, so no search position or list of finds carries over. The
    // result is the position of the class in text, or CT_NOT_FOUND.
    MRESULT FindInterface(IStr* text, const wchar_t* name, SrcDocText** textOut = nullptr)
    {
        SourceDoc doc(text);
        MSGS_CtFindInterface rec { &doc, name, textOut };
        return Send(CT_FIND_INTERFACE, &rec);
    }

    // The inline functions of the class that starts at start.
    std::vector<Inline> Inlines(IStr* text, uint32_t start, MRESULT* result = nullptr)
    {
        InlineCollector collector;
        // The work strings are not emptied first: a scan starts with whatever the one before left
        // in them.
        MSGS_CtFindInlines rec { &collector, text, comment, firstLine, group, declaration, start };
        // The collector lives on the stack and gets its messages during this call, so its list is
        // complete when the call returns.
        MRESULT r = Send(CT_FIND_INLINES, &rec);
        if (result)
            *result = r;
        return collector.found;
    }

    // Positions the tools return for the header count characters of this text, so they can be
    // compared with the results of its find().
    std::wstring HeaderText() { return StrText(header.get()); }

    // Declared before the Refs: members are destroyed in reverse order, so the double outlasts
    // them.
    SystemDouble sys;
    Ref<IMObject> tools;
    Ref<IStr> header;
    IStr* comment = nullptr;
    IStr* firstLine = nullptr;
    IStr* group = nullptr;
    IStr* declaration = nullptr;
};

// A class is searched for in three spellings, in a fixed order: "class X :", then "class DLLEXPORT
// X", then "class X:". The fixture header has one class for each.
TEST_F(CodeToolsHeader, FindsEachFormOfClassDeclaration)
{
    struct Case {
        const wchar_t* name;
        const wchar_t* declaration;  // null: not found
        // The searches expected, in order. They stop at the first hit, so the length tells which
        // spelling matched: one for IWidget, two for IWidgetCanvas, three for IWidgetList, and
        // also three when all miss.
        std::vector<std::wstring> finds;
    };
    // The order matters for IWidget: "class DLLEXPORT IWidget" is also the beginning of
    // IWidgetCanvas's declaration, so trying that spelling first would find the wrong class.
    const Case cases[] = {
        { L"IWidget", L"class IWidget : public", { L"class IWidget :" } },
        { L"IWidgetCanvas", L"class DLLEXPORT IWidgetCanvas {",
            { L"class IWidgetCanvas :", L"class DLLEXPORT IWidgetCanvas" } },
        { L"IWidgetList", L"class IWidgetList: public",
            { L"class IWidgetList :", L"class DLLEXPORT IWidgetList", L"class IWidgetList:" } },
        { L"IMissing", nullptr,
            { L"class IMissing :", L"class DLLEXPORT IMissing", L"class IMissing:" } },
    };
    const std::wstring text = HeaderText();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        SourceDoc doc(header.get());
        SrcDocText* textOut = nullptr;
        MSGS_CtFindInterface rec { &doc, c.name, &textOut };
        MRESULT at = Send(CT_FIND_INTERFACE, &rec);
        // One rewind serves the whole lookup, however many spellings it tries.
        EXPECT_EQ(doc.CountOf(SRCDOC_REWIND), 1u);
        EXPECT_EQ(doc.finds, c.finds);
        if (!c.declaration) {
            EXPECT_EQ(at, CT_NOT_FOUND);
            EXPECT_EQ(textOut, nullptr);
            continue;
        }
        // The position is that of the word "class", where a scan for inline functions then starts.
        EXPECT_EQ(at, static_cast<MRESULT>(text.find(c.declaration)));
        EXPECT_EQ(textOut, &doc.record);
    }
}

TEST_F(CodeToolsHeader, ADocumentWithoutTextFindsNothing)
{
    SourceDoc doc(header.get());
    // The search for "class IWidget :" still succeeds in this document; only the text record is
    // withheld, and that alone must give CT_NOT_FOUND.
    doc.giveText = false;
    MSGS_CtFindInterface rec { &doc, L"IWidget", nullptr };
    EXPECT_EQ(Send(CT_FIND_INTERFACE, &rec), CT_NOT_FOUND);
    // This document does give its text. With an empty name the second spelling would be "class
    // DLLEXPORT ", which the header contains, so plain searching would report a hit.
    EXPECT_EQ(FindInterface(header.get(), L""), CT_NOT_FOUND);
}

// Runs the tools as a chain: the position of the class starts the scan, and each declaration the
// scan reports is then split into types and names.
TEST_F(CodeToolsHeader, ListsTheInlineFunctionsOfEachInterfaceWithTheirParameters)
{
    struct Expected {
        std::wstring declaration;
        std::wstring comment;
        // A group title goes only to the first function after it: OnMove gets "Geometry", while
        // OnResize, further down in the same group, gets none.
        std::wstring group;
        // Runs parallel to names. Entry 0 is the return type with the function's name, the
        // parameters follow: OnMove(int x, int y) gives three entries in each.
        std::vector<std::wstring> types;
        std::vector<std::wstring> names;
    };
    struct Interface {
        const wchar_t* name;
        std::vector<Expected> inlines;
    };
    // The declarations come without "inline" and on one line: OnResize's parameters stand on two
    // lines in the header and are joined by a single space.
    const Interface interfaces[] = {
        { L"IWidget",
            {
                { L"MRESULT OnMove(int x, int y)",
                    L"Moves the widget so that its top left corner is at x, y.\n"
                    L"The widget repaints the area it leaves.",
                    L"Geometry", { L"MRESULT", L"int", L"int" }, { L"OnMove", L"x", L"y" } },
                { L"MRESULT OnResize(uint32_t width, uint32_t height)",
                    L"Gives the widget a new size;\na size below 1 is taken as 1.", L"",
                    { L"MRESULT", L"uint32_t", L"uint32_t" }, { L"OnResize", L"width", L"height" } },
                { L"MRESULT OnSetName(IStr* name)", L"Names the widget; the name is copied.",
                    L"Names", { L"MRESULT", L"IStr*" }, { L"OnSetName", L"name" } },
            } },
        { L"IWidgetList",
            {
                { L"MRESULT OnAdd(IWidget* widget, int visible)",
                    L"Appends a widget at the end of the list.", L"",
                    { L"MRESULT", L"IWidget*", L"int" }, { L"OnAdd", L"widget", L"visible" } },
            } },
        { L"IWidgetCanvas",
            {
                { L"IWidgetList* OnList(int create)", L"The canvas's widget list.", L"",
                    { L"IWidgetList*", L"int" }, { L"OnList", L"create" } },
            } },
    };
    const std::wstring text = HeaderText();
    // Both arrays serve for all functions. Since the contents are compared whole, OnSetName's two
    // entries after OnResize's three show that old entries are cleared.
    Ref<IArray> types(MakeObjArray(8, true));
    Ref<IArray> names(MakeObjArray(8, true));
    for (const Interface& interface : interfaces) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(interface.name)));
        MRESULT at = FindInterface(header.get(), interface.name);
        ASSERT_NE(at, CT_NOT_FOUND);
        MRESULT result = 0;
        std::vector<Inline> found = Inlines(header.get(), static_cast<uint32_t>(at), &result);
        EXPECT_EQ(result, 1);
        // Must stop the test on a mismatch, because the loop indexes the expected list by the
        // position in the found one.
        ASSERT_EQ(found.size(), interface.inlines.size());
        for (size_t i = 0; i < found.size(); ++i) {
            const Expected& want = interface.inlines[i];
            EXPECT_EQ(found[i].declaration, want.declaration);
            EXPECT_EQ(found[i].comment, want.comment);
            // Without a line break find() gives npos, and substr() then takes the whole comment,
            // as for OnSetName.
            EXPECT_EQ(found[i].firstLine, want.comment.substr(0, want.comment.find(L'\n')));
            EXPECT_EQ(found[i].group, want.group);
            // The scan position after a declaration is the line that opens its body.
            EXPECT_EQ(text.compare(found[i].start, 6, L"    {\n"), 0) << found[i].start;

            Ref<IStr> decl(MakeStr(found[i].declaration.c_str()));
            MSGS_CtGetParms parms { decl.get(), types.get(), names.get() };
            EXPECT_EQ(Send(CT_GET_PARMS, &parms), 1);
            EXPECT_EQ(StrTexts(types.get()), want.types);
            EXPECT_EQ(StrTexts(names.get()), want.names);
        }
    }
}

TEST_F(CodeToolsHeader, OnlyTheCommentDirectlyAboveAFunctionDescribesIt)
{
    // The field between comment and function cuts OnA off from "About the field.", whereas the
    // blank line inside OnB's comment does not split it. The "};" ends the class, so OnC is not
    // listed.
    Ref<IStr> text(MakeStr(L"class A : B {\n"
                           L"    // About the field.\n"
                           L"    int m_field;\n"
                           L"    inline int OnA(int a)\n"
                           L"    // About OnB,\n"
                           L"\n"
                           L"    //   in two lines.\n"
                           L"    inline int OnB(int b)\n"
                           L"};\n"
                           L"    // After the class.\n"
                           L"    inline int OnC(int c)\n"));
    std::vector<Inline> found = Inlines(text.get(), 0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].declaration, L"int OnA(int a)");
    EXPECT_EQ(found[0].comment, L"");
    EXPECT_EQ(found[1].declaration, L"int OnB(int b)");
    EXPECT_EQ(found[1].comment, L"About OnB,\nin two lines.");
    EXPECT_EQ(found[1].firstLine, L"About OnB,");
}

TEST_F(CodeToolsHeader, UnfinishedClassesAndDeclarationsEndTheScanCleanly)
{
    struct Case {
        const wchar_t* text;
        // 1 when at least one function was reported, otherwise 0.
        MRESULT result;
        std::vector<std::wstring> declarations;
    };
    const Case cases[] = {
        // No "};": the scan runs to the end of the text.
        { L"class A : B {\n    inline int OnA(int a)\n    inline int OnB(int b)", 1,
            { L"int OnA(int a)", L"int OnB(int b)" } },
        // A parameter list that never closes reports nothing.
        { L"class A : B {\n    inline int OnA(int a,\n        int b\n};\n    int c)\n", 0, {} },
        { L"class A : B {\n    inline int OnA(int a,", 0, {} },
        { L"class A : B {\n    /* never closed\n    \"nor this\n    inline int OnA(int a)\n};", 1,
            { L"int OnA(int a)" } },
        { L"", 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        Ref<IStr> text(MakeStr(c.text));
        MRESULT result = 0;
        std::vector<Inline> found = Inlines(text.get(), 0, &result);
        EXPECT_EQ(result, c.result);
        std::vector<std::wstring> declarations;
        for (const Inline& f : found)
            declarations.push_back(f.declaration);
        EXPECT_EQ(declarations, c.declarations);
    }
    // A start beyond the text scans nothing.
    EXPECT_TRUE(Inlines(header.get(), 0xFFFFFFF0).empty());
}

TEST_F(CodeToolsHeader, ReadsTheFileBanner)
{
    Ref<IStr> title(MakeStr());
    Ref<IStr> description(MakeStr());
    Ref<IStr> handle(MakeStr());
    MSGS_CtFileInfo rec { header.get(), title.get(), description.get(), handle.get() };
    EXPECT_EQ(Send(CT_FIND_FILE_INFO, &rec), 1);
    EXPECT_EQ(StrText(title.get()), L"widgets on a canvas");
    // The title is repeated as the first line. The text between the two "//---" rules, here the
    // "Sample interface" line, is left out; only what follows the second rule is taken.
    EXPECT_EQ(StrText(description.get()),
        L"widgets on a canvas\n"
        L"A widget is a rectangle on a canvas that can be moved, resized and named.\n"
        L"Each canvas keeps its widgets in one list, reached through its\n"
        L"singleton handle hWidgetList.\n");
    // The word after "singleton handle", without the full stop that ends the sentence.
    EXPECT_EQ(StrText(handle.get()), L"hWidgetList");
}

TEST_F(CodeToolsHeader, BannerCases)
{
    struct Case {
        const wchar_t* text;
        MRESULT result;
        const wchar_t* title;
        const wchar_t* description;
        const wchar_t* handle;
    };
    // The last row has "singleton handle" with nothing after it, so the handle stays empty, and
    // the extra blanks after the dash are dropped from its title.
    const Case cases[] = {
        { L"int x;\n", 0, L"", L"", L"" },
        { L"//====\nint x;\n", 0, L"", L"", L"" },
        { L"//====\n//----\n", 0, L"", L"", L"" },
        // No closing "//-" line: the title only.
        { L"//====\n// A - b\n//----\n// (c) someone\nint x;\n", 1, L"b", L"", L"" },
        { L"//====\n// A - b\n//----\n// (c) someone", 1, L"b", L"", L"" },
        // No "-" in the name line: all of it is the title; the banner may end the text.
        { L"//====\n// Plain title\n// More.", 1, L"Plain title", L"Plain title\nMore.\n", L"" },
        { L"//====\n// A -   b\n// singleton handle\n//====\n", 1, L"b", L"b\nsingleton handle\n", L"" },
    };
    // Filled beforehand, and reused from row to row, so that the empty texts expected of the first
    // rows prove that even a result of 0 clears all three.
    Ref<IStr> title(MakeStr(L"stale"));
    Ref<IStr> description(MakeStr(L"stale"));
    Ref<IStr> handle(MakeStr(L"stale"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        Ref<IStr> source(MakeStr(c.text));
        MSGS_CtFileInfo rec { source.get(), title.get(), description.get(), handle.get() };
        EXPECT_EQ(Send(CT_FIND_FILE_INFO, &rec), c.result);
        EXPECT_EQ(StrText(title.get()), c.title);
        EXPECT_EQ(StrText(description.get()), c.description);
        EXPECT_EQ(StrText(handle.get()), c.handle);
    }
    // The source may also be where the title goes.
    Ref<IStr> both(MakeStr(L"//====\n// A - b\n// c\n"));
    MSGS_CtFileInfo rec { both.get(), both.get(), description.get(), handle.get() };
    EXPECT_EQ(Send(CT_FIND_FILE_INFO, &rec), 1);
    EXPECT_EQ(StrText(both.get()), L"b");
    // Still right although the title has replaced the source, so the description must not be read
    // from the source after the title is written.
    EXPECT_EQ(StrText(description.get()), L"b\nc\n");
}

TEST_F(CodeToolsHeader, FindsSectionsByTitle)
{
    const std::wstring text = HeaderText();
    const wchar_t* start = text.c_str();
    struct Case {
        // Part of a title is enough and case does not count: "message" finds "Message ids".
        const wchar_t* title;
        const wchar_t* nextLine;  // null: not found
    };
    const Case cases[] = {
        { L"Interfaces", L"class IWidget : public IMObject {" },
        { L"message", L"constexpr unsigned int WIDGET_MOVE = 0x40000101;" },
        { L"Missing", nullptr },
    };
    Ref<IStr> line(MakeStr());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.title)));
        // A pointer into text, which the search moves forward; text must stay unchanged while it
        // is used.
        const wchar_t* pos = start;
        MSGS_CtFindSection rec { &pos, c.title };
        if (!c.nextLine) {
            EXPECT_EQ(Send(CT_FIND_SECTION, &rec), 0);
            // A failed search leaves the position where it was.
            EXPECT_EQ(pos, start);
            continue;
        }
        EXPECT_EQ(Send(CT_FIND_SECTION, &rec), 1);
        // Reads on from where the search stopped. A blank line follows the section's closing rule
        // in the header, and it must not be what comes back.
        MSGS_CtScanLine scan { &pos, line.get(), nullptr, 1 };
        EXPECT_EQ(Send(CT_SCAN_LINE, &scan), CT_LINE_CODE);
        EXPECT_EQ(StrText(line.get()), c.nextLine);
    }

    // A rule that closes one section can open the next; the search goes on from there.
    const wchar_t* pos = L"//==\n// Other\n//==\n// Wanted\n//==\nx\n";
    // The record holds the address of pos, so sending it again continues from the new position.
    MSGS_CtFindSection rec { &pos, L"Wanted" };
    EXPECT_EQ(Send(CT_FIND_SECTION, &rec), 1);
    // The position ends up just behind the rule that closes the wanted section.
    EXPECT_EQ(std::wstring(pos), L"x\n");
    // Searching on from there finds no second one.
    EXPECT_EQ(Send(CT_FIND_SECTION, &rec), 0);
}

} // namespace
