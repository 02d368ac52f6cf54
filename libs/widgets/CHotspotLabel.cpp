/*
 * Turns mouse and key input on a label into hotspot signals, and opens an add-on's editor in
 * answer to a double click. The label tests button and place, then emits; EditorOpener compares
 * the reported state with its own, asks the client services for the window, sets the channel and
 * shows it. The opener is a child of the label, but it holds the proxy as a plain pointer, so the
 * proxy has to outlive it.
 */
#include "CHotspotLabel.h"

#include <IClientServices.h>
#include "NS_Utilities.h"

#include <TMemProxy.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRect>
#include <QVariant>

namespace {
// Button bits of the old toolkit; the modifier bits are NS_Utilities'.
constexpr int kLeftButton = 0x01;
constexpr int kRightButton = 0x02;
constexpr int kMidButton = 0x04;

int buttonBit(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return kLeftButton;
    case Qt::RightButton:
        return kRightButton;
    case Qt::MiddleButton:
        return kMidButton;
    default:
        return 0;
    }
}
} // namespace

CHotspotLabel::CHotspotLabel(QWidget* parent, const char*)
    : CLabelDisplay(parent, nullptr)
{
}

CHotspotLabel::ButtonState CHotspotLabel::buttonState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    int state = 0;
    if (buttons & Qt::LeftButton)
        state |= kLeftButton;
    if (buttons & Qt::RightButton)
        state |= kRightButton;
    if (buttons & Qt::MiddleButton)
        state |= kMidButton;
    if (modifiers & Qt::ShiftModifier)
        state |= NS_Utilities::ShiftButton;
    if (modifiers & Qt::ControlModifier)
        state |= NS_Utilities::ControlButton;
    if (modifiers & Qt::AltModifier)
        state |= NS_Utilities::AltButton;
    return state;
}

bool CHotspotLabel::inHotSpot(const QPoint& p) const
{
    // Strictly inside; the null rectangle holds no point.
    if (m_hotSpot.isNull())
        return false;
    // QRect::right is left + width - 1, so a spot at x 10 with width 20 has its edges at 10 and 29
    // and takes x from 11 to 28.
    return p.x() > m_hotSpot.left() && p.x() < m_hotSpot.right() && p.y() > m_hotSpot.top()
        && p.y() < m_hotSpot.bottom();
}

void CHotspotLabel::mousePressEvent(QMouseEvent* e)
{
    if ((buttonBit(e->button()) & m_hotButtons) && inHotSpot(e->position().toPoint()))
        emit hotspotClicked();
    e->accept();
}

void CHotspotLabel::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Double clicks count for the left button alone, whatever m_hotButtons holds, and both forms
    // of the signal go out.
    if (e->button() == Qt::LeftButton && inHotSpot(e->position().toPoint())) {
        emit hotspotDoubleClicked();
        // The state held before the event: the modifiers and any other buttons.
        emit hotspotDoubleClicked(buttonState(e->buttons() & ~e->button(), e->modifiers()));
    }
    e->accept();
}

void CHotspotLabel::keyPressEvent(QKeyEvent* e)
{
    if (focusColor().isValid() && hasFocus()) {
        // The keypad's Enter arrives as Key_Enter, so it is ignored below and can go on to the
        // parent.
        if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return) {
            emit hotspotClicked();
            return;
        }
        e->ignore();
        return;
    }
    e->accept();
}

// ---- opener

EditorOpener::EditorOpener(CHotspotLabel* label, TMemProxy* proxy, const V_GUID& addOnId, int editorNumber,
                           ButtonState buttons, int channelOffset)
    : QObject(label)
    , m_addOnId(addOnId)
    , m_editorNumber(editorNumber)
    , m_buttons(buttons)
    , m_proxy(proxy)
    , m_channelOffset(channelOffset)
{
    // Just one of the two signals gets connected, since the label emits both for a double click
    // and the editor would open twice. The plain one is the fallback when the first connection
    // fails.
    if (label && proxy) {
        if (!connect(label, SIGNAL(hotspotDoubleClicked(int)), this, SLOT(openAnEditor(int))))
            connect(label, SIGNAL(hotspotDoubleClicked()), this, SLOT(openAnEditor()));
    }
}

void EditorOpener::openAnEditor()
{
    openAnEditor(NS_Utilities::modifierState());
}

void EditorOpener::openAnEditor(int state)
{
    // -1 takes any state; otherwise the match is exact, not a mask, so 0 opens only with no
    // modifier and no other button held.
    if (m_buttons != -1 && state != m_buttons)
        return;
    if (!m_proxy || !m_proxy->memAPI())
        return;
    IClientServices* services = m_proxy->memAPI()->MAPI_cs();
    if (!services)
        return;
    QWidget* window = nullptr;
    const QUuid id = m_addOnId.toQUuid();
    if (services->openEditor(&id, m_editorNumber, &window, nullptr, false) != 0 || !window)
        return;
    // The window learns its channel before it is shown.
    window->setProperty("channel", static_cast<int>(static_cast<qint16>(m_proxy->middle())) + m_channelOffset);
    window->show();
    window->setFocus();
}
