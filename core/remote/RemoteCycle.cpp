// The update cycle: refresh steps by flag, the pass after every remote
// message, and the deferred update that the timer carries out.

#include "CRemoteCtrlMng.h"

#include "CPrmCtrl.h"

#include <QMutexLocker>
#include <QTimerEvent>

namespace {
void trace(const char*, ...) {}
}  // namespace

void CRemoteCtrlMng::copyTopRoute()
{
    for (int i = 0; i < int(m_cTopTreeRoute.size()); ++i) {
        m_cCurrentTreeRoute[i] = m_cTopTreeRoute[i];
        if (m_cTopTreeRoute[i] == 0xFF)
            break;
    }
}

void CRemoteCtrlMng::update(unsigned int flags)
{
    QMutexLocker lock(&m_lock);
    if (m_iRemoteMode != 1)
        return;
    if (flags == 15) {
        sendStartMessages();
        copyTopRoute();
        resetSurface();
        drawAndEnterCurrentWindow();
        readFaderParams();
        sendFaders();
    } else {
        if (flags & 32) {
            if (remotePortPresent()) {
                m_bRemoteEnabled = 1;
                if (remoteModeRequested()) {
                    setLed(41, 127);
                    m_iRemoteMode = 1;
                    m_bModeLedLit = 1;
                } else {
                    setLed(41, 0);
                    m_iRemoteMode = 0;
                    m_bModeLedLit = 0;
                }
            } else {
                m_bRemoteEnabled = 0;
            }
        }
        if (flags & 64) {
            setLed(41, 0);
            m_iRemoteMode = 0;
        }
        if (flags & 8) {
            sendStartMessages();
            copyTopRoute();
        }
        if (flags & 2)
            resetSurface();
        if (flags & 1)
            redrawCurrentWindow();
        if (flags & 4) {
            readFaderParams();
            sendFaders();
        }
        if (flags & 16)
            setLed(41, 0);
        if (flags & 128) {
            if (m_bWindowPending == 1)
                redrawCurrentWindow();
            else
                refreshWindowValues();
        }
    }
    m_bWindowPending = 0;
    resetSlotWidths();
    m_bModeLedLit = 1;
}

void CRemoteCtrlMng::processInput()
{
    if (m_iRemoteMode != 1)
        return;
    for (int i = 0; i < m_encoderInfo.size(); ++i) {
        const unsigned e = m_encoderInfo[i].number & 0xFF;
        const int32_t v = m_encoderInfo[i].value;
        if (v > 0)
            applyEncoderSteps(e, true, uint8_t(v));
        else if (v < 0)
            applyEncoderSteps(e, false, uint8_t(0u - uint32_t(v)));
        trace(" No.%d : %d\n", e, v);
    }
    resetEncoders();

    const int64_t bankStart = 8 * int64_t(m_iCurrentBank);
    for (int p = 0; p < m_partInfo.size(); ++p) {
        if (!m_partInfo[p].faderMoved)
            continue;
        applyFaderToParam(uint8_t(p), m_partInfo[p].faderPos);
        if (bankStart <= p && p < bankStart + 8) {
            if (m_bWindowPending == 1)
                showFaderValue(p);
            else
                showFaderPage();
        }
        m_partInfo[p].faderMoved = 0;
    }

    if (m_bMasterFaderMoved) {
        applyFaderToParam(uint8_t(8 * m_iBankCount), m_uiMasterFader);
        m_bMasterFaderMoved = 0;
    }

    if (m_bFaderBankChanged == 1) {
        sendFaders();
        if (m_iFaderBank == m_iCurrentBank)
            m_bFaderBankChanged = 0;
        m_iFaderBank = m_iCurrentBank;
    }

    for (int b = 18; b <= 25; ++b) {
        if (m_knobPressCount[b - 18] != 0) {
            knobButtonPressed(b);
            m_knobPressCount[b - 18] = 0;
        }
    }
}

void CRemoteCtrlMng::enterRemoteMode()
{
    refreshLeds();
    showSelectLed();
    showChannelLeds();
    readFaderParams();
    sendFaders();
    drawAndEnterCurrentWindow();
    m_bWindowPending = 0;
    resetSlotWidths();
    m_bModeLedLit = 1;
}

void CRemoteCtrlMng::drawAndEnterCurrentWindow()
{
    const int w = windowAt(m_cCurrentTreeRoute);
    redrawCurrentWindow();
    if (w >= 0)
        sendEnterMessages(w);
}

void CRemoteCtrlMng::redrawCurrentWindow()
{
    const int w = windowAt(m_cCurrentTreeRoute);
    if (w < 0)
        return;
    drawWindow(w);
    m_bWindowPending = 0;
    resetSlotWidths();
}

void CRemoteCtrlMng::requestDeferredUpdate()
{
    m_uiPendingFlags |= 1;
    const int ticks = m_iUpdateDelay / 100;
    m_iCountdown = ticks < 1 ? 1 : ticks;
}

void CRemoteCtrlMng::timerEvent(QTimerEvent* event)
{
    if (!event || event->timerId() != m_iTimerId)
        return;
    QMutexLocker lock(&m_lock);
    if (m_iCountdown == -1)
        return;
    const int32_t was = m_iCountdown--;
    if (was == 1 && m_uiPendingFlags != 0) {
        update(m_uiPendingFlags);
        m_uiPendingFlags = 0;
    }
}

void CRemoteCtrlMng::OnTimer()
{
    QMutexLocker lock(&m_lock);
    if (m_uiPendingFlags != 0) {
        update(m_uiPendingFlags);
        m_uiPendingFlags = 0;
    }
}
