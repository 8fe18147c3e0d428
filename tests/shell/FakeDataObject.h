/*
 * Serves drag-and-drop tests with an IDataObject that offers exactly one format over
 * TYMED_HGLOBAL: CF_HDROP when made by WithFiles, CF_UNICODETEXT when made by WithTextOnly.
 * QueryGetData decides what is on offer, and GetData builds a fresh global block through Block on
 * every call, so the receiver owns each block it gets and must free it. The other IDataObject
 * methods report that they are not implemented or that advising is not supported.
 */
#pragma once

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "shell/FakeComObject.h"

// A data object that offers either a file list in CF_HDROP, made afresh as
// a DROPFILES block on every GetData, or (without files) Unicode text only,
// as a text editor's drag would.
class FakeDataObject : public FakeComObject<IDataObject> {
public:
    // The constructor is private, so these two factories are the only ways to build one; whether
    // fFiles is set selects the offered format.
    static FakeDataObject WithFiles(std::vector<std::wstring> files) {
        FakeDataObject data;
        data.fFiles = std::move(files);
        return data;
    }
    static FakeDataObject WithTextOnly() { return FakeDataObject(); }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        // Any refusal, even a wrong tymed, comes back as DV_E_FORMATETC.
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        *medium = {};
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = fFiles ? DropFilesBlock() : TextBlock();
        return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!format || !(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
        const CLIPFORMAT offered = fFiles ? CLIPFORMAT{CF_HDROP} : CLIPFORMAT{CF_UNICODETEXT};
        return format->cfFormat == offered ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    FakeDataObject() = default;

    // Copies the header and then the text with its NUL into one zero-filled moveable block; a null
    // header of size 0 gives a plain text block.
    static HGLOBAL Block(const void* header, std::size_t headerSize, const std::wstring& text) {
        const std::size_t textBytes = (text.size() + 1) * sizeof(wchar_t);
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headerSize + textBytes);
        if (!block) return nullptr;
        auto* bytes = static_cast<char*>(GlobalLock(block));
        if (headerSize) std::memcpy(bytes, header, headerSize);
        std::memcpy(bytes + headerSize, text.c_str(), textBytes);
        GlobalUnlock(block);
        return block;
    }

    HGLOBAL DropFilesBlock() const {
        DROPFILES header{};
        // pFiles is the list's offset from the block start, so the paths follow the header
        // directly.
        header.pFiles = sizeof header;
        header.fWide = TRUE;
        std::wstring text;
        // Each path ends with its own NUL and Block adds the string's terminator, so {L"a"} is
        // written as a\0\0.
        for (const std::wstring& file : *fFiles) text += file + L'\0';
        return Block(&header, sizeof header, text);
    }

    static HGLOBAL TextBlock() { return Block(nullptr, 0, L"dragged text"); }

    // An empty optional means text only; an engaged but empty vector still offers CF_HDROP.
    std::optional<std::vector<std::wstring>> fFiles;
};
