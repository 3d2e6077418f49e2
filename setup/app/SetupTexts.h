#pragma once
// The installer's own texts: its settings stamp, and the built-in resource script with the
// window title and the messages for a package that cannot be used (then the package's own
// strings are missing too).

namespace SetupTexts {

inline constexpr wchar_t kName[] = L"Setup";
inline constexpr wchar_t kVersion[] = L"1.0 RC build 0381";
inline constexpr char kDate[] = "Mar 12 2017";

// Built-in string ids (block 0), above the package's 300 to 387.
constexpr unsigned int kStrTitle = 468;
constexpr unsigned int kStrClose = 470;

inline constexpr wchar_t kBuiltInScript[] = L"XPID 0 // Setup\n"
                                            L"*468,Setup\n"
                                            L"*470,Close\n"
                                            L"END\n";

inline constexpr wchar_t kNoPackage[]
    = L"The install package \"setup.dat\" could not be opened. It must lie in the same folder as "
      L"this program.";
// Followed by the cause and ")."
inline constexpr wchar_t kUnreadablePackage[]
    = L"The install package \"setup.dat\" lies beside this program but cannot be read (";
// Followed by what is wrong, " at offset N" and ")."
inline constexpr wchar_t kDamagedPackage[]
    = L"The install package \"setup.dat\" is damaged: get a new copy of it (";
inline constexpr wchar_t kNoScript[]
    = L"The install package holds no install script: it is not an install package, or it is "
      L"damaged.";
inline constexpr wchar_t kBadBanner[]
    = L"The install package is damaged: its banner picture \"setup.png\" is missing or cannot be "
      L"read.";
inline constexpr wchar_t kNoPackageTexts[]
    = L"The install package is damaged: its resource script with the wizard's texts (an item "
      L"\"*.RSC\") is missing.";
// Followed by the item's name, "\" cannot be read (", why and ")."
inline constexpr wchar_t kBadPackageTexts[] = L"The install package is damaged: its resource script \"";
inline constexpr wchar_t kNoAgreement[]
    = L"The install package is damaged: its agreement text \"EULA.TXT\" is missing.";

} // namespace SetupTexts
