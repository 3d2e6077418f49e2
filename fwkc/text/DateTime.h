#pragma once
// Time values and the calendar. A time value is a signed 64-bit count of 100-ns ticks since
// 1 January 1601, 00:00, in the proleptic Gregorian calendar (file times and the system clock use
// the same form). These plain functions split such values into calendar records and join them
// back, add calendar units, convert between UTC and local time with the system object's offset,
// and give the English texts of dates, times and the names of days and months. The services
// toolbox's date ids and the string's date formatting both come down to them.

#include "fwkc/sdk/IServices.h"

#include <cstdint>
#include <string>

// True when the year is divisible by 400, or by 4 but not by 100.
bool IsLeapYear(int year);
// Days in a month (1 to 12) of a year: 28 to 31. A month out of range answers 0.
int DaysInMonth(int month, int year);

namespace DateTime {

constexpr int64_t TICKS_PER_MS = 10000;
constexpr int64_t TICKS_PER_SECOND = 10000000;
constexpr int64_t TICKS_PER_MINUTE = 600000000;
constexpr int64_t TICKS_PER_HOUR = 36000000000;
constexpr int64_t TICKS_PER_DAY = 864000000000;
constexpr int64_t TICKS_PER_WEEK = 6048000000000;
// From 1 January 1601 to 1 January 1970, 00:00 UTC.
constexpr int64_t TICKS_1601_TO_1970 = 116444736000000000;

// The calendar fields of a value taken as it is (no local conversion). today is left 0; every
// other field is filled. Values before 1601 split by the same calendar, counted backwards.
void SplitTime(int64_t time, CalendarRecord& out);

// The value of year, month, day, hour, minute, second and milliseconds (no other field is read).
// Fields out of range are computed through: day 31 of a 30-day month is the next month's first.
int64_t JoinTime(const CalendarRecord& cal);

// The whole of SVC_TIME2DATA: the value is converted to local time first when toLocal is set,
// then split; today is the day of this month that the system clock (local time) falls on, or 0
// when it falls in another month.
void TimeToData(int64_t time, CalendarRecord& out, bool toLocal);

// Ticks of a unit: 1 minute, 2 hour, 3 day, 4 week, 5 the 1601-to-1970 offset; any other kind
// one second.
int64_t TimeConst(uint32_t kind);

// The system object's local-time delta (UTC minus local time, in ticks); 0 without a system
// object in gp slot 1.
int64_t LocalTimeDelta();
int64_t UtcToLocal(int64_t time); // time - delta
int64_t LocalToUtc(int64_t time); // time + delta

// Calendar arithmetic on a value taken as it is. A 29 February that lands in a common year
// becomes 1 March; a month step to a shorter month ends on its last day.
int64_t AddYears(int64_t time, int32_t years);
int64_t AddMonths(int64_t time, uint32_t months);
// The value grown by count units of TimeConst(kind) (days, hours, minutes, seconds).
int64_t AddUnits(int64_t time, uint32_t count, uint32_t kind);
// The value without its remainder modulo one day (midnight of its day).
int64_t StartOfDay(int64_t time);

// English names. form 0 one letter ("S", "J"), 1 short ("Thur", "Jan"), 2 full ("Thursday",
// "January"). weekday 0 is Sunday, month 1 January; anything out of range answers null.
const wchar_t* DayName(uint32_t weekday, uint32_t form);
const wchar_t* MonthName(uint32_t month, uint32_t form);

// Texts of calendar fields: "January 5, 2026"; "3:07 PM" (12-hour clock, 0:05 is "12:05 AM");
// the date, two blanks, the time.
std::wstring DateText(const CalendarRecord& cal);
std::wstring TimeText(const CalendarRecord& cal);
std::wstring DateTimeText(const CalendarRecord& cal);

// The same texts of a time value, always in local time (UtcToLocal first).
std::wstring LocalDateText(int64_t time);
std::wstring LocalTimeText(int64_t time);
std::wstring LocalDateTimeText(int64_t time);

// A year as text: forms 0 and 1 its last two digits ("07" for 2007), any other form the whole
// year in decimal.
std::wstring YearText(int32_t year, uint32_t form);

} // namespace DateTime
