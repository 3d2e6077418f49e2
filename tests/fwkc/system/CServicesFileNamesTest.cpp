/*
 * Sends file-name messages to a real services toolbox and compares the texts that come back. The
 * system double supplies the folders (/h, /p, /i, /u, /docs, /cur), so an expected path can be
 * worked out by hand. Expansion through Full depends on state that tests change before they call
 * it again: the named paths, the objects in the slots and the base folder set by message.
 */
#include "tests/fwkc/system/CServicesFixture.h"

#include "fwkc/sdk/ISystem.h"

#include <cwchar>

namespace {

class CServicesFileNames : public ServicesTest { };

// Answers STR_CUR_DOC_PATH with a new string, as the document manager does.
class DocMgrDouble : public IMObject {
public:
    // The string goes to the caller, since no reference is kept here; other ids get 0.
    MRESULT Msg(unsigned int msg, void*) override
    {
        return msg == STR_CUR_DOC_PATH ? reinterpret_cast<MRESULT>(MakeStr(folder)) : 0;
    }
    const wchar_t* folder = L"/d";
};

struct Expansion {
    const wchar_t* input;
    const wchar_t* expected;
};

} // namespace

TEST_F(CServicesFileNames, MakeServicesStoresItselfInSlot2)
{
    // ServicesTest::SetUp itself puts only the system double in a slot, so MakeServices must have
    // filled this one.
    EXPECT_EQ(GPObj(GP_SERVICES), services.get());
}

TEST_F(CServicesFileNames, ExpandsPrefixesNamedPathsAndRelativeNames)
{
    // A one-character prefix becomes its folder plus a separator: "#/name" gives "/p/" + "/name".
    // Without a base folder "@" falls back on the program folder /p. "%Nosuch" and "$x", which
    // nobody can resolve here, stay as typed, and "C:\x" counts as absolute.
    const Expansion cases[] = {
        { L"", L"" }, { L"~x", L"/h/x" }, { L"%Home", L"/h" }, { L"%Home/a.txt", L"/h/a.txt" },
        { L"%Documents\\a.txt", L"/docs/a.txt" }, { L"%Nosuch/a.txt", L"%Nosuch/a.txt" },
        { L"|x", L"/i/x" }, { L"#x", L"/p/x" },
        { L"#/name", L"/p//name" }, // the doubled separator stays
        { L"!x", L"/u/x" }, { L"@x", L"/p/x" }, { L"$x", L"$x" }, // no document manager
        { L"//localhost/Users/x", L"/Users/x" }, { L"//LOCALHOST/Users/x", L"/Users/x" },
        { L"a\\b", L"/cur/a/b" }, { L"C:\\x", L"C:/x" }, { L"/a/b/../c", L"/a/c" },
        { L"/a/./b", L"/a/b" }, { L"/../x", L"/x" }, { L"/a/..", L"/a/.." },
        { L"/v1./a../b", L"/v1./a../b" }, // dots inside names stay
    };
    for (const Expansion& c : cases)
        EXPECT_EQ(Full(c.input), c.expected) << "input " << testing::PrintToString(c.input);
}

TEST_F(CServicesFileNames, NullInputGivesAnEmptyOutputAndOutputMayBeTheInput)
{
    EXPECT_EQ(Full(nullptr), L"");
    // The name grows to /h/a/../b before it shrinks to /h/b, while input and output share one
    // buffer.
    wchar_t buf[FWK_MAX_PATH] = L"~a/../b";
    MSGS_SvcFullFileName rec { buf, buf };
    EXPECT_EQ(Send(SVC_FULL_FILE_NAME, &rec), reinterpret_cast<MRESULT>(buf));
    EXPECT_STREQ(buf, L"/h/b");
}

TEST_F(CServicesFileNames, UnknownFolderOrOverlongResultFailsWithoutOverrun)
{
    // An empty folder text is a failure, unlike %Nosuch, which stays as typed. Full gives "<fail>"
    // only if the answer is 0 and the output was emptied.
    sys.namedPaths[L"%Home"] = L"";
    EXPECT_EQ(Full(L"~x"), L"<fail>"); // never "/x" under the root
    EXPECT_EQ(Full(L"%Home/x"), L"<fail>");

    struct {
        wchar_t out[FWK_MAX_PATH];
        wchar_t canary[4];
    } buf;
    // The canary lies right behind out, so a write past its end would change a '#'.
    std::wmemset(buf.canary, L'#', 4);
    std::wstring longName = L"/" + std::wstring(FWK_MAX_PATH, L'a');
    MSGS_SvcFullFileName rec { buf.out, longName.c_str() };
    EXPECT_EQ(Send(SVC_FULL_FILE_NAME, &rec), 0);
    EXPECT_EQ(buf.out[0], 0);
    EXPECT_EQ(std::wstring(buf.canary, 4), L"####");
    // 1 + (FWK_MAX_PATH - 2) characters and the terminator fill the buffer exactly, so this is the
    // longest path that can succeed.
    std::wstring fits = L"/" + std::wstring(FWK_MAX_PATH - 2, L'a');
    EXPECT_EQ(Full(fits.c_str()), fits);
}

TEST_F(CServicesFileNames, WithoutSystemObjectPrefixesFailAndRelativeNamesStay)
{
    // With nobody to ask for folders, only the one-character prefix fails. The other two come back
    // as typed with a nonzero answer, so success doesn't mean that the path is absolute.
    ClearSlot(GP_SYSTEM);
    EXPECT_EQ(Full(L"~x"), L"<fail>");
    EXPECT_EQ(Full(L"%Home/x"), L"%Home/x");
    EXPECT_EQ(Full(L"a/b"), L"a/b");
}

TEST_F(CServicesFileNames, BaseFolderAndCurrentDocument)
{
    Send(SVC_SET_BASE_FOLDER_W, L"/b");
    EXPECT_EQ(Full(L"@x"), L"/b/x");
    Send(SVC_SET_BASE_FOLDER_A, "/b\xC3\xA9"); // UTF-8
    EXPECT_EQ(Full(L"@x"), L"/b\u00e9/x");
    Send(SVC_SET_BASE_FOLDER_W, L"");
    EXPECT_EQ(Full(L"@x"), L"/p/x");

    DocMgrDouble docs;
    SetSlot(GP_DOC_MGR, &docs);
    EXPECT_EQ(Full(L"$x"), L"/d/x");
    docs.folder = L"/d/";
    EXPECT_EQ(Full(L"$x"), L"/d/x");
    docs.folder = L"";
    EXPECT_EQ(Full(L"$x"), L"$x"); // a document without a folder
}

TEST_F(CServicesFileNames, PathParts)
{
    const wchar_t* path = L"/a/c.tar.gz";
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(Send(SVC_FILE_TYPE, path)), L".gz");
    // The dot belongs to a folder, so the type is empty, not null.
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(Send(SVC_FILE_TYPE, L"/a.b/c")), L"");
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(Send(SVC_NAME_IN_PATH, path)), L"c.tar.gz");

    wchar_t buf[FWK_MAX_PATH] = L"/a/b.txt";
    EXPECT_EQ(Send(SVC_TRUNCATE_PATH, buf), reinterpret_cast<MRESULT>(buf));
    EXPECT_STREQ(buf, L"/a/");

    wchar_t typed[FWK_MAX_PATH] = L"/a/b.txt";
    MSGS_SvcChgFileType chg { typed, L".ini" };
    Send(SVC_CHG_FILE_TYPE, &chg);
    EXPECT_STREQ(typed, L"/a/b.ini");
    wcscpy(typed, L"/a/b");
    Send(SVC_CHG_FILE_TYPE, &chg);
    EXPECT_STREQ(typed, L"/a/b.ini");
}

TEST_F(CServicesFileNames, ChangedTypeStaysWithinThePathBuffer)
{
    std::wstring full(FWK_MAX_PATH - 3, L'a'); // 257 characters and no type
    wchar_t buf[FWK_MAX_PATH];
    wcscpy(buf, full.c_str());
    MSGS_SvcChgFileType chg { buf, L".ini" };
    Send(SVC_CHG_FILE_TYPE, &chg);
    EXPECT_EQ(buf, full); // 261 characters would not fit: unchanged
}

TEST_F(CServicesFileNames, ProgramRelativeNames)
{
    wchar_t out[FWK_MAX_PATH];
    MSGS_SvcPgmNameNewType newType { out, L".ini" };
    EXPECT_EQ(Send(SVC_PGM_NAME_NEW_TYPE, &newType), reinterpret_cast<MRESULT>(out));
    EXPECT_STREQ(out, L"/p/prog.ini");

    // %AppPath is used whole as a folder here, although it ends in prog.x.
    MSGS_SvcFileInPgmPath inPgm { out, L"sub", L"n.txt" };
    Send(SVC_FILE_IN_PGM_PATH, &inPgm);
    EXPECT_STREQ(out, L"/p/bin/prog.x/sub/n.txt");
    inPgm = { out, nullptr, L"C:n.txt" };
    Send(SVC_FILE_IN_PGM_PATH, &inPgm);
    EXPECT_STREQ(out, L"C:n.txt");

    MSGS_SvcMakeRelative rel { L"/p/sub/n.txt", nullptr, out };
    Send(SVC_MAKE_RELATIVE_FILE_NAME, &rel);
    EXPECT_STREQ(out, L"#sub/n.txt");
    EXPECT_EQ(Full(out), L"/p/sub/n.txt");
    rel = { L"/D/sub/n.txt", L"/d", out };
    Send(SVC_MAKE_RELATIVE_FILE_NAME, &rel);
    EXPECT_STREQ(out, L"$sub/n.txt");
    // /p is only the start of the name pq, not a folder above it, so nothing is shortened.
    rel = { L"/pq/n.txt", nullptr, out };
    Send(SVC_MAKE_RELATIVE_FILE_NAME, &rel);
    EXPECT_STREQ(out, L"/pq/n.txt");
}

TEST_F(CServicesFileNames, SameFileAndPatternLists)
{
    // One separator at the end and the case of letters don't count; "/a/b//" still differs, for
    // only one separator is dropped.
    struct {
        const wchar_t* a;
        const wchar_t* b;
        MRESULT same;
    } pairs[] = {
        { L"/a/b/", L"/A/B", 1 },
        { L"/a/b", L"/a/b/", 1 },
        { L"/a/b/", L"/a/bc", 0 },
        { L"/a/b//", L"/a/b", 0 },
        { L"/a", L"/b", 0 },
    };
    for (auto& p : pairs) {
        MSGS_SvcCmp rec { p.a, p.b };
        EXPECT_EQ(Send(SVC_SAME_FILE, &rec), p.same) << testing::PrintToString(p.a);
    }

    struct {
        const wchar_t* list;
        const wchar_t* name;
        MRESULT match;
    } lists[] = {
        { L"*.png;*.jpg", L"X.JPG", 1 },
        { L"*.png;*.jpg", L"x.gif", 0 },
        { L"", L"x", 0 },
        { L"a?c", L"abc", 1 },
    };
    for (auto& l : lists) {
        MSGS_SvcMatchW rec { l.list, l.name };
        EXPECT_EQ(Send(SVC_MATCH_FILE, &rec), l.match) << testing::PrintToString(l.name);
    }
}

TEST_F(CServicesFileNames, SimplifyInPlace)
{
    wchar_t path[FWK_MAX_PATH] = L"/a/b/./../c/./d";
    // The answer is 0 even on success, so the result is read from the buffer.
    EXPECT_EQ(Send(SVC_SIMPLIFY_PATH, path), 0);
    EXPECT_STREQ(path, L"/a/c/d");
}

TEST_F(CServicesFileNames, IdsWithoutAnOperationAnswerZero)
{
    // Zero is also what a working operation such as SVC_SIMPLIFY_PATH answers, so it doesn't tell
    // a caller that an id is unknown.
    for (unsigned int id :
        { 0x0600u, 0x060cu, 0x0631u, 0x063eu, 0x067bu, 0x069bu, 0x06a5u, 0x2104u })
        EXPECT_EQ(Send(id, L"x"), 0) << std::hex << id;
}
