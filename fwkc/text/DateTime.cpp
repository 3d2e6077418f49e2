// Time values and the calendar: splitting and joining, calendar arithmetic, local time and the
// English date and time texts.

#include "fwkc/text/DateTime.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/ISystem.h"

namespace {

using namespace DateTime;

const int kDaysInMonth[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
// Days before each month, then the year's length as the end mark.
const int kDaysBefore[13] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 366 };
const int kDaysBeforeLeap[13] = { 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 367 };

// Days in 400, 100 and 4 Gregorian years and in one common year.
constexpr int64_t kDays400 = 146097;
constexpr int64_t kDays100 = 36524;
constexpr int64_t kDays4 = 1461;
constexpr int64_t kDays1 = 365;

const wchar_t* const kDayNames[3][7] = {
    { L"S", L"M", L"T", L"W", L"T", L"F", L"S" },
    { L"Sun", L"Mon", L"Tue", L"Wed", L"Thur", L"Fri", L"Sat" },
    { L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday" },
};
const wchar_t* const kMonthNames[3][12] = {
    { L"J", L"F", L"M", L"A", L"M", L"J", L"J", L"A", L"S", L"O", L"N", L"D" },
    { L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun", L"Jul", L"Aug", L"Sep", L"Oct", L"Nov",
        L"Dec" },
    { L"January", L"February", L"March", L"April", L"May", L"June", L"July", L"August",
        L"September", L"October", L"November", L"December" },
};
const wchar_t* const kHourAmPm[12]
    = { L"12", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10", L"11" };

// Division and remainder rounding towards minus infinity, so that values before 1601 split into
// fields in their ranges.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t FloorMod(int64_t a, int64_t b)
{
    int64_t r = a % b;
    return (r != 0 && ((r < 0) != (b < 0))) ? r + b : r;
}

// Sums and products of time values wrap around as two's complement instead of overflowing: values
// far outside the calendar are computed through, never undefined.
int64_t WrapAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t WrapMul(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

bool IsLeap(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Whole days from 1 January 1601 to 1 January of the year. The leap days counted are those of the
// years 1601 up to the one before: years 1604, 1608, ... less the centuries that are not leap.
int64_t DaysBeforeYear(int64_t year)
{
    int64_t y = year - 1601;
    return y * kDays1 + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
}

// The year of a day number and the 0-based day within that year. 1601 begins a 400-year cycle
// whose last year (2000, 2400, ...) is the cycle's extra leap day, so the last century, and the
// last year of each 4-year group, may hold one day more than the others.
void YearOfDay(int64_t dayNumber, int64_t& year, int64_t& dayInYear)
{
    int64_t cycles = FloorDiv(dayNumber, kDays400);
    int64_t d = dayNumber - cycles * kDays400;
    int64_t centuries = d / kDays100;
    if (centuries > 3)
        centuries = 3;
    d -= centuries * kDays100;
    int64_t groups = d / kDays4;
    d -= groups * kDays4;
    int64_t years = d / kDays1;
    if (years > 3)
        years = 3;
    d -= years * kDays1;
    year = 1601 + cycles * 400 + centuries * 100 + groups * 4 + years;
    dayInYear = d;
}

// Calendar fields held in plain integers while they are computed.
struct Civil {
    int64_t year;
    int month; // 1 to 12
    int day; // 1 to 31
    int64_t timeOfDay; // ticks since midnight
};

Civil ToCivil(int64_t time)
{
    Civil c {};
    int64_t dayNumber = FloorDiv(time, TICKS_PER_DAY);
    c.timeOfDay = FloorMod(time, TICKS_PER_DAY);
    int64_t dayInYear = 0;
    YearOfDay(dayNumber, c.year, dayInYear);
    const int* before = IsLeap(c.year) ? kDaysBeforeLeap : kDaysBefore;
    int month = 0;
    while (month < 11 && before[month + 1] <= dayInYear)
        ++month;
    c.month = month + 1;
    c.day = static_cast<int>(dayInYear - before[month]) + 1;
    return c;
}

// A month outside 1 to 12 carries into the year (month 13 is January of the next); the day and
// the time of day are computed through.
int64_t FromCivil(int64_t year, int64_t month, int64_t day, int64_t timeOfDay)
{
    int64_t m0 = month - 1;
    year += FloorDiv(m0, 12);
    m0 = FloorMod(m0, 12);
    const int* before = IsLeap(year) ? kDaysBeforeLeap : kDaysBefore;
    int64_t dayNumber = DaysBeforeYear(year) + before[m0] + day - 1;
    return WrapAdd(WrapMul(dayNumber, TICKS_PER_DAY), timeOfDay);
}

int DaysIn(int64_t year, int month)
{
    return kDaysInMonth[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
}

std::wstring Decimal(int64_t value)
{
    return std::to_wstring(value);
}

std::wstring TwoDigits(int64_t value)
{
    int64_t v = FloorMod(value, 100);
    std::wstring s(2, L'0');
    s[0] = static_cast<wchar_t>(L'0' + v / 10);
    s[1] = static_cast<wchar_t>(L'0' + v % 10);
    return s;
}

} // namespace

bool IsLeapYear(int year)
{
    return IsLeap(year);
}

int DaysInMonth(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    return DaysIn(year, month);
}

namespace DateTime {

void SplitTime(int64_t time, CalendarRecord& out)
{
    Civil c = ToCivil(time);
    int64_t dayNumber = FloorDiv(time, TICKS_PER_DAY);
    out = CalendarRecord {};
    out.year = static_cast<uint16_t>(c.year);
    out.month = static_cast<uint8_t>(c.month);
    out.day = static_cast<uint8_t>(c.day);
    // 1 January 1601 was a Monday.
    out.weekday = static_cast<uint8_t>(FloorMod(dayNumber + 1, 7));
    out.firstWeekday = static_cast<uint8_t>(FloorMod(dayNumber - c.day + 2, 7));
    out.daysInMonth = static_cast<uint8_t>(DaysIn(c.year, c.month));
    out.today = 0;
    out.hour = static_cast<uint8_t>(c.timeOfDay / TICKS_PER_HOUR);
    out.minute = static_cast<uint8_t>(c.timeOfDay / TICKS_PER_MINUTE % 60);
    out.second = static_cast<uint8_t>(c.timeOfDay / TICKS_PER_SECOND % 60);
    out.leapYear = IsLeap(c.year) ? 1 : 0;
    out.milliseconds = static_cast<uint16_t>(c.timeOfDay / TICKS_PER_MS % 1000);
    const int* before = IsLeap(c.year) ? kDaysBeforeLeap : kDaysBefore;
    out.dayOfYear = static_cast<uint16_t>(before[c.month - 1] + c.day);
    out.dayNumber = static_cast<uint32_t>(dayNumber);
}

int64_t JoinTime(const CalendarRecord& cal)
{
    int64_t timeOfDay
        = (((int64_t { cal.hour } * 60 + cal.minute) * 60 + cal.second) * 1000 + cal.milliseconds)
        * TICKS_PER_MS;
    return FromCivil(cal.year, cal.month, cal.day, timeOfDay);
}

void TimeToData(int64_t time, CalendarRecord& out, bool toLocal)
{
    if (toLocal)
        time = UtcToLocal(time);
    SplitTime(time, out);
    // The system clock already gives local time, so it is compared as it is.
    if (!GPObj(GP_SYSTEM))
        return;
    int64_t now = 0;
    GPSend(GP_SYSTEM, SYSTEM_TIME, &now);
    int64_t firstOfMonth = FromCivil(out.year, out.month, 1, 0);
    int64_t day = FloorDiv(WrapAdd(now, WrapMul(firstOfMonth, -1)), TICKS_PER_DAY) + 1;
    if (day >= 1 && day <= out.daysInMonth)
        out.today = static_cast<uint8_t>(day);
}

int64_t TimeConst(uint32_t kind)
{
    switch (kind) {
    case 1:
        return TICKS_PER_MINUTE;
    case 2:
        return TICKS_PER_HOUR;
    case 3:
        return TICKS_PER_DAY;
    case 4:
        return TICKS_PER_WEEK;
    case 5:
        return TICKS_1601_TO_1970;
    default:
        return TICKS_PER_SECOND;
    }
}

int64_t LocalTimeDelta()
{
    int64_t delta = 0;
    GPSend(GP_SYSTEM, SYSTEM_LOCAL_TIME_DELTA, &delta);
    return delta;
}

int64_t UtcToLocal(int64_t time)
{
    return WrapAdd(time, WrapMul(LocalTimeDelta(), -1));
}

int64_t LocalToUtc(int64_t time)
{
    return WrapAdd(time, LocalTimeDelta());
}

int64_t AddYears(int64_t time, int32_t years)
{
    // A 29 February in a common year is computed through to 1 March.
    Civil c = ToCivil(time);
    return FromCivil(c.year + years, c.month, c.day, c.timeOfDay);
}

int64_t AddMonths(int64_t time, uint32_t months)
{
    Civil c = ToCivil(time);
    int64_t year = c.year + months / 12;
    int month = c.month + static_cast<int>(months % 12);
    if (month > 12) {
        month -= 12;
        ++year;
    }
    int last = DaysIn(year, month);
    return FromCivil(year, month, c.day > last ? last : c.day, c.timeOfDay);
}

int64_t AddUnits(int64_t time, uint32_t count, uint32_t kind)
{
    return WrapAdd(time, WrapMul(count, TimeConst(kind)));
}

int64_t StartOfDay(int64_t time)
{
    return WrapAdd(time, -FloorMod(time, TICKS_PER_DAY));
}

const wchar_t* DayName(uint32_t weekday, uint32_t form)
{
    return (weekday < 7 && form < 3) ? kDayNames[form][weekday] : nullptr;
}

const wchar_t* MonthName(uint32_t month, uint32_t form)
{
    return (month >= 1 && month <= 12 && form < 3) ? kMonthNames[form][month - 1] : nullptr;
}

std::wstring DateText(const CalendarRecord& cal)
{
    const wchar_t* month = MonthName(cal.month, 2);
    std::wstring s = month ? month : L"";
    s += L' ';
    s += Decimal(cal.day);
    s += L", ";
    s += Decimal(cal.year);
    return s;
}

std::wstring TimeText(const CalendarRecord& cal)
{
    std::wstring s = kHourAmPm[cal.hour % 12];
    s += L':';
    s += TwoDigits(cal.minute);
    s += cal.hour < 12 ? L" AM" : L" PM";
    return s;
}

std::wstring DateTimeText(const CalendarRecord& cal)
{
    return DateText(cal) + L"  " + TimeText(cal);
}

std::wstring LocalDateText(int64_t time)
{
    CalendarRecord cal;
    SplitTime(UtcToLocal(time), cal);
    return DateText(cal);
}

std::wstring LocalTimeText(int64_t time)
{
    CalendarRecord cal;
    SplitTime(UtcToLocal(time), cal);
    return TimeText(cal);
}

std::wstring LocalDateTimeText(int64_t time)
{
    CalendarRecord cal;
    SplitTime(UtcToLocal(time), cal);
    return DateTimeText(cal);
}

std::wstring YearText(int32_t year, uint32_t form)
{
    return form <= 1 ? TwoDigits(year) : Decimal(year);
}

} // namespace DateTime
