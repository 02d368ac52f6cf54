/*
 * Holds the palettes, styling and set-up steps for the LFO add-on's forms. CtrlSet_ComLFO shows
 * the order of use: prepareWindow first, then the controls with their styling, then
 * numberSourceButtons, and fillPopups once a memory API is there. rowPalette is the base of the
 * other two palettes, which choose its text colour, background and greying. No state is kept
 * between calls.
 */
#include "LFOForms.h"

#include <FillValueLabels.h>
#include <FormBuilder.h>
#include <FormLook.h>

#include <CDial.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPullDownMenu.h>
#include <CRadioButton.h>
#include <CTextSlider.h>
#include <IMemAPI.h>

#include <QButtonGroup>
#include <QFrame>
#include <QWidget>

#include <cstring>

namespace NS_LFO {

QPixmap image(const char* fileName)
{
    return FormBuilder::image(QString::fromLatin1(kImagePrefix), QString::fromLatin1(fileName));
}

// Sets the roles below for all three colour groups. greyDisabledText affects WindowText alone;
// disabled ButtonText is grey in either case.
QPalette rowPalette(const QColor& foreground, const QBrush& background, bool greyDisabledText)
{
    QPalette pal;
    const QColor grey(128, 128, 128);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = g == QPalette::Disabled;
        pal.setColor(g, QPalette::WindowText, disabled && greyDisabledText ? grey : foreground);
        pal.setColor(g, QPalette::Button, QColor(192, 192, 192));
        pal.setColor(g, QPalette::Light, Qt::white);
        pal.setColor(g, QPalette::Midlight, g == QPalette::Active ? QColor(223, 223, 223) : QColor(220, 220, 220));
        pal.setColor(g, QPalette::Dark, QColor(96, 96, 96));
        pal.setColor(g, QPalette::Mid, grey);
        pal.setColor(g, QPalette::Text, Qt::black);
        pal.setColor(g, QPalette::BrightText, Qt::white);
        pal.setColor(g, QPalette::ButtonText, disabled ? grey : QColor(Qt::black));
        pal.setColor(g, QPalette::Base, Qt::white);
        pal.setBrush(g, QPalette::Window, background);
        pal.setColor(g, QPalette::Shadow, Qt::black);
        pal.setColor(g, QPalette::Highlight, QColor(0, 0, 128));
        pal.setColor(g, QPalette::HighlightedText, Qt::white);
        pal.setColor(g, QPalette::Link, QColor(0, 0, 255));
        pal.setColor(g, QPalette::LinkVisited, QColor(255, 0, 255));
    }
    return pal;
}

QPalette groupPalette(const QColor& background, bool greyDisabledText)
{
    return rowPalette(Qt::white, QBrush(background), greyDisabledText);
}

QPalette sourceButtonPalette()
{
    return rowPalette(Qt::black, QBrush(QColor(0, 0, 0), image("halvar_HLV_CNTRLSET.png")), true);
}

namespace {

bool named(const FormTable::Item& item, const char* name)
{
    return std::strcmp(item.name, name) == 0;
}

} // namespace

// A null name falls back to defaultName. Equal minimum and maximum sizes keep the window from
// being resized.
void prepareWindow(QWidget* form, const char* name, const char* defaultName, QSize size, const char* background)
{
    form->setObjectName(QString::fromLatin1(name ? name : defaultName));
    form->setMinimumSize(size);
    form->setMaximumSize(size);
    QPalette pal = form->palette();
    pal.setBrush(QPalette::Window, QBrush(image(background)));
    form->setPalette(pal);
    form->setAutoFillBackground(true);
}

void styleValueField(CTextSlider* s, bool onBlack)
{
    FormLook::styleValueField(s);
    // Set after the general style, so that this background is the one that stays.
    if (onBlack)
        FormLook::setBackground(s, FormLook::kFace);
    s->setTableId(0);
    s->setUseTableId(true);
}

// The static casts rely on item.kind matching the widget's class; kinds not listed are left as
// they were built.
void applyCtrlSetRowStyle(const FormTable::Item& item, QWidget* w)
{
    using FormTable::Kind;
    const QColor black(0, 0, 0);
    switch (item.kind) {
    case Kind::Popup:
        w->setFocusPolicy(Qt::StrongFocus);
        FormLook::styleValuePopup(static_cast<CPopup*>(w), black);
        break;
    case Kind::Dial: {
        auto* d = static_cast<CDial*>(w);
        d->setFocusPolicy(Qt::StrongFocus);
        d->setFocusColor(QColor(212, 255, 254));
        d->setNumberToolTip(false);
        d->setTransparent(true);
        break;
    }
    case Kind::TextSlider:
        w->setFocusPolicy(Qt::StrongFocus);
        styleValueField(static_cast<CTextSlider*>(w), false);
        break;
    case Kind::ButtonGroup: {
        auto* f = static_cast<QFrame*>(w);
        f->setLineWidth(0);
        // The drum window's last group greys its disabled text.
        f->setPalette(groupPalette(QColor(158, 164, 191), named(item, "buttonGroupCSet6")));
        f->setAutoFillBackground(true);
        break;
    }
    case Kind::RadioButton: {
        auto* r = static_cast<CRadioButton*>(w);
        r->setPalette(sourceButtonPalette());
        r->setFocusPolicy(Qt::StrongFocus);
        r->setText(QString());
        break;
    }
    default:
        break;
    }
}

// A null skip and a name that no child bears come to the same: null is passed on as the widget to
// leave out.
void fillPopups(QWidget* form, IMemAPI* memAPI, const char* skip)
{
    fillAllValueLabels(form, memAPI, skip ? form->findChild<QWidget*>(QString::fromLatin1(skip)) : nullptr);
    form->update();
}

// Run this after the controls are built, since it finds only groups that already exist. Ids follow
// the order in which a group lists its buttons, so a group of ten gets 0 to 9 and the id gives the
// position in the row. Without this step, buttons added with no id would keep the negative ones Qt
// assigns.
void numberSourceButtons(QWidget* form)
{
    for (QButtonGroup* group : form->findChildren<QButtonGroup*>()) {
        const auto buttons = group->buttons();
        for (int i = 0; i < buttons.size(); ++i)
            group->setId(buttons.at(i), i);
    }
}

} // namespace NS_LFO
