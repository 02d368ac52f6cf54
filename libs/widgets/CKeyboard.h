#pragma once

// An on-screen keyboard of the 88 piano keys, MIDI notes 21 to 108, drawn
// by its background picture. A press sounds the key hit (keyOn), a release
// or a glide to another key stops it (keyOff); held keys are filled cyan.
// With a key range the last key pressed stays marked as the current key.

#include <corliss_export.h>

#include <QRect>
#include <QString>
#include <QWidget>

class CORLISS_EXPORT CKeyboard : public QWidget {
    Q_OBJECT
public:
    // imageName: the background picture, a resource or file path.
    CKeyboard(QWidget* parent, const char* imageName, const char* name = nullptr);

    // Marks `note` as the current key without a signal, when it lies
    // between lowKey and highKey.
    void setCurrentKey(int note);
    // "C 0" for 24 .. "B 6" for 107; empty below 24.
    static QString noteName(int note);

    struct KeyShape {
        bool valid = false;
        QRect first;  // black key, or the lower part of a white key
        QRect second; // upper part of a white key
        bool black = false;
    };
    static KeyShape keyRects(int note);
    // The note at (x, y), or -1.
    int keyAt(int x, int y) const;

    int holdCount(int note) const { return note >= 0 && note < 128 ? m_holdCount[note] : 0; }
    int pressedKey() const { return m_pressedKey; }

    // Set by the owner right after construction.
    bool rangeEnabled = false;
    int lowKey = 21;
    int highKey = 108;

signals:
    void keyOn(int note);
    void keyOff(int note);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool inRange(int note) const { return note >= lowKey && note <= highKey; }
    void release();
    void press(int note);

    int m_holdCount[128] = {};
    int m_pressedKey = -1;
    // The pressed key still sounds (no keyOff sent for it yet).
    bool m_sounding = false;
};
