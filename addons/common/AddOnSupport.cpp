#include "AddOnSupport.h"

#include <IClientServices.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <VoiceNameGlyphs.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <climits>

#include <winui/winui.h>

namespace NS_AddOn {

IHalvarVoiceData* voiceData(IMemAPI* memAPI)
{
    if (!memAPI)
        return nullptr;
    return qobject_cast<IHalvarVoiceData*>(memAPI->MAPI_qself());
}

int voicesInBank(IHalvarVoiceData* vd, short bank)
{
    // The document's full voice text holds three items, each followed by
    // a blank: it is empty only past the bank's last voice.
    int n = 0;
    while (vd && n <= SHRT_MAX && !vd->voiceName(bank, short(n)).isEmpty())
        ++n;
    return n;
}

QWidget* openEditor(IClientServices* services, const QUuid& addOnId, int number)
{
    if (!services)
        return nullptr;
    QWidget* window = nullptr;
    services->openEditor(&addOnId, number, &window, nullptr, true);
    return window;
}

void setChildrenEnabled(QObject* parent, IMemAPI* memAPI, const QString& className, bool enable)
{
    if (!memAPI || !parent)
        return;
    const QByteArray name = className.toLatin1();
    const auto children = parent->findChildren<QWidget*>();
    for (QWidget* w : children)
        if (w->inherits(name.constData()))
            w->setEnabled(enable);
}

QString asciiVoiceName(const QString& typed, bool* ok)
{
    QString name = typed;
    name.replace(QChar(0x00A5), QLatin1Char('\\'));
    bool ascii = true;
    for (QChar c : name)
        if (c.unicode() >= 128)
            ascii = false;
    if (ok)
        *ok = ascii;
    return name;
}

namespace {

QString withoutPadding(const QString& name)
{
    QString s = name;
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

QString shownVoiceName(const QString& stored)
{
    return NS_VoiceNameGlyphs::withStandIns(withoutPadding(stored));
}

QString typedVoiceName(const QString& typed, const QString& stored)
{
    const QString kept = withoutPadding(stored);
    const QString shown = shownVoiceName(kept);
    const qsizetype most = std::min(typed.size(), shown.size());
    qsizetype head = 0;
    while (head < most && typed[head] == shown[head])
        ++head;
    qsizetype tail = 0;
    while (tail < most - head && typed[typed.size() - 1 - tail] == shown[shown.size() - 1 - tail])
        ++tail;
    return kept.left(head) + typed.mid(head, typed.size() - head - tail) + kept.right(tail);
}

EditedVoiceName editedVoiceName(const QString& typed, const QString& stored)
{
    EditedVoiceName edit;
    edit.unchanged = typed == shownVoiceName(stored);
    edit.name = typedVoiceName(typed, stored);
    if (!edit.unchanged)
        edit.name = asciiVoiceName(edit.name, &edit.ascii);
    return edit;
}

void warnAsciiOnly(QWidget* parent)
{
    WinUI::messageBox(parent, QMessageBox::Warning, QCoreApplication::translate("@default", kMessageTitle),
                      QCoreApplication::translate("@default", "Use the ASCII characters only"), QMessageBox::Ok);
}

void warnVoiceNotSent(QWidget* parent, int number, const QString& name)
{
    const QString text =
        QCoreApplication::translate("@default", "Voice %1 \"%2\" was not sent to the instrument: its data "
                                                "cannot go out as a bulk dump.")
            .arg(QString::number(number), shownVoiceName(name).trimmed());
    WinUI::messageBox(parent, QMessageBox::Warning, QCoreApplication::translate("@default", kMessageTitle), text,
                      QMessageBox::Ok);
}

void TransmissionRun::begin()
{
    m_running = true;
    m_partSent = false;
    m_cut = false;
    m_lost = 0;
}

void TransmissionRun::progress(int percent)
{
    if (m_running && percent > 0 && percent < 100)
        m_partSent = true;
}

void TransmissionRun::stop(IMemAPI* memAPI)
{
    if (!m_running)
        return;
    m_running = false;
    if (IHalvarVoiceData* vd = voiceData(memAPI)) {
        vd->stopBulkRequest();
        m_cut = m_partSent;
    }
}

QString TransmissionRun::failureText(int lostMessages)
{
    return lostMessages == 1
        ? QCoreApplication::translate("@default", "Transmit failed: 1 message not sent")
        : QCoreApplication::translate("@default", "Transmit failed: %1 messages not sent").arg(lostMessages);
}

void TransmissionRun::reportStop(QWidget* parent)
{
    if (m_lost > 0) {
        const int lost = m_lost;
        m_lost = 0;
        m_cut = false;
        WinUI::messageBox(parent, QMessageBox::Warning, QCoreApplication::translate("@default", kMessageTitle),
                          failureText(lost) +
                              QCoreApplication::translate("@default", ": the MIDI output did not take them, so the "
                                                                      "instrument does not hold all of the bulk data."),
                          QMessageBox::Ok);
        return;
    }
    if (!m_cut)
        return;
    m_cut = false;
    WinUI::messageBox(parent, QMessageBox::Warning, QCoreApplication::translate("@default", kMessageTitle),
                      QCoreApplication::translate("@default", "The transmission was stopped before it was complete: "
                                                              "the instrument now holds only part of the bulk data."),
                      QMessageBox::Ok);
}

void chainFocus(const QList<QWidget*>& widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void chainFocus(QWidget* form, const char* const* names, std::size_t count)
{
    QList<QWidget*> widgets;
    for (std::size_t i = 0; i < count; ++i)
        widgets << form->findChild<QWidget*>(QString::fromLatin1(names[i]));
    chainFocus(widgets);
}

} // namespace NS_AddOn
