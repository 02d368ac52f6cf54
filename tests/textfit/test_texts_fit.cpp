// Every text a musician reads on the editor's windows lies whole inside the
// control that shows it. The component, started by our host's objects with
// the real core, loads every add-on with forms from its folder; each window
// of each voice kind is opened in the workspace as the editor opens it, in
// the server's font, and every bound control is set to every value of its
// parameter in turn. After each value, what the control draws is recorded
// (its own font, alignment and fitting) and must lie inside it. Choosers
// (types, modes, switches) change what other controls mean, so for each of
// their values the controls whose range or text changed are walked again,
// and the labels, which then show other parameter names, are checked.

#include "ReceivedSession.h"
#include "TextRecorder.h"

#include <CDial.h>
#include <CLabelDisplay.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPrmCtrl.h>
#include <CPullDownMenu.h>
#include <CTextSlider.h>
#include <HostPorts.h>
#include <IHalvarVoiceData.h>
#include <SharedSettings.h>
#include <TMemProxy.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using pictures::ComponentRig;
using textfit::DrawnText;
using textfit::TextRecorder;

// Half a pixel of slack for the rounding of advances.
constexpr double kSlack = 0.5;
// Controls with at most this many values may choose what others mean.
constexpr int kMostChooserEntries = 256;
constexpr int kMostSliderChooserValues = 8;

class SilentPeer : public HostMidiPeer {
public:
    void receive(const QByteArray&) override {}
};

void pump(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// One text that did not fit.
struct Cut {
    QString text;
    double width = 0;
    int space = 0;
};

// What a widget draws now, in its own pixels.
std::vector<DrawnText> drawnTexts(QWidget* w)
{
    TextRecorder recorder(w);
    QPainter painter(&recorder);
    if (auto* slider = qobject_cast<CTextSlider*>(w))
        slider->repaintScreenPrimitive(painter);
    else if (auto* popup = qobject_cast<CPopup*>(w))
        popup->repaintScreenPrimitive(painter);
    else if (auto* display = qobject_cast<CLabelDisplay*>(w))
        display->repaintScreenPrimitive(painter);
    else
        w->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    painter.end();
    return recorder.texts();
}

class Walker {
public:
    Walker(QWidget* window, CPrmCtrl* ctrl) : m_window(window), m_ctrl(ctrl) {}

    // Every control of every page of the window, with its choosers.
    void walkWindow()
    {
        forEachPage([this] {
            checkAllLabels();
            for (QWidget* c : controls())
                walk(c, true);
        });
    }

    const std::map<std::string, Cut>& cuts() const { return m_cuts; }
    int values() const { return m_values; }

private:
    // Runs f with each page of each tab widget shown in turn (once when the
    // window has none).
    void forEachPage(const std::function<void()>& f)
    {
        const QList<QTabWidget*> tabs = m_window->findChildren<QTabWidget*>();
        if (tabs.isEmpty()) {
            f();
            return;
        }
        for (QTabWidget* t : tabs) {
            const int was = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                t->setCurrentIndex(i);
                pump(1);
                f();
            }
            t->setCurrentIndex(was);
        }
    }

    bool shown(QWidget* w) const { return w->isVisibleTo(m_window) && w->isEnabled(); }

    static bool bound(QWidget* w)
    {
        auto* proxy = dynamic_cast<TMemProxy*>(w);
        return proxy && proxy->isConnected();
    }

    // The controls that take values, in creation order.
    QList<QWidget*> controls() const
    {
        QList<QWidget*> out;
        for (QWidget* w : m_window->findChildren<QWidget*>()) {
            if (!shown(w) || !bound(w))
                continue;
            if (qobject_cast<CTextSlider*>(w) || qobject_cast<CDial*>(w))
                out << w;
            else if (auto* popup = qobject_cast<CPopup*>(w); popup && !popup->isImagePopup())
                out << w;
            else if (auto* menu = qobject_cast<CPullDownMenu*>(w);
                     menu && menu->property("combinedImage").value<QPixmap>().isNull())
                out << w;
        }
        return out;
    }

    // The values a control can be set to, as what its setter takes.
    static std::pair<int, int> range(QWidget* c)
    {
        if (auto* s = qobject_cast<CTextSlider*>(c))
            return {s->minValue(), s->maxValue()};
        if (auto* d = qobject_cast<CDial*>(c))
            return {d->minimum(), d->maximum()};
        if (auto* p = qobject_cast<CPopup*>(c))
            return {0, int(p->labelList().size()) - 1};
        if (auto* m = qobject_cast<CPullDownMenu*>(c))
            return {0, int(m->menuItemList().split(QLatin1Char(';'), Qt::SkipEmptyParts).size()) - 1};
        return {0, -1};
    }
    static int current(QWidget* c)
    {
        if (auto* s = qobject_cast<CTextSlider*>(c))
            return s->value();
        if (auto* d = qobject_cast<CDial*>(c))
            return d->value();
        if (auto* p = qobject_cast<CPopup*>(c))
            return p->currentSelection();
        if (auto* m = qobject_cast<CPullDownMenu*>(c))
            return m->selectedItem();
        return 0;
    }
    static void set(QWidget* c, int v)
    {
        if (auto* s = qobject_cast<CTextSlider*>(c))
            s->setValue(v);
        else if (auto* d = qobject_cast<CDial*>(c))
            d->setValue(v);
        else if (auto* p = qobject_cast<CPopup*>(c))
            p->setSelection(v);
        else if (auto* m = qobject_cast<CPullDownMenu*>(c))
            m->setCurrentImage(v);
    }
    static bool chooser(QWidget* c)
    {
        const auto [lo, hi] = range(c);
        if (qobject_cast<CPopup*>(c) || qobject_cast<CPullDownMenu*>(c))
            return hi - lo < kMostChooserEntries;
        return qobject_cast<CTextSlider*>(c) && hi - lo < kMostSliderChooserValues;
    }

    // What a control means now: a walk of it is not repeated for the same.
    std::string signature(QWidget* c) const
    {
        const auto [lo, hi] = range(c);
        QString text;
        for (const DrawnText& t : drawnTexts(c))
            text += t.text;
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(quintptr(c))
            .arg(lo)
            .arg(hi)
            .arg(shown(c))
            .arg(text)
            .toStdString();
    }

    void check(QWidget* w)
    {
        for (const DrawnText& t : drawnTexts(w)) {
            if (t.box.left() >= -kSlack && t.box.right() <= w->width() + kSlack)
                continue;
            const QString where = m_window->windowTitle() + QLatin1Char('/') + w->objectName() + QLatin1Char('/')
                                  + QString::fromLatin1(w->metaObject()->className());
            m_cuts.emplace((where + QLatin1String(": \"") + t.text + QLatin1Char('"')).toStdString(),
                           Cut{t.text, t.box.width(), w->width()});
        }
    }

    // Labels (parameter names and fixed texts) and the value displays that
    // the knobs write to.
    void checkAllLabels()
    {
        for (QWidget* w : m_window->findChildren<QLabel*>())
            if (w->isVisibleTo(m_window) && !qobject_cast<CPullDownMenu*>(w))
                check(w);
    }
    void checkDisplays()
    {
        for (CLabelDisplay* d : m_window->findChildren<CLabelDisplay*>())
            if (d->isVisibleTo(m_window))
                check(d);
    }

    // The grid of choices the popup opens.
    void checkChoices(CPopup* popup)
    {
        const QString key = QString::number(quintptr(popup)) + popup->labelList().join(QLatin1Char(';'));
        if (!m_choices.insert(key.toStdString()).second)
            return;
        popup->dynamicPopup();
        if (CPopupItem* item = popup->PopupItem())
            for (CPopupLabel* cell : item->findChildren<CPopupLabel*>())
                check(cell);
        popup->cancel();
        // The window is a top-level one: gone at once, so the windows a
        // process may hold are not used up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The memory task has told every control and label what changed.
    void settle()
    {
        QDeadlineTimer deadline(5000);
        while (m_ctrl && m_ctrl->pendingCount() > 0 && !deadline.hasExpired())
            pump(1);
        pump();
    }
    // Every bound control re-reads its parameter at once.
    void refresh()
    {
        for (QWidget* w : m_window->findChildren<QWidget*>())
            if (auto* proxy = dynamic_cast<TMemProxy*>(w); proxy && proxy->isConnected())
                proxy->process(nullptr, 0, 0);
    }

    void walk(QWidget* c, bool withChoosers)
    {
        if (!shown(c) || !m_walked.insert(signature(c)).second)
            return;
        const auto [lo, hi] = range(c);
        const int was = current(c);
        const bool choosing = withChoosers && chooser(c);
        for (int v = lo; v <= hi; ++v) {
            set(c, v);
            ++m_values;
            check(c);
            if (qobject_cast<CDial*>(c))
                checkDisplays();
            if (!choosing)
                continue;
            settle();
            refresh();
            checkAllLabels();
            for (QWidget* other : controls())
                if (other != c)
                    walk(other, false);
        }
        set(c, was);
        if (auto* popup = qobject_cast<CPopup*>(c))
            checkChoices(popup);
        if (choosing) {
            settle();
            refresh();
        }
    }

    QWidget* m_window;
    CPrmCtrl* m_ctrl;
    std::set<std::string> m_walked;
    std::set<std::string> m_choices;
    std::map<std::string, Cut> m_cuts;
    int m_values = 0;
};

std::string report(const std::map<std::string, Cut>& cuts)
{
    std::string out;
    for (const auto& [where, cut] : cuts)
        out += "  " + where + " (" + std::to_string(int(cut.width + 0.5)) + " px in " + std::to_string(cut.space)
               + ")\n";
    return out;
}

class TextsFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ports = std::make_shared<HostPortList>();
        ports->addPair(QStringLiteral("Sim"), std::make_shared<SilentPeer>());
        m_page.resize(1280, 1000);
        ASSERT_TRUE(m_rig.start(ports, &m_page)) << m_rig.error().toStdString();
        m_ctrl = m_rig.controller();
        m_data = m_rig.data();
    }
    void TearDown() override
    {
        const QStringList boxes = m_rig.boxes();
        m_rig.stop();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }

    void loadVoiceOfKind(const char* kind)
    {
        for (short b = 0; b < 64; ++b) {
            const QString name = m_data->bankName(b);
            if (name.contains(QLatin1String(kind)) && !name.contains(QLatin1String("Current"))) {
                ASSERT_TRUE(m_data->loadToEditBuffer(b, 0, false));
                pump();
                return;
            }
        }
        FAIL() << "no bank of kind " << kind;
    }

    // Opens an editor, walks it and closes it again.
    void walk(const V_GUID& addOn, int number)
    {
        QWidget* w = m_rig.open(addOn, number);
        ASSERT_NE(w, nullptr) << number;
        pump(10);
        Walker walker(w, m_ctrl);
        walker.walkWindow();
        m_values += walker.values();
        for (const auto& [where, cut] : walker.cuts())
            m_cuts.emplace(where, cut);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->close();
        else
            w->close();
        pump();
    }

    void expectNothingCut()
    {
        EXPECT_GT(m_values, 0);
        EXPECT_TRUE(m_cuts.empty()) << m_cuts.size() << " texts are cut:\n" << report(m_cuts);
    }

    QWidget m_page;
    ComponentRig m_rig;
    CPrmCtrl* m_ctrl = nullptr;
    IHalvarVoiceData* m_data = nullptr;
    std::map<std::string, Cut> m_cuts;
    int m_values = 0;
};

} // namespace

TEST_F(TextsFit, NormalVoiceWindows)
{
    loadVoiceOfKind("Norm");
    walk(GUID_VoiceEditAddOn, 1);
    walk(GUID_NormalElementAddOn, 1);
    walk(GUID_LFOAddOn, 1);
    walk(GUID_LFOAddOn, 4);
    for (int number : {1, 5, 6, 7, 8, 9, 10, 11, 12})
        walk(GUID_DetailDialogsAddOn, number);
    expectNothingCut();
}

TEST_F(TextsFit, DrumVoiceWindows)
{
    loadVoiceOfKind("Drum");
    walk(GUID_VoiceEditAddOn, 1);
    walk(GUID_DrumKeyAddOn, 1);
    walk(GUID_LFOAddOn, 2);
    for (int number = 21; number <= 28; ++number)
        walk(GUID_DetailDialogsAddOn, number);
    expectNothingCut();
}

TEST_F(TextsFit, PluginVoiceWindows)
{
    loadVoiceOfKind("Plug");
    walk(GUID_VoiceEditAddOn, 1);
    walk(GUID_LFOAddOn, 3);
    for (int number = 13; number <= 20; ++number)
        walk(GUID_DetailDialogsAddOn, number);
    // Each board's own parameters, with that board in the voice.
    const char* const boards[] = {"QM", "RK", "SW", "TZ", "UV", "WB", "XJ"};
    for (int j = 0; j < 7; ++j) {
        int board = -1;
        for (int i = 0; i < m_ctrl->boardCount(); ++i)
            if (m_ctrl->boardRecord(i)->name == QLatin1String("Fenwick-") + QLatin1String(boards[j]))
                board = i;
        ASSERT_GE(board, 0) << boards[j];
        m_data->selectPluginBoard(board, true);
        pump();
        walk(GUID_DetailDialogsAddOn, 29 + j);
    }
    expectNothingCut();
}
