#include "ui/LeakTracking.h"

#include <malloc.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>

// The replacement of every form of the global operator new and delete.
// Each block carries a header just before the memory it hands out; a
// tracked block's header is linked into one circular list of live blocks,
// so that allocating and freeing cost a short lock and four pointer writes,
// and an untracked block costs no lock at all.
//
// Everything here works before any dynamic initialisation: operator new is
// called by the runtime before main and by other modules' static objects.

namespace {

struct BlockHeader {
    BlockHeader* prev;
    BlockHeader* next;
    std::size_t size;
    const std::type_info* type;
    // The tracking run the block belongs to; 0 for an untracked block.
    // Written once, by the allocation, so a free may read it unlocked.
    unsigned generation;
};

// Blocks from the plain forms keep the alignment malloc gives them.
constexpr std::size_t HeaderSpace = (sizeof(BlockHeader) + 15) / 16 * 16;

// The current tracking run: 0 while tracking is off. Each start begins a
// new run and drops the list of the previous one, whose blocks then free
// themselves without touching it.
constinit std::atomic<unsigned> gGeneration{0};
constinit BlockHeader gLiveBlocks{&gLiveBlocks, &gLiveBlocks, 0, nullptr, 0};
constinit std::size_t gLiveCount = 0;
constinit SRWLOCK gLock = SRWLOCK_INIT;
constinit thread_local const std::type_info* tNextBlockType = nullptr;

class LiveBlocksLock {
public:
    LiveBlocksLock() noexcept { AcquireSRWLockExclusive(&gLock); }
    ~LiveBlocksLock() { ReleaseSRWLockExclusive(&gLock); }
    LiveBlocksLock(const LiveBlocksLock&) = delete;
    LiveBlocksLock& operator=(const LiveBlocksLock&) = delete;
};

void Track(BlockHeader* header) noexcept {
    header->type = std::exchange(tNextBlockType, nullptr);
    const LiveBlocksLock lock;
    header->generation = gGeneration.load(std::memory_order_relaxed);
    header->prev = gLiveBlocks.prev;
    header->next = &gLiveBlocks;
    gLiveBlocks.prev->next = header;
    gLiveBlocks.prev = header;
    ++gLiveCount;
}

bool InCurrentRun(const BlockHeader* header) noexcept {
    return header->generation != 0 && header->generation == gGeneration.load(std::memory_order_relaxed);
}

void Untrack(BlockHeader* header) noexcept {
    if (!InCurrentRun(header)) return;
    const LiveBlocksLock lock;
    // A new run may have started since the test above.
    if (!InCurrentRun(header)) return;
    header->prev->next = header->next;
    header->next->prev = header->prev;
    --gLiveCount;
}

void* Initialise(BlockHeader* header, std::size_t size) noexcept {
    header->size = size;
    header->type = nullptr;
    header->generation = 0;
    if (gGeneration.load(std::memory_order_relaxed) != 0) Track(header);
    return reinterpret_cast<char*>(header) + sizeof(BlockHeader);
}

BlockHeader* HeaderOf(void* block) noexcept {
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - sizeof(BlockHeader));
}

// The distance from the start of an aligned allocation to its block: room
// for the header, in whole steps of the alignment.
std::size_t AlignedOffset(std::size_t alignment) noexcept { return alignment > HeaderSpace ? alignment : HeaderSpace; }

void* TryAllocate(std::size_t size) noexcept {
    if (size > static_cast<std::size_t>(-1) - HeaderSpace) return nullptr;
    char* start = static_cast<char*>(std::malloc(HeaderSpace + size));
    if (!start) return nullptr;
    return Initialise(reinterpret_cast<BlockHeader*>(start + HeaderSpace - sizeof(BlockHeader)), size);
}

void* TryAllocateAligned(std::size_t size, std::size_t alignment) noexcept {
    const std::size_t offset = AlignedOffset(alignment);
    if (size > static_cast<std::size_t>(-1) - offset) return nullptr;
    char* start = static_cast<char*>(_aligned_malloc(offset + size, alignment));
    if (!start) return nullptr;
    return Initialise(reinterpret_cast<BlockHeader*>(start + offset - sizeof(BlockHeader)), size);
}

void Free(void* block) noexcept {
    if (!block) return;
    Untrack(HeaderOf(block));
    std::free(static_cast<char*>(block) - HeaderSpace);
}

void FreeAligned(void* block, std::align_val_t alignment) noexcept {
    if (!block) return;
    Untrack(HeaderOf(block));
    _aligned_free(static_cast<char*>(block) - AlignedOffset(static_cast<std::size_t>(alignment)));
}

// What the standard asks of a throwing operator new: call the new-handler
// until the allocation succeeds, or throw when there is none.
template <typename Attempt>
void* AllocateOrThrow(Attempt attempt) {
    for (;;) {
        if (void* block = attempt()) return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* Allocate(std::size_t size) {
    return AllocateOrThrow([size] { return TryAllocate(size); });
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow([=] { return TryAllocateAligned(size, static_cast<std::size_t>(alignment)); });
}

void* AllocateNoThrow(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

void* AllocateAlignedNoThrow(std::size_t size, std::align_val_t alignment) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void StartLeakTracking() noexcept {
    const LiveBlocksLock lock;
    gGeneration.store(gGeneration.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    gLiveBlocks.prev = gLiveBlocks.next = &gLiveBlocks;
    gLiveCount = 0;
}

std::size_t LiveTrackedBlockCount() noexcept {
    const LiveBlocksLock lock;
    return gLiveCount;
}

LeakedBlocks LiveTrackedBlocks() {
    LeakedBlocks blocks;
    // The untracked allocator takes no lock of ours, so it may allocate here.
    const LiveBlocksLock lock;
    blocks.reserve(gLiveCount);
    for (const BlockHeader* header = gLiveBlocks.next; header != &gLiveBlocks; header = header->next) {
        blocks.push_back({header->size, header->type});
    }
    return blocks;
}

namespace leak_tracking_detail {

void* AllocateUntracked(std::size_t bytes) {
    if (void* block = std::malloc(bytes ? bytes : 1)) return block;
    throw std::bad_alloc();
}

void FreeUntracked(void* block) noexcept { std::free(block); }

NextBlockType::NextBlockType(const std::type_info& type) noexcept { tNextBlockType = &type; }

NextBlockType::~NextBlockType() { tNextBlockType = nullptr; }

}  // namespace leak_tracking_detail

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAlignedNoThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAlignedNoThrow(size, alignment);
}

void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void operator delete(void* block, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete[](void* block, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    FreeAligned(block, alignment);
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    FreeAligned(block, alignment);
}
void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept { FreeAligned(block, alignment); }
