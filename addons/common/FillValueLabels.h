#pragma once

// A pop-up lists one text per value its parameter can take, lowest first,
// each ended by ";". This builds that list from the memory API, hands it
// to the control and has it show its current value again.

#include <IMemAPI.h>
#include <TMemProxy.h>

#include <QString>
#include <QWidget>

#include <cmath>
#include <functional>

// `setter` is the control's member that takes the list (CPopup::setLabels,
// CPullDownMenu::setMenuItemList) or any callable (control, list).
template <class Control, class Setter>
void fillValueLabels(IMemAPI* memAPI, Control* control, Setter setter)
{
    if (!memAPI || !control)
        return;
    double value = 0, minimum = 0, maximum = -1;
    bool range = true;
    QString list;
    if (control->getInformation(value, minimum, maximum, range)) {
        const int lo = static_cast<int>(std::trunc(minimum));
        const int hi = static_cast<int>(std::trunc(maximum));
        for (int v = lo; v <= hi; ++v) {
            QString text;
            memAPI->MAPI_valueText(static_cast<short>(control->middle() + control->channelBase()), 0, &text, nullptr, v, 0,
                                   static_cast<short>(control->high()), static_cast<short>(control->low()));
            list += text;
            list += QLatin1Char(';');
        }
    }
    std::invoke(setter, control, list);
    control->process(nullptr, 0, 0);
    control->update();
}

// Every pull-down menu of the form, then every pop-up, takes the value
// texts of its parameter; `skip` keeps the labels it has. Nothing without
// a memory API.
void fillAllValueLabels(QWidget* form, IMemAPI* memAPI, const QWidget* skip = nullptr);
