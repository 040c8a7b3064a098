// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#include "heapcounter.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <malloc.h>
#include <unistd.h>

// The C library's own allocator, which the stand-ins below hand on to.
extern "C" {
// Replaces the process's allocation functions and keeps two byte counts, held now and highest so
// far. Allocating calls go to the C library and their result passes through counted(); free and
// realloc call uncount() first. The counts are atomics because threads allocate at once, and
// relaxed because no other memory is ordered by them.
void *__libc_malloc(std::size_t size);
void __libc_free(void *block);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Counts the usable size, which is what malloc_usable_size reports again at free.
inline void *counted(void *block)
{
    // A failed allocation, or a null result for size 0, changes neither count.
    if (block) {
        const std::size_t size = malloc_usable_size(block);
        const std::size_t now = liveBytes.fetch_add(size, std::memory_order_relaxed) + size;
        std::size_t peak = peakBytes.load(std::memory_order_relaxed);
        // A failed exchange reloads peak, so the loop ends as soon as another thread has stored a
        // higher one.
        while (now > peak
               && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) { }
    }
    return block;
}

inline void uncount(void *block)
{
    if (block)
        liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
}

} // namespace

extern "C" {

void *malloc(std::size_t size) noexcept
{
    return counted(__libc_malloc(size));
}

void free(void *block) noexcept
{
    // The usable size can be read only while the block is still allocated, so this comes before
    // the free.
    uncount(block);
    __libc_free(block);
}

void *calloc(std::size_t count, std::size_t size) noexcept
{
    return counted(__libc_calloc(count, size));
}

void *realloc(void *block, std::size_t size) noexcept
{
    // Taken off first, since the old block may be gone after the call. The peak therefore does not
    // include old and new block together while the contents are copied.
    uncount(block);
    void *moved = __libc_realloc(block, size);
    // Null for a non-zero size is a failure that leaves the old block valid, so it is counted
    // again; null for size 0 is no failure.
    if (!moved && size != 0) {
        counted(block); // the old block stays
        return nullptr;
    }
    return counted(moved);
}

void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    return counted(__libc_memalign(alignment, size));
}

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void **result, std::size_t alignment, std::size_t size) noexcept
{
    // Refuses an alignment that is no multiple of a pointer or no power of two: with 8-byte
    // pointers 24 passes the first test, but 24 & 23 is 16, so it answers EINVAL.
    if (alignment % sizeof(void *) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void *block = counted(__libc_memalign(alignment, size));
    if (!block)
        return ENOMEM;
    *result = block;
    return 0;
}

void *valloc(std::size_t size) noexcept
{
    return counted(__libc_memalign(std::size_t(sysconf(_SC_PAGESIZE)), size));
}

void *pvalloc(std::size_t size) noexcept
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 5000 bytes give (5000 + 4095) / 4096 = 2
    // pages, 8192 bytes.
    return counted(__libc_memalign(page, (size + page - 1) / page * page));
}

} // extern "C"

namespace HeapCounter {

std::size_t live()
{
    return liveBytes.load(std::memory_order_relaxed);
}

std::size_t peak()
{
    return peakBytes.load(std::memory_order_relaxed);
}

void resetPeak()
{
    // The peak restarts at the live count, not at zero, so a caller subtracts the live bytes it
    // read beforehand to get its own share.
    peakBytes.store(liveBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

} // namespace HeapCounter
