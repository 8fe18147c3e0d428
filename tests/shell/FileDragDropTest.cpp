/*
 * Tests the file drag-and-drop component from both sides of an OLE drag. As a drop target, its
 * IDropTarget methods are called directly with a fake data object. As a drop source,
 * QueryContinueDrag, GiveFeedback, DragResultOf and OfferedEffects are checked. Shell data objects
 * are built from real temporary files, and window registration is probed by trying to register a
 * second target. Real drags then run through OLE between two components. The fixture starts OLE
 * and swaps the application's exception handler for one that records each message, restoring the
 * old handler afterwards.
 */
#include "shell/FileDragDrop.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/QvException.h"
#include "shell/DragDataObject.h"
#include "shell/DropEffect.h"
#include "shell/DroppedFiles.h"
#include "shell/FakeDataObject.h"
#include "shell/ShellTestSupport.h"
#include "ui/ExceptionHandling.h"
#include "ui/MessagePump.h"
#include "ui/WinControl.h"

namespace {

using Action = TQvFileDragDropAction;

// The full set of effects a source can offer, passed as the allowed effects when a test wants the
// target's choice not to be narrowed by the source.
constexpr DWORD kEveryEffect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
const TQvFileDragDropActions kCopy{Action::qvdaCopy};
const TQvFileDragDropActions kMove{Action::qvdaMove};
const TQvFileDragDropActions kCopyMove{Action::qvdaCopy, Action::qvdaMove};
// An empty action set: as a target it proposes no effect, yet OfferedEffects turns it into copy
// and move.
const TQvFileDragDropActions kNoAction{};

// Drag and drop needs OLE, not only COM. Errors that reach the application's
// handler are recorded instead of shown.
class FileDragDropTest : public ::testing::Test {
protected:
    // OLE is already started when the fixture is constructed, so SetUp only checks the result. The
    // handler lambda captures this, so it must not outlive the fixture.
    void SetUp() override {
        ASSERT_TRUE(fOle.Succeeded()) << "OLE initialisation failed";
        fPreviousHandler = SetExceptionHandler(
            [this](const std::exception_ptr& error) { fShownErrors.push_back(ExceptionMessage(error)); });
    }
    // Restoring here keeps a later test from pushing into the vector of a destroyed fixture.
    void TearDown() override { SetExceptionHandler(std::move(fPreviousHandler)); }

    // One message per exception that reached the handler, in the order raised; tests compare its
    // whole contents, so the count matters as much as the text.
    std::vector<std::wstring> fShownErrors;

private:
    // Declared before the previous handler, so it is destroyed after it; the test's own components
    // are locals and go away before TearDown.
    ComInitializer fOle = ComInitializer::Ole();
    TExceptionHandler fPreviousHandler;
};

// What OnFileDrop received.
struct DropRecord {
    bool Called = false;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::vector<std::wstring> Files;
    // -1 is never a drop effect, so it tells "no drop heard" apart from a drop reported with
    // DROPEFFECT_NONE (0).
    std::int32_t Effect = -1;
};

// Each call overwrites the whole record, so only the last drop is kept; the record must outlive
// every drop made on this component.
void RecordDrops(TQvFileDragDrop& dragDrop, DropRecord& record) {
    dragDrop.SetOnFileDrop([&record](TComponent&, std::int32_t X, std::int32_t Y,
                                     const std::vector<std::wstring>& ssFiles, std::int32_t dwEffect) {
        record = {true, X, Y, ssFiles, dwEffect};
    });
}

// Upcasts to the COM interfaces the component implements, so tests call it exactly as OLE would.
IDropTarget& Target(TQvFileDragDrop& dragDrop) { return dragDrop; }
IDropSource& Source(TQvFileDragDrop& dragDrop) { return dragDrop; }

// The effect is in-out as in OLE: it goes in as what the source allows and comes back as what the
// target chose. S_OK is expected even when the target refuses, because refusal is expressed as
// DROPEFFECT_NONE.
DWORD EnterEffect(TQvFileDragDrop& dragDrop, IDataObject& data, DWORD keyState, POINTL point, DWORD allowed) {
    DWORD effect = allowed;
    EXPECT_EQ(Target(dragDrop).DragEnter(&data, keyState, point, &effect), S_OK);
    return effect;
}

DWORD OverEffect(TQvFileDragDrop& dragDrop, DWORD keyState, POINTL point, DWORD allowed) {
    DWORD effect = allowed;
    EXPECT_EQ(Target(dragDrop).DragOver(keyState, point, &effect), S_OK);
    return effect;
}

DWORD DropEffect(TQvFileDragDrop& dragDrop, IDataObject& data, DWORD keyState, POINTL point, DWORD allowed) {
    DWORD effect = allowed;
    EXPECT_EQ(Target(dragDrop).Drop(&data, keyState, point, &effect), S_OK);
    return effect;
}

// --- The drop target ---------------------------------------------------

struct EffectCase {
    const char* Name;
    TQvFileDragDropActions DropActions;
    DWORD KeyState;
    DWORD Allowed;  // what the drag's source offers
    // The effect expected from DragEnter, DragOver and Drop alike, and reported to OnFileDrop.
    DWORD Expected;
};

// Shift asks for move and Ctrl for copy, but only among the target's actions and the source's
// allowed effects. For example, "move only, source copies only" leaves no effect in common, so the
// result is NONE. "Copy only, Shift" falls back to copy.
TEST_F(FileDragDropTest, ProposesTheEffectOfTheActionsAndKeysAmongThoseTheSourceOffers) {
    const EffectCase cases[] = {
        {"copy and move, no key", kCopyMove, MK_LBUTTON, kEveryEffect, DROPEFFECT_COPY},
        {"copy and move, Shift", kCopyMove, MK_LBUTTON | MK_SHIFT, kEveryEffect, DROPEFFECT_MOVE},
        {"copy and move, Ctrl", kCopyMove, MK_LBUTTON | MK_CONTROL, kEveryEffect, DROPEFFECT_COPY},
        {"copy only, Shift", kCopy, MK_LBUTTON | MK_SHIFT, kEveryEffect, DROPEFFECT_COPY},
        {"move only", kMove, MK_LBUTTON, kEveryEffect, DROPEFFECT_MOVE},
        {"no action", kNoAction, MK_LBUTTON, kEveryEffect, DROPEFFECT_NONE},
        {"no action, Shift", kNoAction, MK_LBUTTON | MK_SHIFT, kEveryEffect, DROPEFFECT_NONE},
        {"Shift, source copies only", kCopyMove, MK_LBUTTON | MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {"no key, source moves only", kCopyMove, MK_LBUTTON, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"move only, source copies only", kMove, MK_LBUTTON, DROPEFFECT_COPY, DROPEFFECT_NONE},
    };
    for (const EffectCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // A fresh component and data object per case, so no proposal carries over from an earlier
        // case.
        TQvFileDragDrop dragDrop(nullptr);
        dragDrop.SetDropActions(test.DropActions);
        DropRecord dropped;
        RecordDrops(dragDrop, dropped);
        FakeDataObject data = FakeDataObject::WithFiles({L"C:\\folder\\a.icc"});
        const POINTL point{10, 20};

        EXPECT_EQ(EnterEffect(dragDrop, data, test.KeyState, point, test.Allowed), test.Expected);
        EXPECT_EQ(OverEffect(dragDrop, test.KeyState, point, test.Allowed), test.Expected);
        // The button is released by the time of a drop, so MK_LBUTTON is cleared from the key
        // state passed to Drop.
        EXPECT_EQ(DropEffect(dragDrop, data, test.KeyState & ~MK_LBUTTON, point, test.Allowed), test.Expected);
        EXPECT_TRUE(dropped.Called);
        EXPECT_EQ(dropped.Effect, static_cast<std::int32_t>(test.Expected));
        // The component must have released every reference it took to the data object during
        // enter, over and drop.
        EXPECT_EQ(data.References(), 1u);
    }
}

struct LinkCase {
    const char* Name;
    DWORD Allowed;
    DWORD Expected;
};

// The handler sees the effect proposed from keys and actions (Shift gives move with the default
// actions) and may replace it. The replacement is still kept only if the source allows it.
// Offering copy and move but no link turns the handler's link into NONE.
TEST_F(FileDragDropTest, AnEffectHandlerCanChooseLinkWhereTheSourceOffersIt) {
    const LinkCase cases[] = {
        {"source offers link", kEveryEffect, DROPEFFECT_LINK},
        {"source offers no link", DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE},
    };
    for (const LinkCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TQvFileDragDrop dragDrop(nullptr);
        // Records the arguments of each call, so the test can check both what the handler saw and
        // how often it ran.
        struct Query {
            std::int32_t X, Y, KeyState;
            TQvDropEffect Proposed;
        };
        std::vector<Query> queries;
        dragDrop.SetOnGetDragDropEffect(
            [&queries](TComponent&, std::int32_t X, std::int32_t Y, std::int32_t KeyState, TQvDropEffect& DropEffect) {
                queries.push_back({X, Y, KeyState, DropEffect});
                DropEffect = TQvDropEffect::qvdeLink;
            });
        DropRecord dropped;
        RecordDrops(dragDrop, dropped);
        FakeDataObject data = FakeDataObject::WithFiles({L"C:\\folder\\a.icc"});

        EXPECT_EQ(EnterEffect(dragDrop, data, MK_LBUTTON | MK_SHIFT, {30, 40}, test.Allowed), test.Expected);
        EXPECT_EQ(DropEffect(dragDrop, data, MK_SHIFT, {31, 41}, test.Allowed), test.Expected);
        EXPECT_EQ(dropped.Effect, static_cast<std::int32_t>(test.Expected));

        // DragOver is not called here, so the handler must have run exactly once for DragEnter and
        // once for Drop, each with its own point.
        ASSERT_EQ(queries.size(), 2u);
        EXPECT_EQ(queries[0].X, 30);
        EXPECT_EQ(queries[0].Y, 40);
        EXPECT_EQ(queries[0].KeyState, MK_LBUTTON | MK_SHIFT);
        EXPECT_EQ(queries[0].Proposed, TQvDropEffect::qvdeMove);
        EXPECT_EQ(queries[1].X, 31);
    }
}

// Data offering only text gets no effect, and the effect handler is never asked. The refusal from
// DragEnter also holds in DragOver, even with Shift.
TEST_F(FileDragDropTest, DataWithoutFilesIsRefused) {
    TQvFileDragDrop dragDrop(nullptr);
    bool effectAsked = false;
    dragDrop.SetOnGetDragDropEffect(
        [&effectAsked](TComponent&, std::int32_t, std::int32_t, std::int32_t, TQvDropEffect&) { effectAsked = true; });
    DropRecord dropped;
    RecordDrops(dragDrop, dropped);
    FakeDataObject text = FakeDataObject::WithTextOnly();

    EXPECT_EQ(EnterEffect(dragDrop, text, MK_LBUTTON, {1, 1}, kEveryEffect), DROPEFFECT_NONE);
    EXPECT_EQ(OverEffect(dragDrop, MK_LBUTTON | MK_SHIFT, {2, 2}, kEveryEffect), DROPEFFECT_NONE);
    // Dropped anyway (OLE would not), the event hears of no files and no effect.
    EXPECT_EQ(DropEffect(dragDrop, text, 0, {3, 3}, kEveryEffect), DROPEFFECT_NONE);
    EXPECT_FALSE(effectAsked);
    // OnFileDrop still fires, with an empty list and effect 0, rather than being skipped.
    EXPECT_TRUE(dropped.Called);
    EXPECT_TRUE(dropped.Files.empty());
    EXPECT_EQ(dropped.Effect, 0);
    EXPECT_EQ(text.References(), 1u);
}

// The drop reports the point and keys of Drop itself, not of DragEnter. Here DragEnter was at
// (120, 340) with no key, and Drop at (125, 345) with Shift, so move is reported. The files come
// back in order, with non-ASCII names intact.
TEST_F(FileDragDropTest, ADropHandsOverTheFilesThePointAndTheEffect) {
    TQvFileDragDrop dragDrop(nullptr);
    DropRecord dropped;
    RecordDrops(dragDrop, dropped);
    const std::vector<std::wstring> files = {L"C:\\one\\a.icc", L"D:\\two\\" + kUnicodeNames[2] + L".icc",
                                             L"C:\\one\\" + kUnicodeNames[1]};
    FakeDataObject data = FakeDataObject::WithFiles(files);

    EnterEffect(dragDrop, data, MK_LBUTTON, {120, 340}, kEveryEffect);
    EXPECT_EQ(DropEffect(dragDrop, data, MK_SHIFT, {125, 345}, kEveryEffect), DROPEFFECT_MOVE);

    ASSERT_TRUE(dropped.Called);
    EXPECT_EQ(dropped.X, 125);
    EXPECT_EQ(dropped.Y, 345);
    EXPECT_EQ(dropped.Files, files);
    EXPECT_EQ(dropped.Effect, DROPEFFECT_MOVE);
}

// With no OnFileDrop handler, DragEnter still proposes copy, but Drop answers NONE, so the source
// never counts the drop as done.
TEST_F(FileDragDropTest, WithoutADropHandlerADropDoesNothing) {
    TQvFileDragDrop dragDrop(nullptr);
    FakeDataObject data = FakeDataObject::WithFiles({L"C:\\folder\\a.icc"});
    EXPECT_EQ(EnterEffect(dragDrop, data, MK_LBUTTON, {0, 0}, kEveryEffect), DROPEFFECT_COPY);
    EXPECT_EQ(DropEffect(dragDrop, data, 0, {0, 0}, kEveryEffect), DROPEFFECT_NONE);
}

enum class FailingEvent { BeginFileDrop, GetDragDropEffect, FileDrop };

struct FailureCase {
    const char* Name;
    FailingEvent Event;
    DWORD EnterEffect;
    DWORD DropEffect;
    // Equals the number of calls in which the failing event ran during one enter-and-drop
    // sequence.
    std::size_t TimesShown;  // once for each call that raised it
};

// Each throwing handler is caught inside the component: the OLE methods still return S_OK and the
// message reaches the application's handler. The effect handler runs on both enter and drop, so
// its failure is shown twice. The expected text is wide for the std::runtime_error case too, so
// ExceptionMessage must give the same words for both kinds.
TEST_F(FileDragDropTest, AnErrorInAnEventIsShownAndNeverReachesOle) {
    const FailureCase cases[] = {
        // The drag goes on: only the event failed.
        {"OnBeginFileDrop", FailingEvent::BeginFileDrop, DROPEFFECT_COPY, DROPEFFECT_COPY, 1},
        // No effect could be chosen, so none is proposed.
        {"OnGetDragDropEffect", FailingEvent::GetDragDropEffect, DROPEFFECT_NONE, DROPEFFECT_NONE, 2},
        // The source must not take the failed drop for a done one.
        {"OnFileDrop", FailingEvent::FileDrop, DROPEFFECT_COPY, DROPEFFECT_NONE, 1},
    };
    for (const FailureCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // The fixture is shared by all cases of the loop, so messages from the previous case are
        // dropped first.
        fShownErrors.clear();
        TQvFileDragDrop dragDrop(nullptr);
        DropRecord dropped;
        RecordDrops(dragDrop, dropped);
        switch (test.Event) {
            case FailingEvent::BeginFileDrop:
                dragDrop.SetOnBeginFileDrop([](TComponent&) { throw EQvException(L"Event failed"); });
                break;
            case FailingEvent::GetDragDropEffect:
                // Not only the library's own exceptions are kept from OLE.
                dragDrop.SetOnGetDragDropEffect([](TComponent&, std::int32_t, std::int32_t, std::int32_t,
                                                   TQvDropEffect&) { throw std::runtime_error("Event failed"); });
                break;
            case FailingEvent::FileDrop:
                dragDrop.SetOnFileDrop([](TComponent&, std::int32_t, std::int32_t, const std::vector<std::wstring>&,
                                          std::int32_t) { throw EQvException(L"Event failed"); });
                break;
        }
        FakeDataObject data = FakeDataObject::WithFiles({L"C:\\folder\\a.icc"});

        EXPECT_EQ(EnterEffect(dragDrop, data, MK_LBUTTON, {0, 0}, kEveryEffect), test.EnterEffect);
        EXPECT_EQ(DropEffect(dragDrop, data, 0, {0, 0}, kEveryEffect), test.DropEffect);
        EXPECT_EQ(fShownErrors, std::vector<std::wstring>(test.TimesShown, L"Event failed"));
    }
}

// With the preview switched on, the effects and the drop must be exactly as without it.
TEST_F(FileDragDropTest, AFailingDragImageNeverStopsADrop) {
    // Under Wine the shell's drag-image object exists but draws nothing.
    TQvFileDragDrop dragDrop(nullptr);
    dragDrop.SetShowPreview(true);
    DropRecord dropped;
    RecordDrops(dragDrop, dropped);
    FakeDataObject data = FakeDataObject::WithFiles({L"C:\\folder\\a.icc"});

    EXPECT_EQ(EnterEffect(dragDrop, data, MK_LBUTTON, {5, 5}, kEveryEffect), DROPEFFECT_COPY);
    // Switching the preview off and on in the middle of a drag must not change the effect of the
    // following DragOver or Drop.
    dragDrop.SetShowPreview(false);
    dragDrop.SetShowPreview(true);
    EXPECT_EQ(OverEffect(dragDrop, MK_LBUTTON, {6, 6}, kEveryEffect), DROPEFFECT_COPY);
    EXPECT_EQ(DropEffect(dragDrop, data, 0, {7, 7}, kEveryEffect), DROPEFFECT_COPY);
    EXPECT_EQ(dropped.Files, std::vector<std::wstring>{L"C:\\folder\\a.icc"});
    // Preview handling must not keep any extra reference to the data object.
    EXPECT_EQ(data.References(), 1u);
}

// --- The drag source ---------------------------------------------------

struct ContinueCase {
    const char* Name;
    BOOL Escape;
    DWORD KeyState;
    HRESULT Expected;
};

// The drag goes on only while the left button alone is held. Escape, or the right button joining
// the left, cancels it. Releasing the left button drops, even if the right button is still down.
TEST_F(FileDragDropTest, OnlyTheLeftButtonKeepsADragGoing) {
    const ContinueCase cases[] = {
        {"left button", FALSE, MK_LBUTTON, S_OK},
        {"left button and Shift", FALSE, MK_LBUTTON | MK_SHIFT, S_OK},
        {"Escape", TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {"both buttons", FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
        {"released", FALSE, 0, DRAGDROP_S_DROP},
        {"right button only", FALSE, MK_RBUTTON, DRAGDROP_S_DROP},
    };
    // One component serves every case, so each result must depend only on that call's arguments.
    TQvFileDragDrop dragDrop(nullptr);
    for (const ContinueCase& test : cases) {
        SCOPED_TRACE(test.Name);
        EXPECT_EQ(Source(dragDrop).QueryContinueDrag(test.Escape, test.KeyState), test.Expected);
    }
    // The component draws no cursors of its own and leaves them to OLE.
    EXPECT_EQ(Source(dragDrop).GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
}

struct ResultCase {
    const char* Name;
    HRESULT Result;
    DWORD Effect;
    DWORD Offered;
    TQvDragResult Expected;
};

// A drop counts only if its effect is a single effect that was offered. MOVE when only COPY was
// offered, or NONE, means canceled, while COPY|MOVE together is unknown. A cancel ignores the
// effect, and E_OUTOFMEMORY maps to a memory error.
TEST(DragResult, FollowsTheDropAndTheEffectsOffered) {
    constexpr DWORD both = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    const ResultCase cases[] = {
        {"copied", DRAGDROP_S_DROP, DROPEFFECT_COPY, both, TQvDragResult::qvdDropCopy},
        {"moved", DRAGDROP_S_DROP, DROPEFFECT_MOVE, both, TQvDragResult::qvdDropMove},
        {"linked", DRAGDROP_S_DROP, DROPEFFECT_LINK, DROPEFFECT_LINK, TQvDragResult::qvdDropLink},
        {"dropped with no effect", DRAGDROP_S_DROP, DROPEFFECT_NONE, both, TQvDragResult::qvdCanceled},
        {"effect not offered", DRAGDROP_S_DROP, DROPEFFECT_MOVE, DROPEFFECT_COPY, TQvDragResult::qvdCanceled},
        {"two effects", DRAGDROP_S_DROP, both, both, TQvDragResult::qvdUnknown},
        {"cancelled", DRAGDROP_S_CANCEL, DROPEFFECT_COPY, both, TQvDragResult::qvdCanceled},
        {"out of memory", E_OUTOFMEMORY, DROPEFFECT_NONE, both, TQvDragResult::qvdMemoryError},
        {"other failure", E_UNEXPECTED, DROPEFFECT_COPY, both, TQvDragResult::qvdUnknown},
    };
    for (const ResultCase& test : cases) {
        SCOPED_TRACE(test.Name);
        EXPECT_EQ(DragResultOf(test.Result, test.Effect, test.Offered), test.Expected);
    }
    EXPECT_EQ(OfferedEffects(kCopy), DROPEFFECT_COPY);
    EXPECT_EQ(OfferedEffects(kMove), DROPEFFECT_MOVE);
    EXPECT_EQ(OfferedEffects(kCopyMove), both);
    // An empty action set offers both copy and move, not nothing.
    EXPECT_EQ(OfferedEffects(kNoAction), both);
}

// --- The shell's data object -------------------------------------------

TEST_F(FileDragDropTest, TheDataObjectOfFilesInOneFolderCarriesEveryPath) {
    // Real files are needed because the shell parses each path into an item and fails on names
    // that do not exist.
    ShellTempFolder folder;
    const std::wstring first = folder.MakeFile(L"a.icc");
    const std::wstring second = folder.MakeFile(L"B.icc");
    // The same folder in other letters is still one folder.
    std::wstring secondUpper = second;
    // Only the folder part of the second path is uppercased, since the count passed covers the
    // folder's length and leaves the file name as created.
    CharUpperBuffW(secondUpper.data(), static_cast<DWORD>(folder.Path().size()));

    const ComPtr<IDataObject> data = ShellDataObjectFor({first, secondUpper});
    ASSERT_TRUE(data);
    const std::vector<std::wstring> files = ReadDroppedFiles(*data);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], first);
    // The folder may come back in either case, so this comparison ignores case.
    EXPECT_EQ(CompareStringOrdinal(files[1].c_str(), -1, second.c_str(), -1, TRUE), CSTR_EQUAL) << files[1];
}

// Items from two different folders, including a folder itself, must all come back through CF_HDROP
// in the order given.
TEST_F(FileDragDropTest, TheDataObjectOfFilesInTwoFoldersCarriesEveryPath) {
    ShellTempFolder folder;
    folder.MakeFolder(L"one");
    folder.MakeFolder(kUnicodeNames[0]);
    const std::vector<std::wstring> names = {folder.MakeFile(L"one\\a.icc"),
                                             folder.MakeFile(kUnicodeNames[0] + L"\\b.icc"), folder.PathOf(L"one")};

    const ComPtr<IDataObject> data = ShellDataObjectFor(names);
    ASSERT_TRUE(data);
    if (RunningUnderWine()) {
        // Wine's desktop renders CF_HDROP from the first item of each list
        // only, so absolute lists come out as the desktop's first folder.
        EXPECT_EQ(ReadDroppedFiles(*data).size(), names.size());
    } else {
        EXPECT_EQ(ReadDroppedFiles(*data), names);
    }
}

// An empty list gives a null object without raising. A missing file, or a file in a missing
// folder, raises ComError even when another name is valid.
TEST_F(FileDragDropTest, TheDataObjectRaisesForANameTheShellCannotParse) {
    ShellTempFolder folder;
    const std::wstring present = folder.MakeFile(L"present.icc");
    EXPECT_FALSE(ShellDataObjectFor({}));
    EXPECT_THROW(ShellDataObjectFor({present, folder.PathOf(L"missing.icc")}), ComError);
    EXPECT_THROW(ShellDataObjectFor({present, folder.PathOf(L"gone\\missing.icc")}), ComError);
}

// An empty list starts no drag and reports unknown; a name that cannot be parsed raises before any
// drag begins.
TEST_F(FileDragDropTest, NamesThatCannotBeDraggedStartNoDrag) {
    ShellTempFolder folder;
    TQvFileDragDrop source(nullptr);
    EXPECT_EQ(source.InitiateDragging({}, kCopyMove), TQvDragResult::qvdUnknown);
    EXPECT_THROW(source.InitiateDragging({folder.PathOf(L"missing.icc")}, kCopyMove), ComError);
}

// --- Registration ------------------------------------------------------

// A drop target that only serves to ask OLE whether a window is taken.
class ProbeTarget : public FakeComObject<IDropTarget> {
public:
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
};

// Registering a probe succeeds only on a window nobody holds, and then the probe is revoked at
// once so it never stays. ALREADYREGISTERED means some other target holds the window. Any other
// result fails the test. Handle() may create the window first.
bool IsDropTarget(HWND window) {
    ProbeTarget probe;
    const HRESULT result = RegisterDragDrop(window, &probe);
    if (result == S_OK) RevokeDragDrop(window);
    EXPECT_TRUE(result == S_OK || result == DRAGDROP_E_ALREADYREGISTERED) << std::hex << result;
    return result == DRAGDROP_E_ALREADYREGISTERED;
}

// A top-level control without a caption, hidden unless a test shows it:
// Wine waits two seconds for a window manager, which Xvfb lacks, when it
// destroys a window that was shown.
class PopupControl : public TWinControl {
public:
    // Hidden from construction; see the comment above on why shown windows are avoided.
    explicit PopupControl(TComponent* AOwner) : TWinControl(AOwner) { SetVisible(false); }

protected:
    // WS_POPUP makes the control a top-level window that needs no parent.
    void CreateParams(TCreateParams& Params) const override {
        TWinControl::CreateParams(Params);
        Params.Style |= WS_POPUP;
    }
};

// A control of a system window class, which the control layer subclasses.
class ButtonControl : public PopupControl {
public:
    using PopupControl::PopupControl;

protected:
    void CreateParams(TCreateParams& Params) const override {
        PopupControl::CreateParams(Params);
        Params.ClassName = L"BUTTON";
    }
};

// Enabling is refused and stays false while there is no drop control. Setting a control does not
// register it unless dropping is enabled. Moving to another control moves the registration, and
// disabling revokes it. Clearing the control revokes it and also turns dropping off.
TEST_F(FileDragDropTest, RegistrationFollowsEnableDroppingAndTheDropControl) {
    PopupControl first(nullptr);
    PopupControl second(nullptr);
    TQvFileDragDrop dragDrop(nullptr);

    dragDrop.SetEnableDropping(true);
    EXPECT_FALSE(dragDrop.EnableDropping()) << "no control to drop on";

    dragDrop.SetDropControl(&first);
    EXPECT_FALSE(IsDropTarget(first.Handle()));
    dragDrop.SetEnableDropping(true);
    EXPECT_TRUE(IsDropTarget(first.Handle()));
    EXPECT_EQ(dragDrop.DropControlHandle(), first.Handle());

    dragDrop.SetDropControl(&second);
    EXPECT_FALSE(IsDropTarget(first.Handle()));
    EXPECT_TRUE(IsDropTarget(second.Handle()));

    dragDrop.SetEnableDropping(false);
    EXPECT_FALSE(IsDropTarget(second.Handle()));
    dragDrop.SetEnableDropping(true);
    EXPECT_TRUE(IsDropTarget(second.Handle()));

    dragDrop.SetDropControl(nullptr);
    EXPECT_FALSE(IsDropTarget(second.Handle()));
    EXPECT_FALSE(dragDrop.EnableDropping());
}

// While loading, neither setting creates the control's window or registers it. EndLoading does
// both.
TEST_F(FileDragDropTest, RegistrationWhileLoadingWaitsForTheEndOfLoading) {
    PopupControl control(nullptr);
    TQvFileDragDrop dragDrop(nullptr);
    dragDrop.BeginLoading();
    dragDrop.SetDropControl(&control);
    dragDrop.SetEnableDropping(true);
    EXPECT_FALSE(control.HandleAllocated()) << "no window is made while loading";

    dragDrop.EndLoading();
    ASSERT_TRUE(control.HandleAllocated());
    EXPECT_TRUE(IsDropTarget(control.Handle()));
}

// Recreating the window loses the registration, and the component forgets the old handle, but it
// does not register the new window by itself. DoRegisterDragDrop does that. Both it and
// DoRevokeDragDrop may be called twice in a row without failing.
template <typename Control>
void CheckRegistrationFollowsRecreatedWindow() {
    Control control(nullptr);
    control.SetText(L"Drop here");
    TQvFileDragDrop dragDrop(nullptr);
    dragDrop.SetDropControl(&control);
    dragDrop.SetEnableDropping(true);
    const HWND old = control.Handle();
    ASSERT_TRUE(IsDropTarget(old));

    // The old window's registration ends with it, before the new one exists.
    control.RecreateWnd();
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(dragDrop.DropControlHandle(), nullptr);
    EXPECT_FALSE(IsDropTarget(control.Handle()));

    dragDrop.DoRegisterDragDrop();
    EXPECT_TRUE(IsDropTarget(control.Handle()));
    EXPECT_EQ(dragDrop.DropControlHandle(), control.Handle());
    dragDrop.DoRegisterDragDrop();
    EXPECT_TRUE(IsDropTarget(control.Handle()));

    // The window still works as the control's own.
    wchar_t text[32] = {};
    GetWindowTextW(control.Handle(), text, 32);
    EXPECT_STREQ(text, L"Drop here");

    dragDrop.DoRevokeDragDrop();
    EXPECT_FALSE(IsDropTarget(control.Handle()));
    dragDrop.DoRevokeDragDrop();
}

// Covers a control of its own window class and one subclassing a system class, since registration
// must follow both.
TEST_F(FileDragDropTest, RegistrationFollowsTheControlsWindowWhenItIsMadeAgain) {
    {
        SCOPED_TRACE("own window class");
        CheckRegistrationFollowsRecreatedWindow<PopupControl>();
    }
    {
        SCOPED_TRACE("subclassed system window class");
        CheckRegistrationFollowsRecreatedWindow<ButtonControl>();
    }
}

// Destroying the component revokes its registration on a control that lives on. Destroying the
// control instead clears the component's control, handle and enabled flag.
TEST_F(FileDragDropTest, NoRegistrationOutlivesTheControlOrTheComponent) {
    PopupControl kept(nullptr);
    {
        auto dragDrop = std::make_unique<TQvFileDragDrop>(nullptr);
        dragDrop->SetDropControl(&kept);
        dragDrop->SetEnableDropping(true);
        ASSERT_TRUE(IsDropTarget(kept.Handle()));
    }
    EXPECT_FALSE(IsDropTarget(kept.Handle()));

    TQvFileDragDrop dragDrop(nullptr);
    {
        auto control = std::make_unique<PopupControl>(nullptr);
        dragDrop.SetDropControl(control.get());
        dragDrop.SetEnableDropping(true);
        ASSERT_TRUE(IsDropTarget(control->Handle()));
    }
    EXPECT_EQ(dragDrop.DropControl(), nullptr);
    EXPECT_EQ(dragDrop.DropControlHandle(), nullptr);
    EXPECT_FALSE(dragDrop.EnableDropping());
}

// --- Drags through OLE -------------------------------------------------

// A visible top-level control registered as drop target by its own
// component, with the mouse over it. No button is down under Xvfb, so a drag
// started here drops at the first check, on whatever lies under the mouse.
class DragThroughOle : public FileDragDropTest {
protected:
    // The window is shown, registered by fTarget and placed under the cursor, so the drop that
    // happens at once lands on it. The wait allows up to two seconds for the cursor move to take
    // effect. The final check makes sure no other window covers the centre.
    void SetUp() override {
        FileDragDropTest::SetUp();
        fWindow.SetBounds(200, 150, 240, 160);
        fWindow.SetVisible(true);
        fTarget.SetDropControl(&fWindow);
        fTarget.SetEnableDropping(true);
        RecordDrops(fTarget, fDropped);
        RECT bounds{};
        GetWindowRect(fWindow.Handle(), &bounds);
        const POINT centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        SetCursorPos(centre.x, centre.y);
        ASSERT_TRUE(PumpMessagesUntil(
            [&] {
                POINT cursor{};
                return GetCursorPos(&cursor) && cursor.x == centre.x && cursor.y == centre.y;
            },
            2000));
        ASSERT_EQ(WindowFromPoint(centre), fWindow.Handle());

        // The dragged items mix a file, a folder and a file with a non-ASCII name.
        fFiles = {fFolder.MakeFile(L"a.icc"), fFolder.MakeFolder(L"sub"), fFolder.MakeFile(kUnicodeNames[1])};
    }

    // The folder is declared first, so it is destroyed last, after every component and window that
    // used its files. fTarget is destroyed before fWindow.
    ShellTempFolder fFolder;
    std::vector<std::wstring> fFiles;
    PopupControl fWindow{nullptr};
    TQvFileDragDrop fTarget{nullptr};
    TQvFileDragDrop fSource{nullptr};
    DropRecord fDropped;
};

struct OleDragCase {
    const char* Name;
    TQvFileDragDropActions DropActions;
    TQvFileDragDropActions DragActions;
    bool ShowPreview;
    TQvDragResult Expected;
};

// The result follows what the target accepts among what the source offers. A target that only
// moves, facing a source that only copies, has nothing in common with it, so the drag ends
// canceled. Whenever the drag is canceled, OnFileDrop must not run.
TEST_F(DragThroughOle, EndsAsTheTargetChoosesAmongTheOfferedEffects) {
    const OleDragCase cases[] = {
        {"target copies or moves", kCopyMove, kCopyMove, false, TQvDragResult::qvdDropCopy},
        {"target moves", kMove, kCopyMove, false, TQvDragResult::qvdDropMove},
        {"target moves, source copies", kMove, kCopy, false, TQvDragResult::qvdCanceled},
        {"target takes nothing", kNoAction, kCopyMove, false, TQvDragResult::qvdCanceled},
        {"with drag images", kCopy, kCopy, true, TQvDragResult::qvdDropCopy},
    };
    for (const OleDragCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // The fixture and both components are reused across cases, so only the record is reset and
        // the actions and preview are set again.
        fDropped = {};
        fTarget.SetDropActions(test.DropActions);
        fTarget.SetShowPreview(test.ShowPreview);
        fSource.SetShowPreview(test.ShowPreview);

        EXPECT_EQ(fSource.InitiateDragging(fFiles, test.DragActions), test.Expected);
        if (test.Expected == TQvDragResult::qvdCanceled) {
            EXPECT_FALSE(fDropped.Called);
        } else {
            ASSERT_TRUE(fDropped.Called);
            EXPECT_EQ(fDropped.Files, fFiles);
        }
    }
}

// The Escape key message is already queued on the window when the drag starts. The drag must end
// canceled instead of with the immediate drop the fixture otherwise gets.
TEST_F(DragThroughOle, EscapeCancelsTheDrag) {
    PostMessageW(fWindow.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(fSource.InitiateDragging(fFiles, kCopyMove), TQvDragResult::qvdCanceled);
    EXPECT_FALSE(fDropped.Called);
}

}  // namespace
