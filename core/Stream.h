#pragma once

#include <cstdint>
#include <vector>

enum class TSeekOrigin { Beginning, Current, End };

// A sequence of bytes with a position, read and written in blocks.
class TStream {
public:
    virtual ~TStream() = default;

    // Reads up to `count` bytes; returns how many were read (0 at the end).
    // Raises EQvException when the underlying device fails.
    virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
    // Writes `count` bytes or raises EQvException.
    virtual void Write(const void* buffer, std::int32_t count) = 0;
    // Moves the position and returns the new one.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, TSeekOrigin::Current); }
    void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::Beginning); }
    virtual std::int64_t Size();

    // Reads until `count` bytes are in or the stream ends; returns the count read.
    std::int32_t ReadFully(void* buffer, std::int32_t count);
};

// A stream over a growable block of memory that it owns.
class TMemoryStream final : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : fBytes(std::move(bytes)) {}

    std::int32_t Read(void* buffer, std::int32_t count) override;
    void Write(const void* buffer, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(fBytes.size()); }

    const std::vector<std::uint8_t>& Bytes() const { return fBytes; }

private:
    std::vector<std::uint8_t> fBytes;
    std::int64_t fPosition = 0;
};
