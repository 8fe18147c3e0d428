#pragma once

#include <span>
#include <string>

#include "ui/LeakTracking.h"

// The report, at the program's end, of the heap blocks it allocated after
// the switch and never freed.
//
// Only blocks from the global operator new count, and only those allocated
// after the switch: what the runtime and the program's static objects set
// up before main is left out, and so is memory that never passes through
// operator new (malloc, the system's and Wine's own heaps, the runtime's
// exception and thread-local storage).
//
// The report runs when the program ends through exit or a return from
// main, after the static and thread-local destructors of every module: its
// handler is registered with the C runtime before any of the program's
// static objects is made, and the runtime calls exit handlers last
// registered, first called.

// Small blocks are listed by size and type; the others only by size.
enum class BlockSizeClass { Small, Medium, Large };

constexpr std::size_t SmallBlockLimit = 2 * 1024;
constexpr std::size_t MediumBlockLimit = 256 * 1024;

constexpr BlockSizeClass SizeClassOf(std::size_t size) {
    if (size <= SmallBlockLimit) return BlockSizeClass::Small;
    return size <= MediumBlockLimit ? BlockSizeClass::Medium : BlockSizeClass::Large;
}

// Shown with a text that is never empty.
using LeakReporter = void (*)(const std::wstring& text);

// Switches on the report at the end of the program and starts the tracking
// of the blocks it reports (see StartLeakTracking).
void ReportMemoryLeaksAtExit();

// The report's text for `blocks`; empty when there are none.
std::wstring LeakReportText(std::span<const LeakedBlock> blocks);

// Reports the tracked blocks still live through the installed reporter, if
// there are any. The end of the program calls it when switched on.
void ReportMemoryLeaks();

// Installs `reporter` and returns the one it replaces. The one installed at
// first shows the text in an error message box titled
// "Unexpected Memory Leak"; tests install one that keeps or prints it.
LeakReporter SetLeakReporter(LeakReporter reporter) noexcept;
