/*
 * Gives editor controls a shared appearance: palette helpers recolour several roles at once, and
 * the styling functions build on them, adding the focus colour, the focus rectangle and greying
 * where the control takes them.
 */
#include "FormLook.h"

#include <CHotspotLabel.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CTextSlider.h>

#include <QPalette>
#include <QWidget>

namespace FormLook {

void setForeground(QWidget* w, const QColor& c)
{
    // The change is made on a copy, so roles outside the list keep their colours; setColor without
    // a colour group sets the role for active, inactive and disabled alike.
    QPalette pal = w->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(role, c);
    w->setPalette(pal);
}

void setBackground(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        pal.setColor(role, c);
    w->setPalette(pal);
}

void setColours(QWidget* w, const QColor& foreground, const QColor& background)
{
    setForeground(w, foreground);
    setBackground(w, background);
}

void styleValueField(CTextSlider* field)
{
    setForeground(field, kValueText);
    field->setClickStepping(true);
    field->setEnableFocusRect(true);
    field->setGreyOnDisable(true);
}

void styleValuePopup(CPopup* popup, const QColor& text)
{
    setColours(popup, text, kFace);
    stylePopup(popup);
}

void stylePopup(CPopup* popup)
{
    popup->setFocusColor(kFocus);
    popup->setColumnsCount(1);
    popup->setButtonTextColor(kValueText);
    popup->setGrouping(false);
    popup->setLabelSizeToContents(true);
    popup->setEnableFocusRect(true);
    popup->setGreyOnDisable(true);
}

void styleNameLabel(CHotspotLabel* label, const QRect& hotSpot)
{
    setColours(label, kValueText, kFace);
    // Qt fills a widget with its Window colour only when this is on; otherwise the parent could
    // show through the black face.
    label->setAutoFillBackground(true);
    label->setFocusColor(kFocus);
    label->setInverseColorOnFocus(true);
    label->setGreyOnDisable(true);
    label->setHotSpot(hotSpot);
}

} // namespace FormLook
