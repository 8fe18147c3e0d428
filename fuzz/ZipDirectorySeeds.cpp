// Writes a few small zip archives into the folder given as the only argument:
// the seeds of the zip directory fuzzer, so that it starts from well-formed
// end records, zip64 records and name forms rather than finding them.

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/ZipBuilder.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::vector<std::pair<std::string, Bytes>> seeds = {
        {"empty.zip", ZipBuilder().Build()},
        {"plain.zip", ZipBuilder().File("a.txt").File("b/", "").File("b/c/d.txt").Comment("note").Build()},
        {"names.zip", ZipBuilder()
                          .File("\xCE\xB1/\xF0\x9F\x98\x80.txt", "", 0x0800)
                          .File("\x80\xE0/x", "", 0)
                          .File("../a\\b/./c/", "")
                          .Build()},
        {"zip64.zip", ZipBuilder().File("x/", "").File("x/y/z.txt", "zz").Zip64().Build()},
    };
    for (const auto& [name, bytes] : seeds) {
        std::ofstream file(folder / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) return 1;
    }
    return 0;
}
