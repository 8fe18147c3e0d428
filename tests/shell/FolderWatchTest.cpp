/*
 * Exercises TQvFolderWatch against real folders on disk. Each test makes a WatchedFolder, attaches
 * a WatchRecorder to a watch, changes files, then calls PumpUntilQuiet and compares what the
 * recorder collected with the expected result. The recorder collects notifications, OnChange
 * counts and OnError reports. The tests cover what reaches OnNotify: order, names, filtering by
 * name, by action and by option. They also cover how setters, Start and Stop raise OnChange and
 * restart the watcher, and how failures to open or to keep up are reported.
 */
#include "shell/FolderWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/QvException.h"
#include "core/SystemError.h"
#include "core/TextConvert.h"
#include "shell/WatchRecorder.h"
#include "shell/WatchTestSupport.h"
#include "shell/WorkerThread.h"
#include "ui/MessagePump.h"

namespace {

using Notification = WatchRecorder::Notification;

// Only add, rename and remove are compared, because writing a file can also raise modification
// notifications whose number the tests do not pin down.
std::vector<Notification> WithoutModifications(const std::vector<Notification>& notifications) {
    std::vector<Notification> kept;
    std::copy_if(notifications.begin(), notifications.end(), std::back_inserter(kept),
                 [](const Notification& n) { return n.action != TWatchAction::waModified; });
    return kept;
}

// Compares the full path that PathOf gives, whatever the action, so a name counts as reported if
// any notification carries it.
bool Reported(const WatchRecorder& recorder, const std::wstring& fileName) {
    return std::any_of(recorder.notifications.begin(), recorder.notifications.end(),
                       [&](const Notification& n) { return n.fileName == fileName; });
}

TEST(FolderWatch, ReportsCreateRenameAndDeleteInOrderOnTheUserInterfaceThread) {
    WatchedFolder folder;
    TQvFolderWatch watch(nullptr);
    WatchRecorder recorder(watch);
    // The watcher must be running before the first write, or the changes below would never be
    // reported and every pump would come back empty.
    watch.Start(folder.Path());
    ASSERT_TRUE(watch.Running());

    ASSERT_TRUE(folder.Write(L"before.txt"));
    ASSERT_TRUE(recorder.PumpUntilQuiet());
    ASSERT_TRUE(folder.Rename(L"before.txt", L"after.txt"));
    ASSERT_TRUE(recorder.PumpUntilQuiet());
    ASSERT_TRUE(folder.Remove(L"after.txt"));
    ASSERT_TRUE(recorder.PumpUntilQuiet());

    // Notifications carry full paths, not bare names, so the expected entries are built with
    // PathOf.
    const std::wstring before = folder.PathOf(L"before.txt");
    const std::wstring after = folder.PathOf(L"after.txt");
    const std::vector<Notification> expected = {
        {TWatchAction::waAdded, before},
        {TWatchAction::waRenamedOld, before},
        {TWatchAction::waRenamedNew, after},
        {TWatchAction::waRemoved, after},
    };
    std::vector<Notification> seen = WithoutModifications(recorder.notifications);
    // Tolerates one known variation: a rename seen as a removal of the old name followed by an
    // addition of the new one. Only the two actions are rewritten, so the names and their order
    // still have to match exactly.
    if (WineIsRunningUs() && seen.size() == 4 && seen[1].action == TWatchAction::waRemoved) {
        std::printf("Wine reported the rename as a removal and an addition (its halves fell into two reads)\n");
        seen[1].action = TWatchAction::waRenamedOld;
        seen[2].action = TWatchAction::waRenamedNew;
    }
    EXPECT_EQ(seen, expected);
    // Notifications must be delivered on the thread that pumps messages, not on the watcher's
    // worker.
    EXPECT_TRUE(recorder.allOnUserInterfaceThread);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST(FolderWatch, NamesInAnyScriptArriveUnchanged) {
    const std::vector<std::wstring> names = {
        L"Χρωματικό προφίλ.icc",               // Greek
        L"色彩管理プロファイル.icc",           // Chinese and Japanese
        L"\U0001F3A8 palette \U0001F600.txt",  // emoji: surrogate pairs
        L"Ελ漢\U0001F308mixed.txt",
    };
    WatchedFolder folder;
    TQvFolderWatch watch(nullptr);
    WatchRecorder recorder(watch);
    watch.Start(folder.Path());
    // Utf16ToUtf8 only makes the failing name readable in the assertion message.
    for (const std::wstring& name : names) ASSERT_TRUE(folder.Write(name)) << Utf16ToUtf8(name);
    ASSERT_TRUE(recorder.PumpUntilQuiet());

    std::vector<std::wstring> expected;
    for (const std::wstring& name : names) expected.push_back(folder.PathOf(name));
    // The comparison is of whole vectors, so every name must arrive once, unchanged and in the
    // order written, with no extra additions.
    EXPECT_EQ(recorder.NamesOf(TWatchAction::waAdded), expected);
}

TEST(FolderWatch, TemporaryNamesWithATildeAreDropped) {
    struct Case {
        const wchar_t* name;
        bool reported;
    };
    // A name is dropped only when it contains a tilde and its extension is tmp in any case.
    // "report~1.TMP" is dropped; "~backup.tmp.bak" ends in .bak and "notes.tmp~" in tmp~, so both
    // are kept; "plain.tmp" has no tilde.
    const Case cases[] = {
        {L"~draft.tmp", false},     {L"report~1.TMP", false}, {L"plain.tmp", true},     {L"~draft.txt", true},
        {L"~backup.tmp.bak", true}, {L"notes.tmp~", true},    {L"no-extension~", true},
    };
    WatchedFolder folder;
    TQvFolderWatch watch(nullptr);
    WatchRecorder recorder(watch);
    watch.Start(folder.Path());
    for (const Case& entry : cases) ASSERT_TRUE(folder.Write(entry.name));
    ASSERT_TRUE(recorder.PumpUntilQuiet());

    for (const Case& entry : cases) {
        EXPECT_EQ(Reported(recorder, folder.PathOf(entry.name)), entry.reported) << Utf16ToUtf8(entry.name);
    }
}

TEST(FolderWatch, WatchActionsChooseWhatReachesOnNotify) {
    WatchedFolder folder;
    TQvFolderWatch watch(nullptr);
    WatchRecorder recorder(watch);
    // Set before Start, the filter applies from the first change on.
    watch.SetWatchActions({TWatchAction::waAdded, TWatchAction::waRemoved});
    watch.Start(folder.Path());
    ASSERT_TRUE(folder.Write(L"kept.txt"));
    ASSERT_TRUE(recorder.PumpUntilQuiet());
    // The longer content makes the rewrite a real change of size. The expected list below shows
    // that neither it nor the rename reaches OnNotify while only additions and removals are
    // wanted.
    ASSERT_TRUE(folder.Write(L"kept.txt", "rewritten, longer than before"));
    ASSERT_TRUE(folder.Rename(L"kept.txt", L"renamed.txt"));
    ASSERT_TRUE(recorder.PumpUntilQuiet());
    const std::vector<Notification> expected = {{TWatchAction::waAdded, folder.PathOf(L"kept.txt")}};
    EXPECT_EQ(recorder.notifications, expected) << "modifications and renames are not wanted";

    // The system reports modifications all along: once wanted, they arrive.
    watch.SetWatchActions(TWatchActions::All());
    ASSERT_TRUE(folder.Write(L"renamed.txt", "and changed again"));
    ASSERT_TRUE(recorder.PumpUntilQuiet());
    // Only non-empty is checked, since one write may produce any number of modification
    // notifications.
    EXPECT_FALSE(recorder.NamesOf(TWatchAction::waModified).empty());
}

TEST(FolderWatch, WatchOptionsChooseWhatTheSystemReports) {
    WatchedFolder folder;
    TQvFolderWatch watch(nullptr);
    WatchRecorder recorder(watch);
    // With only folder-name changes asked of the system, creating a file raises nothing; only the
    // new subfolder is reported.
    watch.SetWatchOptions({TWatchOption::woFolderName});
    watch.Start(folder.Path());
    ASSERT_TRUE(folder.Write(L"file.txt"));
    ASSERT_TRUE(folder.MakeFolder(L"subfolder"));
    ASSERT_TRUE(recorder.PumpUntilQuiet());
    EXPECT_EQ(recorder.NamesOf(TWatchAction::waAdded), std::vector<std::wstring>{folder.PathOf(L"subfolder")});
}

TEST(FolderWatch, PathIsStoredTrimmedAndComparedWithoutCase) {
    WatchedFolder folder;
    TQvFolderWatch watch(nullptr);
    WatchRecorder recorder(watch);
    // Leading spaces and a trailing tab and space are all trimmed, as the comparison with the
    // plain path below shows.
    watch.SetPath(L"  " + folder.Path() + L"\t ");
    EXPECT_EQ(watch.Path(), folder.Path());
    EXPECT_EQ(recorder.changes, 1);
    EXPECT_FALSE(watch.Running()) << "AutoStart is off";

    std::wstring otherCase = folder.Path();
    // CharUpperBuffW upper-cases in place; the ASSERT_NE guards against a path with no lower-case
    // letters, where the case-insensitive check would prove nothing.
    CharUpperBuffW(otherCase.data(), static_cast<DWORD>(otherCase.size()));
    ASSERT_NE(otherCase, folder.Path());
    watch.SetPath(L" " + otherCase + L" ");
    // The stored path keeps its first spelling and no OnChange is raised: the upper-case path
    // counts as the same folder.
    EXPECT_EQ(watch.Path(), folder.Path());
    EXPECT_EQ(recorder.changes, 1);

    // The same with a running watcher: it is not restarted.
    watch.Start(L"");
    ASSERT_TRUE(watch.Running());
    watch.SetPath(otherCase);
    // The count stays at 2, so setting the same folder in another case raises nothing and does not
    // restart the watcher.
    EXPECT_EQ(recorder.changes, 2);
    EXPECT_TRUE(watch.Running());
}

TEST(FolderWatch, SettersRaiseOnChangeAsDocumented) {
    WatchedFolder folder;
    WatchedFolder other;
    struct Case {
        const char* what;
        bool startRunning;
        std::function<void(TQvFolderWatch&)> act;
        int changes;
        bool runningAfter;
    };
    // Each case gives the OnChange count expected and whether the watch runs afterwards. A setter
    // that alters a running watcher costs three: stop, start and the change itself. A stopped one
    // raises one, and an unchanged value or SetBufferSize raises none.
    const Case cases[] = {
        {"WatchOptions, stopped", false, [](TQvFolderWatch& w) { w.SetWatchOptions({TWatchOption::woSize}); }, 1,
         false},
        {"WatchOptions, running: stop, start, change", true,
         [](TQvFolderWatch& w) { w.SetWatchOptions({TWatchOption::woSize}); }, 3, true},
        {"WatchActions, running", true, [](TQvFolderWatch& w) { w.SetWatchActions({TWatchAction::waAdded}); }, 3, true},
        {"WatchSubTree, running", true, [](TQvFolderWatch& w) { w.SetWatchSubTree(true); }, 3, true},
        {"WatchSubTree, stopped", false, [](TQvFolderWatch& w) { w.SetWatchSubTree(true); }, 1, false},
        {"WatchOptions unchanged", true, [](TQvFolderWatch& w) { w.SetWatchOptions(TWatchOptions::All()); }, 0, true},
        {"Stop, stopped", false, [](TQvFolderWatch& w) { w.Stop(); }, 0, false},
        {"Stop, running", true, [](TQvFolderWatch& w) { w.Stop(); }, 1, false},
        {"Path, running", true, [&](TQvFolderWatch& w) { w.SetPath(other.Path()); }, 3, true},
        {"Path, stopped with AutoStart: start, change", false,
         [&](TQvFolderWatch& w) {
             // Clearing the path first keeps SetAutoStart from starting anything, so only the last
             // SetPath starts the watcher: 1 for clearing plus 2 for start and change.
             w.SetPath(L"");  // one change
             w.SetAutoStart(true);
             w.SetPath(other.Path());
         },
         1 + 2, true},
        {"AutoStart with a path", false, [](TQvFolderWatch& w) { w.SetAutoStart(true); }, 1, true},
        {"BufferSize", true, [](TQvFolderWatch& w) { w.SetBufferSize(64); }, 0, true},
    };
    for (const Case& entry : cases) {
        // A fresh watch per case; the recorder is attached only after SetPath and Start, so setup
        // changes are not counted.
        TQvFolderWatch watch(nullptr);
        watch.SetPath(folder.Path());
        if (entry.startRunning) watch.Start(L"");
        ASSERT_EQ(watch.Running(), entry.startRunning) << entry.what;
        WatchRecorder recorder(watch);
        entry.act(watch);
        EXPECT_EQ(recorder.changes, entry.changes) << entry.what;
        EXPECT_EQ(watch.Running(), entry.runningAfter) << entry.what;
        EXPECT_TRUE(recorder.errors.empty()) << entry.what;
    }
}

TEST(FolderWatch, RestartedWatcherWatchesTheNewPath) {
    WatchedFolder first;
    WatchedFolder second;
    TQvFolderWatch watch(nullptr);
    WatchRecorder recorder(watch);
    watch.Start(first.Path());
    ASSERT_EQ(recorder.changes, 1);
    // Start with the same folder changes nothing; with another folder while
    // running it moves the watcher there, in one change.
    watch.Start(L" " + first.Path() + L" ");
    EXPECT_EQ(recorder.changes, 1);
    watch.Start(second.Path());
    EXPECT_EQ(recorder.changes, 2);
    EXPECT_TRUE(watch.Running());
    EXPECT_EQ(watch.Path(), second.Path());
    // The write in the old folder must not be reported: only the second folder is watched after
    // the move.
    ASSERT_TRUE(first.Write(L"ignored.txt"));
    ASSERT_TRUE(second.Write(L"seen.txt"));
    ASSERT_TRUE(recorder.PumpUntilQuiet());
    EXPECT_EQ(recorder.NamesOf(TWatchAction::waAdded), std::vector<std::wstring>{second.PathOf(L"seen.txt")});
    // Moved to a folder that cannot be watched, it stops.
    watch.Start(second.PathOf(L"missing"));
    EXPECT_FALSE(watch.Running());
    // Moving to a folder that cannot be watched still counts one change, taking the total to 3.
    EXPECT_EQ(recorder.changes, 3);
}

TEST(FolderWatch, StartNeedsAPathAndIgnoresAMissingFolder) {
    WatchedFolder folder;
    TQvFolderWatch watch(nullptr);
    WatchRecorder recorder(watch);
    // With no stored path, Start raises EQvException rather than reporting through OnError.
    try {
        watch.Start(L"");
        ADD_FAILURE() << "Start without a path must raise";
    } catch (const EQvException& error) {
        EXPECT_EQ(error.Message(), L"No Path!");
    }
    const std::wstring missing = folder.PathOf(L"not here");
    // A folder that does not exist is stored trimmed, but the watch does not start and neither
    // OnChange nor OnError is raised.
    watch.Start(L" " + missing + L" ");
    EXPECT_EQ(watch.Path(), missing);
    EXPECT_FALSE(watch.Running());
    EXPECT_EQ(recorder.changes, 0);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST(FolderWatch, FolderThatCannotBeOpenedIsReportedThroughOnError) {
    WatchedFolder folder;
    // Opened without sharing, the folder cannot be opened a second time.
    const UniqueFileHandle exclusive(CreateFileW(folder.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(exclusive);
    TQvFolderWatch watch(nullptr);
    WatchRecorder recorder(watch);
    watch.Start(folder.Path());
    EXPECT_FALSE(watch.Running());
    EXPECT_EQ(recorder.changes, 0);
    ASSERT_EQ(recorder.errors.size(), 1u);
    // The error's code field is 0; the system's code appears only inside the message text.
    EXPECT_EQ(recorder.errors[0].code, 0);
    EXPECT_EQ(recorder.errors[0].message,
              L"Error trying to create file handle for \"" + folder.Path() + L"\". Error code: 32");
}

TEST(FolderWatch, OverflowIsReportedWithCode1022) {
    WatchedFolder folder;
    TQvFolderWatch watch(nullptr);
    WatchRecorder recorder(watch);
    // A one-byte buffer cannot hold even a single record, so a burst of changes must overflow it.
    watch.SetBufferSize(1);
    // Start runs inside OpenThreadStartedBy, which returns the single thread that appeared during
    // the call: the watcher's worker.
    const UniqueHandle worker = OpenThreadStartedBy([&] { watch.Start(folder.Path()); });
    ASSERT_TRUE(worker) << "exactly one new thread, the worker";
    ASSERT_TRUE(folder.Write(L"first.txt"));
    ASSERT_TRUE(recorder.PumpUntilQuiet());
    ASSERT_TRUE(recorder.errors.empty());

    // While the worker cannot read, far more changes pile up than one record
    // of buffer holds.
    SuspendThread(worker.Get());
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(folder.Write(L"burst-" + std::to_wstring(i) + L".txt"));
    ResumeThread(worker.Get());
    ASSERT_TRUE(recorder.PumpUntilQuiet());

    ASSERT_FALSE(recorder.errors.empty()) << "the lost changes must be reported";
    // The first error carries code 1022 with the system's text for that code, and the watch keeps
    // running after the overflow.
    EXPECT_EQ(recorder.errors[0].code, 1022);
    EXPECT_EQ(recorder.errors[0].message, SystemErrorMessage(1022));
    EXPECT_TRUE(watch.Running());
}

}  // namespace
