#pragma once

// How many blocks from the global operator new are alive right now. The
// executable that links LiveAllocations.cpp counts every allocation.
long LiveAllocations();

// Makes the allocation on this thread that follows `count` more successful
// ones fail with std::bad_alloc, once.
void FailAnAllocationAfter(long count);

// Whether the failure asked for has not happened yet; asking cancels it.
bool TakePendingAllocationFailure();
