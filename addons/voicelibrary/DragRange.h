#pragma once

// The number of voices from `first` to `last` that a drag carries. A view
// with nothing selected reports first 0x7FFFFFFF and last -1; that range
// is empty, not a count that wraps around.

#include <QtGlobal>

inline qint64 voiceCount(qint32 first, qint32 last)
{
    if (first > last)
        return 0;
    return qint64(last) - qint64(first) + 1;
}
