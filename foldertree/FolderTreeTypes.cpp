#include "foldertree/FolderTreeTypes.h"

#include <array>

int SpecialFolderId(TPidl value) noexcept {
    // CSIDL values, by the ordinal of TPidl. The Programs folder of the Start
    // menu (2) stands for qvpdProgramFiles, not the program files directory.
    static constexpr std::array<int, 17> kIds = {0, 16, 17, 18, 5, 39, 14, 13, 2, 26, 28, 11, 10, 7, 6, -1, 0};
    const unsigned index = static_cast<unsigned>(value) & 0x7F;
    return index < kIds.size() ? kIds[index] : -1;
}
