/*
 * Gives the detail dialogs their common look, builds their widgets from tables and names waves for
 * display. buildForm hands the builder a function that styles each widget by its class, and
 * finishForm then sets texts and size. mapPlaceholderLabels fills labelAddressMap, which tells
 * which parameter a placeholder label is to be named after. execute and endModalRun share
 * m_modalRun, so a modal run can be ended from outside the event loop that holds it.
 */
#include "DetailForm.h"

#include <CFader.h>
#include <CHotspotLabel.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CSimpleNotifier.h>
#include <CTextSlider.h>
#include <FormBuilder.h>
#include <IMemAPI.h>

#include <QFrame>

#include <QPalette>
#include <QTabWidget>
#include <QPointer>

namespace DetailLook {

QColor valueText() { return {0, 255, 255}; }
QColor valueBack() { return {0, 0, 0}; }
QColor focus() { return {155, 255, 255}; }
QColor page() { return {192, 192, 192}; }
// Darker than the page's 192 grey, so it can be read there. It serves both the text sliders in
// compare mode and the disabled labels.
QColor compareText() { return {128, 128, 128}; }

QPixmap image(const char* fileName)
{
    return FormBuilder::image(QStringLiteral("/corliss_detaildialogs"), QString::fromLatin1(fileName));
}

void setForeground(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    // Without a colour group, setColor changes the active, inactive and disabled groups alike, so
    // the colour also holds for a disabled widget. The two fixed roles below cover widgets that
    // draw their text with a role other than their foreground role.
    pal.setColor(w->foregroundRole(), c);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

void setBackground(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(w->backgroundRole(), c);
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

void paintPage(QWidget* page)
{
    // The namespace is spelled out because the parameter page hides the function of that name.
    setBackground(page, DetailLook::page());
    page->setAutoFillBackground(true);
    // The style's own disabled text is a grey close to the page's: labels
    // of a page in compare mode would all but vanish.
    QPalette pal = page->palette();
    // Only the disabled group changes, so enabled text keeps its colour. The palette was copied
    // after setBackground, which preserves the fill set above. Children without a colour of their
    // own inherit it from the page.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, compareText());
    page->setPalette(pal);
}

void showDialogBackground(QWidget* dialog)
{
    // The search goes through all levels, so nested tab widgets are included. Only the filling is
    // switched on; no colour is set here.
    for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (QWidget* page = tabs->widget(i))
                page->setAutoFillBackground(true);
        }
    }
}

} // namespace DetailLook

namespace DetailWaves {

namespace {
constexpr int kLastPresetWave = 1935;
constexpr int kFirstUserWave = 8192;
constexpr int kLastUserWave = 8447;
} // namespace

QString userWaveName(int wave)
{
    if (wave < kFirstUserWave || wave > kLastUserWave)
        return {};
    // Numbering starts at 1: wave 8192 gives 8192 - 8191 = 1, and 8447 gives 256.
    return QStringLiteral("User %1").arg(wave - (kFirstUserWave - 1));
}

QString waveName(IMemAPI* memAPI, const CSimpleNotifier* notifier)
{
    if (!memAPI || !notifier || !notifier->isConnected())
        return {};
    const auto wave = static_cast<unsigned int>(notifier->getValue());
    QString text;
    // Waves up to 1935 are named by the memory API. Numbers between the two ranges, such as 5000,
    // pass the second test but come back empty from userWaveName.
    if (wave <= unsigned(kLastPresetWave)) {
        QPixmap image;
        memAPI->MAPI_valueText(short(notifier->middle()), 0, &text, &image, int(wave), 0, short(notifier->high()),
                               short(notifier->low()));
    } else if (wave <= unsigned(kLastUserWave)) {
        text = userWaveName(int(wave));
    }
    return text;
}

} // namespace DetailWaves

using namespace DetailLook;

DetailForm::DetailForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, const char* defaultName)
    : QDialog(parent, flags)
{
    setModal(modal);
    // A null or empty name falls back to the default. The pointer is tested before it is read.
    setObjectName(QString::fromLatin1(name && *name ? name : defaultName));
}

DetailForm::~DetailForm()
{
    labelAddressMap.clear();
}

// The form deletes itself at the end, even when it had no memory API and was never shown. It must
// therefore be created with new, and the caller must not use it afterwards. The guarded pointer is
// needed because exec() runs an event loop in which the form can be destroyed.
void DetailForm::execute()
{
    QPointer<DetailForm> self(this);
    if (memAPI()) {
        m_modalRun = true;
        exec();
        // A dialog closed with WA_DeleteOnClose is gone by now.
        if (self)
            self->m_modalRun = false;
    }
    if (self)
        self->deleteLater();
}

void DetailForm::endModalRun()
{
    // Does nothing for a form shown without execute(). Otherwise done() makes exec() return, and
    // execute() goes on to delete the form.
    if (m_modalRun)
        done(QDialog::Rejected);
}

void DetailForm::fixSize(int w, int h)
{
    setMinimumSize(w, h);
    setMaximumSize(w, h);
}

void DetailForm::buildForm(const FormTable::Item* items, std::size_t count, int popupColumns,
                           const QColor& popupText)
{
    // Wraps the table as a single part, so both overloads build through the same code.
    buildForm(std::vector<FormPart>{{items, count}}, popupColumns, popupText);
}

void DetailForm::buildForm(const std::vector<FormPart>& parts, int popupColumns, const QColor& popupText)
{
    FormBuilder b(this, QStringLiteral("/corliss_detaildialogs"));
    const QPixmap groove = image("halvar_horzfader.png");
    const QPixmap thumb = image("halvar_horzfaderthumb.png");
    // Has to be set before the first build() call below. The function captures the local pixmaps
    // and arguments by reference, which holds because the builder lives no longer than they do.
    b.setClassDefaults([&](const FormTable::Item& item, QWidget* w) {
        // Group boxes of every detail dialog are sunken.
        if (item.kind == FormTable::Kind::Frame)
            if (auto* frame = qobject_cast<QFrame*>(w))
                frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        if (auto* popup = qobject_cast<CPopup*>(w)) {
            setForeground(popup, popupText);
            setBackground(popup, valueBack());
            popup->setEnableFocusRect(true);
            popup->setFocusPolicy(Qt::StrongFocus);
            popup->setFocusColor(focus());
            popup->setColumnsCount(popupColumns);
            popup->setButtonTextColor(valueText());
            popup->setGrouping(false);
            popup->setLabelSizeToContents(true);
            popup->setGreyOnDisable(true);
            popup->setText(QString());
        } else if (auto* slider = qobject_cast<CTextSlider*>(w)) {
            setForeground(slider, valueText());
            setBackground(slider, valueBack());
            slider->setTableId(0);
            slider->setUseTableId(true);
            slider->setClickStepping(true);
            slider->setEnableFocusRect(true);
        } else if (auto* fader = qobject_cast<CFader*>(w)) {
            fader->setOrientation(Qt::Horizontal);
            fader->setPixmap(groove);
            fader->setThumbImage(thumb);
            fader->setTableId(0);
            fader->setFocusColor(focus());
        } else if (auto* hot = qobject_cast<CHotspotLabel*>(w)) {
            setForeground(hot, valueText());
            setBackground(hot, valueBack());
            // A label does not fill its background by itself, so the black set above would not
            // show without this.
            hot->setAutoFillBackground(true);
            hot->setCursor(Qt::ArrowCursor);
            hot->setFocusColor(focus());
            hot->setInverseColorOnFocus(true);
            hot->setGreyOnDisable(true);
            // Taken from the widget's size at this moment; a later resize does not widen it.
            hot->setHotSpot(QRect(0, 0, w->width(), w->height()));
        }
    });
    for (const FormPart& part : parts)
        b.build(part.items, part.count);
}

void DetailForm::finishForm(int w, int h)
{
    // Called from a form's constructor, this reaches that form's own override. Texts come first
    // because the minimum size hint can depend on them. With 400 by 300 asked and a hint of 420 by
    // 280, the result is 420 by 300.
    languageChange();
    resize(QSize(w, h).expandedTo(minimumSizeHint()));
    setAttribute(Qt::WA_WState_Polished, false);
}

void DetailForm::mapPlaceholderLabels(const FormTable::Item* items, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const FormTable::Item& label = items[i];
        if (label.kind != FormTable::Kind::Label || QLatin1String(label.address) != QLatin1String("StaticText"))
            continue;
        for (std::size_t j = 0; j < count; ++j) {
            const FormTable::Item& slider = items[j];
            // Positions must match exactly within the same parent: a label at (20, 40) takes the
            // slider at (20, 56), not one at (20, 57).
            if (slider.kind == FormTable::Kind::TextSlider && slider.x == label.x && slider.y == label.y + 16
                && QLatin1String(slider.parent) == QLatin1String(label.parent)) {
                const QString key = QString::fromLatin1(label.name);
                // The first entry wins, so an address put in the map beforehand is kept, and so is
                // the first of two matching sliders. The address goes in as the table spells it.
                if (!labelAddressMap.contains(key))
                    labelAddressMap.insert(key, QString::fromLatin1(slider.address));
            }
        }
    }
}

void DetailForm::setPageTitle(int index, const QString& text)
{
    // Does nothing when the form has no tab widget of that name.
    if (auto* tabs = findChild<QTabWidget*>(QStringLiteral("tabWidget2")))
        tabs->setTabText(index, text);
}
