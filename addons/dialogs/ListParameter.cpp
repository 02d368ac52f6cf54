/*
 * Resolves a named address once into plain numbers, then forwards each read, write and text
 * request to the memory API with them. Callers pass the instance on every call; the resolved one
 * is kept in the struct for them to use or replace.
 */
#include "ListParameter.h"

ListParameter ListParameter::resolve(IMemAPI* memAPI, const QString& namedAddress)
{
    ListParameter p;
    if (!memAPI || namedAddress.isEmpty())
        return p;
    IMemAPI::TAddressList list;
    memAPI->MAPI_resolveNamedAddress(&list, namedAddress);
    // Only the first record counts, even if the address covers several.
    if (list.count > 0 && list.records) {
        const IMemAPI::TSingleAddress& first = list.records[0];
        // A name the memory does not know resolves to a block without
        // instances.
        if (first.channelCount > 0 && first.param >= 0) {
            p.valid = true;
            p.block = first.block;
            p.param = first.param;
            p.instance = first.index;
        }
    }
    // Reached whether or not a usable record was found, so the list is released either way.
    IMemAPI::freeAddressRecords(list.records);
    return p;
}

// An unresolved parameter reads as 0, which is also a possible value; check valid to tell them
// apart.
int ListParameter::value(IMemAPI* memAPI, int instance) const
{
    return valid && memAPI ? memAPI->MAPI_getValue(block, param, instance, 0, nullptr) : 0;
}

int ListParameter::minimum(IMemAPI* memAPI, int instance) const
{
    return valid && memAPI ? memAPI->MAPI_minValue(block, param, instance, nullptr) : 0;
}

int ListParameter::maximum(IMemAPI* memAPI, int instance) const
{
    return valid && memAPI ? memAPI->MAPI_maxValue(block, param, instance, nullptr) : 0;
}

// Any result other than S_OK counts as a failure.
bool ListParameter::setValue(IMemAPI* memAPI, int instance, int v) const
{
    if (!valid || !memAPI)
        return false;
    return memAPI->MAPI_setValue(block, param, instance, v, 0, 1) == S_OK;
}

QString ListParameter::text(IMemAPI* memAPI, int instance, int v) const
{
    QString t;
    if (valid && memAPI)
        memAPI->MAPI_valueText(static_cast<short>(instance), 0, &t, nullptr, v, 0, static_cast<short>(block),
                               static_cast<short>(param));
    return t;
}
