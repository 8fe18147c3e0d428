#pragma once

#include <windows.h>

#include <objbase.h>

// The IUnknown part of a test fake that lives on the stack: it counts
// references but never deletes itself, so a test can check that the code
// under test gave back every reference it took (References() back to 1).
template <typename Interface>
class FakeComObject : public Interface {
public:
    ULONG References() const { return fReferences; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == __uuidof(Interface)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++fReferences; }
    ULONG STDMETHODCALLTYPE Release() override { return --fReferences; }

private:
    ULONG fReferences = 1;
};
