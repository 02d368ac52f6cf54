#pragma once

// A value label with a clickable area. A click there with one of the set
// buttons, a double click, or Space or Return while focused emits a signal,
// which windows use to open a detail editor or a selection dialog.
// EditorOpener is the usual receiver: it has the component server open an
// add-on's editor and passes the channel on to the new window.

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
