#pragma once

// What a library file works out from the memory map for one voice record:
// where each block of a bank block address list lies in the record and in a
// voice buffer of a category. A library file object is made per operation,
// so the controller keeps these for the life of its map; walking the map
// again on every open costs more than reading the file.
//
// The answers hold while the map stays as loaded: the controller empties the
// cache on every load, another board selection changes the key, and a plan
// whose place hangs on a parameter's size (instance index not 0) is checked
// against that size before use, since initial-data links may change it.

#include <corliss_export.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

struct BLKPRM;

// One block of a voice record: where it lies in the record and in a voice's
// buffer of the category (offset -1 when the voice memory does not hold it),
// and how many bytes move.
struct LibraryBlockCopy {
    int64_t recordPos = 0;
    int size = 0;
    int64_t bufferOffset = -1;
    int bytes = 0;
    bool operator==(const LibraryBlockCopy&) const = default;
};

// Blocks that lie back to back both in the record and in the voice buffer,
// moved with one copy.
struct LibraryBlockRun {
    int64_t recordPos = 0;
    int64_t size = 0;
    int64_t bufferOffset = -1;
    int64_t bytes = 0;
    std::size_t first = 0; // its blocks in the plan
    std::size_t count = 0;
};

struct CORLISS_EXPORT LibraryRecordPlan {
    std::vector<LibraryBlockCopy> blocks;
    std::vector<LibraryBlockRun> runs;
    // False when an address of the list is unknown: the plan ends before it.
    bool whole = false;
    // Whether voice 0 of the category held a buffer when the plan was made
    // (without one the voice memory locates nothing).
    bool located = false;
    // Parameter records whose size the plan's places were worked out with.
    std::vector<std::pair<const BLKPRM*, uint8_t>> sizes;

    // Joins the blocks into runs.
    void joinRuns();
};

class CORLISS_EXPORT LibraryLayoutCache {
public:
    // What an entry answers for: whether the map substitutes board blocks,
    // the board then current, and the map's load.
    struct Key {
        bool substitutes = false;
        int board = 0;
        uint64_t generation = 0;
        bool operator==(const Key&) const = default;
    };

    // A new map: every entry goes, and what was worked out on the old one
    // is not stored.
    void clear();
    Key key(bool substitutes, int board) const;
    std::shared_ptr<const LibraryRecordPlan> plan(const Key& key, uint32_t list, int category) const;
    void storePlan(const Key& key, uint32_t list, int category, std::shared_ptr<const LibraryRecordPlan> plan);
    bool extent(const Key& key, uint32_t list, int64_t* out) const;
    void storeExtent(const Key& key, uint32_t list, int64_t extent);

private:
    // Entries of another board selection are dropped; false for a key of
    // an earlier map.
    bool select(const Key& key);

    mutable std::mutex m_mutex;
    uint64_t m_generation = 0;
    Key m_key;
    std::map<std::pair<uint32_t, int>, std::shared_ptr<const LibraryRecordPlan>> m_plans;
    std::map<uint32_t, int64_t> m_extents;
};
