/*
 * Makes a radio button stand for one value of a bound parameter: switching it on writes that
 * value, and an arriving value switches it on or off. Both directions meet in the stateChanged
 * signal, which handleStateChanged tells apart by the state number. reportState sends a change of
 * the button itself and must run before an exclusive group switches off the others. The mouse
 * handlers keep a pressed mark, which paintEvent turns into a picture and which blocks further
 * presses.
 */
#include "CRadioButton.h"

#include "BoundControl.h"
#include "NS_Utilities.h"
#include "WidgetSupport.h"

#include <QButtonGroup>
#include <QDataStream>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>

namespace {
// The state reportState sends when the button itself goes on, and the one that leads to a write.
// process sends 1 for a matching value, which makes handleStateChanged read the parameter instead.
constexpr int kOn = 2;
} // namespace

CRadioButton::CRadioButton(QWidget* parent, const char*)
    : QRadioButton(parent)
{
    connect(this, SIGNAL(stateChanged(int)), this, SLOT(handleStateChanged(int)));
    // Changes that bypass the two early reports (a click that switches a
    // lone button off).
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { reportState(on); });
    setFocusPolicy(Qt::NoFocus);
    TMemProxy::setNumDefaultKind(0);
}

CRadioButton::~CRadioButton()
{
    disconnectMemAPI();
}

void CRadioButton::setOffState(const QPixmap& image)
{
    m_off = image;
    // The off picture sets the size of the control; a null picture leaves the size alone.
    if (!image.isNull())
        setFixedSize(image.size());
}

void CRadioButton::connectMemAPI()
{
    NS_WidgetSupport::registerSilently(*this);
}

void CRadioButton::process(const quint8* data, int operation, quint32)
{
    int v = 0;
    if (!NS_WidgetSupport::processedValue(*this, this, data, operation, &v))
        return;
    TMemSilentHelper silent(silentCounter(), operation);
    // A matching value reaches setChecked through handleStateChanged. The kOn report that follows
    // is not written back while the silent count is raised.
    emit stateChanged(v == m_onValue ? 1 : 0);
    // A value that no button of the row stands for leaves the row with no
    // button on; an exclusive group would keep this one on by itself.
    if (v != m_onValue && isChecked())
        switchOff();
}

// Qt refuses to uncheck the checked button of an exclusive group or of auto-exclusive siblings.
// Both rules are lifted for the one call and then put back as they were.
void CRadioButton::switchOff()
{
    QButtonGroup* exclusive = group() && group()->exclusive() ? group() : nullptr;
    const bool wasAutoExclusive = autoExclusive();
    if (exclusive)
        exclusive->setExclusive(false);
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(wasAutoExclusive);
    if (exclusive)
        exclusive->setExclusive(true);
}

void CRadioButton::handleStateChanged(int state)
{
    IMemAPI* api = memAPI();
    const bool ready = api && isBound();
    if (state == kOn) {
        if (ready && silentCount() == 0) {
            const quint32 flags = api->MAPI_undoFlags(nullptr);
            api->MAPI_setValue(high(), low(), middle(), m_onValue, flags, 1);
        }
        return;
    }
    if (!ready)
        return;
    // The parameter decides, not the state passed in: while it still holds this button's value,
    // the button is switched on again below.
    if (api->MAPI_getValue(high(), low(), middle(), 0, nullptr) != m_onValue) {
        // An exclusive group switches this one off.
        setFocusPolicy(Qt::NoFocus);
        return;
    }
    setChecked(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CRadioButton::mousePressEvent(QMouseEvent* e)
{
    // The mark stays set until the release or, with a tracking picture, until the click delay has
    // run out. A second press in that time is dropped.
    if (m_mark)
        return;
    m_mark = true;
    QRadioButton::mousePressEvent(e);
}

void CRadioButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_tracking.width() > 0) {
        if (!m_clickTimer) {
            m_clickTimer = new QTimer(this);
            m_clickTimer->setSingleShot(true);
            connect(m_clickTimer, &QTimer::timeout, this, &CRadioButton::clickDelayDone);
        }
        // Restarting the single timer extends the mark, so the tracking picture stays visible for
        // the full delay after the release.
        m_clickTimer->start(m_clickDelay);
    } else {
        m_mark = false;
    }
    if (hitButton(e->position().toPoint())) {
        setFocusPolicy(Qt::StrongFocus);
        // This reason is not the mouse one, so focusInEvent may already check the button before
        // the base class handles the release.
        setFocus(Qt::OtherFocusReason);
    }
    QRadioButton::mouseReleaseEvent(e);
}

void CRadioButton::clickDelayDone()
{
    m_mark = false;
    update();
}

void CRadioButton::focusInEvent(QFocusEvent* e)
{
    // Focus gained by keyboard also chooses the button; focus from the mouse leaves that to the
    // click.
    if (e->reason() != Qt::MouseFocusReason && !isChecked())
        setChecked(true);
    QRadioButton::focusInEvent(e);
}

void CRadioButton::focusOutEvent(QFocusEvent* e)
{
    // Frees the button for new presses even if the release never arrived.
    m_mark = false;
    QRadioButton::focusOutEvent(e);
}

void CRadioButton::reportState(bool on)
{
    if (on != m_lastChecked) {
        // One change can come here from checkStateSet, nextCheckState and toggled. Storing the
        // state before the signal lets only the first report through, also when a slot leads back
        // here.
        m_lastChecked = on;
        emit stateChanged(on ? kOn : 0);
    }
}

// A state change is reported before an exclusive group switches the other
// buttons off, so the new value is written before they look at it; else
// the button switched off would find its own value still stored and take
// the choice back.
void CRadioButton::checkStateSet()
{
    QRadioButton::checkStateSet();
    reportState(isChecked());
}

void CRadioButton::nextCheckState()
{
    if (isChecked()) {
        QRadioButton::nextCheckState();
        return;
    }
    // During a click Qt does not call checkStateSet from setChecked, so the report has to be made
    // here, ahead of it.
    reportState(true);
    setChecked(true);
}

bool CRadioButton::hitButton(const QPoint& pos) const
{
    // The whole area reacts, not just the indicator and text of a standard radio button, since a
    // picture can fill it.
    return rect().contains(pos);
}

void CRadioButton::paintEvent(QPaintEvent* e)
{
    QPainter painter(this);
    if (m_combined.width() > 0 && m_nSubImages >= 3) {
        // Rows of the strip are 0 for on, 1 for off and 2 for pressed. In a 60 pixel strip of 3
        // rows the off picture starts at 20.
        const int row = m_mark ? 2 : (isChecked() ? 0 : 1);
        const int frameHeight = m_combined.height() / m_nSubImages;
        const QPixmap frame = m_combined.copy(0, row * frameHeight, m_combined.width(), frameHeight);
        if (isEnabled())
            painter.drawPixmap(0, 0, frame);
        else
            painter.drawImage(0, 0, NS_Utilities::applyGreyTransformation(frame));
    } else if (m_mark && m_tracking.width() > 0) {
        painter.drawPixmap(0, 0, m_tracking);
    } else {
        const QPixmap& image = isChecked() ? m_on : m_off;
        if (image.width() <= 0) {
            // The base class opens its own painter on this widget, and only one may be active at a
            // time.
            painter.end();
            QRadioButton::paintEvent(e);
            return;
        }
        painter.drawPixmap(0, 0, image);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        option.backgroundColor = palette().color(QPalette::WindowText);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
