#include "FillValueLabels.h"

#include <CPopup.h>
#include <CPopupItem.h>
#include <CPullDownMenu.h>

void fillAllValueLabels(QWidget* form, IMemAPI* memAPI, const QWidget* skip)
{
    if (!form || !memAPI)
        return;
    for (CPullDownMenu* menu : form->findChildren<CPullDownMenu*>())
        if (menu != skip)
            fillValueLabels(memAPI, menu, &CPullDownMenu::setMenuItemList);
    for (CPopup* popup : form->findChildren<CPopup*>())
        if (popup != skip)
            fillValueLabels(memAPI, popup, &CPopup::setLabels);
}
