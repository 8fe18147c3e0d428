/*
 * Tests forms by rebuilding the main window's stored layout from panels and splitters through a
 * form loader. They check window edges, font and colour at 96 DPI, centring on the first show,
 * rescaling on WM_DPICHANGED and back, the order of loading steps, a failing reference, and how
 * destroying a main form's window ends the message loop. MainLayout owns the form and points at
 * its children. InLayoutOrder lists the children in the same order as the expected edge tables.
 */
#include "ui/Form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/QvException.h"
#include "ui/FormLoader.h"
#include "ui/LayoutAssertions.h"
#include "ui/Panel.h"
#include "ui/Splitter.h"

namespace {

// Design sizes of the main window's layout.
struct LayoutSizes {
    // All sizes are in pixels at 96 DPI.
    int ClientWidth, ClientHeight, PanelWidth, SplitterSize, TreeHeight;
};

// Client 872 x 636, left panel 321 wide, splitters 8 thick, tree 217 high.
const LayoutSizes StoredMainWindow{872, 636, 321, 8, 217};

// The main window's stored layout, with panels standing in for the tree,
// the file list and the grid, built in the stored form's order.
struct MainLayout {
    // Declared first, so the form exists before the constructor body hands it to the loader.
    TForm form{nullptr};
    TPanel* panel2 = nullptr;
    TPanel* tree = nullptr;
    TPanel* fileList = nullptr;
    TSplitter* splitter1 = nullptr;
    TPanel* grid = nullptr;
    TSplitter* splitter2 = nullptr;

    // The lower splitter is added last, yet it has the same top alignment as the tree; its stored
    // top of treeHeight puts it below the tree, at 217..225.
    explicit MainLayout(const LayoutSizes& sizes = StoredMainWindow) {
        // Unpacked in the order of the LayoutSizes fields.
        const auto [clientWidth, clientHeight, panelWidth, splitterSize, treeHeight] = sizes;
        TFormLoader loader(form);
        form.SetClientSize(clientWidth, clientHeight);
        form.SetCaption(L"Chromadex Demo - https://chromadex.example");
        panel2 = &loader.Add<TPanel>(L"Panel2", &form, [&](TPanel& panel) {
            panel.SetBounds(0, 0, panelWidth, clientHeight);
            panel.SetAlign(TAlign::alLeft);
            panel.SetTabOrder(0);
        });
        tree = &loader.Add<TPanel>(L"QvFolderTree1", panel2, [&](TPanel& panel) {
            panel.SetBounds(0, 0, panelWidth, treeHeight);
            panel.SetAlign(TAlign::alTop);
            panel.SetTabOrder(0);
        });
        fileList = &loader.Add<TPanel>(L"FileListBox1", panel2, [&](TPanel& panel) {
            // The file list starts below the tree and the splitter: 217 + 8 = 225.
            const int top = treeHeight + splitterSize;
            panel.SetBounds(0, top, panelWidth, clientHeight - top);
            panel.SetAlign(TAlign::alClient);
            panel.SetTabOrder(1);
        });
        splitter1 = &loader.Add<TSplitter>(L"Splitter1", &form, [&](TSplitter& splitter) {
            splitter.SetBounds(panelWidth, 0, splitterSize, clientHeight);
        });
        grid = &loader.Add<TPanel>(L"StringGrid1", &form, [&](TPanel& panel) {
            // The grid starts at 321 + 8 = 329 and is 872 - 329 = 543 wide.
            const int left = panelWidth + splitterSize;
            panel.SetBounds(left, 0, clientWidth - left, clientHeight);
            panel.SetAlign(TAlign::alClient);
            panel.SetTabOrder(1);
        });
        splitter2 = &loader.Add<TSplitter>(L"Splitter2", panel2, [&](TSplitter& splitter) {
            splitter.SetBounds(0, treeHeight, panelWidth, splitterSize);
            splitter.SetAlign(TAlign::alTop);
        });
        loader.Finish();
    }
};

// Same order as InLayoutOrder: the left panel, splitter1, the grid, then the tree, splitter2 and
// the file list inside the left panel.
const std::vector<Edges> MainLayoutAt96 = {
    {0, 0, 321, 636}, {321, 0, 329, 636}, {329, 0, 872, 636}, {0, 0, 321, 217}, {0, 217, 321, 225}, {0, 225, 321, 636},
};

std::vector<TWinControl*> InLayoutOrder(MainLayout& layout) {
    return {layout.panel2, layout.splitter1, layout.grid, layout.tree, layout.splitter2, layout.fileList};
}

TEST(Form, MainWindowLayoutAt96Dpi) {
    MainLayout layout;
    // Windows are made only here, after loading has finished.
    layout.form.HandleNeeded();
    EXPECT_EQ(layout.form.ClientWidth(), 872);
    EXPECT_EQ(layout.form.ClientHeight(), 636);
    EXPECT_EQ(layout.form.PixelsPerInch(), 96);
    const std::vector<TWinControl*> controls = InLayoutOrder(layout);
    for (std::size_t index = 0; index < controls.size(); ++index) {
        EXPECT_EQ(WindowEdges(*controls[index]), MainLayoutAt96[index]) << "control " << index;
    }
    EXPECT_EQ(layout.form.Caption(), L"Chromadex Demo - https://chromadex.example");
    EXPECT_EQ(layout.form.Color(), clBtnFace);
    EXPECT_EQ(layout.form.Font().Name(), L"Tahoma");
    EXPECT_EQ(FontHeightOf(layout.form.Font().Handle()), -11);
    // Children use the form's font unless given their own.
    EXPECT_EQ(&layout.tree->Font(), &layout.form.Font());
    EXPECT_EQ(layout.tree->Brush(), layout.form.Brush());
}

TEST(Form, ShownTheFirstTimeCentredOnTheScreen) {
    MainLayout layout;
    layout.form.Show();
    EXPECT_TRUE(IsWindowVisible(layout.form.Handle()));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(layout.form.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT window;
    GetWindowRect(layout.form.Handle(), &window);
    const RECT& screen = monitor.rcMonitor;
    // The left and right gaps may differ by at most 1 pixel, which allows for an odd leftover when
    // centring.
    EXPECT_LE(std::abs((window.left - screen.left) - (screen.right - window.right)), 1);
    EXPECT_LE(std::abs((window.top - screen.top) - (screen.bottom - window.bottom)), 1);
}

TEST(Form, WmDpiChangedScalesBoundsAndFontsAndTakesTheSuggestedRect) {
    // Smaller than the stored window: doubled, that one would pass the
    // screen, and the system keeps a window within its maximum tracking size.
    MainLayout layout(LayoutSizes{600, 450, 200, 8, 150});
    const std::vector<Edges> at96 = {
        {0, 0, 200, 450}, {200, 0, 208, 450}, {208, 0, 600, 450},
        {0, 0, 200, 150}, {0, 150, 200, 158}, {0, 158, 200, 450},
    };
    layout.form.HandleNeeded();
    RECT window;
    GetWindowRect(layout.form.Handle(), &window);
    // Frame size is the outer size minus the client size. It is used so that the suggested rect's
    // client area is exactly doubled: for example, a 616-wide window has a 16 frame and is
    // suggested at 1216.
    const LONG frameWidth = (window.right - window.left) - 600;
    const LONG frameHeight = (window.bottom - window.top) - 450;
    RECT suggested{10, 20, 10 + 2 * 600 + frameWidth, 20 + 2 * 450 + frameHeight};
    // Both DPI values are 192, and lParam points to the suggested outer rect.
    SendMessageW(layout.form.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));

    EXPECT_EQ(layout.form.PixelsPerInch(), 192);
    GetWindowRect(layout.form.Handle(), &window);
    // The window takes the suggested rect exactly, not a rect of its own.
    EXPECT_EQ(EdgesOf(window), EdgesOf(suggested));
    EXPECT_EQ(layout.form.ClientWidth(), 2 * 600);
    EXPECT_EQ(layout.form.ClientHeight(), 2 * 450);
    const std::vector<TWinControl*> controls = InLayoutOrder(layout);
    for (std::size_t index = 0; index < controls.size(); ++index) {
        const Edges& design = at96[index];
        EXPECT_EQ(WindowEdges(*controls[index]), (Edges{2 * design[0], 2 * design[1], 2 * design[2], 2 * design[3]}))
            << "control " << index;
    }
    // The form's Height and its font handle's height differ in sign: 22 here against -22 for the
    // handle.
    EXPECT_EQ(layout.form.Font().Height(), 22);
    EXPECT_EQ(FontHeightOf(layout.tree->Font().Handle()), -22);

    // And back: the sizes return exactly.
    RECT back{10, 20, 10 + 600 + frameWidth, 20 + 450 + frameHeight};
    SendMessageW(layout.form.Handle(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    for (std::size_t index = 0; index < controls.size(); ++index) {
        EXPECT_EQ(WindowEdges(*controls[index]), at96[index]) << "control " << index;
    }
    EXPECT_EQ(FontHeightOf(layout.form.Font().Handle()), -11);
}

// Logs the loading steps of a form and its components.
class LoggingPanel : public TPanel {
public:
    using TPanel::TPanel;
    // These fields are filled by the description lambdas while the panel is loading, before Loaded
    // runs.
    std::vector<std::wstring>* fLog = nullptr;
    std::wstring fName;
    LoggingPanel* fPartner = nullptr;

protected:
    void Loaded() override {
        TPanel::Loaded();
        // The partner's name appears only if the reference was already resolved, which shows that
        // references are filled in before Loaded.
        fLog->push_back(L"Loaded " + fName + (fPartner ? L" with " + fPartner->fName : L""));
    }
};

class LoggingForm : public TForm {
public:
    using TForm::TForm;
    std::vector<std::wstring> fLog;

protected:
    void Loaded() override {
        TForm::Loaded();
        fLog.push_back(L"Loaded form");
    }
};

// Expected order: the form's Loaded, the panels' Loaded in creation order, then OnCreate last.
TEST(Form, LoadingRunsSettersWithoutWindowsThenLoadedInCreationOrderThenOnCreate) {
    LoggingForm form(nullptr);
    form.OnCreate = [&](TComponent& sender) {
        form.fLog.push_back(L"OnCreate");
        EXPECT_EQ(&sender, &form);
    };
    TFormLoader loader(form);
    auto describe = [&](const std::wstring& name) {
        // The name is captured by value, because describe's argument is a temporary.
        return [&form, name](LoggingPanel& panel) {
            EXPECT_TRUE(panel.IsLoading());
            panel.fLog = &form.fLog;
            panel.fName = name;
            panel.SetAlign(TAlign::alLeft);
            panel.SetWidth(40);
            panel.SetText(L"text of " + name);
            EXPECT_FALSE(panel.HandleAllocated());
        };
    };
    auto& first = loader.Add<LoggingPanel>(L"First", &form, describe(L"First"));
    // A reference to a component that the description makes later.
    loader.Refer<LoggingPanel>(L"Second", [&first](LoggingPanel& second) { first.fPartner = &second; });
    auto& second = loader.Add<LoggingPanel>(L"Second", &first, describe(L"Second"));
    // Loading itself makes no window.
    EXPECT_FALSE(form.HandleAllocated());
    loader.Finish();

    EXPECT_EQ(form.fLog,
              (std::vector<std::wstring>{L"Loaded form", L"Loaded First with Second", L"Loaded Second", L"OnCreate"}));
    EXPECT_FALSE(first.IsLoading());
    EXPECT_FALSE(second.IsLoading());
    form.HandleNeeded();
    // Second was added with First as its parent, so its window is a child of First's window.
    EXPECT_EQ(GetParent(second.Handle()), first.Handle());
    EXPECT_EQ(second.Text(), L"text of Second");
}

TEST(Form, AReferenceToAnUnknownComponentFailsTheLoad) {
    TForm form(nullptr);
    TFormLoader loader(form);
    loader.Refer<TPanel>(L"Missing", [](TPanel&) {});
    // Finish throws when a referred name was never added.
    EXPECT_THROW(loader.Finish(), EQvException);
}

TEST(Form, DestroyingTheMainFormsWindowEndsTheMessageLoop) {
    // Both cases run in one test; only the main form is expected to post a quit.
    for (const bool mainForm : {false, true}) {
        TForm form(nullptr);
        form.SetMainForm(mainForm);
        form.HandleNeeded();
        // The message is sent rather than posted, so the window is gone by the next line.
        SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
        EXPECT_FALSE(form.HandleAllocated());
        MSG message;
        // PM_REMOVE takes the quit message off this thread's queue, so it cannot end a later
        // message loop in the same test run.
        EXPECT_EQ(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, mainForm);
    }
}

}  // namespace
