// CStr: numbers, addresses, angles, points, booleans and times at the scan position.

#include "fwkc/text/CStr.h"

#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IServices.h"
#include "fwkc/text/ValueScan.h"
#include "fwkc/text/WideText.h"

#include <cwchar>

namespace {

constexpr wchar_t kDegreeSign = 176;

} // namespace

// ---- primitives ----

bool CStr::ScanUnsigned(uint64_t& value)
{
    SkipScanWhite();
    ValueScan::Digits d = ValueScan::ScanDigits(m_text + m_scanPos);
    m_scanPos += static_cast<uint32_t>(d.length);
    // The value is stored whether or not a digit was found, so callers must go by the return
    // value. The white space skipped above stays consumed either way.
    value = d.value;
    return d.any;
}

bool CStr::ScanSigned(int64_t& value)
{
    SkipScanWhite();
    bool negative = false;
    // A sign stays consumed even when no digit follows.
    if (m_text[m_scanPos] == L'+' || m_text[m_scanPos] == L'-')
        negative = m_text[m_scanPos++] == L'-';
    ValueScan::Digits d = ValueScan::ScanDigits(m_text + m_scanPos);
    m_scanPos += static_cast<uint32_t>(d.length);
    // The sign is applied after the digits are read: "-12" gives d.value 12, then 0 - 12, so value
    // becomes -12.
    value = static_cast<int64_t>(negative ? 0 - d.value : d.value);
    return d.any;
}

bool CStr::ScanDouble(double& value)
{
    SkipScanWhite();
    size_t used = ValueScan::ScanDouble(m_text + m_scanPos, &value);
    m_scanPos += static_cast<uint32_t>(used);
    return used != 0;
}

uint32_t CStr::ScanKeyword(const wchar_t* list)
{
    SkipScanWhite();
    if (m_scanPos >= m_length || !list)
        return 0;
    // The first keyword that the text begins with wins, case-sensitively.
    uint32_t index = 1;
    // The list is packed: each word ends in a 0 and an empty word ends the list. The index counts
    // from 1 so that 0 can mean no match. Where one keyword begins another, the longer one must
    // come first or it is never found.
    for (const wchar_t* k = list; *k; k += WideText::Length(k) + 1, ++index) {
        size_t n = WideText::Length(k);
        // The length test comes first so that the comparison stays inside the text. No word
        // boundary is required: "trueish" matches "true" and leaves "ish" to be scanned.
        if (n <= m_length - m_scanPos && std::wmemcmp(m_text + m_scanPos, k, n) == 0) {
            m_scanPos += static_cast<uint32_t>(n);
            return index;
        }
    }
    return 0;
}

// ---- handlers ----

MRESULT CStr::OnStrScanInt(void* param)
{
    int64_t v = 0;
    bool any = ScanSigned(v);
    // The output is written even without digits, and only the low 32 bits are kept: 4294967297 is
    // stored as 1. A null param still moves the position, which lets a caller skip a number.
    if (auto* out = static_cast<int32_t*>(param))
        *out = static_cast<int32_t>(v);
    return any ? 1 : 0;
}

MRESULT CStr::OnStrScanInt64(void* param)
{
    int64_t v = 0;
    bool any = ScanSigned(v);
    if (auto* out = static_cast<int64_t*>(param))
        *out = v;
    return any ? 1 : 0;
}

MRESULT CStr::OnStrScanUInt(void* param)
{
    uint64_t v = 0;
    bool any = ScanUnsigned(v);
    if (auto* out = static_cast<uint32_t*>(param))
        *out = static_cast<uint32_t>(v);
    return any ? 1 : 0;
}

MRESULT CStr::OnStrScanUInt64(void* param)
{
    uint64_t v = 0;
    bool any = ScanUnsigned(v);
    if (auto* out = static_cast<uint64_t*>(param))
        *out = v;
    return any ? 1 : 0;
}

MRESULT CStr::OnStrScanIpAdr(void* param)
{
    SkipScanWhite();
    uint32_t address = 0;
    size_t n = 0;
    bool ok = ValueScan::ScanIPv4(m_text + m_scanPos, &address, &n);
    // The position moves by the reported length before the result is tested, but the output is
    // written only on success.
    m_scanPos += static_cast<uint32_t>(n);
    if (!ok)
        return 0;
    if (auto* out = static_cast<uint32_t*>(param))
        *out = address;
    return 1;
}

MRESULT CStr::OnStrScanDbl(void* param)
{
    double v = 0;
    // Unlike the integer handlers, a failed scan leaves the caller's variable untouched.
    if (!ScanDouble(v))
        return 0;
    if (auto* out = static_cast<double*>(param))
        *out = v;
    return 1;
}

MRESULT CStr::OnStrScanBrng(void* param)
{
    double degrees = 0;
    if (!ScanDouble(degrees))
        return 0;
    // The sign is optional but must directly follow the number: "90°" and "90" both give about
    // 1.5708.
    if (m_scanPos < m_length && m_text[m_scanPos] == kDegreeSign)
        ++m_scanPos;
    if (auto* out = static_cast<double*>(param))
        *out = ValueScan::DegreesToRadians(degrees);
    return 1;
}

MRESULT CStr::OnStrScanPoint(void* param, int n)
{
    auto* point = static_cast<double*>(param);
    if (!point)
        return 0;
    // The ',' must follow each coordinate at once; the next number may have blanks before it.
    for (int i = 0; i < n; ++i) {
        // Coordinates read before a failure stay stored. With n = 2, "3,x" sets point[0] to 3 and
        // returns 0 with the position after the comma.
        if (i > 0 && !OnStrScanMatchChr(MsgParam(L',')))
            return 0;
        if (!ScanDouble(point[i]))
            return 0;
    }
    return 1;
}

MRESULT CStr::OnStrScanBool(void* param)
{
    // The order matters: index 1 is false and index 2 is true, as tested below.
    static const wchar_t kWords[] = L"false\0true\0";
    uint32_t found = ScanKeyword(kWords);
    if (!found)
        return 0;
    if (auto* out = static_cast<uint8_t*>(param))
        *out = found == 2 ? 1 : 0;
    return 1;
}

MRESULT CStr::OnStrScanTime(void* param)
{
    // The services toolbox reads dates and times; it moves the text pointer over what it read.
    struct {
        const wchar_t** text;
        void* out;
        uint32_t* work;
    } rec;
    const wchar_t* at = m_text + m_scanPos;
    uint32_t work = 0;
    rec.text = &at;
    rec.out = param;
    rec.work = &work;
    MRESULT result = GPSend(GP_SERVICES, SVC_SCAN_DATE_TIME, &rec);
    // A pointer that did not advance, or that lies beyond the text, leaves the position as it was;
    // the service's result is returned regardless.
    if (at > m_text + m_scanPos && at <= m_text + m_length)
        m_scanPos = static_cast<uint32_t>(at - m_text);
    return result;
}
