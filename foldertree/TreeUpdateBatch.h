#pragma once

#include "ui/TreeView.h"

// One update batch of a tree's items for a scope: the control repaints once,
// when the batch ends, however the scope is left. Null items open no batch.
class TreeUpdateBatch {
public:
    explicit TreeUpdateBatch(TTreeNodes* items) : fItems(items) {
        if (fItems) fItems->BeginUpdate();
    }
    ~TreeUpdateBatch() {
        if (fItems) fItems->EndUpdate();
    }
    TreeUpdateBatch(const TreeUpdateBatch&) = delete;
    TreeUpdateBatch& operator=(const TreeUpdateBatch&) = delete;

private:
    TTreeNodes* fItems;
};
