/*
 * Turns the outcome of the package's script check into the wizard's failure message, where an
 * empty string means success.
 */
#include "setup/app/PackageScripts.h"

#include "fwkc/data/PackReader.h"
#include "fwkc/text/WideText.h"
#include "setup/app/PackageTexts.h"
#include "setup/app/SetupTexts.h"

std::wstring LoadPackageScripts(const unsigned char* entries, uint32_t packSize)
{
    const PackageTexts::Report report = PackageTexts::LoadScripts(entries, packSize);
    switch (report.fault) {
    case PackageTexts::Fault::None:
        return {};
    case PackageTexts::Fault::BadScript: {
        // The item's name decoded as the pack's lookups decode it; the reason is plain ASCII.
        wchar_t name[pack::kNameChars];
        // The decode gets one place less than the array has, leaving room for the terminating
        // zero.
        name[WideText::Utf8DecodeReplacing(report.item.data(), report.item.size(), name, pack::kNameChars - 1)] = 0;
        return SetupTexts::kBadPackageTexts + std::wstring(name) + L"\" cannot be read ("
            + std::wstring(report.why.begin(), report.why.end()) + L").";
    }
    // Only NoScript arrives here: LoadScripts never sets BadBanner, which comes from LoadBanner.
    default:
        return SetupTexts::kNoPackageTexts;
    }
}
