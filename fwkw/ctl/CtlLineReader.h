#pragma once
// Reads the fields of one control line of a dialog description with the services toolbox's
// scanners, on a copy of the caller's cursor: a text factory reads every field and writes the
// cursor back only when all of them scanned, so a failed line leaves it where it was.
//
// Quoted texts are read whole and cut to the caller's buffer: QTEXT_CHARS characters for most
// factories, less for those that keep less (button captions hold 260).

#include "fwkc/sdk/CtrlLoc.h"
#include "fwkw/sdk/IControl.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class CtlLineReader {
public:
    static constexpr uint32_t QTEXT_CHARS = 2048;

    CtlLineReader(wchar_t** cursor, IControl** parent);

    // False when the cursor or the parent address is missing; every later read then fails.
    bool Ok() const { return m_ok; }
    bool Int(int32_t& value);
    bool Loc(CTRLLOC& loc);
    // The id and the location, the first fields of most control lines.
    bool IdLoc(int32_t& id, CTRLLOC& loc) { return Int(id) && Loc(loc); }
    // Quoted text into out (capacity characters, terminator included), cut when longer.
    bool QText(wchar_t* out, uint32_t capacity);
    // A keyword of the list; value is its 1-based place.
    bool Keyword(const wchar_t* packedList, uint32_t& value);
    bool Flags();
    bool Flag(const wchar_t* name);
    // Writes the advanced cursor back when every field scanned.
    bool Commit();
    // The parent the control is made under.
    IControl* Parent() const { return m_parent ? *m_parent : nullptr; }

    // The first field that did not scan in the last line that failed, for a tool that tells
    // the user which field to mend: its number (1 for the first after the keyword), what it
    // should hold, the line after the keyword and the text from the field on. Main thread only.
    struct Failure {
        uint32_t field = 0;
        const wchar_t* expected = L"";
        std::wstring line;
        std::wstring at;
    };
    static const Failure& LastFailure();
    static void ClearFailure();

private:
    bool Scan(unsigned int msg, void* rec);
    // Counts the field about to be read; records it when the read fails (ok false).
    bool Field(const wchar_t* expected, bool ok, const wchar_t* at);

    wchar_t** m_cursor;
    IControl** m_parent;
    const wchar_t* m_at = nullptr;
    uint32_t m_delim = 0;
    uint32_t m_field = 0;
    bool m_ok;
};

// Makes the control of a line that holds only its id and its location: make(parent, id, &loc),
// or null, with the cursor left where it was, when the line does not scan.
using IdLocMaker = IControl* (*)(IControl* parent, unsigned int id, CTRLLOC* loc);
IControl* MakeFromIdLoc(wchar_t** cursor, IControl** parent, IdLocMaker make);
