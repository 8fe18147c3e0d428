/*
 * Generates count names, each a random stem, a number below 100000 and a random extension,
 * appended to one wide string; views into it are made only after it has stopped growing.
 */
#include "NameCorpus.h"

#include <array>
#include <cstdint>
#include <random>

#include "core/TextConvert.h"

NameCorpus::NameCorpus(std::size_t count) {
    const std::array<std::wstring, 10> stems = {
        L"IMG_",
        L"scan-",
        L"sRGB Profile ",
        L"DSC",
        L"report_",
        L"Monitor calibration ",
        Utf8ToUtf16("写真"),
        Utf8ToUtf16("Φωτογραφία "),
        Utf8ToUtf16("🎨 palette "),
        L"x",
    };
    const std::array<std::wstring, 22> extensions = {
        L".icc", L".ICC", L".icm", L".png", L".JPG",    L".jpeg", L".tif", L".gif", L".txt", L".tmp",     L".bak",
        L".mp4", L".mov", L".svg", L".pdf", L".tar.gz", L".docx", L"",     L".",    L".c",   L".icc.bak", L".html",
    };
    // A fixed seed: every run times the same names.
    std::mt19937 random(20240601);
    // Offsets, not views, while building: appending can reallocate fText and move earlier names.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    spans.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t start = fText.size();
        // For example, stem "DSC", number 42 and extension ".c" give "DSC42.c", recorded as its
        // start and a length of 7; numbers are not padded.
        fText += stems[random() % stems.size()];
        fText += std::to_wstring(random() % 100000);
        fText += extensions[random() % extensions.size()];
        spans.emplace_back(start, fText.size() - start);
    }
    fNames.reserve(count);
    // fText is final here, so each view stays valid while it is not changed.
    for (const auto& [start, length] : spans) fNames.emplace_back(fText.data() + start, length);
}
