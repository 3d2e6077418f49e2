#pragma once
// A system library opened when first needed (dlopen) instead of at program start. libtiff and
// cairo bring about ten more libraries each into a process, SDL2 some forty, and every one
// costs the loader time before main: the installer reads no TIFF or JPEG and prints nothing on
// most runs, and a headless run shows no window, so it loads them only on the run that does.
//
// Use: list the functions once, bind them into a table of pointers typed from the library's
// own header, and call through the table (FWK_LIB_POINTER and FWK_LIB_BINDER below make the
// table and its binding from the list; one pointer by hand:)
//     SharedLib lib("libtiff.so.6");
//     decltype(&::TIFFClose) close = nullptr;
//     if (lib.Open() && lib.Bind(close, "TIFFClose")) close(tif);

#include <string>

namespace platform {

class SharedLib {
public:
    explicit SharedLib(std::string soname);
    ~SharedLib(); // the library stays loaded: code may still point into it
    SharedLib(const SharedLib&) = delete;
    SharedLib& operator=(const SharedLib&) = delete;

    // Loads the library; true when it is loaded. A failure is kept, with its reason in Error().
    bool Open();
    // Points fn at the library's function NAME; false (fn null, reason in Error()) when the
    // library is not open or has no such function.
    template <typename Fn>
    bool Bind(Fn*& fn, const char* name)
    {
        fn = reinterpret_cast<Fn*>(Symbol(name));
        return fn != nullptr;
    }
    const std::string& Error() const { return m_error; }

private:
    void* Symbol(const char* name);

    std::string m_soname;
    void* m_handle = nullptr;
    std::string m_error;
};

// A library's function table from its list of function names, an X-macro such as
//     #define FWK_SDL_FUNCTIONS(X) X(SDL_Init) X(SDL_Quit)
// Its members, each typed from the library's own declaration:
//     struct SdlLib { FWK_SDL_FUNCTIONS(FWK_LIB_POINTER) };
// and the function that binds them all for LoadFunctions, which stops at the first one missing:
//     LoadFunctions<SdlLib>(soname, FWK_LIB_BINDER(SdlLib, FWK_SDL_FUNCTIONS), report)
#define FWK_LIB_POINTER(name) decltype(&::name) name = nullptr;
#define FWK_LIB_BIND_ONE(name) ok = ok && lib.Bind(table.name, #name);
#define FWK_LIB_BINDER(Table, FUNCTIONS)                                                           \
    [](::platform::SharedLib& lib, Table& table) {                                                 \
        bool ok = true;                                                                            \
        FUNCTIONS(FWK_LIB_BIND_ONE)                                                                \
        return ok;                                                                                 \
    }

// The table of a library's functions, made on the first call from any thread: the library is
// opened and bind(lib, table) points every entry at its function, answering false when one is
// missing. Null when the library or a function cannot be had; report(reason) is called once
// then. Each table type is loaded once for the whole program.
template <typename Table>
const Table* LoadFunctions(const char* soname, bool (*bind)(SharedLib&, Table&),
    void (*report)(const std::string& reason))
{
    static const Table* const loaded = [&]() -> const Table* {
        static SharedLib lib(soname);
        static Table table;
        if (lib.Open() && bind(lib, table))
            return &table;
        report(lib.Error());
        return nullptr;
    }();
    return loaded;
}

} // namespace platform
