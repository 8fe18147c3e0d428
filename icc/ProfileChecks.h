#pragma once

#include <string>
#include <vector>

// What is wrong with a profile: each finding with a level, a short code that
// scripts can match, and a sentence for the user.
enum class TCheckLevel { Error, Warning, Note };

struct TProfileCheck {
    TCheckLevel Level = TCheckLevel::Note;
    std::string Code;
    std::string Text;
};

// "error", "warning" or "note".
const char* CheckLevelName(TCheckLevel level);

struct TProfileAnatomy;
class TIccReader;

// The checks of each group, appended to `checks` in table order.
void CheckHeader(const TIccReader& profile, const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks);
void CheckTagTable(const TIccReader& profile, const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks);
void CheckRequiredTags(const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks);
void CheckTagTypes(const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks);
void CheckTexts(const TIccReader& profile, const TProfileAnatomy& anatomy, std::vector<TProfileCheck>& checks);
