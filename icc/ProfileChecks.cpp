/*
 * Helpers shared by the check groups: level names, appending a finding, and formatting signatures
 * and numbers for finding texts.
 */
#include "icc/ProfileChecks.h"

#include <cstdio>

#include "icc/CheckText.h"
#include "icc/IccNames.h"

const char* CheckLevelName(TCheckLevel level) {
    switch (level) {
        case TCheckLevel::Error:
            return "error";
        case TCheckLevel::Warning:
            return "warning";
        case TCheckLevel::Note:
            return "note";
    }
    // Reached only for a value outside the three enumerators, which a cast could produce.
    return "note";
}

void AddCheck(std::vector<TProfileCheck>& checks, TCheckLevel level, const char* code, std::string text) {
    checks.push_back({level, code, std::move(text)});
}

std::string QuotedSignature(std::uint32_t signature) {
    bool printable = true;
    // A signature is quoted only when all four bytes are printable ASCII. For example, 'desc'
    // prints quoted, while 0x00000001 has control bytes and prints in hexadecimal.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = (signature >> shift) & 0xFF;
        printable = printable && c >= 0x20 && c < 0x7F;
    }
    if (printable) {
        // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about "'" + text.
        std::string quoted(1, '\'');
        quoted += SignatureText(signature);
        quoted += '\'';
        return quoted;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(signature));
    return hex;
}

std::string FixedNumber(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
