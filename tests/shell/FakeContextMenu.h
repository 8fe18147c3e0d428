#pragma once

#include <windows.h>

#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeComObject.h"

// A shell menu object that records what reaches it, for the steps the real
// shell cannot be watched at: the flags it is filled with, the messages
// forwarded to it, the verb asked and the command run. It offers
// IContextMenu, and IContextMenu2 and IContextMenu3 up to `level`.
class FakeContextMenu final : public FakeComObject<IContextMenu3> {
public:
    struct Query {
        HMENU Menu;
        UINT Index, First, Last, Flags;
    };
    struct MenuMessage {
        UINT Message;
        bool ThroughMenu3;
    };

    explicit FakeContextMenu(int level = 3) : fLevel(level) {}

    // Added to the menu by QueryContextMenu with ids First, First + 1, ...
    std::vector<std::wstring> ItemTexts;
    // Adds the items owner-drawn, so that the menu measures and draws them
    // through its owner.
    bool OwnerDrawn = false;
    HRESULT QueryResult = S_OK;
    HRESULT HandleResult = S_OK;
    // Left in the result of HandleMenuMsg2 for every message.
    LRESULT MessageResult = 0;
    // GCS_VERBA; without a script GetCommandString fails.
    std::function<HRESULT(UINT offset, char* buffer, UINT size)> OnGetVerb;

    std::vector<Query> Queries;
    std::vector<MenuMessage> Messages;
    std::vector<CMINVOKECOMMANDINFO> Invoked;
    // "verb" and "invoke" in the order they happened, for tests that put a
    // handler's "handler" in between.
    std::vector<std::string>* Events = nullptr;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        const bool offered = iid == IID_IUnknown || iid == IID_IContextMenu ||
                             (iid == IID_IContextMenu2 && fLevel >= 2) || (iid == IID_IContextMenu3 && fLevel >= 3);
        if (!offered) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IContextMenu3*>(this);
        AddRef();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU menu, UINT index, UINT first, UINT last, UINT flags) override {
        Queries.push_back({menu, index, first, last, flags});
        if (FAILED(QueryResult)) return QueryResult;
        UINT id = first;
        for (const std::wstring& text : ItemTexts) {
            // An owner-drawn item's data is its own; the text is not shown.
            AppendMenuW(menu, OwnerDrawn ? MF_OWNERDRAW : MF_STRING, id++, OwnerDrawn ? nullptr : text.c_str());
        }
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, static_cast<UINT>(ItemTexts.size()));
    }
    HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* command) override {
        Record("invoke");
        Invoked.push_back(*command);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR offset, UINT type, UINT*, CHAR* buffer, UINT size) override {
        if (type != GCS_VERBA || !OnGetVerb) return E_NOTIMPL;
        Record("verb");
        return OnGetVerb(static_cast<UINT>(offset), buffer, size);
    }
    HRESULT STDMETHODCALLTYPE HandleMenuMsg(UINT message, WPARAM, LPARAM lParam) override {
        return Handle(message, lParam, false);
    }
    HRESULT STDMETHODCALLTYPE HandleMenuMsg2(UINT message, WPARAM, LPARAM lParam, LRESULT* result) override {
        if (result) *result = MessageResult;
        return Handle(message, lParam, true);
    }

private:
    void Record(const char* event) {
        if (Events) Events->push_back(event);
    }
    HRESULT Handle(UINT message, LPARAM lParam, bool throughMenu3) {
        Messages.push_back({message, throughMenu3});
        if (message == WM_MEASUREITEM && SUCCEEDED(HandleResult)) {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            item->itemWidth = 80;
            item->itemHeight = 20;
        }
        return HandleResult;
    }

    int fLevel;
};
