#pragma once

// The one parameter a selection dialog reads and writes: its named address
// resolved through the memory API, the first address of the result.

#include <IMemAPI.h>

#include <QString>

struct ListParameter {
    bool valid = false;
    int block = 0;
    int param = 0;
    int instance = 0; // the address's own index byte (-2 for FE)

    // Unresolved (valid false) without a memory API or when the address
    // names no parameter of the memory.
    static ListParameter resolve(IMemAPI* memAPI, const QString& namedAddress);

    int value(IMemAPI* memAPI, int instance) const;
    int minimum(IMemAPI* memAPI, int instance) const;
    int maximum(IMemAPI* memAPI, int instance) const;
    // Stored and sent to the instrument at once; observers are told.
    bool setValue(IMemAPI* memAPI, int instance, int value) const;
    // The parameter's own display text of a value (table 0).
    QString text(IMemAPI* memAPI, int instance, int value) const;
};
