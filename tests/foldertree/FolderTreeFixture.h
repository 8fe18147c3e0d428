#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ZipBuilder.h"
#include "filelist/FileListBox.h"
#include "foldertree/FolderTree.h"
#include "shell/ShellTestSupport.h"
#include "ui/Form.h"
#include "ui/MessagePump.h"

// A folder tree made for one test in the temporary folder of the Wine C:
// drive, removed afterwards:
//   Alpha\Inner1, Alpha\Inner2, Beta,
//   Secret (hidden)\Deep, Only\Hidden (hidden)\Deep,
//   backup.zip.old\Inside, archive.zip (top\inner, other), broken.zip
class FixtureFolders {
public:
    FixtureFolders() {
        for (const wchar_t* name : {L"Alpha", L"Alpha\\Inner1", L"Alpha\\Inner2", L"Beta", L"Only", L"backup.zip.old",
                                    L"backup.zip.old\\Inside"}) {
            fTemp.MakeFolder(name);
        }
        fTemp.MakeFolder(L"Secret", FILE_ATTRIBUTE_HIDDEN);
        fTemp.MakeFolder(L"Secret\\Deep");
        fTemp.MakeFolder(L"Only\\Hidden", FILE_ATTRIBUTE_HIDDEN);
        fTemp.MakeFolder(L"Only\\Hidden\\Deep");
        // An archive whose folder "top" exists only through the path of its file.
        WriteBytes(L"archive.zip", ZipBuilder().File("top/inner/profile.icc").File("other/").Build());
        Bytes broken = ZipBuilder().File("top/inner/profile.icc").Build();
        broken.resize(broken.size() - 10);
        WriteBytes(L"broken.zip", broken);
    }

    const std::wstring& Base() const { return fBase; }
    std::wstring Path(std::wstring_view relative) const { return fTemp.PathOf(relative); }
    void MakeFolder(std::wstring_view relative) const { fTemp.MakeFolder(relative); }

private:
    void WriteBytes(std::wstring_view name, const Bytes& bytes) const {
        std::ofstream file(std::filesystem::path(fTemp.PathOf(name)), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    ShellTempFolder fTemp;
    std::wstring fBase = fTemp.Path();
};

// Lets the messages already posted (the tree's deferred start-up message)
// arrive.
inline void Settle() {
    PumpMessagesUntil([] { return false; }, 30);
}

// One cycle of the reliability tests: a folder and its child opened and
// closed again, each opening enumerating and refreshing in place.
inline void OpenAndCloseTwoLevels(TQvFolderNode& folder, TQvFolderNode& child) {
    child.Expand(false);
    child.Collapse(false);
    folder.Collapse(false);
    folder.Expand(false);
}

// A hidden form with a folder tree and, optionally, a file list attached as
// in the main window. `settings` runs before the windows are made.
class TreeForm {
public:
    explicit TreeForm(bool withList = false, const std::function<void(TQvFolderTree&)>& settings = {}) {
        form.SetClientSize(300, 400);
        tree.SetParent(&form);
        tree.SetBounds(0, 0, 300, 200);
        if (withList) {
            list = &TComponent::MakeOwned<TQvFileListBox>(form);
            list->SetParent(&form);
            list->SetBounds(0, 200, 300, 200);
            tree.SetAttachedFileList(list);
        }
        tree.OnFolderChange = [this](TComponent&, const std::wstring& path, TQvFolderNode*) {
            changes.push_back(path);
        };
        if (settings) settings(tree);
        form.HandleNeeded();
        Settle();
    }

    TQvFolderNode& Selected() const {
        TQvFolderNode* node = tree.Selected();
        if (!node) throw std::logic_error("nothing selected");
        return *node;
    }

    // The child of `node` with the text `text`, or null.
    static TQvFolderNode* ChildNamed(TQvFolderNode& node, const std::wstring& text) {
        for (int index = 0; index < node.Count(); ++index) {
            if (node.Child(index).Text() == text) return &node.Child(index);
        }
        return nullptr;
    }

    static std::vector<std::wstring> ChildTexts(TQvFolderNode& node) {
        std::vector<std::wstring> texts;
        for (int index = 0; index < node.Count(); ++index) texts.push_back(node.Child(index).Text());
        return texts;
    }

    TForm form{nullptr};
    TQvFolderTree& tree = TComponent::MakeOwned<TQvFolderTree>(form);
    TQvFileListBox* list = nullptr;
    // The paths OnFolderChange announced.
    std::vector<std::wstring> changes;
};
