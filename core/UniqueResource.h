#pragma once

#include <utility>

// The "no resource" value of a kind of handle: T{} unless a traits class
// says otherwise (see InvalidHandleValue in core/WinHandles.h).
template <typename T>
struct ZeroIsInvalid {
    static constexpr T Value() noexcept { return T{}; }
};

// A move-only owner of one platform resource, released with the function it
// is declared with. Aliases for each kind of handle live in core/WinHandles.h
// and beside the code that uses them; copying an owner does not compile.
template <typename T, auto Release, typename Invalid = ZeroIsInvalid<T>>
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
    explicit operator bool() const noexcept { return fValue != Invalid::Value(); }

    // Releases the held resource (if any) and takes `value` instead.
    void Reset(T value = Invalid::Value()) noexcept {
        const T old = std::exchange(fValue, value);
        if (old != Invalid::Value()) Release(old);
    }

    // Gives up ownership without releasing.
    [[nodiscard]] T Detach() noexcept { return std::exchange(fValue, Invalid::Value()); }

private:
    T fValue = Invalid::Value();
};
