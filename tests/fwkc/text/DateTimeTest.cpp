// Dates and times: splitting time values into calendar fields and back, calendar arithmetic,
// local time, and the English texts, through the services toolbox's date ids.

#include "fwkc/text/DateTime.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/sdk/IStr.h"
#include "fwkc/sdk/ISystem.h"
#include "tests/support/GPFixture.h"
#include "tests/support/SystemDouble.h"

#include <climits>
#include <string>

namespace {

// A tick is 100 nanoseconds, so one second has ten million of them.
constexpr int64_t kSecond = 10000000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;
// The ticks from 1 January 1601 to 1 January 1970: 11644473600 seconds times 10000000.
constexpr int64_t k1970 = 116444736000000000;

// Ticks of a count of seconds since 1970 (UTC).
int64_t FromUnix(int64_t seconds)
{
    return seconds * kSecond + k1970;
}

// A system object with a clock: SYSTEM_TIME answers now (local time) and
// SYSTEM_LOCAL_TIME_DELTA answers delta (UTC minus local time); 0 is UTC.
class ClockSystem : public SystemDouble {
public:
    MRESULT Msg(unsigned int msg, void* param) override
    {
        if (msg == SYSTEM_TIME) {
            *static_cast<int64_t*>(param) = now;
            return 0;
        }
        if (msg == SYSTEM_LOCAL_TIME_DELTA) {
            *static_cast<int64_t*>(param) = delta;
            return 0;
        }
        // Everything but the clock goes on to the plain double, which also keeps the block count
        // that TearDown checks.
        return SystemDouble::Msg(msg, param);
    }
    int64_t now = 0;
    // Local time is UTC minus this value, so places east of UTC have a negative delta.
    int64_t delta = 0;
};

class DateTimeTest : public GPFixture {
protected:
    void SetUp() override
    {
        GPFixture::SetUp();
        // The system object must be in its slot before the toolbox and the string are made, so
        // that their blocks are counted by it.
        SetSlot(GP_SYSTEM, &system);
        services.reset(MakeServices());
        str.reset(MakeStr(L"old text"));
    }
    void TearDown() override
    {
        // Both objects are released before the count is read, since their own blocks would
        // otherwise look like leaks, and before the base fixture is torn down.
        services.reset();
        str.reset();
        EXPECT_EQ(system.LiveBlocks(), 0u);
        GPFixture::TearDown();
    }

    MRESULT Svc(unsigned int msg, void* param) { return services->Msg(msg, param); }

    // The record points at the parameter, a copy, so the caller's value can't change. A null
    // answer becomes a readable text and fails the comparison instead of crashing it.
    std::wstring StrText(unsigned int msg, int64_t time)
    {
        MSGS_SvcStrTime rec { str.get(), &time, 0 };
        auto* text = reinterpret_cast<const wchar_t*>(Svc(msg, &rec));
        return text ? text : L"(null)";
    }

    // The form picks the length of the name: 0 is the shortest, 1 the abbreviation and 2 the full
    // name. The answered text is that of str, even when the message left it alone.
    std::wstring NameText(unsigned int msg, int32_t value, uint32_t form)
    {
        MSGS_SvcStrName rec { str.get(), value, form };
        auto* text = reinterpret_cast<const wchar_t*>(Svc(msg, &rec));
        return text ? text : L"(null)";
    }

    CalendarRecord Split(int64_t time, bool toLocal = false)
    {
        // Zeroed first, so a field the service doesn't fill reads as 0 and not as leftover memory.
        CalendarRecord cal {};
        MSGS_SvcTime2Data rec { &time, &cal, static_cast<uint8_t>(toLocal) };
        Svc(SVC_TIME2DATA, &rec);
        return cal;
    }

    int64_t Join(const CalendarRecord& cal)
    {
        // Starts at -1 because 0 is a valid result, 1 January 1601. A message that writes nothing
        // thus shows up.
        int64_t time = -1;
        MSGS_SvcData2Time rec { &cal, &time };
        Svc(SVC_DATA2TIME, &rec);
        return time;
    }

    // The services change the time in place. The caller's value is passed by copy and the changed
    // one returned, so one start value can serve several checks.
    int64_t Add(unsigned int msg, int64_t time, uint32_t count)
    {
        MSGS_SvcAddTime rec { &time, count };
        Svc(msg, &rec);
        return time;
    }

    ClockSystem system;
    Ref<IServices> services;
    Ref<IStr> str;
};

// Fills only the fields that a join reads. The derived ones, such as weekday and dayOfYear, stay 0
// and must not affect the result.
CalendarRecord Cal(
    int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    CalendarRecord c {};
    c.year = static_cast<uint16_t>(year);
    c.month = static_cast<uint8_t>(month);
    c.day = static_cast<uint8_t>(day);
    c.hour = static_cast<uint8_t>(hour);
    c.minute = static_cast<uint8_t>(minute);
    c.second = static_cast<uint8_t>(second);
    c.milliseconds = static_cast<uint16_t>(ms);
    return c;
}

// Each row was produced by GNU date in UTC, from the date text to the seconds since 1970 and
// back to the fields and texts:
//   n=$(date -u -d "2000-02-29 12:00:00 UTC" +%s)
//   LC_ALL=C date -u -d @$n '+%Y, %-m, %-d, %-H, %-M, %-S, %w, %-j, "%B %-d, %Y", "%-I:%M %p"'
// The rows cross the leap days and year ends of 1601-1605, the century years 1700, 1900, 2000,
// 2100 and 2400, and 1970.
struct DateCase {
    // The weekday runs from 0 for Sunday to 6, while dayOfYear starts at 1.
    int64_t unixSeconds;
    int year, month, day, hour, minute, second, weekday, dayOfYear;
    const wchar_t* date;
    const wchar_t* time;
};

// The day of the year tells leap years apart: 29 February 2000 is 31 + 29 = 60, and 1 March 1900
// is also 31 + 28 + 1 = 60, because 1900 has no leap day.
const DateCase kDates[] = {
    { -11644473600, 1601, 1, 1, 0, 0, 0, 1, 1, L"January 1, 1601", L"12:00 AM" },
    { -11612937601, 1601, 12, 31, 23, 59, 59, 1, 365, L"December 31, 1601", L"11:59 PM" },
    { -11544744600, 1604, 2, 29, 6, 30, 0, 0, 60, L"February 29, 1604", L"6:30 AM" },
    { -11544681600, 1604, 3, 1, 0, 0, 0, 1, 61, L"March 1, 1604", L"12:00 AM" },
    { -11518286400, 1604, 12, 31, 12, 0, 0, 5, 366, L"December 31, 1604", L"12:00 PM" },
    { -11518243200, 1605, 1, 1, 0, 0, 0, 6, 1, L"January 1, 1605", L"12:00 AM" },
    { -8515238401, 1700, 2, 28, 23, 59, 59, 0, 59, L"February 28, 1700", L"11:59 PM" },
    { -8515238400, 1700, 3, 1, 0, 0, 0, 1, 60, L"March 1, 1700", L"12:00 AM" },
    { -2208988801, 1899, 12, 31, 23, 59, 59, 0, 365, L"December 31, 1899", L"11:59 PM" },
    { -2203891200, 1900, 3, 1, 0, 0, 0, 4, 60, L"March 1, 1900", L"12:00 AM" },
    { 0, 1970, 1, 1, 0, 0, 0, 4, 1, L"January 1, 1970", L"12:00 AM" },
    { 946684799, 1999, 12, 31, 23, 59, 59, 5, 365, L"December 31, 1999", L"11:59 PM" },
    { 946684800, 2000, 1, 1, 0, 0, 0, 6, 1, L"January 1, 2000", L"12:00 AM" },
    { 951825600, 2000, 2, 29, 12, 0, 0, 2, 60, L"February 29, 2000", L"12:00 PM" },
    { 951869100, 2000, 3, 1, 0, 5, 0, 3, 61, L"March 1, 2000", L"12:05 AM" },
    { 978268140, 2000, 12, 31, 13, 9, 0, 0, 366, L"December 31, 2000", L"1:09 PM" },
    { 978307200, 2001, 1, 1, 0, 0, 0, 1, 1, L"January 1, 2001", L"12:00 AM" },
    { 1709251199, 2024, 2, 29, 23, 59, 59, 4, 60, L"February 29, 2024", L"11:59 PM" },
    { 1735646399, 2024, 12, 31, 11, 59, 59, 2, 366, L"December 31, 2024", L"11:59 AM" },
    { 1735732800, 2025, 1, 1, 12, 0, 0, 3, 1, L"January 1, 2025", L"12:00 PM" },
    { 4107523500, 2100, 2, 28, 18, 45, 0, 0, 59, L"February 28, 2100", L"6:45 PM" },
    { 4107542400, 2100, 3, 1, 0, 0, 0, 1, 60, L"March 1, 2100", L"12:00 AM" },
    { 13574596020, 2400, 2, 29, 9, 7, 0, 2, 60, L"February 29, 2400", L"9:07 AM" },
    { 13601087940, 2400, 12, 31, 23, 59, 0, 0, 366, L"December 31, 2400", L"11:59 PM" },
};

TEST_F(DateTimeTest, ValuesSplitJoinAndReadAsTheUtcCalendarSays)
{
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(c.date);
        int64_t ticks = FromUnix(c.unixSeconds);
        CalendarRecord cal = Split(ticks);
        EXPECT_EQ(cal.year, c.year);
        EXPECT_EQ(cal.month, c.month);
        EXPECT_EQ(cal.day, c.day);
        EXPECT_EQ(cal.hour, c.hour);
        EXPECT_EQ(cal.minute, c.minute);
        EXPECT_EQ(cal.second, c.second);
        EXPECT_EQ(cal.weekday, c.weekday);
        EXPECT_EQ(cal.dayOfYear, c.dayOfYear);
        // Whole days since 1 January 1601, so 1 January 1970 is 134774. The plain division is
        // enough because no row lies before 1601.
        EXPECT_EQ(cal.dayNumber, static_cast<uint32_t>((ticks / kDay)));
        EXPECT_EQ(cal.leapYear, IsLeapYear(c.year) ? 1 : 0);
        EXPECT_EQ(cal.daysInMonth, DaysInMonth(c.month, c.year));
        EXPECT_EQ(Join(Cal(c.year, c.month, c.day, c.hour, c.minute, c.second)), ticks);
        EXPECT_EQ(StrText(SVC_STR_DATE, ticks), c.date);
        EXPECT_EQ(StrText(SVC_STR_TIME, ticks), c.time);
        // The combined text is the two single ones with two spaces between them.
        EXPECT_EQ(StrText(SVC_STR_DATE_TIME, ticks), std::wstring(c.date) + L"  " + c.time);
    }
}

TEST_F(DateTimeTest, ZeroIsMondayTheFirstOf1601AndTheEpochIsExact)
{
    CalendarRecord cal = Split(0);
    EXPECT_EQ(cal.year, 1601);
    EXPECT_EQ(cal.month, 1);
    EXPECT_EQ(cal.day, 1);
    EXPECT_EQ(cal.weekday, 1);
    EXPECT_EQ(cal.firstWeekday, 1);
    EXPECT_EQ(cal.dayOfYear, 1);
    EXPECT_EQ(cal.dayNumber, 0u);
    EXPECT_EQ(cal.milliseconds, 0);
    EXPECT_EQ(Join(Cal(1970, 1, 1)), 116444736000000000);
    EXPECT_EQ(Join(Cal(1601, 1, 1)), 0);
}

TEST_F(DateTimeTest, MillisecondsAndTheWeekdayOfTheFirstAreKept)
{
    // 2026-01-05 (a Monday; January 2026 begins on a Thursday) 15:07:09.250.
    CalendarRecord cal = Split(Join(Cal(2026, 1, 5, 15, 7, 9, 250)));
    EXPECT_EQ(cal.milliseconds, 250);
    EXPECT_EQ(cal.weekday, 1);
    // The weekday of the first of the month, not of the day itself: Thursday is 4, and four days
    // later (4 + 4) % 7 = 1 is the Monday above.
    EXPECT_EQ(cal.firstWeekday, 4);
    EXPECT_EQ(cal.daysInMonth, 31);
}

TEST_F(DateTimeTest, TimeUnitsAndTheOffsetOf1970)
{
    // Kinds 0 to 4 are units from a second to a week, and 5 is the offset of 1970. Others, here 6
    // and 99, fall back to one second.
    const struct {
        uint32_t kind;
        int64_t ticks;
    } cases[] = { { 0, kSecond }, { 1, kMinute }, { 2, kHour }, { 3, kDay }, { 4, 7 * kDay },
        { 5, 116444736000000000 }, { 6, kSecond }, { 99, kSecond } };
    for (const auto& c : cases) {
        int64_t value = 0;
        MSGS_SvcTimeConst rec { &value, c.kind };
        EXPECT_EQ(Svc(SVC_TIME_CONST, &rec), 0);
        EXPECT_EQ(value, c.ticks) << "kind " << c.kind;
    }
}

TEST_F(DateTimeTest, LeapYearsAndMonthLengths)
{
    // Divisible by 100 but not by 400, so no leap year, while 2000 is divisible by both.
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2025));
    EXPECT_EQ(DaysInMonth(2, 2024), 29);
    EXPECT_EQ(DaysInMonth(2, 1900), 28);
    EXPECT_EQ(DaysInMonth(4, 2025), 30);
    EXPECT_EQ(DaysInMonth(12, 2025), 31);
    // A month outside 1 to 12 has no days. Callers must be ready for 0, for instance before
    // dividing by it.
    EXPECT_EQ(DaysInMonth(13, 2025), 0);
    EXPECT_EQ(DaysInMonth(0, 2025), 0);
}

TEST_F(DateTimeTest, FieldsOutOfRangeAreComputedThrough)
{
    // A field past its range carries over instead of being refused: 31 April is the day after 30
    // April.
    EXPECT_EQ(Join(Cal(2025, 4, 31)), Join(Cal(2025, 5, 1)));
    EXPECT_EQ(Join(Cal(2025, 2, 29)), Join(Cal(2025, 3, 1)));
    EXPECT_EQ(Join(Cal(2025, 13, 1)), Join(Cal(2026, 1, 1)));
    // Month 0 is the month before January, so it borrows from the year.
    EXPECT_EQ(Join(Cal(2025, 0, 1)), Join(Cal(2024, 12, 1)));
    // 24 hours and 60 minutes are 25 hours, one day and one hour.
    EXPECT_EQ(Join(Cal(2025, 1, 1, 24, 60)), Join(Cal(2025, 1, 2, 1, 0)));
}

TEST_F(DateTimeTest, AddingMonthsEndsOnTheLastDayOfAShorterMonth)
{
    // Only the day is cut to the length of the target month: 31 January plus 13 months ends on 28
    // February 2026, and 30 November 2023 plus 3 on the leap day of 2024. The time of day is kept.
    const struct {
        CalendarRecord from;
        uint32_t months;
        CalendarRecord to;
    } cases[] = {
        { Cal(2025, 1, 31, 8), 1, Cal(2025, 2, 28, 8) },
        { Cal(2025, 1, 31), 13, Cal(2026, 2, 28) },
        { Cal(2023, 11, 30), 3, Cal(2024, 2, 29) },
        { Cal(2025, 12, 15), 1, Cal(2026, 1, 15) },
        { Cal(2025, 5, 31), 24, Cal(2027, 5, 31) },
        { Cal(2025, 3, 31), 0, Cal(2025, 3, 31) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Add(SVC_ADD_MONTHS, Join(c.from), c.months), Join(c.to))
            << c.from.year << "-" << int(c.from.month) << "-" << int(c.from.day) << " + "
            << c.months;
}

TEST_F(DateTimeTest, AddingYearsMovesALeapDayToTheFirstOfMarch)
{
    // The year is changed and the date computed through, so 29 February 2025 becomes 1 March.
    // Adding 12 months would end on 28 February instead.
    EXPECT_EQ(Add(SVC_ADD_YEARS, Join(Cal(2024, 2, 29, 10)), 1), Join(Cal(2025, 3, 1, 10)));
    EXPECT_EQ(Add(SVC_ADD_YEARS, Join(Cal(2024, 2, 29)), 4), Join(Cal(2028, 2, 29)));
    // The count field is unsigned, so going back 24 years is passed as the wrapped value and has
    // to be read as signed again: 2024 - 24 = 2000.
    EXPECT_EQ(Add(SVC_ADD_YEARS, Join(Cal(2024, 7, 4)), static_cast<uint32_t>(-24)),
        Join(Cal(2000, 7, 4)));
}

TEST_F(DateTimeTest, AddingDaysHoursMinutesAndSeconds)
{
    int64_t t = Join(Cal(2024, 12, 31, 23, 59, 59));
    EXPECT_EQ(Add(SVC_ADD_SECONDS, t, 1), Join(Cal(2025, 1, 1)));
    EXPECT_EQ(Add(SVC_ADD_MINUTES, t, 2), Join(Cal(2025, 1, 1, 0, 1, 59)));
    EXPECT_EQ(Add(SVC_ADD_HOURS, t, 25), Join(Cal(2025, 1, 2, 0, 59, 59)));
    // 31 days of January and 28 of February use up 59, and the sixtieth leads to 1 March.
    EXPECT_EQ(Add(SVC_ADD_DAYS, t, 60), Join(Cal(2025, 3, 1, 23, 59, 59)));
}

TEST_F(DateTimeTest, StartOfDayDropsTheTimeOfDay)
{
    int64_t t = Join(Cal(2025, 6, 30, 12, 34, 56, 789));
    EXPECT_EQ(Svc(SVC_START_OF_DAY, &t), 0);
    EXPECT_EQ(t, Join(Cal(2025, 6, 30)));
    // Before 1601 the day still begins at its own midnight.
    int64_t before = -kHour;
    // -kHour is 23:00 on 31 December 1600. Division that rounds towards zero would give 0, the
    // midnight after it, so the service has to round down.
    Svc(SVC_START_OF_DAY, &before);
    EXPECT_EQ(before, -kDay);
}

TEST_F(DateTimeTest, ValuesBefore1601SplitIntoFieldsInRange)
{
    // One millisecond before 1 January 1601: Sunday 31 December 1600, 23:59:59.999.
    CalendarRecord cal = Split(-10000);
    EXPECT_EQ(cal.year, 1600);
    EXPECT_EQ(cal.month, 12);
    EXPECT_EQ(cal.day, 31);
    EXPECT_EQ(cal.hour, 23);
    EXPECT_EQ(cal.minute, 59);
    EXPECT_EQ(cal.second, 59);
    EXPECT_EQ(cal.milliseconds, 999);
    EXPECT_EQ(cal.weekday, 0);
    // 1600 is divisible by 400 and thus a leap year, so its last day is number 366.
    EXPECT_EQ(cal.dayOfYear, 366);
}

TEST_F(DateTimeTest, ExtremeValuesAreComputedThroughWithoutFault)
{
    // Run under the undefined-behaviour sanitizer: no signed overflow anywhere.
    system.delta = INT64_MIN;
    int64_t t = INT64_MAX;
    Svc(SVC_UTC_TO_LOCAL_TIME, &t);
    Svc(SVC_LOCAL_TIME_TO_UTC, &t);
    // These results are not compared. The calls only have to return without an overflow the
    // sanitizer would report.
    Add(SVC_ADD_YEARS, INT64_MAX, 0x7fffffff);
    Add(SVC_ADD_MONTHS, INT64_MIN, 0xffffffff);
    Add(SVC_ADD_DAYS, INT64_MAX, 0xffffffff);
    // Each field holds the largest value its type can take, far beyond the calendar.
    Join(Cal(65535, 255, 255, 255, 255, 255, 65535));
    system.now = INT64_MAX;
    CalendarRecord cal = Split(INT64_MIN, true);
    // However far out the value is, code that indexes month names or lengths with these fields
    // relies on them staying in range.
    EXPECT_GE(cal.month, 1);
    EXPECT_LE(cal.month, 12);
    EXPECT_GE(cal.day, 1);
    EXPECT_LE(cal.day, 31);
    StrText(SVC_STR_DATE_TIME, INT64_MAX);
}

TEST_F(DateTimeTest, LocalTimeUsesTheSystemDelta)
{
    system.delta = -9 * kHour; // nine hours east of UTC
    int64_t utc = FromUnix(946684799); // 1999-12-31 23:59:59 UTC
    int64_t t = utc;
    Svc(SVC_UTC_TO_LOCAL_TIME, &t);
    EXPECT_EQ(t, utc + 9 * kHour);
    Svc(SVC_LOCAL_TIME_TO_UTC, &t);
    EXPECT_EQ(t, utc);

    // The texts convert the UTC value to local time themselves: 23:59:59 plus nine hours is
    // 8:59:59 on the next day. A split does so only when asked, as the next two checks show.
    EXPECT_EQ(StrText(SVC_STR_DATE_TIME, utc), L"January 1, 2000  8:59 AM");
    EXPECT_EQ(Split(utc, true).year, 2000);
    EXPECT_EQ(Split(utc, false).year, 1999);
}

TEST_F(DateTimeTest, TodayIsTheClocksDayWhenItFallsInTheMonth)
{
    system.now = Join(Cal(2024, 2, 10, 15));
    // The day given is the clock's, 10, not the 29 of the value that was split. Year and month
    // must both match, otherwise today is 0.
    EXPECT_EQ(Split(Join(Cal(2024, 2, 29))).today, 10);
    EXPECT_EQ(Split(Join(Cal(2024, 3, 1))).today, 0);
    EXPECT_EQ(Split(Join(Cal(2023, 2, 10))).today, 0);
    // The clock is local time already; a value made local is compared with it as it is.
    system.delta = -9 * kHour;
    EXPECT_EQ(Split(Join(Cal(2024, 2, 1)), true).today, 10);
    system.now = Join(Cal(2024, 2, 29, 23, 59));
    // Shifting the clock by the delta once more would put it on 1 March, outside the month, and
    // give 0.
    EXPECT_EQ(Split(Join(Cal(2024, 2, 1)), true).today, 29);
}

TEST_F(DateTimeTest, NamesOfDaysMonthsAndYears)
{
    const struct {
        unsigned int msg;
        int32_t value;
        uint32_t form;
        const wchar_t* text;
    } cases[] = {
        { SVC_STR_DAY_NAME, 0, 0, L"S" },
        { SVC_STR_DAY_NAME, 4, 1, L"Thur" },
        { SVC_STR_DAY_NAME, 6, 2, L"Saturday" },
        { SVC_STR_MONTH_NAME, 1, 0, L"J" },
        { SVC_STR_MONTH_NAME, 9, 1, L"Sep" },
        { SVC_STR_MONTH_NAME, 12, 2, L"December" },
        { SVC_STR_YEAR, 2007, 0, L"07" },
        { SVC_STR_YEAR, 1999, 1, L"99" },
        { SVC_STR_YEAR, 2007, 2, L"2007" },
        // Out of range: the text stays as it was.
        { SVC_STR_DAY_NAME, 7, 1, L"old text" },
        { SVC_STR_DAY_NAME, -1, 1, L"old text" },
        { SVC_STR_DAY_NAME, 3, 3, L"old text" },
        { SVC_STR_MONTH_NAME, 0, 2, L"old text" },
        { SVC_STR_MONTH_NAME, 13, 2, L"old text" },
    };
    for (const auto& c : cases) {
        // Set anew for each row, because a name left by the row before would hide whether an
        // out-of-range value really leaves the text alone.
        str->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(L"old text"));
        EXPECT_EQ(NameText(c.msg, c.value, c.form), c.text)
            << std::hex << c.msg << std::dec << " " << c.value << " form " << c.form;
    }
}

TEST_F(DateTimeTest, NullRecordsAndScanningAnswerZero)
{
    // Walks through the ids by number, so it covers whatever lies between the two named ones, and
    // each must check its record before reading it.
    for (unsigned int msg = SVC_STR_DATE; msg <= SVC_UTC_TO_LOCAL_TIME; ++msg)
        EXPECT_EQ(Svc(msg, nullptr), 0) << std::hex << msg;
    const wchar_t* text = L"2025-01-01";
    EXPECT_EQ(Svc(SVC_SCAN_DATE_TIME, &text), 0);
}

} // namespace
