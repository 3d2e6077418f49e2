// Dates and times through a real system object, whose clock and local-time offset come from the
// process's time zone. The expected texts were printed by GNU date for each N:
//   TZ=UTC  LC_ALL=C date -d @N '+%B %-d, %Y  %-I:%M %p'
//   TZ=EST5 LC_ALL=C date -d @N '+%B %-d, %Y  %-I:%M %p'
// EST5 is five hours west of UTC all year (no daylight saving), so the offset taken at the time
// of the run holds for every value. The values cross leap days and year ends.

#include "tests/fwkc/system/CSystemMacFixture.h"

#include "fwkc/object/Ref.h"
#include "fwkc/sdk/IServices.h"

#include <ctime>

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t k1970 = 116444736000000000;

struct ZoneCase {
    int64_t unixSeconds;
    const wchar_t* utc;
    const wchar_t* est5;
};

const ZoneCase kZoneCases[] = {
    { 951825600, L"February 29, 2000  12:00 PM", L"February 29, 2000  7:00 AM" },
    { 978307199, L"December 31, 2000  11:59 PM", L"December 31, 2000  6:59 PM" },
    { 978325199, L"January 1, 2001  4:59 AM", L"December 31, 2000  11:59 PM" },
    { 1709251199, L"February 29, 2024  11:59 PM", L"February 29, 2024  6:59 PM" },
    { 1709269199, L"March 1, 2024  4:59 AM", L"February 29, 2024  11:59 PM" },
    { 1735689600, L"January 1, 2025  12:00 AM", L"December 31, 2024  7:00 PM" },
    { 4107542399, L"February 28, 2100  11:59 PM", L"February 28, 2100  6:59 PM" },
    { 4107560399, L"March 1, 2100  4:59 AM", L"February 28, 2100  11:59 PM" },
};

class ServicesDatesTest : public SystemTest {
protected:
    void TearDown() override
    {
        SystemTest::TearDown();
        tzset(); // the zone of the environment that ScopedEnv puts back
    }

    void UseZone(const char* tz)
    {
        env.Set("TZ", tz);
        tzset();
    }

    // The date and time text of a time value, through a string and through a raw buffer; the
    // two must agree.
    std::wstring DateTimeText(int64_t time)
    {
        Ref<IStr> s(MakeStr());
        MSGS_SvcStrTime rec { s.get(), &time, 0 };
        std::wstring viaString
            = reinterpret_cast<const wchar_t*>(GPSend(GP_SERVICES, SVC_STR_DATE_TIME, &rec));
        wchar_t buffer[SVC_FMT_MAX + 1];
        wchar_t* cursor = buffer;
        MSGS_SvcFmtTime fmt { &cursor, &time };
        GPSend(GP_SERVICES, SVC_FMT_DATE_TIME, &fmt);
        EXPECT_EQ(std::wstring(buffer), viaString);
        return viaString;
    }

    // The clock's day of the month, as SVC_TIME2DATA reports it for the present moment in UTC
    // made local, and the day that the C library gives for the same moment.
    void ExpectTodayFromTheClock()
    {
        time_t now = time(nullptr);
        int64_t ticks = static_cast<int64_t>(now) * kTicksPerSecond + k1970;
        CalendarRecord cal {};
        MSGS_SvcTime2Data rec { &ticks, &cal, 1 };
        GPSend(GP_SERVICES, SVC_TIME2DATA, &rec);
        struct tm local { };
        localtime_r(&now, &local);
        EXPECT_EQ(cal.day, local.tm_mday);
        EXPECT_EQ(cal.today, local.tm_mday);
        EXPECT_EQ(cal.hour, local.tm_hour);
    }
};

TEST_F(ServicesDatesTest, InUtcTheTextsAreThoseOfTheUtcCalendar)
{
    UseZone("UTC");
    int64_t delta = -1;
    Send(SYSTEM_LOCAL_TIME_DELTA, &delta);
    EXPECT_EQ(delta, 0);
    for (const ZoneCase& c : kZoneCases)
        EXPECT_EQ(DateTimeText(c.unixSeconds * kTicksPerSecond + k1970), c.utc) << c.unixSeconds;
    ExpectTodayFromTheClock();
}

TEST_F(ServicesDatesTest, WestOfUtcTheTextsAreLocalTime)
{
    UseZone("EST5");
    int64_t delta = 0;
    Send(SYSTEM_LOCAL_TIME_DELTA, &delta);
    EXPECT_EQ(delta, 5 * 3600 * kTicksPerSecond) << "UTC minus local time";
    for (const ZoneCase& c : kZoneCases)
        EXPECT_EQ(DateTimeText(c.unixSeconds * kTicksPerSecond + k1970), c.est5) << c.unixSeconds;
    ExpectTodayFromTheClock();
}

} // namespace
