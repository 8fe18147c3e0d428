#pragma once

// COM support shared by every layer that talks to the shell: a reference
// holder for interfaces, the exception a failed HRESULT becomes, and the
// guard that initialises COM or OLE for one thread.

#include <windows.h>

#include <objbase.h>
#include <ole2.h>

#include <cstddef>
#include <utility>

#include "core/QvException.h"
#include "core/SystemError.h"

// A failed COM call turned into an exception. Multi-step shell sequences
// raise it and their callers catch it; the message is the system's text for
// the HRESULT, so one that reaches the application's handler still reads well.
class ComError : public EQvException {
public:
    explicit ComError(HRESULT result)
        : EQvException(SystemErrorMessage(static_cast<unsigned long>(result))), fResult(result) {}

    HRESULT Result() const noexcept { return fResult; }

private:
    HRESULT fResult;
};

// Raises ComError for a failing result; gives back the result otherwise, so
// that S_FALSE can still be told from S_OK.
inline HRESULT ThrowIfFailed(HRESULT result) {
    if (FAILED(result)) throw ComError(result);
    return result;
}

// Holds one reference to a COM interface. Copies add a reference, moves
// transfer it, and the destructor releases it. Raw pointers come in only
// through Attach (which takes over a reference) or CopyFrom (which adds one),
// so every call site says which it means.
template <typename Interface>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ComPtr(std::nullptr_t) noexcept {}
    ComPtr(const ComPtr& other) noexcept : fPointer(other.fPointer) {
        if (fPointer) fPointer->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : fPointer(std::exchange(other.fPointer, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(fPointer, other.fPointer);
        return *this;
    }
    ~ComPtr() { Reset(); }

    // Takes over a reference the caller already holds.
    [[nodiscard]] static ComPtr Attach(Interface* pointer) noexcept {
        ComPtr result;
        result.fPointer = pointer;
        return result;
    }

    // Adds a reference of its own to a pointer somebody else holds.
    [[nodiscard]] static ComPtr CopyFrom(Interface* pointer) noexcept {
        if (pointer) pointer->AddRef();
        return Attach(pointer);
    }

    Interface* Get() const noexcept { return fPointer; }
    Interface* operator->() const noexcept { return fPointer; }
    Interface& operator*() const noexcept { return *fPointer; }
    explicit operator bool() const noexcept { return fPointer != nullptr; }

    void Reset() noexcept {
        if (Interface* old = std::exchange(fPointer, nullptr)) old->Release();
    }

    // Gives up the reference without releasing it.
    [[nodiscard]] Interface* Detach() noexcept { return std::exchange(fPointer, nullptr); }

    // For out-parameters: releases what is held and gives the slot to the
    // call, so that a reference the call returns is never overwritten unreleased.
    // Use as IID_PPV_ARGS(ptr.Put()) or with an explicit IID and PutVoid().
    Interface** Put() noexcept {
        Reset();
        return &fPointer;
    }
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

    // The same object seen through another interface; raises ComError when
    // the object does not offer it.
    template <typename Other>
    ComPtr<Other> Query() const {
        if (!fPointer) throw ComError(E_POINTER);
        ComPtr<Other> result;
        ThrowIfFailed(fPointer->QueryInterface(IID_PPV_ARGS(result.Put())));
        return result;
    }

    // As Query, but an object without that interface gives an empty pointer.
    template <typename Other>
    ComPtr<Other> TryQuery() const noexcept {
        ComPtr<Other> result;
        if (fPointer && FAILED(fPointer->QueryInterface(IID_PPV_ARGS(result.Put())))) result.Reset();
        return result;
    }

private:
    Interface* fPointer = nullptr;
};

// Initialises COM (a single-threaded apartment) or OLE for the calling
// thread and undoes it when it goes out of scope, but only when the
// initialisation succeeded: a thread already in another apartment
// (RPC_E_CHANGED_MODE) must not be uninitialised by us. S_FALSE, "already
// initialised", counts as success and is balanced like S_OK.
// The guard is bound to its thread, so it can be neither copied nor moved.
class ComInitializer {
public:
    [[nodiscard]] static ComInitializer Apartment() noexcept { return ComInitializer(Kind::Apartment); }
    [[nodiscard]] static ComInitializer Ole() noexcept { return ComInitializer(Kind::Ole); }

    ComInitializer(const ComInitializer&) = delete;
    ComInitializer& operator=(const ComInitializer&) = delete;
    ~ComInitializer() {
        if (!Succeeded()) return;
        if (fKind == Kind::Ole) {
            OleUninitialize();
        } else {
            CoUninitialize();
        }
    }

    HRESULT Result() const noexcept { return fResult; }
    bool Succeeded() const noexcept { return SUCCEEDED(fResult); }

private:
    enum class Kind { Apartment, Ole };

    explicit ComInitializer(Kind kind) noexcept
        : fKind(kind),
          fResult(kind == Kind::Ole ? OleInitialize(nullptr)
                                    : CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}

    Kind fKind;
    HRESULT fResult;
};
