/*
 * Answers the manager's basic state queries, sends its raw messages and provides the gate through
 * which the facade reaches it. Button queries check the index against m_keyInfo, which is empty
 * until configured. The RemoteGate helpers ask remoteControlAvailable before they touch
 * remoteCtrl, so a closed gate leaves the manager alone.
 */
#include "CRemoteCtrlMng.h"

#include "CPrmCtrl.h"

#include <TMIDIProxyInOut.h>

#include <QMutexLocker>

#include <cstring>

IRemotePrmAccess::~IRemotePrmAccess() = default;
IRemoteVoiceBanks::~IRemoteVoiceBanks() = default;

CRemoteCtrlMng::CRemoteCtrlMng(CPrmCtrl* owner) : QObject(nullptr), m_pPrmCtrl(owner)
{
    std::memset(m_lcdLine, 0, sizeof m_lcdLine);
}

CRemoteCtrlMng::~CRemoteCtrlMng()
{
    QMutexLocker lock(&m_lock);
    if (m_bModeLedLit == 1)
        setLed(41, 0);
    // The tables free their records themselves.
}

IRemotePrmAccess* CRemoteCtrlMng::prm() const
{
    return m_pPrmCtrl ? m_pPrmCtrl->remotePrmAccess() : nullptr;
}

bool CRemoteCtrlMng::remotePortPresent() const
{
    return m_pPrmCtrl && m_pPrmCtrl->remoteAvailable() != 0;
}

bool CRemoteCtrlMng::remoteModeRequested() const
{
    return m_pPrmCtrl && m_pPrmCtrl->remoteEnable() != 0;
}

bool CRemoteCtrlMng::isHeld(int button) const
{
    return button >= 0 && button < m_keyInfo.size() && m_keyInfo[button].pressValue != 0;
}

// A velocity of 64 counts as held but not as pressed.
bool CRemoteCtrlMng::isPressed(int button) const
{
    return button >= 0 && button < m_keyInfo.size() && m_keyInfo[button].pressValue == 127;
}

// Shift follows the LED value last sent to button 26, not its key press; a table too short to hold
// that button reads as off.
int CRemoteCtrlMng::shiftState() const
{
    return m_keyInfo.size() > 26 && m_keyInfo[26].ledState == 127 ? 1 : 0;
}

void CRemoteCtrlMng::sendBytes(int length, const uint8_t* bytes)
{
    if (m_pPrmCtrl && length > 0)
        m_pPrmCtrl->sendOut(1, bytes, length);
}

void CRemoteCtrlMng::sendShortMessage(uint8_t status, uint8_t data1, uint8_t data2)
{
    const uint8_t msg[3] = {status, data1, data2};
    sendBytes(3, msg);
}

void CRemoteCtrlMng::setReply(const uint8_t* address)
{
    if (!address) {
        m_pReply = nullptr;
        return;
    }
    // The three bytes are copied so that m_pReply does not depend on the caller's buffer; the next
    // address overwrites them in place.
    std::memcpy(m_replyBytes, address, 3);
    m_pReply = m_replyBytes;
}

void CRemoteCtrlMng::startUpdateTimer(int intervalMs)
{
    // A running timer keeps its interval when this is called again. startTimer returns 0 on
    // failure, so a later call can retry.
    if (m_iTimerId == 0)
        m_iTimerId = startTimer(intervalMs);
}

// ---- Gate ------------------------------------------------------------------

namespace RemoteGate {

const uint8_t* receiveRemoteMessage(CPrmCtrl* ctrl, const uint8_t* data, int length)
{
    if (!ctrl || !ctrl->remoteControlAvailable())
        return nullptr;
    uint8_t m[3] = {0, 0, 0};
    // A two-byte message C0 05 is passed on as C0 05 00, and bytes after the third are dropped.
    for (int i = 0; i < 3 && data && i < length; ++i)
        m[i] = data[i];
    const uint8_t* focus = nullptr;
    ctrl->remoteCtrl().receiveMIDI(m[0], m[1], m[2], true, &focus);
    return focus;
}

bool connectOpenGuiWindow(CPrmCtrl* ctrl, QObject* receiver, const char* member)
{
    if (!ctrl || !ctrl->remoteControlAvailable() || !receiver || !member)
        return false;
    // A direct connection runs the receiver's member in the emitting thread, before the emit
    // returns. The member string is matched at run time, so a wrong signature gives false.
    return QObject::connect(&ctrl->remoteCtrl(), SIGNAL(openGuiWindow(int, int, int)), receiver, member,
                            Qt::DirectConnection);
}

void refreshAfterLoad(CPrmCtrl* ctrl)
{
    if (ctrl && ctrl->remoteControlAvailable())
        ctrl->remoteCtrl().update(15);
}

void linkVoiceBanks(CPrmCtrl* ctrl, IRemoteVoiceBanks* banks)
{
    // The manager stores just the pointer, so banks must stay alive until it is replaced or no
    // longer used.
    if (ctrl && ctrl->remoteControlAvailable())
        ctrl->remoteCtrl().setVoiceBanks(banks);
}

}  // namespace RemoteGate
