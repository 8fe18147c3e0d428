#pragma once

#include "core/FileFormatRegistry.h"

// The formats this machine can read, found once per process on first use
// (from any thread) and kept for the life of the process: a decoder
// installed later is seen by the next run.
const FileFormatRegistry& SystemFileFormats();
