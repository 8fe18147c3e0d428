/*
 * Checks the leak tracker behind the global allocation functions. StartLeakTracking resets the
 * record, LiveTrackedBlocks and LiveTrackedBlockCount read it, and ReportMemoryLeaks turns it into
 * text for the installed reporter. The tests cover every operator new and delete form, failure on
 * impossible sizes, frees made on other threads, and blocks from before tracking started. They
 * also cover the size classes and layout of the report text, type names recorded by
 * MakeUniqueOfType, and a clean run through components, threads, a hidden window and standard
 * library use.
 */
#include "ui/LeakReport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ui/Component.h"
#include "ui/HiddenWindow.h"
#include "ui/Thread.h"

// The allocation functions are called directly here: the tests are about
// them, and a leak has to be made on purpose.

namespace {

// Points at a local string only while ReportNow runs, and is null otherwise.
std::wstring* gReportSink = nullptr;

// KeepReport captures nothing, so it can only reach the caller's string through gReportSink.
void KeepReport(const std::wstring& text) { *gReportSink = text; }

// What the report says now; empty when the reporter was not called.
std::wstring ReportNow() {
    std::wstring text;
    gReportSink = &text;
    // The test reporter is set only for this one report, then the previous one is put back so the
    // reporter used at exit stays as it was.
    const LeakReporter previous = SetLeakReporter(&KeepReport);
    ReportMemoryLeaks();
    SetLeakReporter(previous);
    gReportSink = nullptr;
    return text;
}

// SetUp restarts tracking, so blocks made earlier by the test framework or by other tests are not
// counted.
class LeakReport : public testing::Test {
protected:
    // Each test counts only what it allocates itself.
    void SetUp() override { StartLeakTracking(); }
};

// The size is what the tracker must record, and free is the delete form that matches allocate.
struct Allocation {
    const char* form;
    std::size_t size;
    std::function<void*()> allocate;
    std::function<void(void*)> free;
};

// Every form of operator new, and every form of delete, at least once.
std::vector<Allocation> AllocationForms() {
    // A 64-byte alignment is enough to select the align_val_t overloads.
    constexpr auto align = std::align_val_t{64};
    const auto noThrow = std::nothrow;
    // The sizes include 3000 (medium) and 300000 and 5000 spread across classes, so every form is
    // also checked outside the small class, whose limit is 2048.
    return {
        {"new / delete", 24, [] { return ::operator new(24); }, [](void* block) { ::operator delete(block); }},
        {"new / sized delete", 25, [] { return ::operator new(25); },
         [](void* block) { ::operator delete(block, 25); }},
        {"new[] / delete[]", 26, [] { return ::operator new[](26); }, [](void* block) { ::operator delete[](block); }},
        {"new[] / sized delete[]", 3000, [] { return ::operator new[](3000); },
         [](void* block) { ::operator delete[](block, 3000); }},
        {"nothrow new / nothrow delete", 300000, [=] { return ::operator new(300000, noThrow); },
         [=](void* block) { ::operator delete(block, noThrow); }},
        {"nothrow new[] / nothrow delete[]", 27, [=] { return ::operator new[](27, noThrow); },
         [=](void* block) { ::operator delete[](block, noThrow); }},
        {"aligned new / aligned delete", 40, [=] { return ::operator new(40, align); },
         [=](void* block) { ::operator delete(block, align); }},
        {"aligned new / sized aligned delete", 41, [=] { return ::operator new(41, align); },
         [=](void* block) { ::operator delete(block, 41, align); }},
        {"aligned new[] / aligned delete[]", 42, [=] { return ::operator new[](42, align); },
         [=](void* block) { ::operator delete[](block, align); }},
        {"aligned nothrow new / aligned nothrow delete", 43, [=] { return ::operator new(43, align, noThrow); },
         [=](void* block) { ::operator delete(block, align, noThrow); }},
        {"aligned nothrow new[] / aligned nothrow delete[]", 44, [=] { return ::operator new[](44, align, noThrow); },
         [=](void* block) { ::operator delete[](block, align, noThrow); }},
        {"aligned nothrow new[] / sized aligned delete[]", 5000, [=] { return ::operator new[](5000, align, noThrow); },
         [=](void* block) { ::operator delete[](block, 5000, align); }},
    };
}

// Tracking restarts for each form, so exactly one block is live. Raw operator new records no type,
// so the type is null.
TEST_F(LeakReport, EveryAllocationFormIsTrackedUntilFreed) {
    for (const Allocation& allocation : AllocationForms()) {
        SCOPED_TRACE(allocation.form);
        StartLeakTracking();
        void* block = allocation.allocate();
        ASSERT_NE(block, nullptr);
        const LeakedBlocks live = LiveTrackedBlocks();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0].size, allocation.size);
        EXPECT_EQ(live[0].type, nullptr);
        allocation.free(block);
        EXPECT_EQ(LiveTrackedBlockCount(), 0u);
    }
}

TEST_F(LeakReport, AlignedBlocksAreAligned) {
    for (const std::size_t alignment : {8u, 16u, 64u, 4096u}) {
        // Asks for 10 bytes at each alignment, up to a page of 4096, and checks that the address
        // is a multiple of it.
        void* block = ::operator new (10, std::align_val_t{alignment});
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << alignment;
        ::operator delete (block, std::align_val_t{alignment});
    }
}

// Read at run time, so that the compiler neither warns of the size nor
// drops an allocation whose result goes unused.
volatile std::size_t gHugeSize = std::numeric_limits<std::size_t>::max() - 8;
// A volatile sink for results, so the throwing calls are not optimised away.
void* volatile gKept = nullptr;

// huge is SIZE_MAX - 8, so adding room for a header would wrap to a small size. Throwing forms
// must throw bad_alloc, nothrow forms must return null, and no block may be recorded.
TEST_F(LeakReport, ImpossibleSizesFailAsTheStandardSays) {
    // Near the top of the address space the header must not wrap around.
    const std::size_t huge = gHugeSize;
    EXPECT_THROW(gKept = ::operator new(huge), std::bad_alloc);
    EXPECT_THROW(gKept = ::operator new[](huge, std::align_val_t{64}), std::bad_alloc);
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
    EXPECT_EQ(::operator new (huge, std::align_val_t{64}, std::nothrow), nullptr);
    EXPECT_EQ(LiveTrackedBlockCount(), 0u);
}

// 24 bytes is small, 3000 medium and 300000 large. Small blocks are listed per size with type
// counts, while medium and large sizes share one comma-separated line.
TEST_F(LeakReport, LeakedBlocksAppearWithTheirSizeClassAndSize) {
    void* small = ::operator new(24);
    void* medium = ::operator new(3000);
    void* large = ::operator new(300000);
    {
        const std::wstring text = ReportNow();
        EXPECT_EQ(text,
                  L"An unexpected memory leak has occurred. The unexpected small block leaks are:\r\n"
                  L"\r\n"
                  L"24 bytes: Unknown x 1\r\n"
                  L"\r\n"
                  L"The sizes of unexpected leaked medium and large blocks are: 3000, 300000\r\n");
    }
    ::operator delete(medium);
    ::operator delete(large);
    // Once the medium and large blocks are freed, their section disappears while the small one
    // remains.
    EXPECT_EQ(ReportNow().find(L"medium and large"), std::wstring::npos);
    ::operator delete(small);
    // With nothing live, ReportNow returns its untouched empty string, so any text here would mean
    // the reporter ran.
    EXPECT_EQ(ReportNow(), L"") << "nothing left: the reporter must not be called";
}

class Leaky : public TComponent {
public:
    // The constructor's vector allocates 100 bytes of its own, apart from the object's block.
    Leaky() : TComponent(nullptr), fPayload(100) {}
    std::vector<char> fPayload;
};

// Only the block that MakeUniqueOfType allocates carries the type; the vector's 100-byte buffer
// shows as Unknown.
TEST_F(LeakReport, ObjectsMadeWithTheirTypeAreNamed) {
    auto typed = MakeUniqueOfType<Leaky>();
    const std::wstring text = ReportNow();
    // Only the object's own block is named; what its constructor allocates
    // is not.
    EXPECT_NE(text.find(std::to_wstring(sizeof(Leaky)) + L" bytes: (anonymous namespace)::Leaky x 1\r\n"),
              std::wstring::npos)
        << text;
    EXPECT_NE(text.find(L"100 bytes: Unknown x 1\r\n"), std::wstring::npos) << text;
}

// A class that never asks the global operator new for its objects.
struct FromOwnStorage {
    // Every object shares one static buffer, so creating it never reaches the global operator new
    // or the tracker.
    static void* operator new(std::size_t) { return &storage; }
    static void operator delete(void*) {}
    alignas(16) static inline char storage[16];
};

// The type given to MakeUniqueOfType is never used up by a tracked allocation here, and the
// 12-byte block that follows must not inherit it.
TEST_F(LeakReport, TypeIsNotLeftForALaterBlock) {
    const auto own = MakeUniqueOfType<FromOwnStorage>();
    void* later = ::operator new(12);
    const LeakedBlocks live = LiveTrackedBlocks();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].type, nullptr);
    ::operator delete(later);
}

// The 32-byte block comes from before the restart, so it is untracked. Freeing it must not remove
// or damage the 48-byte record.
TEST_F(LeakReport, BlocksFromBeforeTheSwitchAreNotReported) {
    void* before = ::operator new(32);
    StartLeakTracking();
    void* after = ::operator new(48);
    // Freeing the earlier block must leave the new record whole.
    ::operator delete(before);
    const LeakedBlocks live = LiveTrackedBlocks();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].size, 48u);
    ::operator delete(after);
    EXPECT_EQ(LiveTrackedBlockCount(), 0u);
}

TEST(LeakReportText, LaysOutSizesAndTypes) {
    struct Case {
        const char* name;
        std::vector<LeakedBlock> blocks;
        std::wstring expected;
    };
    const std::type_info* component = &typeid(TComponent);
    const std::wstring head = L"An unexpected memory leak has occurred. ";
    const std::wstring smallHead = L"The unexpected small block leaks are:\r\n\r\n";
    const std::wstring largerHead = L"The sizes of unexpected leaked medium and large blocks are: ";
    // Sizes are listed in ascending order. The limits are 2048 (small) and 262144 (medium), and
    // 2049, 262144 and 262145 all share the larger line. Equal larger sizes repeat and their types
    // are ignored, and a size of 1 is written as "1 byte".
    const Case cases[] = {
        {"none", {}, L""},
        {"grouped by size, smallest first, types counted",
         {{40, nullptr}, {8, component}, {40, component}, {40, nullptr}},
         head + smallHead + L"8 bytes: TComponent x 1\r\n40 bytes: TComponent x 1, Unknown x 2\r\n\r\n"},
        {"one byte", {{1, nullptr}}, head + smallHead + L"1 byte: Unknown x 1\r\n\r\n"},
        {"limits of the classes",
         {{262145, nullptr}, {2049, nullptr}, {2048, nullptr}, {262144, nullptr}},
         head + smallHead + L"2048 bytes: Unknown x 1\r\n\r\n" + largerHead + L"2049, 262144, 262145\r\n"},
        {"equal larger sizes each listed", {{9000, nullptr}, {9000, component}}, head + largerHead + L"9000, 9000\r\n"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(LeakReportText(testCase.blocks), testCase.expected) << testCase.name;
    }
}

// Small runs up to 2048 bytes inclusive, medium up to 256 KiB (262144) inclusive, and large is
// anything above.
TEST(LeakSizeClass, Limits) {
    EXPECT_EQ(SizeClassOf(0), BlockSizeClass::Small);
    EXPECT_EQ(SizeClassOf(2048), BlockSizeClass::Small);
    EXPECT_EQ(SizeClassOf(2049), BlockSizeClass::Medium);
    EXPECT_EQ(SizeClassOf(256 * 1024), BlockSizeClass::Medium);
    EXPECT_EQ(SizeClassOf(256 * 1024 + 1), BlockSizeClass::Large);
}

TEST_F(LeakReport, BlocksFreedOnOtherThreadsLeaveNothing) {
    // Each of the 4 threads makes 5000 kept blocks of 16 to 79 bytes and frees the odd-numbered
    // 2500 at once. It also frees one 8 + t byte block every round, which leaves 2500 blocks per
    // thread for the second phase.
    constexpr int Threads = 4;
    constexpr int Rounds = 5000;
    {
        std::vector<std::vector<void*>> made(Threads);
        {
            // jthread joins on destruction, so leaving this scope waits for every allocating
            // thread.
            std::vector<std::jthread> threads;
            for (int t = 0; t < Threads; ++t) {
                // t is copied into each thread. Each thread appends only to its own made[t], so
                // the vectors need no lock.
                threads.emplace_back([&, t] {
                    for (int i = 0; i < Rounds; ++i) {
                        void* kept = ::operator new(16 + i % 64);
                        ::operator delete(::operator new(8 + t));
                        if (i % 2)
                            ::operator delete(kept);
                        else
                            made[t].push_back(kept);
                    }
                });
            }
        }
        // Each thread's kept blocks are freed by another one.
        {
            std::vector<std::jthread> threads;
            for (int t = 0; t < Threads; ++t) {
                threads.emplace_back([&made, t] {
                    // Thread t frees the blocks of thread (t + 1) % 4; for example, thread 3 frees
                    // thread 0's.
                    for (void* block : made[(t + 1) % Threads]) ::operator delete(block);
                });
            }
        }
    }
    EXPECT_EQ(LiveTrackedBlockCount(), 0u);
}

// A worker that waits once for the user-interface thread.
class OneCallThread : public TThread {
public:
    // The worker is stopped and joined before the TThread part of the object is destroyed.
    ~OneCallThread() override { TerminateAndWait(); }

protected:
    void Execute() override {
        // The string is longer than the small-string buffer, so the call back on the
        // user-interface thread really allocates.
        Synchronize([] { std::string("called back on the user-interface thread, long enough to allocate"); });
    }
};

TEST(LeakReportOfLibrary, NormalUseLeavesNothing) {
    // The first thread makes the queue of synchronised calls, which the
    // library keeps until exit: made here, before tracking starts.
    OneCallThread().Start();
    // Tracking starts only after the queue of synchronised calls exists, so that queue is not
    // reported.
    StartLeakTracking();
    {
        TComponent root(nullptr);
        // Objects created by MakeOwned belong to their owner. Destroying child must also free
        // grandChild, along with the free notification that a sibling holds on it.
        TComponent& child = TComponent::MakeOwned<TComponent>(root);
        TComponent& grandChild = TComponent::MakeOwned<TComponent>(child);
        TComponent::MakeOwned<TComponent>(root).FreeNotification(&grandChild);
        root.DestroyComponent(child);
    }
    {
        OneCallThread thread;
        thread.Start();
        thread.WaitFor();
    }
    {
        // Creating a window, dispatching a message to it and destroying it must free everything
        // along the way.
        THiddenWindow window([](UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return std::nullopt; });
        SendMessageW(window.Handle(), WM_APP, 0, 0);
    }
    {
        std::vector<std::wstring> names;
        // Strings too long for the small buffer are allocated, and erasing the front half moves
        // them. Stream formatting and a thrown exception with a long message are covered too.
        for (int i = 0; i < 1000; ++i) names.push_back(std::to_wstring(i) + L" a name too long for the small buffer");
        names.erase(names.begin(), names.begin() + 500);
        std::ostringstream numbers;
        numbers << 42 << ' ' << 1.5;
        try {
            throw std::runtime_error(numbers.str() + " and a message long enough to be allocated");
        } catch (const std::runtime_error&) {
        }
    }
    // Everything made since tracking started must be gone, so the report text is empty.
    EXPECT_EQ(ReportNow(), L"");
}

}  // namespace
