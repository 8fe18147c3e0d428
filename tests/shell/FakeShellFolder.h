/*
 * Implements IShellFolder by forwarding each scripted method to its std::function member and
 * returning E_NOTIMPL when that member is empty; BindToStorage, CreateViewObject and GetUIObjectOf
 * have no script at all. Reference counting comes from FakeComObject, so a test can check
 * References() once the code under test is done.
 */
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <functional>

#include "FakeComObject.h"

// A shell folder whose answers the test scripts, for the outcomes a real
// folder will not give on demand (failures, unusual STRRET kinds). Methods
// without a script fail with E_NOTIMPL.
class FakeShellFolder final : public FakeComObject<IShellFolder> {
public:
    // Each hook gets only some of its method's arguments; the owner window, bind context and count
    // parameters are dropped before the call.
    std::function<HRESULT(LPWSTR name, LPITEMIDLIST* list)> OnParseDisplayName;
    std::function<HRESULT(SHCONTF flags, IEnumIDList** items)> OnEnumObjects;
    // Gets only the out pointer: the item and the requested interface id are not passed on, so a
    // hook cannot tell which child or interface is asked for.
    std::function<HRESULT(void** folder)> OnBindToObject;
    // Called without the item count or the items, so one answer serves every request.
    std::function<HRESULT(SFGAOF* bits)> OnGetAttributesOf;
    std::function<HRESULT(SHGDNF flags, STRRET* name)> OnGetDisplayNameOf;
    std::function<HRESULT(LPARAM column, PCUIDLIST_RELATIVE a, PCUIDLIST_RELATIVE b)> OnCompareIDs;
    // The one hook that receives every argument of its method.
    std::function<HRESULT(HWND owner, PCUITEMID_CHILD item, LPCWSTR name, SHGDNF flags, PITEMID_CHILD* renamed)>
        OnSetNameOf;

    HRESULT STDMETHODCALLTYPE ParseDisplayName(HWND, IBindCtx*, LPWSTR name, ULONG*, PIDLIST_RELATIVE* list,
                                               ULONG*) override {
        return OnParseDisplayName ? OnParseDisplayName(name, list) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumObjects(HWND, SHCONTF flags, IEnumIDList** items) override {
        return OnEnumObjects ? OnEnumObjects(flags, items) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE BindToObject(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void** folder) override {
        return OnBindToObject ? OnBindToObject(folder) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE BindToStorage(PCUIDLIST_RELATIVE, IBindCtx*, REFIID, void**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CompareIDs(LPARAM column, PCUIDLIST_RELATIVE a, PCUIDLIST_RELATIVE b) override {
        return OnCompareIDs ? OnCompareIDs(column, a, b) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributesOf(UINT, PCUITEMID_CHILD_ARRAY, SFGAOF* bits) override {
        return OnGetAttributesOf ? OnGetAttributesOf(bits) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetUIObjectOf(HWND, UINT, PCUITEMID_CHILD_ARRAY, REFIID, UINT*, void**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayNameOf(PCUITEMID_CHILD, SHGDNF flags, STRRET* name) override {
        return OnGetDisplayNameOf ? OnGetDisplayNameOf(flags, name) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetNameOf(HWND owner, PCUITEMID_CHILD item, LPCWSTR name, SHGDNF flags,
                                        PITEMID_CHILD* renamed) override {
        return OnSetNameOf ? OnSetNameOf(owner, item, name, flags, renamed) : E_NOTIMPL;
    }
};
