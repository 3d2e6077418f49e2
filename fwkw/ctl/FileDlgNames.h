#pragma once
// The names of the file-name dialog. A folder or file that came from the disk is a path: it is
// joined and scanned as it stands, whatever characters its names hold ('\', ':', a trailing
// '.'). Only what the user types is expanded, and "." and ".." fold at '/' alone.

#include <string>

namespace FileDlgNames {

// The name expanded by the services toolbox (named paths, '~', ...); empty when it does not fit
// a path buffer.
std::wstring Expanded(const std::wstring& name);
// Removes "." components and folds each ".." with the component before it, at '/' only. Empty
// components go; a path that ends with '/' or with a folded component ends with '/'.
std::wstring Folded(const std::wstring& path);
// The full path of a name typed in the dialog that shows folder (ending with '/'): a name that
// starts with '/', "//localhost/", a named path ("%Documents/...") or '~' stands on its own,
// any other is taken in folder; '\' in the typed text separates as '/' does.
std::wstring Typed(const std::wstring& folder, const std::wstring& typed);

} // namespace FileDlgNames
