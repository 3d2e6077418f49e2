#pragma once
// Why the pack manager would not load the install package: the message of the wizard's failure
// page for a package that is missing, cannot be read, or is damaged (with the fault and the
// byte offset where it lies, as the pack check found them).

#include <string>

// file: the package's full name. The text of the first cause that applies, built on the
// installer's own strings (setup/app/SetupTexts.h).
std::wstring PackageFault(const wchar_t* file);
