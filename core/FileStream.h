#pragma once

#include <string>

#include "core/Stream.h"

#include "core/UniqueResource.h"

#ifdef _WIN32
#include "core/WinHandles.h"
#endif

// A file opened for reading; others may read it at the same time but not
// write it. Opening raises EQvException "Cannot open file "<full path>". <reason>".
class TFileStream final : public TStream {
public:
    explicit TFileStream(const std::wstring& fileName);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::int32_t Read(void* buffer, std::int32_t count) override;
    void Write(const void* buffer, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

    const std::wstring& FileName() const { return fFileName; }

private:
    std::wstring fFileName;
#ifdef _WIN32
    UniqueFileHandle fHandle;
#else
    struct InvalidDescriptor {
        static constexpr int Value() noexcept { return -1; }
    };
    static void CloseFile(int descriptor) noexcept;
    UniqueResource<int, &CloseFile, InvalidDescriptor> fDescriptor;
#endif
};

// The full, absolute form of a path, as shown in messages.
std::wstring FullPathName(const std::wstring& path);
