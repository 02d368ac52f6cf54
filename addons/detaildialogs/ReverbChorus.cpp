/*
 * Configures one shared effect form twice: each constructor passes its own table, row count and
 * type address to the base, then adds label-to-address entries for the return parameters.
 */
#include "ReverbChorus.h"

#include "ReverbChorusTables.h"

Reverb::Reverb(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : EffectForm(parent, name, modal, flags,
                 {"Reverb", "Reverb", DetailTables::kReverb, FormTable::count(DetailTables::kReverb),
                  "00kNormalCommonReverb/kNrmRevType"})
{
    // These entries go in after the base constructor has finished, so nothing that runs inside it
    // can see them yet.
    labelAddressMap.insert(QStringLiteral("textLabel2697"), QStringLiteral("00kNormalCommonReverb/kNrmRevReturn"));
    labelAddressMap.insert(QStringLiteral("textLabel2698"), QStringLiteral("00kNormalCommonReverb/kNrmRevPan"));
}

Chorus::Chorus(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : EffectForm(parent, name, modal, flags,
                 {"Chorus", "Chorus", DetailTables::kChorus, FormTable::count(DetailTables::kChorus),
                  "00kNormalCommonChorus/kNrmChoType"})
{
    labelAddressMap.insert(QStringLiteral("textLabel2771"), QStringLiteral("00kNormalCommonChorus/kNrmChoReturn"));
    labelAddressMap.insert(QStringLiteral("textLabel2772"), QStringLiteral("00kNormalCommonChorus/kNrmChoPan"));
    labelAddressMap.insert(QStringLiteral("textLabel2773"), QStringLiteral("00kNormalCommonChorus/kNrmChoChoToRev"));
}
