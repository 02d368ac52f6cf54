#include "DetailDialogsAddOn.h"

#include "Arpeggio.h"
#include "CtrlSet.h"
#include "DetailDialogsIEditorExtensions.h"
#include "DrumKeyDetail.h"
#include "ELDetail.h"
#include "Fenwick.h"
#include "InsertionEffect.h"
#include "PluginElementDetail.h"
#include "PortamentoDetail.h"
#include "ReverbChorus.h"

#include <CDial.h>
#include <SharedSettings.h>

#include <QCoreApplication>
#include <QKeySequence>
#include <QSettings>

namespace {

const char* const kBoards[] = {"Fenwick-QM", "Fenwick-RK", "Fenwick-SW", "Fenwick-TZ",
                               "Fenwick-UV", "Fenwick-WB", "Fenwick-XJ"};

// The numbers 1 to 35, compared unsigned as the server hands them.
bool validNumber(int number)
{
    return unsigned(number) - 1u < unsigned(kDetailEditorCount);
}

const char* blockName(int offset)
{
    switch (offset) {
    case kInsertionEffectA: return "Insertion Effect 1";
    case kInsertionEffectB: return "Insertion Effect 2";
    case kReverb: return "Reverb";
    case kArpeggio: return "Arpeggio";
    case kChorus: return "Chorus";
    case kControllerSet: return "Controller Set";
    case kControllerSetCommonLFO: return "Controller Set Common LFO";
    default: return nullptr;
    }
}

const char* ownName(int number)
{
    switch (number) {
    case kPortamento: return "Portamento";
    case kPluginElement: return "Plugin Element";
    case kDrumKey: return "Drum Key";
    default: return nullptr;
    }
}

const char* category(int number)
{
    if (number >= kNormal && number < kPlugin)
        return "Normal ";
    if (number >= kPlugin && number < kDrum)
        return "Plugin ";
    if (number >= kDrum && number < kNativeParameter)
        return "Drum ";
    return "";
}

template <class Form>
QWidget* make(DetailDialogsAddOn* addOn, int number)
{
    const QByteArray name = DetailDialogsAddOn::objectNameOf(number).toLatin1();
    return new DetailDialogsIEditorExtensions<Form>(addOn, addOn->services(), detailVoiceKind(number), nullptr,
                                                    name.constData());
}

} // namespace

QString DetailDialogsAddOn::objectNameOf(int number)
{
    if (!validNumber(number))
        return {};
    if (number < kNormal)
        return QStringLiteral("Element %1 detail").arg(number);
    if (number >= kNativeParameter)
        return QString::fromLatin1(kBoards[number - kNativeParameter]) + QStringLiteral(" Native Parameter");
    if (const char* own = ownName(number))
        return QString::fromLatin1(own);
    return QString::fromLatin1(blockName((number - kNormal) % 8));
}

QString DetailDialogsAddOn::titleOf(int number)
{
    if (!validNumber(number))
        return {};
    if (number < kNormal)
        return objectNameOf(number);
    if (number >= kNativeParameter)
        return QCoreApplication::translate("@default", "Plugin Native Parameter");
    const QByteArray name = objectNameOf(number).toLatin1();
    return QCoreApplication::translate("@default", category(number))
        + QCoreApplication::translate("@default", name.constData());
}

HRESULT DetailDialogsAddOn::initialise(IMemAPI*, IClientServices* services)
{
    m_services = services;
    QSettings settings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
    bool ok = false;
    const int vertical = settings.value(kSettingsVerticalDials, kDefaultVerticalDials).toInt(&ok);
    CDial::setVerticalMode(ok && vertical == 1);
    return S_OK;
}

int DetailDialogsAddOn::editorCount(HRESULT* out)
{
    if (out)
        *out = S_OK;
    return kDetailEditorCount;
}

TEditorDescriptor* DetailDialogsAddOn::editorDescriptor(int number, HRESULT* out)
{
    if (out)
        *out = S_OK;
    if (!validNumber(number)) {
        if (out)
            *out = E_INVALIDARG;
        return nullptr;
    }
    TEditorDescriptor* d = newEditorDescriptor(GUID_DetailDialogsAddOn);
    if (!d) {
        if (out)
            *out = E_OUTOFMEMORY;
        return nullptr;
    }
    d->handler = nullptr;
    d->userData = 0;
    d->title = new QString(titleOf(number));
    d->accelerator = new QKeySequence;
    d->menuPath = new QString(QLatin1String(""));
    d->order = 100;
    d->subOrder = number < kNormal ? uint16_t(number) : 1;
    d->flags = TEditorDescriptor::SingleInstance | TEditorDescriptor::KeepOnClose;
    d->windowControlId = 0;
    d->editorNumber = 0;
    d->menuId = -1;
    d->itemId = -1;
    return d;
}

QWidget* DetailDialogsAddOn::createEditor(int number, HRESULT* out)
{
    // The server reads the window, not this code: a null one ends its request.
    if (out)
        *out = S_OK;
    if (!validNumber(number))
        return nullptr;
    if (number < kNormal) {
        auto* w = new DetailDialogsIEditorExtensions<ELDetail>(this, m_services, kVoiceKindNormal, nullptr,
                                                               objectNameOf(number).toLatin1().constData());
        w->setElement(number);
        return w;
    }
    if (number >= kNativeParameter) {
        switch (number - kNativeParameter) {
        case 0: return make<FenwickQM>(this, number);
        case 1: return make<FenwickRK>(this, number);
        case 2: return make<FenwickSW>(this, number);
        case 3: return make<FenwickTZ>(this, number);
        case 4: return make<FenwickUV>(this, number);
        case 5: return make<FenwickWB>(this, number);
        default: return make<FenwickXJ>(this, number);
        }
    }
    switch (number) {
    case kPortamento: return make<PortamentoDetail>(this, number);
    case kPluginElement: return make<PluginElementDetail>(this, number);
    case kDrumKey: return make<DrumKeyDetail>(this, number);
    default: break;
    }
    switch ((number - kNormal) % 8) {
    case kInsertionEffectA: return make<InsertionEFA>(this, number);
    case kInsertionEffectB: return make<InsertionEFB>(this, number);
    case kReverb: return make<Reverb>(this, number);
    case kArpeggio: return make<Arpeggio>(this, number);
    case kChorus: return make<Chorus>(this, number);
    case kControllerSet: return make<CtrlSet>(this, number);
    default: return make<CtrlSetComLFO>(this, number);
    }
}
