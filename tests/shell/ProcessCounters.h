/*
 * Gives tests process-wide figures on Windows: how many kernel handles and threads this process
 * has, and how much processor time one thread has used. The handle count falls back to walking the
 * system's handle table when GetProcessHandleCount gives nothing; the thread figures come from a
 * Toolhelp snapshot.
 */
#pragma once

#include <windows.h>
// After windows.h, whose types they use.
#include <tlhelp32.h>
#include <winternl.h>

#include <vector>

#include "core/WinHandles.h"

// How many kernel handles this process holds. Wine's GetProcessHandleCount
// always says 0, so there the system's handle table is counted instead.
inline int OpenHandleCount() {
    DWORD count = 0;
    // A count of 0 is taken as unusable, since a running process always holds some handles, so the
    // table below is walked instead.
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return static_cast<int>(count);

    // Mirrors the layout of the entries returned for SystemHandleInformation; only processId is
    // read.
    struct HandleEntry {
        USHORT processId;
        USHORT creatorBackTraceIndex;
        UCHAR objectType;
        UCHAR attributes;
        USHORT handle;
        PVOID object;
        ACCESS_MASK access;
    };
    struct HandleTable {
        ULONG count;
        HandleEntry entries[1];
    };
    using QueryFunction = NTSTATUS(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<QueryFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    constexpr ULONG SystemHandleInformation = 16;
    constexpr NTSTATUS InfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004);
    // Starts at 64 KiB and doubles for as long as the call answers InfoLengthMismatch; any other
    // non-zero status gives -1.
    std::vector<char> buffer(1 << 16);
    NTSTATUS status;
    ULONG length = 0;
    while ((status = query(SystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &length)) ==
           InfoLengthMismatch) {
        buffer.resize(buffer.size() * 2);
    }
    if (status != 0) return -1;
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    int ours = 0;
    for (ULONG i = 0; i < table->count; ++i) {
        // The process id is cut to 16 bits to compare with the entry's field.
        if (table->entries[i].processId == static_cast<USHORT>(GetCurrentProcessId())) ++ours;
    }
    return ours;
}

// The ids of this process's threads.
inline std::vector<DWORD> ProcessThreadIds() {
    std::vector<DWORD> ids;
    // A thread snapshot covers the threads of every process, so entries are filtered by owner
    // below.
    const UniqueFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    // dwSize must be set before Thread32First, or the call fails.
    entry.dwSize = sizeof entry;
    if (!snapshot || !Thread32First(snapshot.Get(), &entry)) return ids;
    do {
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ids.push_back(entry.th32ThreadID);
    } while (Thread32Next(snapshot.Get(), &entry));
    return ids;
}

inline int LiveThreadCount() { return static_cast<int>(ProcessThreadIds().size()); }

// User and kernel time a thread has used so far, in seconds.
inline double ThreadCpuSeconds(HANDLE thread) {
    FILETIME created, exited, kernel, user;
    // Gives -1 when the times cannot be read, which no real total can equal.
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return -1;
    const auto seconds = [](const FILETIME& time) {
        // FILETIME counts 100-nanosecond units, so dividing by 1e7 gives seconds: 25,000,000 units
        // make 2.5 s.
        return static_cast<double>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}
