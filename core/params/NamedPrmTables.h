#pragma once

// The built-in named-parameter tables: for every block the parameter names
// by which the controls address the instrument, with their three address
// bytes. The tables are generated (tools/namedprm); see NamedPrmMap.h
// for how they are looked up.

#include <corliss_export.h>

#include <cstdint>

// One row. A table ends with a marker row: no name, bytes FF FF FF FF,
// size 255. Rows stand in ascending order of their third byte.
struct NAMED_PRM {
    const char* name;
    unsigned char adrs[4]; // first, second, third, and 0
    uint32_t size;
};

struct NAMED_PRM_TABLE {
    const char* block;
    const NAMED_PRM* rows;
};

// The block tables in list order.
CORLISS_EXPORT extern const NAMED_PRM_TABLE g_namedPrmTables[];
CORLISS_EXPORT extern const int g_namedPrmTablesCount;
// The audition blocks, which the voice edit window binds its audition
// controls to; they are part of the map as well.
CORLISS_EXPORT extern const NAMED_PRM_TABLE g_auditionPrmTables[];
CORLISS_EXPORT extern const int g_auditionPrmTablesCount;
