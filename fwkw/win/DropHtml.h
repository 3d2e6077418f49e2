#pragma once
// What a program reads from the HTML of a drop: the address of the page it came from (the
// "SourceURL:" header line that browsers put before the fragment), the address of the first
// image and that image's title. Each answers nothing when the text does not hold it.

#include <optional>
#include <string>
#include <string_view>

namespace DropHtml {

// The rest of the "SourceURL:" line; a browser's own "chrome:" pages give nothing.
std::optional<std::wstring> SourceUrl(std::wstring_view html);
// The quoted address after `img src=`.
std::optional<std::wstring> ImageSource(std::wstring_view html);
// The image's `alt` text, unless a description span (class "desc") holds a title that ends at
// a double quote: that title is the one shown beside the image, so it wins.
std::optional<std::wstring> ImageTitle(std::wstring_view html);

} // namespace DropHtml
