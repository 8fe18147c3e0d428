#pragma once

#include <utility>

// A move-only owner of one platform resource, released with the function it
// is declared with. Aliases for each kind of handle live beside the code that
// uses them; copying an owner does not compile.
template <typename T, auto Release, T Invalid = T{}>
class UniqueResource {
public:
    UniqueResource() noexcept = default;
    explicit UniqueResource(T value) noexcept : fValue(value) {}
    UniqueResource(UniqueResource&& other) noexcept : fValue(other.Detach()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        if (this != &other) Reset(other.Detach());
        return *this;
    }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    ~UniqueResource() { Reset(); }

    T Get() const noexcept { return fValue; }
    explicit operator bool() const noexcept { return fValue != Invalid; }

    // Releases the held resource (if any) and takes `value` instead.
    void Reset(T value = Invalid) noexcept {
        const T old = std::exchange(fValue, value);
        if (old != Invalid) Release(old);
    }

    // Gives up ownership without releasing.
    [[nodiscard]] T Detach() noexcept { return std::exchange(fValue, Invalid); }

private:
    T fValue = Invalid;
};
