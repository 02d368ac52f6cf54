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
    // Element 0 would ask for editor 41, which the dialogs add-on does not have.
    if (nElement < 1 || nElement > 4)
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
    // Only the five SF buttons have a selection (46 to 50); any other value
    // would open an unrelated editor.
    if (nSFAssign < 1 || nSFAssign > 5)
        return;
    open(45 + nSFAssign);
}
