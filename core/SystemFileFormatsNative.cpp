#include "core/SystemFileFormats.h"

// Outside Windows there is no Windows Imaging Component and the program
// links no image decoder of its own, so the honest answer is no format.
const FileFormatRegistry& SystemFileFormats() {
    static const FileFormatRegistry none;
    return none;
}
