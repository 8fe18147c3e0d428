#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "core/QvException.h"
#include "ui/Control.h"
#include "ui/WinControl.h"

// Builds a form's components from a description with loading semantics:
// components are made in the description's order, owned by the root and
// placed in their parent; their settings run while they are loading, so
// that nothing needs a window yet; references to other components are
// resolved once all exist; Finish then ends loading, which calls Loaded on
// each component in creation order and, for a form, OnCreate.
//
//     TFormLoader loader(form);
//     auto& panel = loader.Add<TPanel>(L"Panel2", &form, [](TPanel& p) { p.SetAlign(TAlign::alLeft); });
//     loader.Refer<TPanel>(L"Panel2", [&](TPanel& p) { splitter.fResized = &p; });
//     loader.Finish();
class TFormLoader {
public:
    explicit TFormLoader(TComponent& root) : fRoot(root) { fRoot.BeginLoading(); }
    TFormLoader(const TFormLoader&) = delete;
    TFormLoader& operator=(const TFormLoader&) = delete;

    template <typename T>
    T& Add(const std::wstring& name, TWinControl* parent, const std::function<void(T&)>& settings = {}) {
        T& made = TComponent::MakeOwned<T>(fRoot);
        if constexpr (std::is_base_of_v<TControl, T>) made.SetParent(parent);
        fNamed[name] = &made;
        if (settings) settings(made);
        return made;
    }

    // Calls `bind` with the component called `name` when Finish runs.
    template <typename T>
    void Refer(const std::wstring& name, std::function<void(T&)> bind) {
        fReferences.push_back([this, name, bind = std::move(bind)] {
            const auto found = fNamed.find(name);
            T* component = found == fNamed.end() ? nullptr : dynamic_cast<T*>(found->second);
            if (!component) throw EQvException(L"The description refers to an unknown component " + name);
            bind(*component);
        });
    }

    void Finish() {
        for (const std::function<void()>& resolve : fReferences) resolve();
        fReferences.clear();
        fRoot.EndLoading();
    }

private:
    TComponent& fRoot;
    std::map<std::wstring, TComponent*> fNamed;
    std::vector<std::function<void()>> fReferences;
};
