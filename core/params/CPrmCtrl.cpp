#include "CPrmCtrl.h"

#include "CRemoteCtrlMng.h"
#include "CRemotePrmMemory.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

CPrmCtrl::CPrmCtrl(HalvarIMemAPI* owner)
    : m_owner(owner), m_ownRemoteAccess(std::make_unique<CRemotePrmMemory>(this)),
      m_remoteCtrl(std::make_unique<CRemoteCtrlMng>(this))
{
    m_editorBlk.setup(this, &m_midiFormat);
}

CPrmCtrl::~CPrmCtrl()
{
    // The manager may switch the surface's mode LED off through port 1.
    m_remoteCtrl.reset();
}

void CPrmCtrl::setPort(TMIDIProxyInOut* port, unsigned int i)
{
    if (i < 2)
        m_ports[i] = port;
}

TMIDIProxyInOut* CPrmCtrl::port(unsigned int i) const
{
    if (m_suppressMIDI || i > 1)
        return nullptr;
    return m_ports[i];
}

const ASSIGN_RULE_DATA* CPrmCtrl::assignRule(int index) const
{
    if (!m_assignRules)
        return m_editorBlk.assignRule(index);
    if (index < 0 || index >= m_assignRuleCount)
        return nullptr;
    return &m_assignRules[index];
}

void CPrmCtrl::setAssignRules(const ASSIGN_RULE_DATA* rules, int count)
{
    m_assignRules = rules;
    m_assignRuleCount = rules ? count : 0;
}

int CPrmCtrl::load(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    m_presetsPath = folder + QStringLiteral("CORLISSPRESETS");
    if (!m_midiFormat.load(path) || !m_editorBlk.load(path))
        return 0;
    m_vceMem.init(&m_editorBlk, &m_midiFormat, this);
    if (!m_vceMem.load(path))
        return 0;
    // The display and assign styles build their board entries from the
    // boards, so the boards come first.
    m_boards.load(folder, &m_editorBlk);
    m_editorBlk.setBoardSubstitution(&m_boards);
    if (!m_dispStyle.load(path, &m_boards) || !m_asgnStyle.load(path, &m_boards))
        return 0;
    m_copyBlk.setContext(&m_midiFormat, this);
    m_copyPrm.setContext(&m_midiFormat, this);
    m_special.setContext(&m_midiFormat, this);
    if (!m_copyBlk.load(path) || !m_copyPrm.load(path) || !m_special.load(path))
        return 0;
    loadPresets();
    return 1;
}

void CPrmCtrl::savePresets()
{
    m_vceMem.savePresets(m_presetsPath);
    m_presetsLoaded = 1;
}

int CPrmCtrl::loadPresets()
{
    m_presetsLoaded = m_vceMem.loadPresets(m_presetsPath) ? 1 : 0;
    return static_cast<int>(m_presetsLoaded);
}

void CPrmCtrl::setEditBufferSource(unsigned short id, unsigned short bank, unsigned short voice)
{
    m_editSourceId = id;
    m_editSourceBank = bank;
    m_editSourceVoice = voice;
}

int CPrmCtrl::getEditBufferVoice(unsigned short* id, unsigned short* bank, unsigned short* voice) const
{
    unsigned short i = m_editSourceId, b = m_editSourceBank, v = m_editSourceVoice;
    int answer = 0;
    if (b == 0xFFFF) {
        if (i == 0xFFFF) {
            i = b = v = 0;
            answer = -1; // 0xFFFFFFFF: no source
        } else {
            int c = 0;
            while (c < m_vceMem.categoryCount() && m_vceMem.category(c)->templ != i)
                ++c;
            b = static_cast<unsigned short>(c);
            v = 0;
            answer = 1;
        }
    }
    if (id)
        *id = i;
    if (bank)
        *bank = b;
    if (voice)
        *voice = v;
    return answer;
}

void CPrmCtrl::selectPluginBoard(int board, unsigned int check, bool flag)
{
    m_boardCheck = check;
    std::vector<BLK>* blocks = m_boards.boardBlocks(board);
    if (check == 0 && flag && blocks) {
        for (BLK& blk : *blocks) {
            BLK* main = nullptr;
            if (m_editorBlk.matchBlock(blk, &main))
                std::memcpy(blk.curImage.data(), main->curImage.data(),
                            std::min(blk.curImage.size(), main->curImage.size()));
        }
    }
    m_boards.setCurrentBoard(board);
}

int CPrmCtrl::valueText(int16_t midiType, const uint8_t* adrs, const uint8_t* value, QString& out) const
{
    PRM_INFO info;
    if (!value || !m_editorBlk.paramInfo(static_cast<uint16_t>(midiType), adrs, &info))
        return 0;
    return m_dispStyle.text(info.dispStyle, value, info.size, out, &m_editorBlk) ? 1 : 0;
}

int CPrmCtrl::decodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t* value) const
{
    PRM_INFO info;
    if (!m_editorBlk.paramInfo(midiType, adrs, &info))
        return 0;
    return m_asgnStyle.decode(info.assignStyle, data, value, info.size) ? 1 : 0;
}

int CPrmCtrl::encodeValue(uint16_t midiType, const uint8_t* adrs, const uint8_t* value, uint8_t* data) const
{
    PRM_INFO info;
    if (!m_editorBlk.paramInfo(midiType, adrs, &info))
        return 0;
    return m_asgnStyle.encode(info.assignStyle, value, data, info.size) ? 1 : 0;
}

int CPrmCtrl::minValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) const
{
    PRM_INFO info;
    if (!m_editorBlk.paramInfo(midiType, adrs, &info))
        return 0;
    return m_asgnStyle.minValue(info.assignStyle, info.minimum, value, info.size) ? 1 : 0;
}

int CPrmCtrl::maxValue(uint16_t midiType, const uint8_t* adrs, uint8_t* value) const
{
    PRM_INFO info;
    if (!m_editorBlk.paramInfo(midiType, adrs, &info))
        return 0;
    return m_asgnStyle.maxValue(info.assignStyle, info.maximum, value, info.size) ? 1 : 0;
}

bool CPrmCtrl::setParamData(uint16_t midiType, const uint8_t* adrs, const uint8_t* data,
                            unsigned int* linked, int applyLinks, int transmit)
{
    if (!m_editorBlk.setParamData(midiType, adrs, data, linked, applyLinks, transmit))
        return false;
    m_special.onParamChanged(midiType, adrs, 3);
    return true;
}

uint8_t CPrmCtrl::readParamData(uint16_t midiType, const uint8_t* adrs, uint8_t* out) const
{
    return m_editorBlk.readParamData(midiType, adrs, out);
}

bool CPrmCtrl::paramInfo(uint16_t midiType, const uint8_t* adrs, PRM_INFO* out) const
{
    return m_editorBlk.paramInfo(midiType, adrs, out);
}

bool CPrmCtrl::applyInitLinks(uint16_t midiType, const uint8_t* adrs, const uint8_t* data, uint8_t size,
                              uint16_t link)
{
    return m_editorBlk.applyInitLinks(midiType, adrs, data, size, link);
}

void CPrmCtrl::applyAllInitLinks()
{
    m_editorBlk.applyAllInitLinks();
}

void CPrmCtrl::addPending(const PENDING_ADRS& adrs)
{
    const uint32_t key = (adrs.high << 20) | ((adrs.low & 0xFFF) << 8) | (adrs.middle & 0xFF);
    std::lock_guard<std::recursive_mutex> lock(m_pendingMutex);
    uint8_t& flag = m_pending[key];
    if (flag)
        return;
    flag = 1;
    ++m_pendingCount;
}

bool CPrmCtrl::takePending(uint32_t* high, uint32_t* middle, uint32_t* low)
{
    std::lock_guard<std::recursive_mutex> lock(m_pendingMutex);
    if (m_pendingCount == 0)
        return false;
    auto it = m_pending.lower_bound(m_pendingCursor);
    for (std::size_t n = 0; n <= m_pending.size(); ++n, ++it) {
        if (it == m_pending.end())
            it = m_pending.begin();
        if (!it->second)
            continue;
        it->second = 0;
        --m_pendingCount;
        const uint32_t key = it->first;
        if (high)
            *high = key >> 20;
        if (low)
            *low = (key >> 8) & 0xFFF;
        if (middle)
            *middle = key & 0xFF;
        m_pendingCursor = key + 1;
        return true;
    }
    return false;
}

int CPrmCtrl::pendingCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pendingMutex);
    return static_cast<int>(m_pendingCount);
}

bool CPrmCtrl::paramData(uint16_t midiType, const unsigned char* adrs, unsigned char** data, unsigned char* size)
{
    return m_editorBlk.paramData(midiType, adrs, data, size);
}

// ---- Remote control ------------------------------------------------------

bool CPrmCtrl::remoteControlAvailable() const
{
    return RemoteGate::openedForTests();
}

IRemotePrmAccess* CPrmCtrl::remotePrmAccess() const
{
    return m_remotePrmAccess ? m_remotePrmAccess : m_ownRemoteAccess.get();
}
