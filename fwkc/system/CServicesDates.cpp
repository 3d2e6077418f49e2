// The services toolbox: dates and times. The calendar work is done by fwkc/text/DateTime; these
// handlers unpack the records, and the text operations write through the string's own messages.
// SVC_SCAN_DATE_TIME recognises nothing and is answered 0 by the dispatch's default.

#include "fwkc/system/CServices.h"

#include "fwkc/sdk/IStr.h"
#include "fwkc/text/DateTime.h"

#include <string>

namespace {

// Sets the string's whole text and answers its text pointer.
MRESULT SetText(IStr* str, const std::wstring& text)
{
    // The pointer is good only during this call when the text is a temporary of the calling
    // handler. The cast is needed because Msg takes a non-const void pointer.
    str->Msg(STR_SET_TEXT_W, const_cast<wchar_t*>(text.c_str()));
    return str->Msg(STR_GET_TEXT_W, nullptr);
}

// A null name still answers the text pointer, so a nonzero answer does not tell the caller that a
// new name was set.
MRESULT SetName(MSGS_SvcStrName* rec, const wchar_t* name)
{
    if (!rec || !rec->str)
        return 0;
    // An index or form out of range leaves the text as it was.
    if (!name)
        return rec->str->Msg(STR_GET_TEXT_W, nullptr);
    return SetText(rec->str, name);
}

// Checks the whole record before the time is read, then calls the given formatter, so the three
// callers differ only in the function they pass.
template <class Text> MRESULT SetTimeText(void* param, Text text)
{
    auto* rec = static_cast<MSGS_SvcStrTime*>(param);
    if (!rec || !rec->str || !rec->time)
        return 0;
    return SetText(rec->str, text(*rec->time));
}

// Changes the time in place, so a repeated message starts from the moved time. The kinds passed
// below are 0 for seconds, 1 for minutes, 2 for hours and 3 for days.
MRESULT AddUnits(void* param, uint32_t kind)
{
    auto* rec = static_cast<MSGS_SvcAddTime*>(param);
    if (rec && rec->time)
        *rec->time = DateTime::AddUnits(*rec->time, rec->count, kind);
    return 0;
}

} // namespace

MRESULT CServices::OnStrDate(void* param)
{
    return SetTimeText(param, DateTime::LocalDateText);
}

MRESULT CServices::OnStrTime(void* param)
{
    return SetTimeText(param, DateTime::LocalTimeText);
}

MRESULT CServices::OnStrDateTime(void* param)
{
    return SetTimeText(param, DateTime::LocalDateTimeText);
}

MRESULT CServices::OnTime2Data(void* param)
{
    auto* rec = static_cast<MSGS_SvcTime2Data*>(param);
    if (rec && rec->time && rec->data)
        DateTime::TimeToData(*rec->time, *rec->data, rec->toLocal != 0);
    return 0;
}

MRESULT CServices::OnData2Time(void* param)
{
    auto* rec = static_cast<MSGS_SvcData2Time*>(param);
    if (rec && rec->data && rec->time)
        *rec->time = DateTime::JoinTime(*rec->data);
    return 0;
}

MRESULT CServices::OnTimeConst(void* param)
{
    auto* rec = static_cast<MSGS_SvcTimeConst*>(param);
    if (rec && rec->value)
        *rec->value = DateTime::TimeConst(rec->kind);
    return 0;
}

MRESULT CServices::OnStrDayName(void* param)
{
    auto* rec = static_cast<MSGS_SvcStrName*>(param);
    // The record is tested here because the name is looked up before SetName runs. The cast turns
    // -1 into 4294967295, so a negative value arrives as a very large index.
    return SetName(
        rec, rec ? DateTime::DayName(static_cast<uint32_t>(rec->value), rec->form) : nullptr);
}

MRESULT CServices::OnStrMonthName(void* param)
{
    auto* rec = static_cast<MSGS_SvcStrName*>(param);
    return SetName(
        rec, rec ? DateTime::MonthName(static_cast<uint32_t>(rec->value), rec->form) : nullptr);
}

MRESULT CServices::OnStrYear(void* param)
{
    auto* rec = static_cast<MSGS_SvcStrName*>(param);
    if (!rec || !rec->str)
        return 0;
    // The value goes in without the cast used for day and month names, and no branch here keeps
    // the old text once the record is complete.
    return SetText(rec->str, DateTime::YearText(rec->value, rec->form));
}

// Years and months vary in length, so they go through calendar functions of their own and not
// through AddUnits. The count must fit in int32_t here.
MRESULT CServices::OnAddYears(void* param)
{
    auto* rec = static_cast<MSGS_SvcAddTime*>(param);
    if (rec && rec->time)
        *rec->time = DateTime::AddYears(*rec->time, static_cast<int32_t>(rec->count));
    return 0;
}

MRESULT CServices::OnAddMonths(void* param)
{
    auto* rec = static_cast<MSGS_SvcAddTime*>(param);
    if (rec && rec->time)
        *rec->time = DateTime::AddMonths(*rec->time, rec->count);
    return 0;
}

MRESULT CServices::OnAddDays(void* param)
{
    return AddUnits(param, 3);
}

MRESULT CServices::OnAddHours(void* param)
{
    return AddUnits(param, 2);
}

MRESULT CServices::OnAddMinutes(void* param)
{
    return AddUnits(param, 1);
}

MRESULT CServices::OnAddSeconds(void* param)
{
    return AddUnits(param, 0);
}

// The parameter is the time itself and not a record; it is overwritten with the result.
MRESULT CServices::OnStartOfDay(void* param)
{
    auto* time = static_cast<int64_t*>(param);
    if (time)
        *time = DateTime::StartOfDay(*time);
    return 0;
}

// The number carries no mark of its zone, so the sender must know that it is local time; sending
// this twice would convert it twice.
MRESULT CServices::OnLocalTimeToUtc(void* param)
{
    auto* time = static_cast<int64_t*>(param);
    if (time)
        *time = DateTime::LocalToUtc(*time);
    return 0;
}

MRESULT CServices::OnUtcToLocalTime(void* param)
{
    auto* time = static_cast<int64_t*>(param);
    if (time)
        *time = DateTime::UtcToLocal(*time);
    return 0;
}
