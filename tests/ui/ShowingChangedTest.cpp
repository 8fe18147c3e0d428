/*
 * Checks when forms and panels report a change in whether they are showing: as their own
 * visibility changes, as any parent's changes, and as they join or leave a parent. Recording adds
 * "name shown" or "name hidden" to a shared log on each ShowingChanged call. ShownTree builds form
 * > outer > inner writing into one log, and Take empties that log so each step checks only its own
 * entries. The last test loads a form marked visible through TFormLoader and expects nothing to be
 * logged until Finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"

namespace {

using Log = std::vector<std::wstring>;

// Writes "name shown" or "name hidden" into a log at each change.
template <typename Base>
class Recording : public Base {
public:
    using Base::Base;
    // The prefix of each log entry.
    std::wstring name;
    // Left null, nothing is recorded.
    Log* log = nullptr;

protected:
    // Showing is reached through this-> because it belongs to a dependent base class.
    void ShowingChanged() override {
        if (log) log->push_back(name + (this->Showing() ? L" shown" : L" hidden"));
    }
};

using RecordingForm = Recording<TForm>;
using RecordingPanel = Recording<TPanel>;

// The form owns each panel while `parent` places it in the tree, so a panel can sit under another
// panel and still be destroyed with the form.
RecordingPanel& AddPanel(TComponent& owner, TWinControl& parent, const std::wstring& name, Log& log) {
    auto& panel = TComponent::MakeOwned<RecordingPanel>(owner);
    panel.name = name;
    panel.log = &log;
    panel.SetParent(&parent);
    return panel;
}

// form > outer > inner, all recording into one log.
struct ShownTree {
    // Declared before the form, so the log is built first and destroyed last, after the form and
    // its panels.
    Log log;
    RecordingForm form{nullptr};
    RecordingPanel& outer = AddPanel(form, form, L"outer", log);
    // Initialised after outer because it is placed under outer; swapping the two members would
    // pass a not yet built panel.
    RecordingPanel& inner = AddPanel(form, outer, L"inner", log);

    ShownTree() {
        form.name = L"form";
        form.log = &log;
    }

    // Returns the entries so far and leaves an empty log behind.
    Log Take() { return std::exchange(log, {}); }
};

TEST(ShowingChanged, FollowsTheFormAndEveryParentsVisibility) {
    ShownTree t;
    // A window handle alone is not showing, so nothing is logged yet.
    t.form.HandleNeeded();
    EXPECT_TRUE(t.Take().empty());
    EXPECT_FALSE(t.inner.Showing());

    t.form.Show();
    EXPECT_EQ(t.Take(), (Log{L"form shown", L"outer shown", L"inner shown"}));
    EXPECT_TRUE(t.inner.Showing());

    t.inner.SetVisible(false);
    EXPECT_EQ(t.Take(), Log{L"inner hidden"});
    t.inner.SetVisible(true);
    EXPECT_EQ(t.Take(), Log{L"inner shown"});

    // A hidden parent hides its children; a child that is hidden itself
    // stays hidden when the parent comes back.
    t.outer.SetVisible(false);
    EXPECT_EQ(t.Take(), (Log{L"outer hidden", L"inner hidden"}));
    // Inner is already not showing under the hidden outer, so hiding it logs nothing; when outer
    // returns, only outer reports.
    t.inner.SetVisible(false);
    t.outer.SetVisible(true);
    EXPECT_EQ(t.Take(), Log{L"outer shown"});
    t.inner.SetVisible(true);
    EXPECT_EQ(t.Take(), Log{L"inner shown"});

    t.form.SetVisible(false);
    EXPECT_EQ(t.Take(), (Log{L"form hidden", L"outer hidden", L"inner hidden"}));
    t.form.Show();
    EXPECT_EQ(t.Take(), (Log{L"form shown", L"outer shown", L"inner shown"}));

    // Joining and leaving a shown parent.
    RecordingPanel& late = AddPanel(t.form, t.outer, L"late", t.log);
    EXPECT_EQ(t.Take(), Log{L"late shown"});
    late.SetParent(nullptr);
    EXPECT_EQ(t.Take(), Log{L"late hidden"});
}

TEST(ShowingChanged, AFormLoadedAsVisibleShowsItsControlsWhenLoadingEnds) {
    Log log;
    RecordingForm form{nullptr};
    form.name = L"form";
    form.log = &log;
    TFormLoader loader(form);
    // The form is marked visible while it is still loading, and the loaded panel follows.
    form.SetVisible(true);
    loader.Add<RecordingPanel>(L"Panel1", &form, [&](RecordingPanel& panel) {
        panel.name = L"panel";
        panel.log = &log;
    });
    EXPECT_TRUE(log.empty());
    // Both reports arrive only now, form first.
    loader.Finish();
    EXPECT_EQ(log, (Log{L"form shown", L"panel shown"}));
}

}  // namespace
