#pragma once

// Finding a bank of one voice kind in the document.

#include <IHalvarVoiceData.h>

#include <QString>

namespace detailtest {

// A bank of the voice kind ("Norm", "Drum", "Plug"), -1 when there is none.
inline short bankOfKind(IHalvarVoiceData* data, const char* kind)
{
    for (short b = 0; b < 64; ++b) {
        const QString name = data->bankName(b);
        if (name.contains(QLatin1String(kind)) && !name.contains(QLatin1String("Current")))
            return b;
    }
    return -1;
}

} // namespace detailtest
