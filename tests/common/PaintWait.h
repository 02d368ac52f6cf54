#pragma once

// Screenshot tests wait for what they grab to be on the screen: the window
// exposed, the widgets repainted since the last change, and the X server's
// picture showing it, each with a time limit instead of a fixed pause.

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

namespace paintwait {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const std::vector<QWidget*>& widgets)
    {
        for (QWidget* w : widgets) {
            m_widgets.emplace_back(w);
            w->installEventFilter(this);
        }
    }
    ~PaintCounter() override
    {
        for (const QPointer<QWidget>& w : m_widgets)
            if (w)
                w->removeEventFilter(this);
    }
    int painted() const { return m_painted; }
    bool allPainted() const { return m_seen.size() == m_widgets.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++m_painted;
            bool known = false;
            for (QObject* o : m_seen)
                known = known || o == watched;
            if (!known)
                m_seen.push_back(watched);
        }
        return false;
    }

private:
    std::vector<QPointer<QWidget>> m_widgets;
    std::vector<QObject*> m_seen;
    int m_painted = 0;
};

// Asks every widget to repaint and waits until each has painted.
inline bool repaintAndWait(const std::vector<QWidget*>& widgets, int ms = 5000)
{
    PaintCounter counter(widgets);
    for (QWidget* w : widgets)
        w->update();
    const bool ok = QTest::qWaitFor([&] { return counter.allPainted(); }, ms);
    QCoreApplication::processEvents();
    return ok;
}

// Grabs the screen area until `shows` accepts the picture (the window is on
// top and its latest paint has reached the server), or the time is up; the
// last picture is answered either way.
inline QPixmap grabWhenShown(const std::function<QPixmap()>& grab, const std::function<bool(const QPixmap&)>& shows,
                             int ms = 5000)
{
    QPixmap shot;
    (void)QTest::qWaitFor(
        [&] {
            shot = grab();
            return shows(shot);
        },
        ms);
    return shot;
}

} // namespace paintwait
