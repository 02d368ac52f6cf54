#include "ReverbChorus.h"

#include "ReverbChorusTables.h"

#include <FormBuilder.h>

namespace {

constexpr int kWidth = 367;
constexpr int kHeight = 349;

} // namespace

Reverb::Reverb(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "Reverb")
{
    fixSize(kWidth, kHeight);
    buildForm(DetailTables::kReverb, FormTable::count(DetailTables::kReverb), 7);
    finishForm(kWidth, kHeight);
    mapPlaceholderLabels(DetailTables::kReverb, FormTable::count(DetailTables::kReverb));
    labelAddressMap.insert(QStringLiteral("textLabel2697"), QStringLiteral("00kNormalCommonReverb/kNrmRevReturn"));
    labelAddressMap.insert(QStringLiteral("textLabel2698"), QStringLiteral("00kNormalCommonReverb/kNrmRevPan"));
}

void Reverb::languageChange()
{
    setWindowTitle(tr("Reverb"));
    FormBuilder::applyTexts(this, DetailTables::kReverb, "Reverb");
}

void Reverb::connectMemAPI()
{
    if (!memAPI())
        return;
    emit signalRegisterNotifier(QStringLiteral("00kNormalCommonReverb/kNrmRevType"), false);
    emit signalInitialise();
}

Chorus::Chorus(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DetailForm(parent, name, modal, flags, "Chorus")
{
    fixSize(kWidth, kHeight);
    buildForm(DetailTables::kChorus, FormTable::count(DetailTables::kChorus), 7);
    finishForm(kWidth, kHeight);
    mapPlaceholderLabels(DetailTables::kChorus, FormTable::count(DetailTables::kChorus));
    labelAddressMap.insert(QStringLiteral("textLabel2771"), QStringLiteral("00kNormalCommonChorus/kNrmChoReturn"));
    labelAddressMap.insert(QStringLiteral("textLabel2772"), QStringLiteral("00kNormalCommonChorus/kNrmChoPan"));
    labelAddressMap.insert(QStringLiteral("textLabel2773"), QStringLiteral("00kNormalCommonChorus/kNrmChoChoToRev"));
}

void Chorus::languageChange()
{
    setWindowTitle(tr("Chorus"));
    FormBuilder::applyTexts(this, DetailTables::kChorus, "Chorus");
}

void Chorus::connectMemAPI()
{
    if (!memAPI())
        return;
    emit signalRegisterNotifier(QStringLiteral("00kNormalCommonChorus/kNrmChoType"), false);
    emit signalInitialise();
}
