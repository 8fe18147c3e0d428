// Feeds arbitrary bytes to the profile parser and to the holder's
// length-prefixed stream form; the sanitizers report any read outside the
// data, any undefined behaviour, and any leak.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/QvException.h"
#include "core/Stream.h"
#include "icc/ProfileParser.h"
#include "icc/QvICC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
    ParseProfileTexts(data, static_cast<std::int32_t>(size));

    TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    TQvICC holder;
    try {
        holder.LoadFromStream(stream, false);
    } catch (const EQvException&) {
        // Damaged prefixes are reported this way; that is the expected outcome.
    }
    return 0;
}
