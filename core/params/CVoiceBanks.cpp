/*
 * Resolves a bank-select MSB and LSB to bank and voice texts. load turns comma-separated rows into
 * a list, which the lookups by bank number search from the front through find, so they answer
 * false or 0 until a load has succeeded. Banks of type 1 take their voice texts from the
 * controller's voice memory, other types from its display-style tables. The controller is kept as
 * a plain pointer and not deleted here, so it has to outlive the lookups.
 */
#include "CVoiceBanks.h"

#include "CIniFileJob.h"
#include "DefRows.h"
#include "CPrmCtrl.h"
#include "CSynthMemory.h"

#include <QStringList>

namespace {
constexpr int kUserBank = 1;
constexpr int kFields = 6;
// Header items of a user bank's voice text: number, category, name.
constexpr int kTextItems[] = {1, 2, 0};
constexpr int kNameItem = 0;
} // namespace

bool CVoiceBanks::load(CPrmCtrl* controller)
{
    return load(controller, moduleFolder() + QStringLiteral("/HTEDITOR/CORLISS/parts.ini"));
}

bool CVoiceBanks::load(CPrmCtrl* controller, const QString& path)
{
    // Stored before the file is opened, so a refused file still switches the lookups to this
    // controller.
    m_ctrl = controller;
    CIniFileJob ini(path);
    int rows = 0;
    // Missing keys are skipped, so a damaged count would have every number
    // up to it looked up: such a file is refused.
    if (!ini.isOpen() || !ini.findSection("VoiceSelectType0") || !ini.readInt("CategoryNum", &rows)
        || rows > DefRows::kMaxRows)
        return false;
    QList<BankInfo> banks;
    // The row keys run from 1 to CategoryNum inclusive. Skipped rows leave no gap in the list, so
    // an entry's index can be lower than its key minus one.
    for (int i = 1; i <= rows; ++i) {
        char text[CIniFileJob::BufferSize];
        if (!ini.readString(QByteArray::number(i).constData(), text))
            continue;
        const QStringList f = QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (f.size() < kFields)
            continue;
        // A row "1,User,USR,0,63,8" becomes type 1, name "User", short name "USR", table 0, MSB 63
        // and LSB 8. The full name comes before the short one, and only the numbers are trimmed.
        BankInfo b;
        b.type = f[0].trimmed().toInt();
        b.name = f[1];
        b.shortName = f[2];
        b.table = f[3].trimmed().toInt();
        b.msb = f[4].trimmed().toInt();
        b.lsb = f[5].trimmed().toInt();
        banks.append(b);
    }
    // The list is replaced only here, so a refused file leaves the previous banks in place.
    m_banks = banks;
    return true;
}

const CVoiceBanks::BankInfo* CVoiceBanks::find(int msb, int lsb, unsigned int* position) const
{
    unsigned int n = 0;
    for (const BankInfo& b : m_banks) {
        if (b.msb == msb && b.lsb == lsb) {
            if (position)
                *position = n;
            return &b;
        }
        ++n;
    }
    if (position)
        *position = n;
    return nullptr;
}

int CVoiceBanks::categoryVoices(int category) const
{
    // Without a controller the count is 0, which makes the callers' range checks reject every
    // voice.
    return m_ctrl ? m_ctrl->vceMemInfo(category).voiceCount : 0;
}

bool CVoiceBanks::voiceNumberText(int msb, int lsb, int voice, QString& out) const
{
    out.clear();
    const BankInfo* b = find(msb, lsb);
    if (!b || !m_ctrl || voice < 0)
        return false;
    if (b->type != kUserBank) {
        QString text;
        m_ctrl->styleText(text, static_cast<unsigned int>(b->table), static_cast<unsigned int>(voice));
        // Voices count from 0 but are shown from 1, padded to three places: voice 4 starts with "
        // 5 ".
        out = QString::asprintf("%3d ", voice + 1) + text;
        return true;
    }
    if (categoryVoices(b->table) <= voice)
        return false;
    const unsigned int templ = m_ctrl->vceMemInfo(b->table).templ;
    for (int item : kTextItems) {
        QString text;
        m_ctrl->voiceHeaderText(text, templ, static_cast<unsigned short>(b->table), item,
                                static_cast<unsigned int>(voice));
        out += text + QLatin1Char(' ');
    }
    return true;
}

bool CVoiceBanks::voiceName(int msb, int lsb, int voice, QString& out) const
{
    out.clear();
    const BankInfo* b = find(msb, lsb);
    if (!b || !m_ctrl || voice < 0 || categoryVoices(b->table) <= voice)
        return false;
    const unsigned int templ = m_ctrl->vceMemInfo(b->table).templ;
    m_ctrl->voiceHeaderText(out, templ, static_cast<unsigned short>(b->table), kNameItem,
                            static_cast<unsigned int>(voice));
    return true;
}

int CVoiceBanks::count(int msb, int lsb) const
{
    const BankInfo* b = find(msb, lsb);
    return b ? categoryVoices(b->table) : 0;
}

bool CVoiceBanks::shortName(int msb, int lsb, QString& out, unsigned int* position) const
{
    unsigned int n = 0;
    const BankInfo* b = find(msb, lsb, &n);
    // Written before the match is tested, so the caller gets a position even when the result is
    // false; out then keeps its old text.
    if (position)
        *position = n;
    if (!b)
        return false;
    out = b->shortName;
    return true;
}

bool CVoiceBanks::displayEntry(int n, int* type, int* msb, int* lsb, QString& shortName, QString& name,
                               int* table) const
{
    if (n < 0 || n >= m_banks.size())
        return false;
    const BankInfo& b = m_banks[n];
    if (type)
        *type = b.type;
    if (msb)
        *msb = b.msb;
    if (lsb)
        *lsb = b.lsb;
    shortName = b.shortName;
    name = b.name;
    if (table)
        *table = b.table;
    return true;
}

bool CVoiceBanks::tableId(int msb, int lsb, unsigned int* table) const
{
    const BankInfo* b = find(msb, lsb);
    if (!b)
        return false;
    if (table)
        *table = static_cast<unsigned int>(b->table);
    return true;
}
