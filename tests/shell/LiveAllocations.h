#pragma once

// How many blocks from the global operator new are alive right now. The
// executable that links LiveAllocations.cpp counts every allocation.
long LiveAllocations();
