#pragma once

#include "ui/Form.h"

class TPanel;
class TQuiveraIO;
class TQvFileListBox;
class TQvFolderTree;
class TSplitter;
class TStringGrid;

// The program's only window: on the left a folder tree above a list of the
// selected folder's profiles, and on the right a grid with the properties
// of the selected profile.
// Its components are built from the window's stored layout; the window owns
// them, and the pointers below are set once the layout is built.
class TMainForm : public TForm {
public:
    explicit TMainForm(TComponent* AOwner);

    TPanel* Panel2 = nullptr;
    TQvFolderTree* QvFolderTree1 = nullptr;
    TQvFileListBox* FileListBox1 = nullptr;
    TSplitter* Splitter1 = nullptr;
    TStringGrid* StringGrid1 = nullptr;
    TSplitter* Splitter2 = nullptr;
    TQuiveraIO* QuiveraIO1 = nullptr;

    void FormCreate(TComponent& Sender);
    void FileListBox1SelectionChange(TComponent& Sender);

    // Shows the properties of the selected file in the grid. A file that
    // cannot be opened raises EQvException, left to the application's
    // handler; the grid then shows the labels and a blank value column.
    void RefreshGrid();
};
