/*
 * Defines both interface destructors and keeps allocation and release of address records on one C
 * heap.
 */
#include "IMemAPI.h"
#include "IPrefsQuery.h"

#include <cstdlib>

IMemAPI::~IMemAPI() = default;

IPrefsQuery::~IPrefsQuery() = default;

IMemAPI::TSingleAddress* IMemAPI::allocAddressRecords(int count)
{
    if (count <= 0)
        return nullptr;
    // Zeroed bytes match the fields' default initialisers, which calloc does not run.
    return static_cast<TSingleAddress*>(std::calloc(static_cast<size_t>(count), sizeof(TSingleAddress)));
}

void IMemAPI::freeAddressRecords(TSingleAddress* records)
{
    std::free(records);
}
