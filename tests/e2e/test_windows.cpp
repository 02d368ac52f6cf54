// The editor windows of a voice that came from the instrument, in our host
// with every add-on and the real core: opening them, and pressing the
// buttons that open further windows, changes nothing in the voice; every
// value field shows its value; and a knob is turned by a press where its
// value tip shows. Every window is kept as a picture.

#include "SessionRig.h"

#include <CDial.h>
#include <COnOffButton.h>
#include <CTextSlider.h>
#include <CUserInterfaceServer.h>
#include <CValueTip.h>
#include <SharedSettings.h>
#include <TInputOutput.h>
#include <registry/registry.h>

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWindow>

using namespace e2e;

namespace {

class VoiceWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        Registry::setFilePath(files.filePath(QStringLiteral("registry.ini")));
        ASSERT_TRUE(instrument.loaded);
    }
    void TearDown() override
    {
        CDial::setVerticalMode(false);
        session.reset();
        Registry::setFilePath(QString());
    }

    // Starts the host; the editor's question for the presets is answered
    // with the instrument's ports and Start.
    void startAndReceivePresets()
    {
        bool answered = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != QLatin1String("PresetReceiveDialog") || !d->isVisible())
                return;
            poll.stop();
            TInputOutput* port = session->component()->portAt(0);
            const QUuid ids[2] = {HostPortList::identityOf(QStringLiteral("Corliss Simulator"), false),
                                  HostPortList::identityOf(QStringLiteral("Corliss Simulator"), true)};
            port->setPortDescriptors(ids, 0);
            d->findChild<QPushButton*>(QStringLiteral("StartButton"))->click();
            auto* close = d->findChild<QPushButton*>(QStringLiteral("CloseButton"));
            waitFor([&] { return close->isEnabled(); }, 60000);
            close->click();
            answered = true;
        });
        poll.start(20);
        session = std::make_unique<HostSession>(files.filePath(QStringLiteral("project.corliss")),
                                                files.filePath(QStringLiteral("host.ini")));
        ASSERT_TRUE(session->start()) << session->site->log().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(waitFor([&] { return answered; }, 70000)) << "the editor did not ask for the presets";
        ASSERT_TRUE(instrument.idle());
    }
    int presetBank(const char* kind)
    {
        for (int b = 0; b < session->controller()->vceMem().categoryCount(); ++b) {
            const QString name = session->doc()->bankName(short(b));
            if (name.contains(QLatin1String("Preset")) && name.contains(QLatin1String(kind)))
                return b;
        }
        return -1;
    }
    // A preset voice of the kind in the edit buffer, as the library loads it.
    void loadPreset(const char* kind, int voice)
    {
        const int bank = presetBank(kind);
        ASSERT_GE(bank, 0) << kind;
        ASSERT_TRUE(session->doc()->loadToEditBuffer(short(bank), short(voice), true));
        session->doc()->setEditBufferDirty(false);
    }
    QWidget* openEditor(const QUuid& addOn, int number)
    {
        QWidget* w = nullptr;
        EXPECT_EQ(session->component()->userInterfaceServer()->openEditor(&addOn, number, &w, nullptr, true), S_OK);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w->window()));
        }
        return w;
    }
    QWidget* waitWindow(const char* className)
    {
        QWidget* found = nullptr;
        waitFor([&] {
            for (QMdiSubWindow* w : session->editorWindow()->findChild<QMdiArea*>()->subWindowList())
                if (w->isVisible() && w->widget() && w->widget()->inherits(className))
                    found = w->widget();
            return found != nullptr;
        });
        if (found) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(found->window()));
        }
        return found;
    }
    void press(QWidget* window, const char* button)
    {
        auto* b = window ? window->findChild<QAbstractButton*>(QLatin1String(button)) : nullptr;
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // The window a button of `from` opens, checked as below.
    QWidget* openFrom(QWidget* from, const char* button, const char* className, const char* picture)
    {
        press(from, button);
        if (HasFatalFailure())
            return nullptr;
        QWidget* w = waitWindow(className);
        expectClean(w, picture);
        return w;
    }
    // The window as the musician sees it: kept as a picture, the voice not
    // marked changed, every value field with its text.
    void expectClean(QWidget* w, const char* picture)
    {
        ASSERT_NE(w, nullptr) << picture;
        waitFor([] { return false; }, 300);
        w->window()->grab().save(QDir(QStringLiteral(CORLISS_SCREENS_DIR))
                                     .filePath(QStringLiteral("windows-%1.png").arg(QLatin1String(picture))));
        EXPECT_FALSE(session->doc()->isEditBufferDirty()) << picture;
        for (CTextSlider* s : w->findChildren<CTextSlider*>())
            if (s->isVisible() && s->isConnected()) {
                EXPECT_FALSE(s->valueText().isEmpty()) << picture << " " << s->objectName().toStdString();
            }
    }

    QTemporaryDir files;
    // Without presets kept from an earlier run the editor asks for them at
    // its first start, and they come from the instrument.
    PresetsAside presets;
    Instrument instrument;
    std::unique_ptr<HostSession> session;
};

// A point of the knob that its value tip covers.
bool pointUnderTip(CDial* dial, QPoint* at)
{
    const QRect tip = dial->tip()->geometry().translated(-dial->pos());
    const QRegion mask = dial->mask().isEmpty() ? QRegion(dial->rect()) : dial->mask();
    for (int y = tip.top(); y <= tip.bottom(); ++y)
        for (int x = tip.left(); x <= tip.right(); ++x)
            if (dial->rect().contains(x, y) && mask.contains(QPoint(x, y)) && mask.contains(QPoint(x, y - 8))) {
                *at = QPoint(x, y);
                return true;
            }
    return false;
}

} // namespace

TEST_F(VoiceWindows, OpenedOnAReceivedVoiceTheyShowItUnchangedAndAKnobTurnsUnderItsTip)
{
    ASSERT_NO_FATAL_FAILURE(startAndReceivePresets());

    ASSERT_NO_FATAL_FAILURE(loadPreset("Normal", 3));
    QWidget* voiceEdit = openEditor(GUID_VoiceEditAddOn.toQUuid(), 1);
    expectClean(voiceEdit, "voiceedit");
    QWidget* element = nullptr;
    ASSERT_NO_FATAL_FAILURE(element = openFrom(voiceEdit, "butt_normal_elt_1", "NormalElement", "element"));
    ASSERT_NO_FATAL_FAILURE(openFrom(element, "detailButton", "ELDetail", "element-detail"));
    ASSERT_NO_FATAL_FAILURE(openFrom(voiceEdit, "cOnOffButtonCtrlNormal", "CtrlSet_ComLFO", "lfo"));

    ASSERT_NO_FATAL_FAILURE(loadPreset("Drum", 0));
    expectClean(voiceEdit, "voiceedit-drum");
    QWidget* drumKey = nullptr;
    ASSERT_NO_FATAL_FAILURE(drumKey = openFrom(voiceEdit, "cOnOffButtonKeyDrum", "DrumKey", "drumkey"));
    ASSERT_NO_FATAL_FAILURE(openFrom(drumKey, "cOnOffButtonDrumKeyDetail", "DrumKeyDetail", "drumkey-detail"));

    // A knob of the drum key window, turned by dragging up from where its
    // value tip shows once the mouse is over it.
    CDial* knob = nullptr;
    for (CDial* d : drumKey->findChildren<CDial*>())
        if (!knob && d->isVisible() && d->isEnabled() && d->isConnected() && d->tip() && d->value() < d->maximum() - 8)
            knob = d;
    ASSERT_NE(knob, nullptr) << "no knob with a value tip";
    // Its window in front of the detail dialog it opened.
    QMdiSubWindow* sub = nullptr;
    for (QWidget* w = drumKey; w && !sub; w = w->parentWidget())
        sub = qobject_cast<QMdiSubWindow*>(w);
    ASSERT_NE(sub, nullptr);
    sub->mdiArea()->setActiveSubWindow(sub);
    sub->raise();
    QWindow* window = knob->window()->windowHandle();
    auto inWindow = [&](QPoint p) { return knob->mapTo(knob->window(), p); };
    QTest::mouseMove(window, inWindow(knob->rect().center()));
    ASSERT_TRUE(waitFor([&] { return knob->tip()->isVisible(); }, 3000)) << "no tip over the knob";
    QPoint at;
    ASSERT_TRUE(pointUnderTip(knob, &at)) << "the tip covers no part of the knob";
    QTest::mouseMove(window, inWindow(at));
    EXPECT_EQ(knob->window()->childAt(inWindow(at)), knob) << "the tip takes the mouse";

    CDial::setVerticalMode(true);
    const int before = knob->value();
    const int changes = instrument.sim.parameterChanges();
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(at));
    QTest::mouseMove(window, inWindow(at - QPoint(0, 1)));
    QTest::mouseMove(window, inWindow(at - QPoint(0, 5)));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(at - QPoint(0, 5)));
    CDial::setVerticalMode(false);
    EXPECT_EQ(knob->value(), before + 4) << knob->objectName().toStdString();
    EXPECT_TRUE(waitFor([&] { return instrument.sim.parameterChanges() > changes; }, 5000))
        << "nothing reached the instrument";
    EXPECT_TRUE(knob->tip()->isVisible()) << "the tip went away under the mouse";
    knob->window()->grab().save(QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QStringLiteral("windows-knob-tip.png")));
    EXPECT_TRUE(session->doc()->isEditBufferDirty()) << "the turn is an edit";
}

int main(int argc, char** argv)
{
    return runAll(argc, argv);
}
