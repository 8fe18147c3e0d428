#pragma once

#include <string>

// A new, empty folder under the system's temporary folder, removed again on
// destruction; whoever puts files in it removes them first.
class TemporaryFolder {
public:
    // Raises std::runtime_error when no folder can be made.
    explicit TemporaryFolder(const std::wstring& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::wstring& Path() const { return fPath; }

private:
    std::wstring fPath;
};
