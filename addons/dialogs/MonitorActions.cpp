#include "DialogsAdapters.h"

#include <IHalvarVoiceData.h>

namespace {

// The document, when its edit buffer came from a library place (bank and
// number); null otherwise, or without a document. Not from the library,
// the bank is a preset's index and names no library place.
IHalvarVoiceData* editBufferPlace(IMemAPI* memAPI, short& bank, short& number)
{
    IHalvarVoiceData* data = NS_AddOn::voiceData(memAPI);
    if (!data)
        return nullptr;
    bool notFromLibrary = false;
    data->getEditBufferVoice(bank, number, notFromLibrary);
    return notFromLibrary ? nullptr : data;
}

} // namespace

bool MonitorEditVoiceAction::perform(IMemAPI* memAPI)
{
    short bank = 0, number = 0;
    IHalvarVoiceData* data = editBufferPlace(memAPI, bank, number);
    if (data)
        data->monitorEditBuffVoice(bank, number);
    return data != nullptr;
}

bool MonitorVoiceAction::perform(IMemAPI* memAPI)
{
    short bank = 0, number = 0;
    IHalvarVoiceData* data = editBufferPlace(memAPI, bank, number);
    if (data)
        data->monitorVoice(bank, number);
    return data != nullptr;
}
