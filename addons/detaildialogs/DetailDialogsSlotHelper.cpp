#include "DetailDialogsSlotHelper.h"

#include <AddOnSupport.h>
#include <SharedSettings.h>

void DetailDialogsSlotHelper::open(int number)
{
    NS_AddOn::openEditor(m_services, GUID_DialogsAddOn.toQUuid(), number);
}

void DetailDialogsSlotHelper::slotArpTypeSelect()
{
    open(10);
}

void DetailDialogsSlotHelper::slotWaveTypeSelect(int nElement)
{
    // Tested unsigned, so a negative element is refused too. The element
    // dialogs send 1 to 4; 0 would ask for 41, the plug-in phrase list.
    if (unsigned(nElement) > 4)
        return;
    open(41 + nElement);
}

void DetailDialogsSlotHelper::slotDrumWaveTypeSelect()
{
    open(38);
}

void DetailDialogsSlotHelper::slotDrumVoiceSelect()
{
    open(17);
}

void DetailDialogsSlotHelper::slotArpSFAssignTypeSelect(int nSFAssign)
{
    // Not checked: the arpeggio dialog sends only its five SF numbers.
    open(45 + nSFAssign);
}
