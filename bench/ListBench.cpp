// Filling and scrolling lists of 100,000 texts: the real file paths under /usr (the first
// 100,000 found, each once), in a fixed random order. Each round
//   ours:  a list box in text order (LI_ADD_ITEM), one in the order of adding (LI_NO_SORT, then
//          LI_ADD_ITEM) and a flat CTreeList2 (TREE_ADD_ITEM), each made fresh in a headless
//          window and filled with every text;
//   GTK:   a GtkListStore of one string column with that column as its sort column, filled
//          with gtk_list_store_insert_with_values, and one without a sort column (no window).
// Ours and GTK's run in turn, round after round; the best round of each is reported with the
// ratio (ours / GTK; below 1 is faster), and the sorted orders are checked equal (both compare
// with the letters a to z folded here: GTK's store gets a compare function that does so).
// Then every wheel step over the first 200 rows and a jump to the end are painted headless on
// the sorted list box and the tree, and the slowest paint of each is printed (budget 8 ms).
//
//   bench_list [ROUNDS [TEXTS]]

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IPackMgr.h"
#include "fwkc/sdk/ISystem.h"
#include "fwkc/text/WideText.h"
#include "fwkw/sdk/IListCtl.h"
#include "fwkw/sdk/IScrollBar.h"
#include "fwkw/sdk/ITreeCtl.h"
#include "fwkw/sdk/IWinMgr.h"
#include "fwkw/sdk/IWindow.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

size_t g_texts = 100000;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

std::vector<std::string> Paths()
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator("/usr",
             std::filesystem::directory_options::skip_permission_denied, ec);
         it != std::filesystem::recursive_directory_iterator() && out.size() < g_texts; it.increment(ec)) {
        if (ec)
            break;
        out.push_back(it->path().string());
    }
    std::mt19937 rng(30);
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

std::wstring Widen(const std::string& s)
{
    std::wstring w(s.size(), L'\0');
    w.resize(WideText::Utf8Decode(s.data(), s.size(), w.data()));
    return w;
}

IMObject* g_window = nullptr;

CTRLLOC AllLoc()
{
    return CTRLLOC { LOC_ALL, 0, 0, 0, 0, 0 };
}

enum class Kind { SortedList, PlainList, Tree };

IMObject* Make(Kind kind)
{
    CTRLLOC loc = AllLoc();
    auto* parent = reinterpret_cast<IControl*>(g_window);
    IMObject* c = kind == Kind::Tree ? reinterpret_cast<IMObject*>(MakeTreeList2(parent, 5, &loc))
                                     : reinterpret_cast<IMObject*>(MakeListCtl(parent, 5, &loc));
    if (kind == Kind::PlainList)
        c->Msg(LI_NO_SORT, nullptr);
    return c;
}

void Fill(IMObject* c, Kind kind, const std::vector<std::wstring>& texts)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        if (kind == Kind::Tree) {
            MSGS_TreeAddItem item { texts[i].c_str(), uint32_t(i), nullptr, 0, 1 };
            c->Msg(TREE_ADD_ITEM, &item);
        } else {
            MSGS_ListAddItem item { texts[i].c_str(), uint32_t(i) };
            c->Msg(LI_ADD_ITEM, &item);
        }
    }
}

void Drop(IMObject* c)
{
    c->Msg(DBOBJECT_UNLINK, nullptr);
    c->Release();
}

// Compares as the name tree does: the letters a to z folded to capitals, code point order (the
// same as UTF-8 byte order).
gint FoldedCompare(GtkTreeModel* model, GtkTreeIter* a, GtkTreeIter* b, gpointer)
{
    gchar *x = nullptr, *y = nullptr;
    gtk_tree_model_get(model, a, 0, &x, -1);
    gtk_tree_model_get(model, b, 0, &y, -1);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(x ? x : "");
    const unsigned char* q = reinterpret_cast<const unsigned char*>(y ? y : "");
    auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    while (*p && fold(*p) == fold(*q))
        ++p, ++q;
    const int r = fold(*p) - fold(*q);
    g_free(x);
    g_free(y);
    return r;
}

GtkListStore* GtkFill(const std::vector<std::string>& texts, bool sorted)
{
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
    if (sorted) {
        gtk_tree_sortable_set_sort_func(GTK_TREE_SORTABLE(store), 0, FoldedCompare, nullptr, nullptr);
        gtk_tree_sortable_set_sort_column_id(GTK_TREE_SORTABLE(store), 0, GTK_SORT_ASCENDING);
    }
    for (const std::string& t : texts)
        gtk_list_store_insert_with_values(store, nullptr, -1, 0, t.c_str(), -1);
    return store;
}

// The slowest paint of a wheel step over the first rows and of a jump to the end.
std::pair<double, double> PaintTimes(IMObject* c)
{
    auto* rect = reinterpret_cast<const RECT*>(c->Msg(CTL_GET_RECT, nullptr));
    MOUSEPKT pkt {};
    pkt.event = MOUSE_WHEEL;
    pkt.wheel = -120;
    pkt.x = rect->left + 20;
    pkt.y = rect->top + 20;
    c->Msg(CTL_DRAW, nullptr); // the glyphs are cached on the first paint
    double worstStep = 0;
    for (int i = 0; i < 200; ++i) {
        auto t = Clock::now();
        c->Msg(CTL_MOUSE_EVENT, &pkt);
        worstStep = std::max(worstStep, Ms(t));
    }
    IMObject* bar = nullptr;
    auto* end = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_GET_SL, nullptr));
    for (auto* k = reinterpret_cast<IMObject*>(c->Msg(DBOBJECT_FIRST_SL, nullptr)); k && k != end;
         k = reinterpret_cast<IMObject*>(k->Msg(DBOBJECT_NEXT_MAIN, nullptr)))
        bar = k;
    double far = 1e9;
    SendMsg(bar, SB_SET_POS, &far);
    auto t = Clock::now();
    c->Msg(SB_CHANGE, nullptr);
    c->Msg(CTL_DRAW, nullptr);
    return { worstStep, Ms(t) };
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (argc > 2)
        g_texts = static_cast<size_t>(std::max(1, std::atoi(argv[2])));
    std::vector<std::string> paths = Paths();
    std::vector<std::wstring> texts;
    for (const std::string& p : paths)
        texts.push_back(Widen(p));
    std::printf("texts: %zu real paths under /usr in random order\n", texts.size());

    setenv("FWK_BACKEND", "headless", 1);
    GetGPAdr();
    InitGPPtrs();
    if (InitWinApp(argc, argv, nullptr))
        return 1;
    LoadDefaultResources();
    g_window = reinterpret_cast<IMObject*>(MakeWindow(WINTYPE_DIALOG, nullptr, 0, 0, 400, 600, true, false));

    struct Row {
        const char* name;
        Kind kind;
        bool gtkSorted;
        double ours = 1e300, gtk = 1e300;
    } rows[] = { { "sorted list box / sorted GtkListStore", Kind::SortedList, true },
        { "insertion list box / GtkListStore", Kind::PlainList, false },
        { "flat CTreeList2 / GtkListStore", Kind::Tree, false } };
    for (int r = 0; r < rounds; ++r) {
        for (Row& row : rows) {
            IMObject* c = Make(row.kind);
            auto t = Clock::now();
            Fill(c, row.kind, texts);
            row.ours = std::min(row.ours, Ms(t));
            Drop(c);
            t = Clock::now();
            GtkListStore* store = GtkFill(paths, row.gtkSorted);
            row.gtk = std::min(row.gtk, Ms(t));
            g_object_unref(store);
        }
    }
    for (const Row& row : rows)
        std::printf("%-40s ours %9.1f ms  GTK %9.1f ms  ratio %.2f\n", row.name, row.ours, row.gtk, row.ours / row.gtk);

    // Both sorted orders agree. Paths that differ only in the case of a to z (terminfo has
    // such pairs) are one item of ours, as the dictionary folds them: GTK's next row is skipped.
    IMObject* list = Make(Kind::SortedList);
    Fill(list, Kind::SortedList, texts);
    GtkListStore* store = GtkFill(paths, true);
    GtkTreeIter it;
    bool same = true;
    size_t n = 0;
    std::wstring previous;
    for (gboolean ok = gtk_tree_model_get_iter_first(GTK_TREE_MODEL(store), &it); ok && same;
         ok = gtk_tree_model_iter_next(GTK_TREE_MODEL(store), &it)) {
        gchar* s = nullptr;
        gtk_tree_model_get(GTK_TREE_MODEL(store), &it, 0, &s, -1);
        std::wstring theirs = Widen(s ? s : "");
        g_free(s);
        if (n && WideText::Compare(previous.c_str(), theirs.c_str()) == 0)
            continue;
        auto* ours = reinterpret_cast<const wchar_t*>(list->Msg(LI_GET_ITEM_TEXT, MsgParam(n)));
        same = ours && WideText::Compare(ours, theirs.c_str()) == 0;
        previous = theirs;
        ++n;
    }
    same = same && !list->Msg(LI_GET_ITEM_TEXT, MsgParam(n)); // no rows beyond GTK's
    g_object_unref(store);
    std::printf("sorted orders %s (%zu rows)\n", same ? "agree" : "DIFFER", n);

    g_window->Msg(WIN_CTRLS_CHANGED, nullptr);
    platform::Headless()->PumpUntilIdle();
    auto [listStep, listEnd] = PaintTimes(list);
    IMObject* tree = Make(Kind::Tree);
    Fill(tree, Kind::Tree, texts);
    list->Msg(CTL_SHOW, nullptr);
    g_window->Msg(WIN_CTRLS_CHANGED, nullptr);
    platform::Headless()->PumpUntilIdle();
    auto [treeStep, treeEnd] = PaintTimes(tree);
    std::printf("list box paint: slowest wheel step %.2f ms, jump to the end %.2f ms (budget 8 ms)\n", listStep, listEnd);
    std::printf("CTreeList2 paint: slowest wheel step %.2f ms, jump to the end %.2f ms (budget 8 ms)\n", treeStep, treeEnd);
    GPSend(GP_SYSTEM, SYSTEM_QUIT);
    RunWinApp();
    return same ? 0 : 1;
}
