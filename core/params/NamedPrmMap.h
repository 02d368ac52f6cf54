#pragma once

// The process-wide map from block name to its named-parameter table. It is
// built when the core loads; a memory-API object attaches it with addRef and
// detaches it with release, and findNamedPrm resolves only while attached.

#include "NamedPrmTables.h"

#include <corliss_export.h>

#include <cstring>
#include <map>

// What a lookup gives: three address bytes, in the row's order, and a size.
struct PRM_ADRS {
    unsigned char adrs[3];
    unsigned char size;
};

class CORLISS_EXPORT NamedPrmMap {
public:
    static unsigned int addRef();
    static unsigned int release();

    // The first row of a block's table, or null.
    const NAMED_PRM* table(const char* block) const;
    std::size_t blockCount() const { return m_tables.size(); }

    // The attached map, null while no memory-API object holds it.
    static const NamedPrmMap* shared();
    // The one map, attached or not.
    static const NamedPrmMap& instance();

private:
    NamedPrmMap();

    struct Less {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    std::map<const char*, const NAMED_PRM*, Less> m_tables;
};

// True and out filled with the address and size of the parameter of the
// block (its first row when prm is null); false, out untouched, otherwise.
CORLISS_EXPORT bool findNamedPrm(PRM_ADRS* out, const char* block, const char* prm);
