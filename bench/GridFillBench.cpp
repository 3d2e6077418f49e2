// Filling a data grid of 100,000 rows x 10 columns with text against a 10-column GtkListStore of
// strings, the table model a GTK program would fill (no window; the store is a plain object):
//   ours: DG2_ADD_COLUMNS, DG2_ADD_ROWS, then DG2_SET_ITEM_TEXT for every cell;
//   GTK:  gtk_list_store_new with 10 G_TYPE_STRING columns, then per row gtk_list_store_append
//         and gtk_list_store_set with the row's 10 texts.
// Both get the same texts ("row,col"), made beforehand in each one's own form (wide and UTF-8).
// Each round makes, fills and frees a new table in a fresh child process (a cold heap, as a
// program filling its table once has); the two run in turn, round after round, and the best
// round of each is reported with the ratio (ours / GTK; the goal is at most 2). Every cell of
// both is compared once, outside the timing.
//
//   bench_gridfill [ROUNDS]

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkw/sdk/IDataGrid.h"

#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRows = 100000, kCols = 10;

struct Texts {
    std::vector<std::wstring> wide;
    std::vector<std::string> utf8;
};

Texts MakeTexts()
{
    Texts t;
    t.wide.reserve(size_t(kRows) * kCols);
    t.utf8.reserve(size_t(kRows) * kCols);
    for (uint32_t r = 0; r < kRows; ++r) {
        for (uint32_t c = 0; c < kCols; ++c) {
            std::string s = std::to_string(r) + "," + std::to_string(c);
            t.utf8.push_back(s);
            t.wide.emplace_back(s.begin(), s.end());
        }
    }
    return t;
}

IMObject* FillOurs(const Texts& t)
{
    CTRLLOC loc { LOC_ALL, 0, 0, 0, 0, 0 };
    auto* grid = reinterpret_cast<IMObject*>(MakeDataGrid(nullptr, 1, &loc));
    MSGS_DG2Range cols { 0, kCols }, rows { 0, kRows };
    grid->Msg(DG2_ADD_COLUMNS, &cols);
    grid->Msg(DG2_ADD_ROWS, &rows);
    size_t i = 0;
    for (uint32_t r = 0; r < kRows; ++r) {
        for (uint32_t c = 0; c < kCols; ++c, ++i) {
            MSGS_DG2CellText set { r, c, t.wide[i].c_str() };
            grid->Msg(DG2_SET_ITEM_TEXT, &set);
        }
    }
    return grid;
}

GtkListStore* FillGtk(const Texts& t)
{
    GType types[kCols];
    for (GType& type : types)
        type = G_TYPE_STRING;
    GtkListStore* store = gtk_list_store_newv(kCols, types);
    gint columns[kCols];
    GValue values[kCols] = {};
    for (uint32_t c = 0; c < kCols; ++c) {
        columns[c] = gint(c);
        g_value_init(&values[c], G_TYPE_STRING);
    }
    size_t i = 0;
    for (uint32_t r = 0; r < kRows; ++r) {
        GtkTreeIter it;
        gtk_list_store_append(store, &it);
        for (uint32_t c = 0; c < kCols; ++c, ++i)
            g_value_set_static_string(&values[c], t.utf8[i].c_str());
        gtk_list_store_set_valuesv(store, &it, columns, values, kCols);
    }
    for (GValue& v : values)
        g_value_unset(&v);
    return store;
}

// Every cell of both tables holds the same text.
bool Same(IMObject* grid, GtkListStore* store, const Texts& t)
{
    GtkTreeIter it;
    gboolean more = gtk_tree_model_get_iter_first(GTK_TREE_MODEL(store), &it);
    size_t i = 0;
    for (uint32_t r = 0; r < kRows; ++r, more = gtk_tree_model_iter_next(GTK_TREE_MODEL(store), &it)) {
        if (!more)
            return false;
        for (uint32_t c = 0; c < kCols; ++c, ++i) {
            gchar* theirs = nullptr;
            gtk_tree_model_get(GTK_TREE_MODEL(store), &it, gint(c), &theirs, -1);
            MSGS_DG2Cell cell { r, c };
            auto* ours = reinterpret_cast<const wchar_t*>(grid->Msg(DG2_GET_ITEM_TEXT, &cell));
            const bool same = theirs && ours && t.utf8[i] == theirs && t.wide[i] == ours;
            g_free(theirs);
            if (!same)
                return false;
        }
    }
    return !more;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Seconds of one cold fill, made, filled and freed in a child process of its own, so that
// neither side finds memory the other (or an earlier round) has left in the heap; -1 on failure.
template <class Fill> double InChild(Fill fill)
{
    int fd[2];
    if (pipe(fd) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        const auto start = std::chrono::steady_clock::now();
        fill();
        const double s = Seconds(start);
        const ssize_t n = write(fd[1], &s, sizeof s);
        _exit(n == sizeof s ? 0 : 1);
    }
    close(fd[1]);
    double s = -1;
    if (pid < 0 || read(fd[0], &s, sizeof s) != ssize_t(sizeof s))
        s = -1;
    close(fd[0]);
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    GetGPAdr();
    InitGPPtrs();
    const Texts texts = MakeTexts();
    double ours = 1e9, theirs = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const double a = InChild([&] { FillOurs(texts)->Release(); });
        const double b = InChild([&] { g_object_unref(FillGtk(texts)); });
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "bench_gridfill: a round failed\n");
            return 1;
        }
        ours = std::min(ours, a);
        theirs = std::min(theirs, b);
    }
    IMObject* grid = FillOurs(texts);
    GtkListStore* store = FillGtk(texts);
    const bool same = Same(grid, store, texts);
    grid->Release();
    g_object_unref(store);
    std::printf("fill %u x %u: ours %.1f ms, GtkListStore %.1f ms, ours / GTK %.2f (goal <= 2)%s\n", kRows, kCols,
        ours * 1e3, theirs * 1e3, ours / theirs, same ? "" : "; THE TABLES DIFFER");
    return same ? 0 : 1;
}
