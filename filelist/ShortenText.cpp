/*
 * Shortens text to fit a width by cutting characters from the end, trimming trailing spaces and
 * adding an ellipsis, with widths measured by a caller-supplied function.
 */
#include "filelist/ShortenText.h"

std::wstring ShortenText(const std::wstring& text, int maxWidth,
                         const std::function<int(const std::wstring&)>& widthOf) {
    std::wstring result = text;
    if (text.size() < 2) return result;
    for (std::size_t cut = 2; cut <= text.size() && widthOf(result) > maxWidth; ++cut) {
        std::wstring kept = text.substr(0, text.size() - cut);
        kept.erase(kept.find_last_not_of(L' ') + 1);
        if (kept.empty()) break;
        result = kept + L"...";
    }
    return result;
}
