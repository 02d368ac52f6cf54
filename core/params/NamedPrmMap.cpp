/*
 * Indexes the built-in parameter tables by block name and resolves a block and parameter name to
 * address bytes. One static map serves the whole process; addRef and release count its holders
 * under a mutex and publish or withdraw a pointer to it. findNamedPrm reads that atomic pointer
 * without taking the lock.
 */
#include "NamedPrmMap.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {

// The mutex guards only the count; the map never changes after it is built.
QMutex g_refMutex;
unsigned int g_refCount = 0;
std::atomic<const NamedPrmMap*> g_shared{nullptr};

// The map is built while the library loads, before anything can resolve.
[[maybe_unused]] const NamedPrmMap& g_builtAtLoad = NamedPrmMap::instance();

} // namespace

NamedPrmMap::NamedPrmMap()
{
    // The first pair of a name wins.
    for (int i = 0; i < g_namedPrmTablesCount; ++i)
        m_tables.emplace(g_namedPrmTables[i].block, g_namedPrmTables[i].rows);
    for (int i = 0; i < g_auditionPrmTablesCount; ++i)
        m_tables.emplace(g_auditionPrmTables[i].block, g_auditionPrmTables[i].rows);
}

const NamedPrmMap& NamedPrmMap::instance()
{
    static const NamedPrmMap map;
    return map;
}

unsigned int NamedPrmMap::addRef()
{
    QMutexLocker lock(&g_refMutex);
    ++g_refCount;
    if (!g_shared.load())
        g_shared.store(&instance());
    return g_refCount;
}

unsigned int NamedPrmMap::release()
{
    QMutexLocker lock(&g_refMutex);
    // The count is unsigned, so a release without an addRef must stop at 0 rather than wrap to a
    // huge value.
    if (g_refCount > 0)
        --g_refCount;
    if (g_refCount == 0)
        g_shared.store(nullptr);
    return g_refCount;
}

const NamedPrmMap* NamedPrmMap::shared()
{
    return g_shared.load();
}

const NAMED_PRM* NamedPrmMap::table(const char* block) const
{
    if (!block)
        return nullptr;
    // The map orders its keys by their text, so the caller's string need not be the same pointer
    // as the table's.
    auto it = m_tables.find(block);
    return it == m_tables.end() ? nullptr : it->second;
}

bool findNamedPrm(PRM_ADRS* out, const char* block, const char* prm)
{
    const NamedPrmMap* map = NamedPrmMap::shared();
    if (!map || !out)
        return false;
    const NAMED_PRM* row = map->table(block);
    if (!row)
        return false;
    if (prm) {
        // The marker row's null name ends the search for an unknown parameter.
        while (row->name && std::strcmp(row->name, prm) != 0)
            ++row;
        if (!row->name)
            return false;
    }
    out->adrs[0] = row->adrs[0];
    out->adrs[1] = row->adrs[1];
    out->adrs[2] = row->adrs[2];
    // Only the low 8 bits survive: a size of 256 would come out as 0.
    out->size = static_cast<unsigned char>(row->size & 0xFF);
    return true;
}
