// Display pages: choosing the current page in the window tree (button
// jumps, the selected part, page stepping), drawing a page on the two lines,
// and the fader values shown over the value line.

#include "CRemoteCtrlMng.h"

#include "CPrmCtrl.h"
#include "DefRows.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

namespace {
// The body is empty, but the arguments are still evaluated at each call, so an index used inside a
// trace call has to be valid there too.
void trace(const char*, ...) {}

// Two values count as a wildcard in the jump and window tables. The shift test in SetCurrentDisp
// differs: it accepts 0xFFFFFFFF alone.
bool anyValue(uint32_t v)
{
    return v == 0xFFFFFFFE || v == 0xFFFFFFFF;
}

// Copies at most n characters of text into dest.
void putText(char* dest, int n, const QByteArray& text, int length)
{
    // The smallest of room, declared length and real size wins, and a count of zero or less copies
    // nothing. No padding or terminator is added, so callers fill dest with blanks first.
    const int k = std::min({n, length, int(text.size())});
    if (k > 0)
        std::memcpy(dest, text.constData(), size_t(k));
}
}  // namespace

int CRemoteCtrlMng::guiWindowOf(const REMOTE_ROUTE& route) const
{
    // Levels are unsigned bytes. Read as int8_t, a 0xFF level becomes -1 and fails the range
    // check, so a route without a top entry gives window 0.
    const int top = int8_t(route[0]);
    if (top < 0 || top >= m_topWindowTree.size())
        return 0;
    return m_topWindowTree[top].guiWindow;
}

// Remembers the whole route under the form of its top entry; ChangeLcdPage takes it back when it
// returns to that form. It has to run while m_cCurrentTreeRoute still describes the page being
// left.
void CRemoteCtrlMng::saveRouteToForm()
{
    const int top = int8_t(m_cCurrentTreeRoute[0]);
    if (top < 0 || top >= m_topWindowTree.size())
        return;
    const uint32_t form = m_topWindowTree[top].form;
    if (form < uint32_t(m_windFormInfo.size()))
        m_windFormInfo[int(form)].route = m_cCurrentTreeRoute;
}

// Reports the page the current route leads to, so the route must be updated before the call. The
// third signal argument carries the old window only when the caller asked for the test, the window
// really changed and button 44 is not held; otherwise it is -1.
void CRemoteCtrlMng::routeChangeNotice(int old, bool testChanged)
{
    const int id = guiWindowOf(m_cCurrentTreeRoute);
    const int sub = int8_t(m_cCurrentTreeRoute[1]);
    if (!isHeld(44) && testChanged && id != old) {
        qDebug("SetCurrentDisp: %d %d (%d)\n", id, sub, old);
        emit openGuiWindow(id, sub, old);
    } else {
        qDebug("SetCurrentDisp: %d %d\n", id, sub);
        emit openGuiWindow(id, sub, -1);
    }
    // Callers have just drawn the page, so the next encoder turn or knob press need not draw it
    // again before editing.
    m_bWindowPending = 0;
}

// Carries out the jump rows set up for a button. The loop does not stop at a match, so a later row
// for the same button that also fits jumps again, starting from the route the first one set.
void CRemoteCtrlMng::SetCurrentDisp(int button)
{
    if (button < 0 || button >= m_keyInfo.size())
        return;
    for (int j = 0; j < m_keyOnJumpInfo.size(); ++j) {
        const KEY_ON_JUMP_INFO jump = m_keyOnJumpInfo[j];
        if (jump.button != uint32_t(button))
            continue;
        if (jump.shift != 0xFFFFFFFF && jump.shift != uint32_t(shiftState()))
            continue;
        // A row with a real hold button fits only while that button is down. The index is checked
        // against the key table before isPressed is asked.
        if (!anyValue(jump.hold) && !(jump.hold < uint32_t(m_keyInfo.size()) && isPressed(int(jump.hold))))
            continue;
        const int length = routeLength(m_cCurrentTreeRoute);
        if (length < 1)
            return;
        const int old = guiWindowOf(m_cCurrentTreeRoute);
        // Saving the route and sending the leave messages both depend on the old route, so they
        // come before the loop below overwrites it.
        saveRouteToForm();
        sendLeaveMessages(windowAt(m_cCurrentTreeRoute));
        const int target = windowAt(jump.target);
        sendEnterMessages(target);
        drawWindow(target);
        for (int i = 0; i < length; ++i)
            m_cCurrentTreeRoute[i] = jump.target[i];
        routeChangeNotice(old, true);
        const int top = int8_t(m_cCurrentTreeRoute[0]);
        const bool shiftPage = top >= 0 && top < m_topWindowTree.size() && m_topWindowTree[top].shift != 0;
        // The LED follows the shift setting of the page jumped to, so it stays in step when a jump
        // crosses between shifted and unshifted pages.
        setLed(26, shiftPage ? 127 : 0);
    }
}

// Finds the top entry that fits the shift state and the selected part, then moves the route there.
// The first fitting row wins, so the order of the table decides between a wildcard row and an
// exact one. Without a match the current page stays.
void CRemoteCtrlMng::ChangeLcdPage()
{
    const int shift = shiftState();
    int match = -1;
    for (int i = 0; i < m_topWindowTree.size() && match < 0; ++i) {
        const TOP_WINDOW_TREE& t = m_topWindowTree[i];
        if (!((t.shift == 0 && shift == 0) || (t.shift == 1 && shift == 1)))
            continue;
        // Three ways to fit: both fields are wildcards; channel 8 with a wildcard bank, for the
        // part numbered 8 * m_iBankCount; or an exact part. Bank 1 with channel 3 means part 3 + 8
        // * 1 = 11. The sum is 64-bit so that large table values cannot wrap round to a real part
        // number.
        if (anyValue(t.bank) && anyValue(t.channel))
            match = i;
        else if (anyValue(t.bank) && t.channel == 8 && m_iSelectedPart == 8 * m_iBankCount)
            match = i;
        else if (!anyValue(t.bank) && !anyValue(t.channel)
                 && int64_t(t.channel) + 8 * int64_t(t.bank) == int64_t(m_iSelectedPart))
            match = i;
    }
    if (match < 0)
        return;
    trace("ChangeLcdPage:%s\n", m_topWindowTree[match].name.toLatin1().constData());

    const int top = int8_t(m_cCurrentTreeRoute[0]);
    // With no usable current page there is nothing to save or leave. The route goes back to the
    // top route, and this call draws nothing.
    if (top < 0 || top >= m_topWindowTree.size() || m_topWindowTree[top].guiWindow < 0) {
        trace("INVALID! : m_cCurrentTreeRoute[0] = %d\n", top);
        m_cCurrentTreeRoute = m_cTopTreeRoute;
        return;
    }
    const int old = m_topWindowTree[top].guiWindow;
    saveRouteToForm();
    sendLeaveMessages(windowAt(m_cCurrentTreeRoute));

    const uint32_t form = m_topWindowTree[match].form;
    // Entries that share a form differ only in the top level, so the deeper levels stay and the
    // user keeps the same sub-page for another part.
    if (form == m_topWindowTree[top].form) {
        m_cCurrentTreeRoute[0] = uint8_t(match);
    } else {
        const int previous = routeLength(m_cCurrentTreeRoute);
        // The depth is used as an index further down, so a negative one must not get past this
        // point.
        if (previous < 0) {
            m_cCurrentTreeRoute = m_cTopTreeRoute;
            return;
        }
        if (form < uint32_t(m_windFormInfo.size()))
            m_cCurrentTreeRoute = m_windFormInfo[int(form)].route;
        // The saved route still names the top entry under which the form was last left, so it is
        // replaced by the one just found.
        m_cCurrentTreeRoute[0] = uint8_t(match);
        // Cuts the restored route to the depth of the page being left. With a previous depth of 2,
        // a saved route 4, 1, 3 becomes match, 1, 0xFF.
        m_cCurrentTreeRoute[previous] = 0xFF;
    }

    const int w = windowAt(m_cCurrentTreeRoute);
    // If the route leads to no window it stays changed, but nothing is drawn and the GUI gets no
    // notice.
    if (w >= 0) {
        sendEnterMessages(w);
        drawWindow(w);
        routeChangeNotice(old, true);
        resetSlotWidths();
    }
}

// Moves one page back or forward at the deepest level and carries into the level above at either
// end. All the arithmetic is done on a copy, so the leave messages can still be sent for the old
// page. At least two levels are needed, because the carry changes the parent.
void CRemoteCtrlMng::stepPage(int direction)
{
    const int length = routeLength(m_cCurrentTreeRoute);
    if (length < 2)
        return;
    REMOTE_ROUTE route = m_cCurrentTreeRoute;
    const int lastAt = length - 1;
    const int parentAt = length - 2;

    // The lambdas capture route by reference, so after the parent has moved they answer for the
    // new parent. The order of the calls below relies on this.
    auto parentRoute = [&route, lastAt]() {
        REMOTE_ROUTE r = route;
        r[lastAt] = 0xFF;
        return r;
    };
    // The parent's siblings: below the top level the grandparent's
    // children, at the top level the top entries themselves.
    auto siblingCount = [&]() {
        if (parentAt == 0)
            return int(m_topWindowTree.size());
        // For route 1, 3, 0 the parent is the 3, and cutting there leaves 1, whose children are
        // counted.
        REMOTE_ROUTE r = route;
        r[parentAt] = 0xFF;
        return childCountAt(r);
    };
    auto parentForward = [&]() {
        const int count = siblingCount();
        // Wraps past the end: with three siblings, 2 goes to 0. parentBack does the reverse, 0 to
        // 2, and gives 0 when there are no siblings.
        route[parentAt] = int(route[parentAt]) < count - 1 ? uint8_t(route[parentAt] + 1) : 0;
    };
    auto parentBack = [&]() {
        const int count = siblingCount();
        route[parentAt] = route[parentAt] > 0 ? uint8_t(route[parentAt] - 1) : uint8_t(std::max(count - 1, 0));
    };
    auto lastOfParent = [&]() {
        const int n = childCountAt(parentRoute());
        return uint8_t(std::max(n - 1, 0));
    };

    // While button 49 is held and the parent has a designated child, a step goes to that child
    // instead of the neighbour. With child 3 designated, a forward step from 1 lands on 3, and one
    // from 3 moves on to the next parent's designated child.
    const bool hold = isHeld(49);
    const int designated = displayAt(parentRoute());
    const int childCount = childCountAt(parentRoute());
    const int last = route[lastAt];
    if (direction > 0) {
        if (!hold || designated < 0) {
            if (last < childCount - 1) {
                route[lastAt] = uint8_t(last + 1);
            } else {
                route[lastAt] = 0;
                parentForward();
            }
        } else if (last < designated) {
            route[lastAt] = uint8_t(designated);
        } else {
            parentForward();
            const int d = displayAt(parentRoute());
            route[lastAt] = d < 0 ? 0 : uint8_t(d);
        }
    } else {
        if (!hold || designated < 0) {
            if (last > 0) {
                route[lastAt] = uint8_t(last - 1);
            } else {
                // The parent has to move first, because lastOfParent counts the children of the
                // parent in route at that moment.
                parentBack();
                route[lastAt] = lastOfParent();
            }
        } else if (last > designated) {
            route[lastAt] = uint8_t(designated);
        } else {
            parentBack();
            const int d = displayAt(parentRoute());
            // Without a designated child, a backward step enters the new parent at its last child,
            // while a forward step enters at child 0.
            route[lastAt] = d < 0 ? lastOfParent() : uint8_t(d);
        }
    }

    sendLeaveMessages(windowAt(m_cCurrentTreeRoute));
    for (int i = 0; i < length; ++i)
        m_cCurrentTreeRoute[i] = route[i];
    const int w = windowAt(m_cCurrentTreeRoute);
    if (w >= 0) {
        sendEnterMessages(w);
        drawWindow(w);
        routeChangeNotice(-1, false);
        resetSlotWidths();
    }
}

// ---- Drawing ---------------------------------------------------------------

void CRemoteCtrlMng::drawFieldValue(char* line, int column, int n, uint16_t midiType, const QByteArray& address,
                                    uint32_t special, bool longText, int mask, uint32_t table)
{
    // Writes one value into n characters of the line, or the empty pattern when the address is too
    // short, the parameter cannot be read or it is marked as not valid. The request points into
    // address, which therefore has to outlive this call.
    if (address.size() < 3) {
        fillEmpty(line + column, n);
        return;
    }
    PRM_REQUEST req = fieldRequest(midiType, address, special);
    QString text;
    if (!readParamText(req, &text, longText, 1) || !req.valid) {
        fillEmpty(line + column, n);
        return;
    }
    // A masked field is reduced to 0 or 1 before the style lookup, so its table needs entries for
    // those two numbers only. Mask 0x04 on value 0x06 gives 1.
    if (validMask(mask)) {
        const uint32_t value = (uint32_t(req.value) & m_bitMask[mask].mask) ? 1 : 0;
        req.value = int32_t(value);
    }
    QByteArray chars = text.toLatin1();
    if (table < uint32_t(m_dispStyleInfo.size()) && m_dispStyleInfo[int(table)]) {
        // The search runs to the end, so the last entry with the same number supplies the text.
        for (const DISP_STYLE& s : m_dispStyleInfo[int(table)]->values) {
            if (DefRows::toInt(s.number.constData()) == req.value)
                chars = s.text;
        }
    }
    putText(line + column, n, chars, int(chars.size()));
}

void CRemoteCtrlMng::drawValueField(char* line, const VARIA_STR_INFO& f)
{
    // A field of another bank returns before the blanks are written, so fields of different banks
    // can share a slot without erasing each other.
    if (f.bank != 0xFFFFFFFF && f.bank != uint32_t(m_iCurrentBank))
        return;
    const int column = slotColumn(int(f.slot), 0, 0);
    // Each slot is seven characters wide and the last one stays free as a gap: width 2 gives 13
    // characters. The count is cut at the end of the line, and width 0 gives -1 and draws nothing.
    const int n = std::min(int(f.width * 7) - 1, kLineWidth - column);
    if (n <= 0)
        return;
    std::memset(line + column, ' ', size_t(n));
    // Kind 1 with text is a fixed string. Kind 1 without text shows the parameter in its short
    // form, and other kinds use the long form.
    if (f.kind == 1 && !f.text.isNull()) {
        putText(line + column, n, f.text, f.length);
        return;
    }
    drawFieldValue(line, column, n, f.midiType, f.address, f.special, f.kind != 1, f.bitMask, f.dispStyle);
}

void CRemoteCtrlMng::drawParamField(char* line, const PARAM_STR_INFO& f)
{
    const int column = slotColumn(int(f.slot), 1, 0);
    const int n = std::min(int(f.width * 7) - 1, kLineWidth - column);
    if (n <= 0)
        return;
    std::memset(line + column, ' ', size_t(n));
    // A field one slot wide has 1 * 7 - 1 = 6 characters, which is just the length of the short
    // text.
    drawFieldValue(line, column, n, f.midiType, f.address, f.special, f.width != 1, f.bitMask, f.dispStyle);
}

// Builds both lines in full before sending either, so a page that turns out to be unusable leaves
// the surface as it was. The caller handles enter messages and the route; this function only
// draws.
bool CRemoteCtrlMng::drawWindow(int window)
{
    if (window < 0 || window >= m_windowInfo.size())
        return false;
    const WINDOW_INFO info = m_windowInfo[window];
    char label[kLineWidth];
    char value[kLineWidth];
    std::memset(label, ' ', sizeof label);
    std::memset(value, ' ', sizeof value);
    if (info.kind == 0) {
        if (!info.paramPage)
            return false;
        const REMOTE_FIELD_SET& set = m_bAltSelect ? info.paramPage->setB : info.paramPage->setA;
        for (const CONST_STR_INFO& c : set.constStr) {
            if (c.bank != 0xFFFFFFFF && c.bank != uint32_t(m_iCurrentBank))
                continue;
            if (c.text.isNull())
                return false;
            const int column = slotColumn(int(c.slot), 1, 0);
            putText(label + column, kLineWidth - column, c.text, c.length);
        }
        for (const VARIA_STR_INFO& f : set.variaStr)
            drawValueField(value, f);
    } else if (info.kind == 1) {
        if (!info.listPage)
            return false;
        // The normal view has names above values. The alternate view puts the title on the label
        // line and moves the names down to the value line.
        if (m_bAltSelect == 0) {
            for (const PARAM_STR_INFO& f : info.listPage->params)
                placeParamName(label, &f);
            for (const PARAM_STR_INFO& f : info.listPage->params)
                drawParamField(value, f);
        } else {
            placeTitle(label, info.listPage.get());
            for (const PARAM_STR_INFO& f : info.listPage->params)
                placeParamName(value, &f);
        }
    } else {
        return false;
    }
    uint8_t msg[kMaxFieldMessage];
    int n = lineMessage(msg, 0, 1, true, label, kLineWidth);
    if (n < 0)
        return false;
    sendBytes(n, msg);
    n = lineMessage(msg, 0, 0, true, value, kLineWidth);
    if (n < 0)
        return false;
    sendBytes(n, msg);
    return true;
}

bool CRemoteCtrlMng::refreshWindowValues()
{
    // Renews the value line alone, without label, enter or leave messages. It returns false only
    // if the route leads to no window; a window without a page sends blanks.
    const int w = windowAt(m_cCurrentTreeRoute);
    if (w < 0 || w >= m_windowInfo.size())
        return false;
    const WINDOW_INFO info = m_windowInfo[w];
    char value[kLineWidth];
    std::memset(value, ' ', sizeof value);
    if (info.kind == 0 && info.paramPage) {
        for (const VARIA_STR_INFO& f : info.paramPage->setA.variaStr)
            drawValueField(value, f);
    } else if (info.kind == 1 && info.listPage) {
        for (const PARAM_STR_INFO& f : info.listPage->params)
            drawParamField(value, f);
    }
    uint8_t msg[kMaxFieldMessage];
    const int n = lineMessage(msg, 0, 0, true, value, kLineWidth);
    if (n > 0)
        sendBytes(n, msg);
    requestDeferredUpdate();
    return true;
}

void CRemoteCtrlMng::showFaderPage()
{
    const int first = uint8_t(8 * m_iCurrentBank);
    // All eight parts of the bank must exist, since the loop reads them without a further check.
    if (first + 8 > m_partInfo.size())
        return;
    uint8_t valueMsg[kMaxFieldMessage];
    int valueLength = -1;
    for (int i = 0; i < 8; ++i) {
        // Scales 0..1023 to 0..127 with rounding: 512 gives 65535 / 1023 = 64, and 1023 gives 127.
        const uint32_t v = (m_partInfo[first + i].faderPos * 127 + 511) / 1023;
        const QByteArray text = QByteArray::number(v);
        // Eight calls build one message in the same buffer. Only the first starts it, and the
        // length from the last call is the one sent.
        valueLength = lineMessage(valueMsg, i, 0, i == 0, text.constData(), int(text.size()));
        if (valueLength < 0)
            return;
    }
    uint8_t labelMsg[kMaxFieldMessage];
    const int labelLength = lineMessage(labelMsg, 0, 1, true, "FADER", 5);
    if (labelLength < 0)
        return;
    sendBytes(labelLength, labelMsg);
    sendBytes(valueLength, valueMsg);
    requestDeferredUpdate();
    // The fader values now cover the page, so the next encoder turn or knob press draws the page
    // again before it edits.
    m_bWindowPending = 1;
}

void CRemoteCtrlMng::showFaderValue(int part)
{
    if (part < 0 || part >= m_partInfo.size())
        return;
    const int64_t bankStart = 8 * int64_t(m_iCurrentBank);
    // Only a part in the visible bank has a slot: in bank 1, part 10 goes to slot 2. For other
    // parts just the deferred update is requested.
    if (bankStart <= part && part < bankStart + 8) {
        char field[6];
        // Blanks fill the whole field so that a short number wipes a longer one: 5 after 127
        // leaves no digits behind.
        std::memset(field, ' ', sizeof field);
        const QByteArray text = QByteArray::number((m_partInfo[part].faderPos * 127 + 511) / 1023);
        std::memcpy(field, text.constData(), size_t(std::min<int>(6, text.size())));
        uint8_t msg[kMaxFieldMessage];
        const int n = fieldMessage(msg, int(part - bankStart), 0, field, 6);
        if (n > 0)
            sendBytes(n, msg);
    }
    requestDeferredUpdate();
}
