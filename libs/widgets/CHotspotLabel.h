#pragma once

// A value label with a clickable rectangle, the hot spot: a click into it
// with one of the chosen buttons, a double click into it, or Space or
// Return while the label has the focus emits a signal, with which a window
// opens a detail editor or a selection dialog. EditorOpener, connected to a
// hot-spot label, opens a given editor of a given add-on through the
// component server's services and tells the new window its channel.

#include "CLabelDisplay.h"
#include "V_GUID.h"

#include <corliss_export.h>

#include <QObject>
#include <QRect>

class TMemProxy;

class CORLISS_EXPORT CHotspotLabel : public CLabelDisplay {
    Q_OBJECT
    Q_PROPERTY(QRect hotSpot READ hotSpot WRITE setHotSpot)
    Q_PROPERTY(int hotButtons READ hotButtons WRITE setHotButtons)

public:
    using ButtonState = int;

    explicit CHotspotLabel(QWidget* parent = nullptr, const char* name = nullptr);

    QObject* qObject() { return this; }
    QRect hotSpot() const { return m_hotSpot; }
    ButtonState hotButtons() const { return m_hotButtons; }

    // The old toolkit's button and modifier bits of a mouse event.
    static ButtonState buttonState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

public slots:
    void setHotSpot(const QRect& rect) { m_hotSpot = rect; }
    void setHotButtons(int buttons) { m_hotButtons = buttons; }

signals:
    void hotspotClicked();
    void hotspotDoubleClicked();
    void hotspotDoubleClicked(int state);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool inHotSpot(const QPoint& p) const;

    QRect m_hotSpot;
    ButtonState m_hotButtons = 0x01; // left button
};

class CORLISS_EXPORT EditorOpener : public QObject {
    Q_OBJECT
public:
    using ButtonState = int;

    EditorOpener(CHotspotLabel* label, TMemProxy* proxy, const V_GUID& addOnId, int editorNumber,
                 ButtonState buttons, int channelOffset);

    QObject* qObject() { return this; }

public slots:
    void openAnEditor(int state);
    void openAnEditor();

private:
    V_GUID m_addOnId;
    int m_editorNumber;
    ButtonState m_buttons;
    TMemProxy* m_proxy;
    int m_channelOffset;
};
