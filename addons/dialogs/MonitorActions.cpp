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

// Whether the voice went out; when not, the musician is told which one,
// named as the library place it is (or came from).
bool sentOrTold(IHalvarVoiceData* data, short bank, short number, bool sent)
{
    if (!sent) {
        QString category;
        NS_AddOn::warnVoiceNotSent(nullptr, number + 1, data->voiceNameCategory(bank, number, category));
    }
    return sent;
}

} // namespace

bool MonitorEditVoiceAction::perform(IMemAPI* memAPI)
{
    short bank = 0, number = 0;
    IHalvarVoiceData* data = editBufferPlace(memAPI, bank, number);
    return data && sentOrTold(data, bank, number, data->monitorEditBuffVoice(bank, number));
}

bool MonitorVoiceAction::perform(IMemAPI* memAPI)
{
    short bank = 0, number = 0;
    IHalvarVoiceData* data = editBufferPlace(memAPI, bank, number);
    return data && sentOrTold(data, bank, number, data->monitorVoice(bank, number));
}
