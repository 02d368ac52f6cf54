/*
 * Keeps a chosen entry, a drop-down menu and a bound parameter in step. Each entry has a menu id,
 * and two maps translate between ids and places in the list as it was given. A pick runs through
 * changedTheMenu and setCurrentImage to writeIndex, which stores the parameter's value. A value
 * coming from the parameter enters through process and takes the same path under a silent helper.
 * With a combined image the control paints one frame of it, otherwise the text of the selected
 * entry.
 */
#include "CPullDownMenu.h"

#include "BoundControl.h"
#include "NS_Utilities.h"
#include "TextFit.h"
#include "WidgetSupport.h"

#include <QApplication>
#include <QDataStream>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

// ---- menu

CMenuObject::CMenuObject(CPullDownMenu* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("popup"));
    setMouseTracking(true);
}

void CMenuObject::mouseReleaseEvent(QMouseEvent* e)
{
    // The release of the click that opened the menu lands outside it.
    if (rect().contains(e->position().toPoint()))
        QMenu::mouseReleaseEvent(e);
}

void CMenuObject::mouseMoveEvent(QMouseEvent* e)
{
    QMenu::mouseMoveEvent(e);
}

void CMenuObject::hideEvent(QHideEvent* e)
{
    QMenu::hideEvent(e);
    // The owner is set by CPullDownMenu::popup, so hiding the menu before its first opening sends
    // nothing.
    if (m_owner) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_owner, &release);
    }
}

// ---- control

CPullDownMenu::CPullDownMenu(QWidget* parent, const char*)
    : QLabel(parent)
{
    m_menu = new CMenuObject(this);
    m_menu->hide();
    TMemProxy::setNumDefaultKind(0);
    TMemProxy::setUndoEnable(false);
}

CPullDownMenu::~CPullDownMenu()
{
    // The binding is cut before the menu goes, because process reaches the menu's actions through
    // resetChecks.
    disconnectMemAPI();
    delete m_menu;
    m_menu = nullptr;
}

QAction* CPullDownMenu::menuAction(int id) const
{
    const QList<QAction*> actions = m_menu->actions();
    for (QAction* a : actions) {
        // The id is the number stored in the action, which need not be its place in the menu.
        if (a->data().toInt() == id)
            return a;
    }
    return nullptr;
}

// For the sorted list "30;10;20" the ids follow the numbers, so "10" has id 0 but place 1 in the
// list. Choosing it with an offset of 5 stores 1 + 5 = 6. Ids that are not in the map, and -1,
// pass through unchanged.
int CPullDownMenu::menuToMemapi(int id) const
{
    if (m_menuToValue.isEmpty() || id == -1)
        return id;
    return m_menuToValue.value(id, id);
}

int CPullDownMenu::memapiToMenu(int position) const
{
    if (m_valueToMenu.isEmpty() || position == -1)
        return position;
    return m_valueToMenu.value(position, position);
}

void CPullDownMenu::resetChecks(int id)
{
    // Triggering a checkable action flips its own check mark, and no action group keeps the marks
    // exclusive. All marks are therefore cleared before the one wanted is set.
    const QList<QAction*> actions = m_menu->actions();
    for (QAction* a : actions)
        a->setChecked(false);
    if (m_wantCheck) {
        if (QAction* a = menuAction(id))
            a->setChecked(true);
    }
}

void CPullDownMenu::setCombinedImage(const QPixmap& image)
{
    m_combinedImage = image;
    if (isVisible())
        update();
}

void CPullDownMenu::updateDimensions()
{
    if (m_combinedImage.width() <= 0)
        return;
    // The frames lie one above the other, so a 90 pixel high image with 3 frames makes the control
    // 30 high. A count below 1 is taken as 1 to avoid dividing by zero.
    const int frames = std::max(m_nSubImages, 1);
    setFixedSize(m_combinedImage.width(), m_combinedImage.height() / frames);
}

void CPullDownMenu::setnSubImages(int n)
{
    if (n == m_nSubImages)
        return;
    m_nSubImages = n;
    updateDimensions();
}

void CPullDownMenu::setEnableFocusRect(bool on)
{
    setFocusPolicy(Qt::StrongFocus);
    // One connection however often this is called.
    connect(m_menu, SIGNAL(aboutToHide()), this, SLOT(setFocus()), Qt::UniqueConnection);
    m_focusRect = on;
}

void CPullDownMenu::setWantCheck(bool on)
{
    m_wantCheck = on;
    resetChecks(m_currentImage);
}

void CPullDownMenu::setMenuItemList(const QString& list)
{
    // The stored list has no empty pieces, so "a;;b" is kept as "a;b" and compares as different
    // when it is set again.
    if (list == menuItemList())
        return;
    const QStringList pieces = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    m_items = pieces;
    // The actions are children of the menu, so clear also deletes them.
    m_menu->clear();
    m_menuToValue.clear();
    m_valueToMenu.clear();
    m_sortedItems.clear();
    if (pieces.isEmpty()) {
        // Nothing left to choose: no entry, no choice.
        m_selected = -1;
        m_currentImage = 0;
        update();
        return;
    }
    if (m_sorted) {
        QList<int> numbers;
        for (const QString& s : pieces)
            numbers.append(s.toInt());
        std::sort(numbers.begin(), numbers.end());
        for (int n : numbers)
            m_sortedItems.append(QString::number(n));
    }
    for (int i = 0; i < pieces.size(); ++i) {
        const int id = m_sorted ? static_cast<int>(m_sortedItems.indexOf(pieces.at(i))) : i;
        QString text = pieces.at(i);
        // A single & in an action's text marks a shortcut letter; doubled, it is shown as it is.
        // m_items keeps the plain text for painting.
        text.replace(QLatin1String("&"), QLatin1String("&&"));
        auto* action = new QAction(text, m_menu);
        action->setCheckable(true);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { changedTheMenu(id); });
        const QList<QAction*> actions = m_menu->actions();
        if (id >= 0 && id < actions.size())
            m_menu->insertAction(actions.at(id), action);
        else
            m_menu->addAction(action);
        m_menuToValue.insert(id, i);
        m_valueToMenu.insert(i, id);
    }
    const int count = static_cast<int>(m_items.size());
    if (!isConnected()) {
        m_selected = 0;
        resetChecks(0);
        setCurrentImage(0);
        return;
    }
    double v = 0.0, minimum = 0.0, maximum = 0.0;
    bool range = true;
    getInformation(v, minimum, maximum, range);
    // The parameter's minimum stands for the first entry: with a minimum of 5, a value of 7 is
    // place 2.
    m_offset = static_cast<int>(minimum);
    if (!memAPI())
        return;
    const int position = memAPI()->MAPI_getValue(high(), low(), middle(), 0, nullptr) - m_offset;
    // The range is tested before the lookup because memapiToMenu hands back unknown places
    // unchanged.
    const int id = position >= 0 && position < count ? memapiToMenu(position) : -1;
    if (id >= 0 && id < count) {
        m_selected = id;
        resetChecks(id);
        setCurrentImage(id);
    } else {
        clearChoice();
    }
}

void CPullDownMenu::clearChoice()
{
    // An image stays on its frame; a text shows nothing.
    if (imageMode())
        return;
    m_selected = -1;
    // No entry has id -1, so the next entry chosen counts as a change in setCurrentImage and is
    // reported.
    m_currentImage = -1;
    resetChecks(-1);
    update();
}

void CPullDownMenu::writeIndex(int index)
{
    IMemAPI* api = memAPI();
    // Nothing is written while the silent count is not zero; process holds a helper on that
    // counter while it applies a value.
    if (api && isBound() && silentCount() == 0) {
        const quint32 flags = api->MAPI_undoFlags(nullptr);
        api->MAPI_setValue(high(), low(), middle(), menuToMemapi(index) + m_offset, flags, 1);
    }
}

void CPullDownMenu::setCurrentImage(int index)
{
    if (imageMode()) {
        if (index >= m_nSubImages || index == m_currentImage)
            return;
        m_currentImage = index;
    } else {
        // After the list was emptied the index is 0 with nothing selected, so index 0 must still
        // be accepted then.
        if (index == m_currentImage && m_selected != -1)
            return;
        m_currentImage = index;
        m_selected = index;
    }
    // The write comes before the signal, so a listener that reads the parameter finds the new
    // value.
    writeIndex(index);
    updateDimensions();
    update();
    emit valueChanged(index);
}

void CPullDownMenu::changedTheMenu(int id)
{
    m_selected = id;
    // Done even when the same entry is picked again, since the click has just taken its check mark
    // away.
    resetChecks(id);
    if (id >= 0)
        setCurrentImage(id);
}

void CPullDownMenu::indexChanged(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    setCurrentImage(index);
    resetChecks(index);
}

void CPullDownMenu::toggleImage()
{
    const int next = m_currentImage + 1;
    // Wraps round: with 3 frames the order is 0, 1, 2, 0. incMenu and decMenu stop at the ends
    // instead.
    setCurrentImage(next >= m_nSubImages ? 0 : next);
}

void CPullDownMenu::incMenu()
{
    const int next = m_currentImage + 1 < m_nSubImages ? m_currentImage + 1 : m_nSubImages - 1;
    setCurrentImage(next);
    if (next >= 0 && next < m_nSubImages)
        resetChecks(next);
}

void CPullDownMenu::decMenu()
{
    // Less than 1 also covers the -1 left by clearChoice, which steps to 0.
    const int next = m_currentImage < 1 ? 0 : m_currentImage - 1;
    setCurrentImage(next);
    if (next < m_items.size())
        resetChecks(next);
}

// ---- binding

void CPullDownMenu::connectMemAPI()
{
    NS_WidgetSupport::registerSilently(*this);
}

void CPullDownMenu::process(const quint8* data, int operation, quint32)
{
    int v = 0;
    if (!NS_WidgetSupport::processedValue(*this, this, data, operation, &v))
        return;
    // Held until the function returns, so it covers the call to setCurrentImage inside
    // changedTheMenu.
    TMemSilentHelper silent(silentCounter(), operation);
    const int count = static_cast<int>(m_items.size());
    const int position = v - m_offset;
    const int id = position >= 0 && position < count ? memapiToMenu(position) : -1;
    if (id >= 0 && id < count)
        changedTheMenu(id);
    else
        clearChoice();
}

// ---- input and painting

void CPullDownMenu::popup()
{
    // The owner must be known before the menu opens, since hideEvent reports to it on closing.
    // QMenu::popup returns at once without waiting for a choice.
    m_menu->setOwner(this);
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void CPullDownMenu::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        popup();
}

void CPullDownMenu::keyPressEvent(QKeyEvent* e)
{
    if (hasFocus() && m_focusRect && (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return))
        popup();
}

void CPullDownMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (imageMode()) {
        const int frameHeight = m_combinedImage.height() / std::max(m_nSubImages, 1);
        // Frame n starts at n times the frame height: frame 2 of a 90 pixel image with 3 frames
        // starts at 60.
        painter.drawPixmap(QPoint(0, 0), m_combinedImage,
                           QRect(0, m_currentImage * frameHeight, m_combinedImage.width(), frameHeight));
    } else if (m_selected >= 0 && m_selected < m_items.size()) {
        // m_selected is a menu id, so a sorted list is read from m_sortedItems; m_items would give
        // the entry at that place in the unsorted list.
        const QString text = m_sorted && m_selected < m_sortedItems.size() ? m_sortedItems.at(m_selected)
                                                                          : m_items.at(m_selected);
        painter.setPen(isEnabled() ? palette().color(foregroundRole()) : QColor(128, 128, 128));
        painter.setFont(NS_TextFit::fitted(font(), text, width(), painter.device()));
        painter.drawText(rect(), Qt::AlignCenter, text);
    }
    if (hasFocus() && m_focusRect) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        option.backgroundColor = palette().color(QPalette::WindowText);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
