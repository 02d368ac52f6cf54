/*
 * Keeps a ready-made picture of the current frame in m_background and copies it to the screen in
 * paintEvent(). A new value comes through setValue() or, for a bound parameter, through process(),
 * which reads it from the memory API; both rebuild the picture when the value differs. Writing
 * goes the other way, through setValueFromData(), which leaves d.value alone.
 */
#include "StateDisplayWidget.h"

#include "NS_Utilities.h"

#include <QMouseEvent>
#include <QPainter>

StateDisplayWidget::StateDisplayWidget(QWidget* parent, const char*)
    : QFrame(parent)
{
    TMemProxy::setNumDefaultKind(0);
    TMemProxy::setUndoEnable(false);
    setFocusPolicy(Qt::ClickFocus);
}

StateDisplayWidget::~StateDisplayWidget()
{
    disconnectMemAPI();
}

int StateDisplayWidget::pixmapId(int value) const
{
    // With 4 frames, 9 gives row 3 and a negative value row 0. With 0 frames the upper limit is
    // -1, and so is the result.
    int index = d.booleanLogic ? (value == d.cmpValue ? 1 : 0) : value;
    if (index < 0)
        index = 0;
    if (index > d.nSubImages - 1)
        index = d.nSubImages - 1;
    return index;
}

void StateDisplayWidget::repaintScreenPrimitive(QPainter& painter)
{
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, pixmapId(d.value)), d.combinedImage,
                                    QSize(1, d.nSubImages), nullptr);
}

void StateDisplayWidget::updateErasePixmap(QPixmap* image)
{
    if (image) {
        m_background = *image;
        return;
    }
    QPixmap pm(size().expandedTo(QSize(1, 1)));
    pm.fill(palette().color(backgroundRole()));
    QPainter painter(&pm);
    repaintScreenPrimitive(painter);
    painter.end();
    m_background = pm;
}

void StateDisplayWidget::setValue(int value)
{
    if (!NS_Utilities::mainThreadRunning() || value == d.value)
        return;
    d.value = value;
    updateErasePixmap();
    update();
}

void StateDisplayWidget::setValueFromData(int value)
{
    IMemAPI* api = memAPI();
    if (!api || !isBound())
        return;
    const quint32 flags = api->MAPI_undoFlags(nullptr);
    api->MAPI_setValue(high(), low(), middle(), value, flags, 1);
}

void StateDisplayWidget::connectMemAPI()
{
    TMemSilentHelper silent(silentCounter(), 0);
    if (!isBound())
        return;
    memAPI()->MAPI_registerObserver(this, observerKey(), nullptr);
    process(nullptr, 0, 0);
}

void StateDisplayWidget::process(const quint8*, int operation, quint32)
{
    IMemAPI* api = memAPI();
    if (operation != 0 || !api || !isBound())
        return;
    // Widgets and pixmaps belong to the GUI thread, so otherwise the update is posted and nothing
    // here is touched.
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(api, this);
        return;
    }
    const int v = api->MAPI_getValue(high(), low(), middle(), 0, nullptr);
    if (v != d.value) {
        d.value = v;
        updateErasePixmap();
        update();
    }
}

bool StateDisplayWidget::event(QEvent* e)
{
    const bool result = QFrame::event(e);
    if (e->type() == QEvent::Polish) {
        // The frames are stacked vertically: an image 120 high with 4 frames gives a height of 30.
        // The test for 0 also guards the division.
        if (d.nSubImages != 0 && d.combinedImage.width() > 0)
            setFixedSize(d.combinedImage.width(), d.combinedImage.height() / d.nSubImages);
        updateErasePixmap();
    }
    return result;
}

void StateDisplayWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // After a resize, or when a supplied pixmap has another size, the picture is rebuilt from the
    // current value.
    if (m_background.size() != size())
        updateErasePixmap();
    painter.drawPixmap(0, 0, m_background);
}

void StateDisplayWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        d.pressed = true;
}

void StateDisplayWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && d.pressed) {
        d.pressed = false;
        // Both parts are taken as signed 16-bit numbers, so a middle() of 0xFFFF counts as -1 and
        // with a base of 3 emits 2.
        emit clicked(static_cast<qint16>(middle()) + static_cast<qint16>(channelBase()));
    }
}
