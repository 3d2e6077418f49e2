// The positional formatter and the typed-datum string factory.

#include "fwkc/text/StrFormat.h"

#include "fwkc/object/Ref.h"

namespace {

// The argument table has this many entries, so it bounds both the descriptions kept and the
// highest placeholder that can name one, %63.
constexpr int kMaxArgs = 63;

// One described argument: its letter (upper case), width, precision and value.
struct FormatArg {
    // The letter decides which one of the value fields below FetchArg fills; the others stay 0.
    // AppendArg must read the same field, so a letter that is not a plain 32-bit value needs a
    // case in both switches.
    wchar_t letter = 0;
    uint32_t width = 0;
    uint32_t precision = 0;
    double d = 0;
    float f = 0;
    uint64_t u64 = 0;
    uint32_t u32 = 0;
    const void* p = nullptr;
};

wchar_t FoldUpper(wchar_t c)
{
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool IsFormatDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsUpperLetter(wchar_t c)
{
    return c >= L'A' && c <= L'Z';
}

// Fetches the next argument with the width its letter stands for. The register class matters on
// x86-64: doubles come from the floating-point area, everything else from the integer one, and
// pointers and 64-bit values are fetched whole.
void FetchArg(FormatArg& arg, va_list& args)
{
    switch (arg.letter) {
    case L'A':
    case L'B':
    case L'D':
    case L'V':
        arg.d = va_arg(args, double);
        break;
    case L'F':
        // A float passed through "..." arrives promoted to double and must be fetched as one.
        // Narrowing it restores the float's own precision.
        arg.f = static_cast<float>(va_arg(args, double));
        break;
    case L'K':
    case L'L':
    case L'W':
    case L'T':
    case L'U':
    case L'Y':
        arg.u64 = va_arg(args, uint64_t);
        break;
    case L'C':
    case L'P':
    case L'R':
    case L'S':
    case L'Z':
        arg.p = va_arg(args, const void*);
        break;
    // Unknown letters, and even a blank in the type string, land here and use up a 32-bit
    // argument.
    default:
        arg.u32 = va_arg(args, unsigned int);
        break;
    }
}

// Up to two decimal digits at *p; the cursor moves past them.
uint32_t ReadTwoDigits(const wchar_t*& p)
{
    uint32_t value = 0;
    // A third digit is left unread: in "D123" the width is 12, and ReadTypes then takes the '3' as
    // a description of its own, with its own argument.
    for (int i = 0; i < 2 && IsFormatDigit(*p); ++i, ++p)
        value = value * 10 + static_cast<uint32_t>(*p - L'0');
    return value;
}

// Reads the type string: the descriptions and their arguments. Answers the number described.
int ReadTypes(const wchar_t* types, va_list& args, FormatArg* table, bool& append)
{
    int count = 0;
    for (const wchar_t* p = types; p && *p;) {
        wchar_t c = *p++;
        if (c == L'+') {
            append = true;
            continue;
        }
        // The '+' test comes first, so a '+' still counts after the 63rd description.
        if (count == kMaxArgs)
            continue; // the table is full: later descriptions are not fetched
        FormatArg& arg = table[count++];
        arg.letter = FoldUpper(c);
        FetchArg(arg, args);
        // The entry is already counted and its argument fetched, so later placeholders keep their
        // numbers; only the width and precision are not looked for.
        if (!IsUpperLetter(arg.letter))
            continue;
        arg.width = ReadTwoDigits(p);
        // "D8.3" gives 8 and 3, "D.3" gives 0 and 3, and "D8." leaves the precision at 0.
        if (*p == L'.') {
            ++p;
            arg.precision = ReadTwoDigits(p);
        }
    }
    return count;
}

// Gathers literal characters and hands them to the target in runs.
class LiteralRun {
public:
    // There is no flush on destruction: the user must call Flush before anything else is appended
    // to the target, and once at the end.
    explicit LiteralRun(IStr* target)
        : m_target(target)
    {
    }
    void Add(wchar_t c)
    {
        // Emptying a full buffer before storing keeps m_n within the array.
        if (m_n == kSize)
            Flush();
        m_buffer[m_n++] = c;
    }
    void Flush()
    {
        if (!m_n)
            return;
        // The buffer has no terminating 0, so the length travels in the record.
        MSGS_StrTextWN rec { m_buffer, static_cast<uint32_t>(m_n) };
        m_target->Msg(STR_APPEND_WN, &rec);
        m_n = 0;
    }

private:
    static constexpr size_t kSize = 256;
    IStr* m_target;
    wchar_t m_buffer[kSize];
    size_t m_n = 0;
};

void AppendText(IStr* target, const wchar_t* text)
{
    if (text)
        target->Msg(STR_APPEND_W, const_cast<wchar_t*>(text));
}

void AppendNarrow(IStr* target, const char* text)
{
    // Each byte is the character of the same code.
    LiteralRun run(target);
    // The step through unsigned char keeps bytes from 0x80 up positive where char is signed: 0xE9
    // becomes character 0xE9.
    for (; text && *text; ++text)
        run.Add(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
    run.Flush();
}

// The time text that msg gives for the value, appended after what the target holds.
void AppendTimeText(IStr* target, unsigned int msg, int64_t time)
{
    // The time is written into a string of its own and then appended, so msg never acts on the
    // target's earlier text. Without that string the placeholder adds nothing.
    Ref<IStr> temp(MakeStr());
    if (!temp)
        return;
    temp->Msg(msg, &time);
    target->Msg(STR_APPEND, temp.get());
}

void AppendDouble(IStr* target, double value, const FormatArg& arg)
{
    // An omitted number and a written 0 look the same here: "D.0" takes this path just as "D"
    // does, while "D8" goes on below with precision 0.
    if (arg.width == 0 && arg.precision == 0) {
        target->Msg(STR_FMT_DBL, &value);
        return;
    }
    MSGS_StrDblEx rec { value, static_cast<int32_t>(arg.width),
        static_cast<int32_t>(arg.precision) };
    target->Msg(STR_FMT_DBL_EX, &rec);
}

void AppendAngle(IStr* target, const FormatArg& arg)
{
    // The width alone chooses the path, so the precision in "A.3" has no effect. This message
    // receives the angle in radians, as it was passed.
    if (arg.width == 0) {
        double value = arg.d;
        target->Msg(STR_FMT_BRNG, &value);
        return;
    }
    // This message takes a plain number, so the conversion to degrees happens here (1.5707963
    // becomes about 90) and the sign follows as a separate character.
    MSGS_StrDblEx rec { FormatText::ToDegrees(arg.d), static_cast<int32_t>(arg.width),
        static_cast<int32_t>(arg.precision) };
    target->Msg(STR_FMT_DBL_EX, &rec);
    target->Msg(STR_APPEND_C, MsgParam(FormatText::kDegreeSign));
}

void AppendArg(IStr* target, const FormatArg& arg)
{
    switch (arg.letter) {
    case L'A':
    case L'B':
        AppendAngle(target, arg);
        break;
    case L'C':
        AppendNarrow(target, static_cast<const char*>(arg.p));
        break;
    case L'D':
    case L'V':
        AppendDouble(target, arg.d, arg);
        break;
    case L'F':
        AppendDouble(target, arg.f, arg);
        break;
    case L'I':
        target->Msg(STR_FMT_INT32, MsgParam(arg.u32));
        break;
    case L'J':
        target->Msg(STR_FMT_INT2, MsgParam(arg.u32));
        break;
    // The 64-bit messages take the address of a value they could write to, so they get a local
    // copy rather than the const table entry.
    case L'K': {
        auto value = static_cast<int64_t>(arg.u64);
        target->Msg(STR_FMT_INT64, &value);
        break;
    }
    case L'L': {
        uint64_t value = arg.u64;
        target->Msg(STR_FMT_U_INT64, &value);
        break;
    }
    case L'N':
        target->Msg(STR_FMT_U_INT32, MsgParam(arg.u32));
        break;
    case L'P':
        if (arg.p)
            target->Msg(STR_FMT_P2, const_cast<void*>(arg.p));
        break;
    case L'Q':
        target->Msg(STR_FMT_IP_ADR, MsgParam(arg.u32));
        break;
    case L'R':
        if (auto* s = static_cast<IStr*>(const_cast<void*>(arg.p)))
            AppendText(target, reinterpret_cast<const wchar_t*>(s->Msg(STR_GET_TEXT_W, nullptr)));
        break;
    case L'S':
        AppendText(target, static_cast<const wchar_t*>(arg.p));
        break;
    case L'T':
        AppendTimeText(target, STR_FMT_TIME, static_cast<int64_t>(arg.u64));
        break;
    case L'U':
        AppendTimeText(target, STR_FMT_DATE_TIME, static_cast<int64_t>(arg.u64));
        break;
    case L'Y':
        AppendTimeText(target, STR_FMT_DATE, static_cast<int64_t>(arg.u64));
        break;
    case L'W': {
        MSGS_StrHex64 rec { arg.u64, arg.width };
        target->Msg(STR_FMT_HEX64, &rec);
        break;
    }
    case L'X': {
        MSGS_StrHex32 rec { arg.u32, arg.width };
        target->Msg(STR_FMT_HEX32, &rec);
        break;
    }
    case L'Z':
        if (arg.p)
            target->Msg(STR_FMT_P3, const_cast<void*>(arg.p));
        break;
    default:
        break; // letters without a meaning add nothing
    }
}

// Reads the format text, appending literal text, escapes and placeholders.
void WriteFormat(IStr* target, const wchar_t* format, const FormatArg* table, int count)
{
    LiteralRun run(target);
    for (const wchar_t* p = format; p && *p;) {
        wchar_t c = *p++;
        if (c == L'%') {
            if (*p == L'%') {
                run.Add(L'%');
                ++p;
                continue;
            }
            // Only the '%' disappears; the next character is read as usual, so "%d" writes "d".
            if (!IsFormatDigit(*p))
                continue; // a lone '%' is dropped
            unsigned long n = 0;
            // All digits are consumed, but n stops growing once it exceeds 63, so a long number
            // cannot overflow: "%12345" stops at 123 and is out of range. "%10" always means
            // argument 10, never argument 1 followed by '0'.
            for (; IsFormatDigit(*p); ++p)
                if (n <= kMaxArgs)
                    n = n * 10 + static_cast<unsigned long>(*p - L'0');
            // %0 and numbers beyond the described arguments add nothing.
            if (n >= 1 && n <= static_cast<unsigned long>(count)) {
                // The literal text before the placeholder must reach the target first, or it would
                // end up after the argument.
                run.Flush();
                AppendArg(target, table[n - 1]);
            }
            continue;
        }
        if (c == L'\\') {
            // The end is tested before p moves on; otherwise p would step over the terminating 0.
            wchar_t e = *p;
            if (!e)
                break; // a backslash at the very end ends the format
            ++p;
            switch (e) {
            case L'n':
            case L'N':
                run.Add(L'\n');
                break;
            case L'r':
            case L'R':
                run.Add(L'\r');
                break;
            case L't':
            case L'T':
                run.Add(L'\t');
                break;
            case L'\\':
            case L'%':
                run.Add(e);
                break;
            default:
                break; // dropped with its backslash
            }
            continue;
        }
        run.Add(c);
    }
    run.Flush();
}

} // namespace

void StrFormatV(IStr* target, const wchar_t* types, const wchar_t* format, va_list args)
{
    if (!target)
        return;
    FormatArg table[kMaxArgs];
    bool append = false;
    // Reading from a copy leaves the caller's list where it was. Where va_list is an array type,
    // as on x86-64 Linux, the parameter is really a pointer and could not bind to the va_list& of
    // ReadTypes; the local copy can.
    va_list copy;
    va_copy(copy, args);
    int count = ReadTypes(types, copy, table, append);
    va_end(copy);
    // This waits for ReadTypes because '+' may stand anywhere in the types. Text arguments are
    // read only afterwards, so one that points into the target's own text would be read after the
    // emptying.
    if (!append)
        target->Msg(STR_EMPTY, nullptr);
    WriteFormat(target, format, table, count);
}

void StrFormat(IStr* target, const wchar_t* types, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    StrFormatV(target, types, format, args);
    va_end(args);
}

IStr* MakeStr(int type, void* data, wchar_t* names, int* table)
{
    IStr* s = MakeStr();
    if (!s)
        return nullptr;
    MSGS_StrDatum rec { type, data, names, reinterpret_cast<uintptr_t>(table) };
    // The answer of the message is not looked at: a non-null return says only that the string was
    // made.
    s->Msg(STR_DATA2TEXT, &rec);
    return s;
}
