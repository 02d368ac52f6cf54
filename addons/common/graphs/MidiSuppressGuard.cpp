#include "MidiSuppressGuard.h"

#include <IHalvarVoiceData.h>

MidiSuppressGuard::~MidiSuppressGuard()
{
    // Still armed: the suppression's own end was never reached.
    if (m_document)
        m_document->suppressMIDI(false);
}
