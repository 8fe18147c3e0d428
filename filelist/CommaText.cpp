#include "filelist/CommaText.h"

namespace {

bool IsBlank(wchar_t c) { return c >= 1 && c <= 32; }

class CommaTextReader {
public:
    // Everything from a NUL on is left out: the rules give NUL no meaning,
    // and as an item's first character it would end an item that never
    // advances.
    explicit CommaTextReader(std::wstring_view text) : fText(text.substr(0, text.find(L'\0'))) {}

    std::vector<std::wstring> Items() {
        std::vector<std::wstring> items;
        SkipBlanks();
        while (fPos < fText.size()) {
            items.push_back(fText[fPos] == L'"' ? QuotedItem() : PlainItem());
            SkipBlanks();
            if (fPos < fText.size() && fText[fPos] == L',') {
                if (fPos == fText.size() - 1) items.emplace_back();
                ++fPos;
                SkipBlanks();
            }
        }
        return items;
    }

private:
    void SkipBlanks() {
        while (fPos < fText.size() && IsBlank(fText[fPos])) ++fPos;
    }

    // An opening quote without its closing one takes the rest of the text.
    std::wstring QuotedItem() {
        std::wstring item;
        ++fPos;
        while (fPos < fText.size()) {
            const wchar_t c = fText[fPos++];
            if (c != L'"') {
                item += c;
            } else if (fPos < fText.size() && fText[fPos] == L'"') {
                item += L'"';
                ++fPos;
            } else {
                break;
            }
        }
        return item;
    }

    std::wstring PlainItem() {
        const std::size_t start = fPos;
        while (fPos < fText.size() && fText[fPos] > 32 && fText[fPos] != L',') ++fPos;
        return std::wstring(fText.substr(start, fPos - start));
    }

    std::wstring_view fText;
    std::size_t fPos = 0;
};

}  // namespace

std::vector<std::wstring> SplitCommaText(std::wstring_view text) { return CommaTextReader(text).Items(); }
