/*
 * Joins a record plan's blocks into larger copies, and keeps finished plans and extents for one
 * map load and one board selection at a time. The key ties the calls together: lookups and stores
 * carry it, and a store under a key taken before a clear is dropped. One mutex guards the entries,
 * the current key and the generation.
 */
#include "LibraryLayoutCache.h"

void LibraryRecordPlan::joinRuns()
{
    runs.clear();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const LibraryBlockCopy& b = blocks[i];
        // Blocks of 10 bytes at record 0 and 10 and buffer 100 and 110 become one run of 20; with
        // the second at buffer 112 they stay two.
        if (!runs.empty()) {
            LibraryBlockRun& r = runs.back();
            const LibraryBlockCopy& last = blocks[r.first + r.count - 1];
            // Only whole blocks are followed by another: a block the voice
            // memory holds only in part ends its run.
            if (b.bufferOffset >= 0 && last.bufferOffset >= 0 && last.bytes == last.size
                && b.recordPos == last.recordPos + last.size && b.bufferOffset == last.bufferOffset + last.bytes) {
                r.size += b.size;
                r.bytes += b.bytes;
                ++r.count;
                continue;
            }
        }
        // A block with buffer offset -1 gets here each time, so it is a run of its own.
        runs.push_back(LibraryBlockRun{b.recordPos, b.size, b.bufferOffset, b.bytes, i, 1});
    }
}

void LibraryLayoutCache::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_generation;
    m_plans.clear();
    m_extents.clear();
}

LibraryLayoutCache::Key LibraryLayoutCache::key(bool substitutes, int board) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Without substitution the board counts as 0, so changing boards keeps the entries.
    return Key{substitutes, substitutes ? board : 0, m_generation};
}

// Runs with m_mutex held by the caller; the mutex is not recursive, so this must not lock it.
bool LibraryLayoutCache::select(const Key& key)
{
    if (key.generation != m_generation)
        return false;
    if (!(key == m_key)) {
        m_key = key;
        m_plans.clear();
        m_extents.clear();
    }
    return true;
}

std::shared_ptr<const LibraryRecordPlan> LibraryLayoutCache::plan(const Key& key, uint32_t list, int category) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // After a clear m_key still has the old generation, so an old key can equal it and only the
    // second test turns it away.
    if (!(key == m_key) || key.generation != m_generation)
        return nullptr;
    const auto it = m_plans.find({list, category});
    return it == m_plans.end() ? nullptr : it->second;
}

void LibraryLayoutCache::storePlan(const Key& key, uint32_t list, int category,
                                   std::shared_ptr<const LibraryRecordPlan> plan)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (select(key))
        m_plans[{list, category}] = std::move(plan);
}

bool LibraryLayoutCache::extent(const Key& key, uint32_t list, int64_t* out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!(key == m_key) || key.generation != m_generation)
        return false;
    const auto it = m_extents.find(list);
    if (it == m_extents.end())
        return false;
    *out = it->second;
    return true;
}

void LibraryLayoutCache::storeExtent(const Key& key, uint32_t list, int64_t extent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (select(key))
        m_extents[list] = extent;
}
