#pragma once
// Opening a document or URL with the program the desktop associates with it. Under the SDL2
// backend this runs "xdg-open URL" as a separate process and does not wait for it; with any other
// backend (headless, or none) the request is only recorded, so tests can read what would have
// been opened.

#include <string>
#include <vector>

namespace platform {

// url: UTF-8, a URL with its scheme ("file:///tmp/a%20b.txt", "https://...").
void OpenUrl(const std::string& url);
// The URLs recorded by OpenUrl without a desktop, oldest first; cleared by ClearOpenedUrls.
std::vector<std::string> OpenedUrls();
void ClearOpenedUrls();

} // namespace platform
