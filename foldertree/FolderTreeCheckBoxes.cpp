// Check boxes before the folders.

#include <utility>

#include "foldertree/FolderTree.h"

void TQvFolderNode::CheckBoxShown() {
    const bool shown = Checked();
    if (shown == fChecked) return;
    fChecked = shown;
    TQvFolderTree& tree = Tree();
    if (tree.OnCheckBoxChanged) tree.OnCheckBoxChanged(tree, *this, shown);
}

void TQvFolderTree::CreateParams(TCreateParams& Params) const {
    TCustomTreeView::CreateParams(Params);
    if (fCheckBoxes) Params.Style |= TVS_CHECKBOXES;
}

void TQvFolderTree::SetCheckBoxes(bool value) {
    if (value == fCheckBoxes) return;
    std::wstring folder = Folder();
    fCheckBoxes = value;
    if (!HandleAllocated()) return;
    // The new window is filled anew; the user's folder is selected again
    // once its creation has finished.
    fCheckBoxesFolder = std::move(folder);
    RecreateWnd();
}

void TQvFolderTree::RestoreFolderAfterCreation() {
    if (fCheckBoxesFolder.empty()) return;
    SetFolder(std::exchange(fCheckBoxesFolder, std::wstring()));
}

void TQvFolderTree::GetDispInfo(TTreeNode& Node, TVITEMW& Item) {
    // The control asks for the text after every change it shows, a click on
    // the check box included: that is where the click is noticed.
    if (fCheckBoxes) static_cast<TQvFolderNode&>(Node).CheckBoxShown();
    TCustomTreeView::GetDispInfo(Node, Item);
}
