#pragma once

#include <string>
#include <vector>

// The texts of a grid's cells, addressed by column and row. Resizing keeps
// the text of every cell that stays inside the new size.
class TGridCells {
public:
    TGridCells(int colCount, int rowCount);

    int ColCount() const { return fColCount; }
    int RowCount() const { return fRowCount; }
    void Resize(int colCount, int rowCount);

    // Both throw EQvException for a cell outside the grid.
    const std::wstring& Get(int col, int row) const;
    void Set(int col, int row, std::wstring value);

private:
    std::size_t IndexOf(int col, int row) const;

    int fColCount;
    int fRowCount;
    std::vector<std::wstring> fTexts;  // row by row
};
