// Surface output: LEDs, motor faders, configured message texts, the display
// messages of the two lines, and the window-tree lookups.

#include "CRemoteCtrlMng.h"

#include "CByteAlloc.h"
#include "CPrmCtrl.h"
#include "DefRows.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kMaxMessageText = 511;
constexpr int kMaxMessageBytes = 255;

// Walks the tree from a node vector along the route from position pos.
int walk(const std::vector<windowTreeStruct>* nodes, const REMOTE_ROUTE& route, int pos)
{
    while (nodes && pos < int(route.size())) {
        const int index = int8_t(route[pos]);
        if (index < 0 || index >= int(nodes->size()))
            return -1;
        const windowTreeStruct& node = (*nodes)[index];
        if (node.children.empty())
            return node.windowId != 0xFFFFFFFF ? int(node.windowId) : -1;
        nodes = &node.children;
        ++pos;
    }
    return -1;
}
}  // namespace

// ---- LEDs --------------------------------------------------------------

void CRemoteCtrlMng::setLed(int button, uint8_t value)
{
    if (button < 0 || button >= m_keyInfo.size())
        return;
    sendShortMessage(0x90, m_keyInfo[button].note, value);
    m_keyInfo[button].ledState = value;
}

void CRemoteCtrlMng::refreshLeds()
{
    for (int b = 0; b < m_keyInfo.size(); ++b) {
        if (b >= 39 && b <= 43)
            continue;
        sendShortMessage(0x90, m_keyInfo[b].note, m_keyInfo[b].ledState);
    }
}

void CRemoteCtrlMng::clearSelectLeds()
{
    for (int b = 0; b <= 8 && b < m_keyInfo.size(); ++b)
        setLed(b, 0);
}

void CRemoteCtrlMng::showSelectLed()
{
    const int64_t bankStart = 8 * int64_t(m_iCurrentBank);
    if (m_iSelectedPart == 8 * m_iBankCount)
        setLed(8, 127);
    else if (bankStart <= m_iSelectedPart && m_iSelectedPart < bankStart + 8)
        setLed(int(m_iSelectedPart - bankStart), 127);
    else
        clearSelectLeds();
}

void CRemoteCtrlMng::showChannelLeds()
{
    const int64_t first = 8 * int64_t(m_iCurrentBank);
    if (first < 0 || first + 8 > m_partInfo.size())
        return;
    for (int k = 0; k < 8; ++k) {
        const PART_INFO& p = m_partInfo[int(first) + k];
        setLed(9 + k, m_bSoloMode ? p.solo : p.sounding);
    }
    setLed(17, m_bSoloMode ? m_cSoloIndicator : m_cMuteIndicator);
}

void CRemoteCtrlMng::lightIndicator()
{
    if (isHeld(44))
        return;
    if (m_bSoloMode)
        m_cSoloIndicator = 127;
    else
        m_cMuteIndicator = 127;
    setLed(17, 127);
}

void CRemoteCtrlMng::resetSurface()
{
    m_iCurrentBank = 0;
    m_bSoloMode = 0;
    if (m_keyInfo.size() > 45)
        setLed(45, 0);
    IRemotePrmAccess* access = prm();
    for (int p = 0; p < m_partInfo.size(); ++p) {
        PART_INFO info;
        info.sounding = access && access->isPartMuted(unsigned(p)) ? 0 : 127;
        info.solo = access && access->isPartSoloed(unsigned(p)) ? 127 : 0;
        info.faderPos = 0;
        info.faderMoved = 0;
        m_partInfo[p] = info;
        if (p < 8)
            setLed(9 + p, info.sounding);
    }
    m_iSelectedPart = 0;
    clearSelectLeds();
    if (!m_keyInfo.isEmpty())
        setLed(0, 127);
}

// ---- Faders ------------------------------------------------------------

void CRemoteCtrlMng::sendFaders()
{
    auto send = [this](int channel, uint32_t pos) {
        const uint32_t w = (std::min<uint32_t>(pos, 1023) * 16383 + 511) / 1023;
        sendShortMessage(uint8_t(0xE0 + channel), uint8_t(w & 0x7F), uint8_t(w >> 7));
    };
    for (int k = 0; k < 8; ++k) {
        const int64_t p = 8 * int64_t(m_iCurrentBank) + k;
        if (p >= 0 && p < m_partInfo.size() && m_partInfo[int(p)].faderMoved == 0)
            send(k, m_partInfo[int(p)].faderPos);
    }
    send(8, m_uiMasterFader);
}

// ---- Message texts -------------------------------------------------------

void CRemoteCtrlMng::sendMessageText(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxMessageText)
        return;
    const QByteArray bytes = text.toLatin1();
    QList<QByteArray> parts;
    QByteArray current;
    for (char c : bytes) {
        if (c == ',' || c == '\n') {
            parts.append(current);
            current.clear();
            if (parts.size() == 2)
                break;
        } else {
            current.append(c);
        }
    }
    if (parts.size() < 2)
        parts.append(current);
    if (parts.size() < 2)
        return;
    // The count is the leading number of its part; other characters after
    // it do not make the text void.
    const int n = DefRows::toInt(parts[0].constData());
    if (n < 3 || n > kMaxMessageBytes)
        return;
    uint8_t msg[kMaxMessageBytes];
    if (!CByteAlloc::parseHex(parts[1].constData(), msg, n))
        return;
    sendBytes(n, msg);
    if (n == 3 && msg[0] == 0x90)
        setKeyLed(msg[1], msg[2]);
}

bool CRemoteCtrlMng::sendStartMessages()
{
    for (const QString& m : m_startMessages)
        sendMessageText(m);
    return true;
}

bool CRemoteCtrlMng::sendPageMessages(int window, bool enter)
{
    if (window < 0 || window >= m_windowInfo.size())
        return false;
    const WINDOW_INFO& w = m_windowInfo[window];
    QStringList list;
    if (w.kind == 0 && w.paramPage)
        list = enter ? w.paramPage->enterMessages : w.paramPage->leaveMessages;
    else if (w.kind == 1 && w.listPage)
        list = enter ? w.listPage->enterMessages : w.listPage->leaveMessages;
    for (const QString& m : list)
        sendMessageText(m);
    return true;
}

bool CRemoteCtrlMng::sendEnterMessages(int window)
{
    return sendPageMessages(window, true);
}

bool CRemoteCtrlMng::sendLeaveMessages(int window)
{
    return sendPageMessages(window, false);
}

// ---- Display slots -------------------------------------------------------

int CRemoteCtrlMng::slotColumn(int slot, int line, int length) const
{
    if (slot < 0 || slot >= m_lcdAddrList.size())
        return 0;
    auto addr = [&](int s) { return int(line ? m_lcdAddrList[s].addr1 : m_lcdAddrList[s].addr2); };
    int c = addr(slot) - addr(0);
    const int limit = addr(m_lcdAddrList.size() - 1) - addr(0) + 6;
    if (c + length > limit)
        c = limit - length;
    return c < 0 ? 0 : c;
}

int CRemoteCtrlMng::slotMaxWidth(int slot, int line) const
{
    if (slot < 0 || slot >= m_lcdAddrList.size())
        return 0;
    return line ? m_lcdAddrList[slot].maxWidth1 : m_lcdAddrList[slot].maxWidth2;
}

void CRemoteCtrlMng::raiseSlotMaxWidth(int slot, int line, int width)
{
    if (slot < 0 || slot >= m_lcdAddrList.size())
        return;
    int32_t& w = line ? m_lcdAddrList[slot].maxWidth1 : m_lcdAddrList[slot].maxWidth2;
    if (width > w)
        w = width;
}

void CRemoteCtrlMng::resetSlotWidths()
{
    for (LCD_ADDR_LIST& s : m_lcdAddrList)
        s.maxWidth1 = s.maxWidth2 = 0;
}

// ---- Display messages ----------------------------------------------------

int CRemoteCtrlMng::lineMessage(uint8_t* out, int slot, int line, bool clear, const char* text, int length)
{
    if (!out || !text || length < 1 || m_lcdAddrList.isEmpty() || slot > m_lcdAddrList.size())
        return -1;
    char* image = lineImage(line);
    if (clear)
        std::memset(image, ' ', kLineWidth);
    const int column = slotColumn(slot, line, 0);
    if (column < kLineWidth)
        std::memcpy(image + column, text, size_t(std::min(length, kLineWidth - column)));
    const uint8_t header[6] = {0xF0, m_cMakerId, 0x10, m_cModelId, 0x0E, 0x60};
    std::memcpy(out, header, 6);
    out[6] = line ? m_lcdAddrList[0].addr1 : m_lcdAddrList[0].addr2;
    std::memcpy(out + 7, image, kLineWidth);
    out[7 + kLineWidth] = 0xF7;
    return kLineMessage;
}

int CRemoteCtrlMng::fieldMessage(uint8_t* out, int slot, int line, const char* text, int length)
{
    if (!out || !text || length < 1 || slot < 0 || slot >= m_lcdAddrList.size())
        return -1;
    const int column = slotColumn(slot, line, 0);
    // A field never runs past the end of its line, so the message stays
    // within its buffer whatever text it is given.
    if (column >= kLineWidth)
        return -1;
    length = std::min(length, kLineWidth - column);
    std::memcpy(lineImage(line) + column, text, size_t(length));
    const uint8_t header[6] = {0xF0, m_cMakerId, 0x10, m_cModelId, 0x0E, 0x60};
    std::memcpy(out, header, 6);
    const uint8_t address = line ? m_lcdAddrList[slot].addr1 : m_lcdAddrList[slot].addr2;
    int n = 6;
    if (slot == 0) {
        out[n++] = address;
    } else {
        out[n++] = uint8_t(address - 1);
        out[n++] = ' ';
    }
    std::memcpy(out + n, text, size_t(length));
    n += length;
    out[n++] = 0xF7;
    return n;
}

int CRemoteCtrlMng::textFieldMessage(uint8_t* out, int slot, int line, const QString& text, int width)
{
    QByteArray chars = text.toLatin1();
    int k = 0;
    if (chars.size() > 48) {
        chars.truncate(48);
    } else {
        for (k = 1; k <= 7 && 7 * k - 1 < chars.size(); ++k) {
        }
    }
    const int length = int(chars.size());
    const int slotCount = int(m_lcdAddrList.size());
    int fieldWidth = 7 * width - 1;
    if (length > fieldWidth)
        raiseSlotMaxWidth(slot, line, k);
    int start = slotColumn(slot, line, 0);
    const int fit = slotColumn(slot, line, length);
    bool overflow = false;
    if (fit < start) {
        raiseSlotMaxWidth(slot, line, k);
        overflow = true;
    }
    const int remembered = slotMaxWidth(slot, line);
    if (slot + 1 >= 0 && slot + 1 < slotCount && remembered + slot - 1 >= slotCount)
        overflow = true;
    if (slot == slotCount - 1 && remembered != 0)
        overflow = true;
    if (slot >= 0 && slot < slotCount && remembered != 0) {
        k = remembered;
        fieldWidth = 7 * remembered - 1;
    }
    if (overflow) {
        slot = slotCount - k;
        start = slotColumn(slot, line, 0);
    }
    char image[kLineWidth];
    std::memset(image, ' ', sizeof image);
    if (fit < kLineWidth)
        std::memcpy(image + fit, chars.constData(), size_t(std::min(length, kLineWidth - fit)));
    if (start >= kLineWidth)
        return -1;
    fieldWidth = std::min(fieldWidth, kLineWidth - start);
    return fieldMessage(out, slot, line, image + start, fieldWidth);
}

// ---- Page texts ----------------------------------------------------------

bool CRemoteCtrlMng::placeTitle(char* image, const REMOTE_LIST_PAGE* page) const
{
    if (!image || !page)
        return false;
    const QByteArray title = page->title.toLatin1();
    const int column = slotColumn(int(page->titleSlot), 1, 0);
    if (!title.isEmpty() && column < kLineWidth)
        std::memcpy(image + column, title.constData(), size_t(std::min<int>(title.size(), kLineWidth - column)));
    return true;
}

void CRemoteCtrlMng::fillEmpty(char* dest, int n) const
{
    if (n <= 0)
        return;
    if (m_bUseEmptyText == 1) {
        std::memset(dest, ' ', size_t(n));
        const int len = int(strnlen(m_cEmptyText.constData(), size_t(m_cEmptyText.size())));
        std::memcpy(dest, m_cEmptyText.constData(), size_t(std::min(n, len)));
    } else {
        std::memset(dest, m_cFillChar, size_t(n));
    }
}

bool CRemoteCtrlMng::placeParamName(char* image, const PARAM_STR_INFO* field) const
{
    if (!image || !field)
        return false;
    const int column = slotColumn(int(field->slot), 1, 0);
    const int w = std::min(int(7 * field->width) - 1, kLineWidth - column);
    if (w <= 0)
        return true;
    std::memset(image + column, ' ', size_t(w));
    if (field->kind == 1 && !field->text.isNull()) {
        const int n = std::min({w, int(field->length), int(field->text.size())});
        if (n > 0)
            std::memcpy(image + column, field->text.constData(), size_t(n));
        return true;
    }
    REMOTE_PRM_INFO info;
    IRemotePrmAccess* access = prm();
    if (access && field->address.size() >= 3
        && access->paramInfo(field->midiType, reinterpret_cast<const uint8_t*>(field->address.constData()), &info)
        && info.dispStyle != 0xFFFF) {
        const QByteArray name = info.name.toLatin1();
        std::memcpy(image + column, name.constData(), size_t(std::min<int>(w, name.size())));
    } else {
        fillEmpty(image + column, w);
    }
    return true;
}

// ---- Window tree ---------------------------------------------------------

int CRemoteCtrlMng::routeLength(const REMOTE_ROUTE& route) const
{
    for (int i = 0; i < int(route.size()); ++i) {
        if (route[i] == 0xFF)
            return i;
    }
    return -1;
}

int CRemoteCtrlMng::windowAt(const REMOTE_ROUTE& route) const
{
    if (routeLength(route) < 1)
        return -1;
    const int top = int8_t(route[0]);
    if (top < 0 || top >= m_topWindowTree.size())
        return -1;
    const TOP_WINDOW_TREE& t = m_topWindowTree[top];
    if (!t.root)
        return int(t.windowId);
    const int i = int8_t(route[1]);
    if (i < 0 || i >= int(t.root->size()))
        return -1;
    const windowTreeStruct& node = (*t.root)[i];
    if (node.children.empty() && node.windowId != 0xFFFFFFFF)
        return int(node.windowId);
    return walk(&node.children, route, 2);
}

const std::vector<windowTreeStruct>* CRemoteCtrlMng::rootAt(const REMOTE_ROUTE& route) const
{
    if (routeLength(route) < 1)
        return nullptr;
    const int top = int8_t(route[0]);
    if (top < 0 || top >= m_topWindowTree.size())
        return nullptr;
    return m_topWindowTree[top].root.get();
}

int CRemoteCtrlMng::childCountAt(const REMOTE_ROUTE& route) const
{
    const std::vector<windowTreeStruct>* r = rootAt(route);
    if (!r)
        return -1;
    const std::vector<windowTreeStruct>& root = *r;
    if (route[1] == 0xFF)
        return int(root.size());
    const int i = int8_t(route[1]);
    if (i < 0 || i >= int(root.size()) || root[i].children.empty())
        return -1;
    if (route[2] == 0xFF)
        return int(root[i].children.size());
    return walk(&root[i].children, route, 2);
}

int CRemoteCtrlMng::displayAt(const REMOTE_ROUTE& route) const
{
    const std::vector<windowTreeStruct>* r = rootAt(route);
    if (!r)
        return -1;
    const std::vector<windowTreeStruct>& root = *r;
    const int i = int8_t(route[1]);
    if (i < 0 || i >= int(root.size()))
        return -1;
    if (root[i].children.empty() || route[2] == 0xFF)
        return int(root[i].displayId);
    return walk(&root[i].children, route, 2);
}
