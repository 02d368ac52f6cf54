/*
 * Keeps a checkable button in step with a parameter value and shows its state with pictures cut
 * from an image strip. Values from outside enter through process(), which turns them into a
 * checked state; a toggle leaves through handleStateChanged(), which writes the value to the bound
 * parameter or the selection object. Both use one silent counter, so a state set by process() can
 * be told from one set by the user. reloadImage() cuts the pictures at polish or after a later
 * setter, updateErasePixmap() chooses or composes the current one, and paintEvent() draws it. The
 * pictures and settings live in d, which buttons with the same key may share.
 */
#include "COnOffButton.h"

#include "NS_Utilities.h"

#include <CSimpleNotifier.h>

#include <QDataStream>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
// The same numbers as Qt::Checked and Qt::Unchecked.
constexpr int kOn = 2;
constexpr int kOff = 0;

// The byte pointer given to process() is really the address of a QDataStream, not raw bytes, so
// callers must pass a live stream. The const is cast away because reading and writing move the
// stream's position.
QDataStream* streamOf(const quint8* data)
{
    return reinterpret_cast<QDataStream*>(const_cast<quint8*>(data));
}
} // namespace

COnOffButton::COnOffButton(QWidget* parent, const char* name)
    : QPushButton(parent)
    , d(new COnOffButton_PD)
{
    if (name) {
        setObjectName(QString::fromLatin1(name));
        // The name doubles as the key under which polish() looks for shared data; a button without
        // a name is not shared.
        d->key = QString::fromLatin1(name);
    }
    setCheckable(true);
    TMemProxy::setNumDefaultKind(0);
    // Runs for setChecked() from process() as well as for clicks, so listeners of stateChanged()
    // hear both.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { emit stateChanged(on ? kOn : kOff); });
    connect(this, SIGNAL(stateChanged(int)), this, SLOT(handleStateChanged(int)));
}

COnOffButton::~COnOffButton()
{
    disconnectMemAPI();
    // A shared block came from the cache server in polish() and may still serve other buttons.
    if (!isShared())
        delete d;
}

// The clip value is stored one too high so that 0 can mean "none": 4 gives an on value of 3, 1
// gives 0, and 0 gives the plain on value 1.
int COnOffButton::onValue() const
{
    return d->boolClipValue != 0 ? d->boolClipValue - 1 : 1;
}

// Returns the former state, so a caller can restore it.
bool COnOffButton::setClicked(bool clicked)
{
    setFlag(kNeedsRepaint, true);
    const bool was = hasFlag(kClicked);
    setFlag(kClicked, clicked);
    return was;
}

// ---- setters

void COnOffButton::setInvertedLogic(bool on) { d->setFlag(COnOffButton_PD::kInvertedLogic, on); }
void COnOffButton::setHasOffState(bool on) { d->setFlag(COnOffButton_PD::kHasOffState, on); }
void COnOffButton::setDisableAutoHide(bool on) { d->setFlag(COnOffButton_PD::kDisableAutoHide, on); }
void COnOffButton::setimagesSwapped(bool on) { d->setFlag(COnOffButton_PD::kImagesSwapped, on); }

void COnOffButton::setHasDisableImage(bool on)
{
    setFlag(kNeedsRepaint, true);
    d->setFlag(COnOffButton_PD::kHasDisableImage, on);
}

void COnOffButton::setUseTrackingImage(bool on)
{
    setFlag(kNeedsRepaint, true);
    d->setFlag(COnOffButton_PD::kUseTrackingImage, on);
}

void COnOffButton::setnSubImages(int n)
{
    setFlag(kNeedsRepaint, true);
    // Only the low eight bits count: 256 becomes 0, and with 0 reloadImage() cuts nothing.
    const auto count = static_cast<quint8>(n & 0xFF);
    if (count == d->nSubImages)
        return;
    d->nSubImages = count;
    recutAfterPolish();
}

void COnOffButton::setnImageCategories(int n)
{
    setFlag(kNeedsRepaint, true);
    const auto count = static_cast<quint8>(n & 0xFF);
    if (count == d->nImageCategories)
        return;
    d->nImageCategories = count;
    recutAfterPolish();
}

void COnOffButton::recutAfterPolish()
{
    // Polish cut the pictures from the strip and count it had then; a new
    // count or strip given later is cut now, or the old pictures stay.
    if (!testAttribute(Qt::WA_WState_Polished))
        return;
    reloadImage();
    updateErasePixmap();
    update();
}

void COnOffButton::setOnStateTrigger(const TOnOffStateTrigger trigger) { d->onStateTrigger = trigger; }
void COnOffButton::setOffStateTrigger(const TOnOffStateTrigger trigger) { d->offStateTrigger = trigger; }
void COnOffButton::setBoolClipValue(int value) { d->boolClipValue = value; }

void COnOffButton::setCombinedImage(const QPixmap& image)
{
    setFlag(kNeedsRepaint, true);
    d->combinedImage = image;
    recutAfterPolish();
    if (isVisible())
        update();
}

void COnOffButton::setFocusColor(const QColor& colour)
{
    d->focusColor = colour;
    setFocusPolicy(Qt::StrongFocus);
}

void COnOffButton::setCurrentImage(int image)
{
    // Categories are the columns of the strip, counted from 0; an index outside them leaves the
    // picture as it is.
    if (image < 0 || image >= d->nImageCategories)
        return;
    m_currentImage = static_cast<qint16>(image);
    reloadImage();
    updateErasePixmap();
    update();
}

// Operation -1 makes process() take the number from its last argument, without asking for a
// binding. The cast to unsigned is undone there, so negative values survive.
void COnOffButton::setNonBoolValue(int value)
{
    process(nullptr, -1, static_cast<quint32>(value));
}

void COnOffButton::setSelectionObject(CSimpleNotifier* notifier)
{
    m_selection = notifier;
}

void COnOffButton::setDisabledUI(bool disabled)
{
    TMemProxy::setDisabledUI(disabled);
    updateErasePixmap();
}

void COnOffButton::updateErasePixmapSlot()
{
    updateErasePixmap();
}

void COnOffButton::enabledChange(bool)
{
    updateErasePixmap();
    repaint();
}

void COnOffButton::handleProcessChange(int operation, bool state, bool refresh)
{
    // Operation 3 only writes a value out in process(), so it has no state to show here.
    if (operation >= 3)
        return;
    TMemSilentHelper silent(silentCounter(), operation);
    // Read before setChecked(), because the slot that call triggers can build the picture and set
    // m_hasErasePixmap.
    const bool due = refresh || !m_hasErasePixmap;
    if (state != isChecked()) {
        setFlag(kNeedsRepaint, true);
        setChecked(state);
    }
    if (due)
        updateErasePixmap();
}

void COnOffButton::disconnectAutomaticObserver()
{
    // Toggles then no longer write a value, while stateChanged() still reaches other listeners.
    disconnect(this, nullptr, this, SLOT(handleStateChanged(int)));
}

// ---- image cache and pictures

bool COnOffButton::event(QEvent* e)
{
    const bool result = QPushButton::event(e);
    if (e->type() == QEvent::Polish)
        polish();
    return result;
}

void COnOffButton::polish()
{
    if (d->refCount == 0 && !d->key.isEmpty()) {
        bool shared = false;
        // Sharing needs a single category: with several, each button cuts its own column and the
        // pictures would differ.
        if (d->nImageCategories == 1 && parentWidget()) {
            if (TCacheServer* server = TCacheServer::nearest(this)) {
                setFlag(kShared, true);
                // From here d may be a block that other buttons use too, so a setter writing to it
                // can affect them all.
                d = static_cast<COnOffButton_PD*>(server->shareData(d->key, d));
                shared = true;
            }
        }
        if (!shared)
            d->key = QString();
    }
    reloadImage();
    updateErasePixmap();
}

// Treats the strip as a grid with categories as columns and states as rows: on, off, tracking, and
// the disabled look in the last row. A 120 x 80 strip with 2 categories and 4 sub-images has cells
// of 60 x 20, so the tracking picture of category 1 starts at (60, 40). A block with more than one
// user keeps the pictures it has.
void COnOffButton::reloadImage()
{
    // Categories 0 give no column to cut from.
    if (d->nSubImages == 0 || d->nImageCategories == 0 || d->refCount > 1 || d->combinedImage.isNull())
        return;
    const QPixmap& combined = d->combinedImage;
    const int fh = combined.height() / d->nSubImages;
    const int fw = combined.width() / d->nImageCategories;
    QSize size(fw, fh);
    // The button is never smaller than its own pixmap, and the cell is centred on it: a 20 x 20
    // cell on a 40 x 30 pixmap lands at (10, 5).
    if (!m_ownPixmap.isNull())
        size = size.expandedTo(m_ownPixmap.size());
    setFixedSize(size);

    QPixmap base = m_ownPixmap;
    if (base.isNull()) {
        base = QPixmap(size);
        base.fill(Qt::transparent);
    }
    const QPoint target((size.width() - fw) / 2, (size.height() - fh) / 2);
    const int sx = m_currentImage * fw;
    auto cut = [&](int row) {
        QPixmap p = base.copy();
        QPainter painter(&p);
        painter.drawPixmap(target, combined, QRect(sx, row * fh, fw, fh));
        return p;
    };
    d->onPicture = cut(0);
    // Missing rows borrow from those present, so no picture stays null after a cut. With one row,
    // on and off look alike.
    d->offPicture = d->nSubImages > 1 ? cut(1) : d->onPicture;
    if (d->nSubImages > 2)
        d->trackingPicture = cut(2);
    else
        d->trackingPicture = imagesSwapped() ? d->offPicture : d->onPicture;
    d->disabledPicture = d->onPicture;
    // Four rows imply a disabled row even without the flag. With the flag and three rows, row 2
    // serves both tracking and disabled.
    if (hasDisableImage() || d->nSubImages == 4)
        d->disabledPicture = cut(d->nSubImages - 1);
    // With one category no other column can be asked for, so the strip is released. Later calls
    // then return at the top until a new strip is set.
    if (d->nImageCategories <= 1)
        d->combinedImage = QPixmap();
}

bool COnOffButton::blinkingMode()
{
    return false;
}

// The first match wins: blinking, disabled, pressed with a tracking image, then the checked state.
// The result refers into d and changes with the next cut, so keep a copy rather than the
// reference.
QPixmap& COnOffButton::staticPixmap()
{
    QPixmap& on = imagesSwapped() ? d->offPicture : d->onPicture;
    QPixmap& off = imagesSwapped() ? d->onPicture : d->offPicture;
    if (!hasFlag(kClicked) && blinkingMode()) {
        bool phase = false;
        // A missing interface or a negative result counts as the dark phase.
        if (memAPI() && memAPI()->MAPI_blinkingTimer(&phase, 0) >= 0 && phase)
            return on;
        return off;
    }
    if (!isEnabled() && !d->disabledPicture.isNull())
        return d->disabledPicture;
    if (hasFlag(kClicked) && useTrackingImage())
        return d->trackingPicture;
    return isChecked() ? on : off;
}

void COnOffButton::repaintScreenPrimitive(QPainter& painter)
{
    if (d->focusColor.isValid() && hasFocus()) {
        painter.drawImage(QPoint(0, 0), NS_Utilities::applyFocusHilite(d->focusColor, staticPixmap()));
    } else if (!hasDisableImage() && !isEnabled()) {
        // Chooses between on and off itself, because staticPixmap() would return the disabled
        // picture. That may be a copy of the on picture, and a button that is off would look on.
        const bool on = isChecked() != imagesSwapped();
        painter.drawImage(QPoint(0, 0), NS_Utilities::applyGreyTransformation(on ? d->onPicture : d->offPicture));
    } else {
        painter.drawPixmap(QPoint(0, 0), staticPixmap());
    }
}

void COnOffButton::updateErasePixmap(QPixmap*)
{
    // Must match the cases in repaintScreenPrimitive(): only a picture that needs neither
    // highlight nor greying can be taken over directly, and the others are painted into a new
    // pixmap.
    const bool focusHilite = d->focusColor.isValid() && hasFocus();
    if (!focusHilite && (hasDisableImage() || isEnabled()))
        setErasePicture(staticPixmap());
    else
        setErasePicture(paintedPicture());
}

QPixmap COnOffButton::paintedPicture()
{
    QPixmap pm(size());
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    repaintScreenPrimitive(painter);
    painter.end();
    return pm;
}

void COnOffButton::setErasePicture(const QPixmap& picture)
{
    m_erasePixmap = picture;
    m_hasErasePixmap = true;
    update();
}

void COnOffButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_erasePixmap.isNull())
        painter.drawPixmap(0, 0, m_erasePixmap);
    drawButton(painter);
}

void COnOffButton::drawButton(QPainter& painter)
{
    // The erase picture just drawn already shows the state, so a second drawing is needed only
    // after a marked change, with a focus colour, or for a button that cannot be checked.
    if (!hasFlag(kNeedsRepaint) && !d->focusColor.isValid() && isCheckable())
        return;
    repaintScreenPrimitive(painter);
    setFlag(kNeedsRepaint, false);
}

void COnOffButton::changeEvent(QEvent* e)
{
    QPushButton::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        enabledChange(!isEnabled());
}

// ---- binding

void COnOffButton::connectMemAPI()
{
    // Registers nothing until interface, address and readiness are all there, so it has to be
    // called again once they are.
    if (!memAPI() || !isConnected() || !memAPIReady())
        return;
    memAPI()->MAPI_registerObserver(this, observerKey(), nullptr);
}

void COnOffButton::disconnectMemAPI()
{
    if (isConnected() && memAPIReady() && memAPI())
        memAPI()->MAPI_unregisterObserver(this, observerKey());
    // Makes a second call, such as the one from the destructor, do nothing.
    setConnected(false);
}

int COnOffButton::currentValue() const
{
    // A selection object takes precedence over the button's own address; with neither, the value
    // is 0.
    if (m_selection)
        return m_selection->getValue();
    if (memAPI() && isConnected())
        return memAPI()->MAPI_getValue(high(), low(), middle(), 0, nullptr);
    return 0;
}

// Works out a value by operation and shows it as on or off: -1 takes it from extra, 1 asks for the
// default, 2 reads it from the stream, and other numbers use the current value. Operation 3
// instead writes the current value to the stream and leaves the button alone. Except for -1, a
// non-zero extra forces a new picture.
void COnOffButton::process(const quint8* data, int operation, quint32 extra)
{
    if (operation != -1 && !m_selection && (!memAPIReady() || !memAPI()))
        return;
    // Widgets may be touched only in the main thread, so another thread posts an event instead.
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(memAPI(), this);
        return;
    }
    if (memAPI())
        setWidgetShowState(this);
    // An unbound button stands for no parameter: it keeps its own state.
    if (operation != -1 && !m_selection && !isConnected())
        return;

    int value = 0;
    if (operation == -1) {
        value = static_cast<int>(extra);
        // Cleared so that the value is not taken for a refresh request below.
        extra = 0;
    } else {
        value = currentValue();
    }

    IMemAPI* api = memAPI();
    switch (operation) {
    case 1:
        if (api) {
            const TMemProxy* from = m_selection ? static_cast<const TMemProxy*>(m_selection.data()) : this;
            value = api->MAPI_defaultValue(from->high(), from->low(), from->middle(), 0, nullptr);
        }
        break;
    case 2:
        if (api && data) {
            TParamInfoReader reader(streamOf(data));
            // The middle part comes from the stream, not from this button. If reading fails or the
            // parameter is unknown, the current value stays.
            if (reader.ok() && api->MAPI_paramInfo(high(), low(), reader.middle(), nullptr))
                value = reader.value();
        }
        break;
    case 3:
        if (data) {
            TMemProxy& who = m_selection ? static_cast<TMemProxy&>(*m_selection) : static_cast<TMemProxy&>(*this);
            TParamInfoWriter writer(who, value, streamOf(data), -1);
        }
        return;
    default:
        break;
    }

    // Only the exact on value counts: with a clip value of 4, 3 is on while 2 and 5 are off.
    // Inverted logic swaps the two.
    bool state = value == onValue();
    if (invertedLogic())
        state = !state;

    // Holds the counter that handleStateChanged() tests before writing, and must be in place
    // before setChecked() runs that slot.
    TMemSilentHelper silent(silentCounter(), operation);
    const bool due = extra != 0 || !m_hasErasePixmap;
    if (state != isChecked()) {
        setFlag(kNeedsRepaint, true);
        setChecked(state);
    }
    if (due)
        updateErasePixmap();
}

void COnOffButton::handleStateChanged(int state)
{
    if (!NS_Utilities::mainThreadRunning() || !memAPI())
        return;
    // Off is written as 0 and on as onValue(); inverted logic exchanges them, so switching on
    // writes 0.
    int value = state == kOn ? onValue() : 0;
    if (invertedLogic())
        value = state == kOn ? 0 : onValue();
    if (silentCount() == 0) {
        // A clipped button without an off state is never switched off by
        // writing 0.
        const bool skip = state != kOn && value == 0 && d->boolClipValue != 0 && !hasOffState();
        if (!skip) {
            if (memAPIReady()) {
                // Without an address of its own the button writes nothing.
                if (isConnected()) {
                    IMemAPI* api = memAPI();
                    api->MAPI_setValue(high(), low(), middle(), value, api->MAPI_undoFlags(nullptr), 1);
                }
            } else if (m_selection) {
                m_selection->setValue(value);
            }
        }
    }
    // Done for silent changes too, as process() leaves the new picture to this slot when no
    // refresh is due.
    setFlag(kNeedsRepaint, true);
    updateErasePixmap();
    update();
}

bool COnOffButton::hitButton(const QPoint& pos) const
{
    if (!QPushButton::hitButton(pos))
        return false;
    // Such a button acts like one choice of a group: while the value is already its own, with clip
    // value 4 a value of 3, a click is refused, and only another value switches it off.
    if (d->boolClipValue != 0 && !hasOffState() && (m_selection || (memAPI() && isConnected()))) {
        if (currentValue() == d->boolClipValue - 1)
            return false;
    }
    return true;
}

// ---- input

void COnOffButton::mousePressEvent(QMouseEvent* e)
{
    setFlag(kNeedsRepaint, true);
    if (disabledUI() || hasFlag(kClicked) || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    setFlag(kClicked, true);
    // Each direction has its own trigger, chosen by the state before the toggle.
    const TOnOffStateTrigger trigger = isChecked() ? d->offStateTrigger : d->onStateTrigger;
    if (trigger == buttonPush) {
        // The toggle happens at once, so the pressed look is dropped first.
        setFlag(kClicked, false);
        updateErasePixmap();
        update();
        QPushButton::mousePressEvent(e);
        setFlag(kNeedsRepaint, true);
        // The base class toggles on release, so it gets one right away. The real release later
        // finds the button no longer down and does not toggle again.
        QPushButton::mouseReleaseEvent(e);
    } else {
        QPushButton::mousePressEvent(e);
    }
}

void COnOffButton::mouseReleaseEvent(QMouseEvent* e)
{
    setFlag(kNeedsRepaint, true);
    if (disabledUI() || d->trackingPicture.isNull()) {
        setFlag(kClicked, false);
    } else {
        const TOnOffStateTrigger trigger = isChecked() ? d->offStateTrigger : d->onStateTrigger;
        if (trigger == buttonPush) {
            setFlag(kClicked, false);
            updateErasePixmap();
            update();
        } else {
            // Keeps the tracking picture visible for 100 ms even after a short click. kClicked
            // stays set meanwhile, so mousePressEvent() ignores a new press.
            QTimer::singleShot(100, this, SLOT(clickDelayDone()));
        }
    }
    // Comes last because it may toggle the button, and the trigger above must be read from the old
    // state.
    QPushButton::mouseReleaseEvent(e);
}

void COnOffButton::clickDelayDone()
{
    setFlag(kClicked, false);
    updateErasePixmap();
    update();
}

void COnOffButton::keyPressEvent(QKeyEvent* e)
{
    setFlag(kNeedsRepaint, true);
    if (d->focusColor.isValid()) {
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // With a focus colour all four arrows toggle; the base class would use them to move
            // the focus.
            toggle();
            return;
        default:
            break;
        }
    }
    QPushButton::keyPressEvent(e);
}

void COnOffButton::focusInEvent(QFocusEvent* e)
{
    if (d->focusColor.isValid())
        updateErasePixmap();
    QPushButton::focusInEvent(e);
}

void COnOffButton::focusOutEvent(QFocusEvent* e)
{
    // The highlight is part of the stored picture, so losing the focus needs a new one.
    if (d->focusColor.isValid())
        updateErasePixmap();
    QPushButton::focusOutEvent(e);
}
