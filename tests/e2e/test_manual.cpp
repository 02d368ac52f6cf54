// The musician's manual in the running editor: Help > Manual hands the
// desktop the manual built beside the dialogs add-on, and the windows the
// manual shows are photographed here with voices received from the
// simulated instrument (the pictures stay in this test's folder under
// "manual/"; docs/ keeps the ones the manual uses).

#include "SessionRig.h"

#include <CVceMem.h>
#include <HalvarIMemAPIQObject.h>
#include <registry/registry.h>
#include <winui/winui.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Runs a script on each dialog of the given object name once it is shown;
// the dialogs are modal, so the script runs from the dialog's own loop.
class DialogAnswers : public QObject {
public:
    DialogAnswers() { qApp->installEventFilter(this); }
    ~DialogAnswers() override { qApp->removeEventFilter(this); }
    void on(const QString& name, std::function<void(QDialog*)> script) { m_scripts[name] = std::move(script); }
    QStringList answered;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* d = qobject_cast<QDialog*>(o);
        if (e->type() == QEvent::Show && d && m_scripts.contains(d->objectName())) {
            QPointer<QDialog> dialog(d);
            QTimer::singleShot(50, this, [this, dialog] {
                if (!dialog)
                    return;
                QTest::qWaitForWindowExposed(dialog);
                answered << dialog->objectName();
                m_scripts.value(dialog->objectName())(dialog);
            });
        }
        return false;
    }

private:
    QHash<QString, std::function<void(QDialog*)>> m_scripts;
};

void press(QWidget* in, const char* name)
{
    auto* b = in ? in->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

void choosePort(QDialog* setup, const char* combo)
{
    auto* c = setup->findChild<QComboBox*>(QLatin1String(combo));
    ASSERT_NE(c, nullptr) << combo;
    const int at = c->findText(QStringLiteral("Corliss Simulator"));
    ASSERT_GE(at, 0) << combo;
    c->setCurrentIndex(at);
}

// Names a musician might have given the instrument's voices, for pictures
// that read like an instrument's memory.
const char* const kNames[] = {"Warm Pad", "Glass Bell", "Brass Sect", "Soft Str", "FM Piano", "Sub Bass",
                              "Air Choir", "Pluck Arp", "Organ 2", "Sweep Pad", "Nylon Gtr", "Big Kit"};

class ManualInTheEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        Registry::setFilePath(files.filePath(QStringLiteral("registry.ini")));
        ASSERT_TRUE(instrument.loaded);
        instrument.sim.fillVoices(7);
        instrument.sim.withMemory([](CPrmCtrl& c) {
            CVceMem& mem = c.vceMem();
            for (int cat = 0; cat < mem.categoryCount(); ++cat)
                for (int v = 0; v < mem.categoryInfo(cat).voiceCount; ++v)
                    mem.setVoiceName(cat, v, QString::fromLatin1(kNames[(cat * 5 + v) % std::size(kNames)]));
        });
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons) {
            boxes << caption + QLatin1Char('|') + text;
            return QMessageBox::No;
        });
        WinUI::setShellOpenHook([this](const QString& path) {
            opened << path;
            return true;
        });
        session = std::make_unique<HostSession>(files.filePath(QStringLiteral("project.corliss")),
                                                files.filePath(QStringLiteral("host.ini")));
        ASSERT_TRUE(session->start()) << session->site->log().join(QLatin1Char('\n')).toStdString();
    }
    void TearDown() override
    {
        session.reset();
        WinUI::setShellOpenHook(nullptr);
        WinUI::setMessageBoxHook(nullptr);
        Registry::setFilePath(QString());
    }

    // The first-start question answered as the manual tells: Setup, the
    // simulator's ports, Start, and Close once the bar is full.
    void receivePresets()
    {
        answers.on(QStringLiteral("SetupDialog"), [](QDialog* d) {
            choosePort(d, "MIDIInComboBox");
            choosePort(d, "MIDIOutComboBox");
            press(d, "OKButton");
        });
        bool received = false;
        answers.on(QStringLiteral("PresetReceiveDialog"), [&](QDialog* d) {
            press(d, "SetupButton");
            press(d, "StartButton");
            auto* close = d->findChild<QPushButton*>(QStringLiteral("CloseButton"));
            received = waitFor([&] { return close->isEnabled(); }, 60000);
            press(d, "CloseButton");
        });
        ASSERT_TRUE(waitFor([&] { return answers.answered.contains(QStringLiteral("PresetReceiveDialog")); }, 20000))
            << "the first-start question did not come";
        ASSERT_TRUE(waitFor([&] { return received; }, 70000));
        ASSERT_TRUE(answers.answered.contains(QStringLiteral("SetupDialog")));
    }

    QAction* menuItem(const QString& menu, const QString& item) const
    {
        for (QAction* top : session->editorWindow()->menuBar()->actions())
            if (top->text() == menu && top->menu())
                for (QAction* a : top->menu()->actions())
                    if (a->text() == item)
                        return a;
        return nullptr;
    }
    void trigger(const QString& menu, const QString& item)
    {
        QAction* a = menuItem(menu, item);
        ASSERT_NE(a, nullptr) << item.toStdString();
        a->trigger();
    }
    QMdiSubWindow* frameOf(const char* formClass) const
    {
        auto* area = session->editorWindow()->findChild<QMdiArea*>();
        for (QMdiSubWindow* w : area ? area->subWindowList() : QList<QMdiSubWindow*>())
            if (w->isVisible() && w->widget() && w->widget()->inherits(formClass))
                return w;
        return nullptr;
    }
    QMdiSubWindow* waitFrame(const char* formClass)
    {
        QMdiSubWindow* w = nullptr;
        waitFor([&] { return (w = frameOf(formClass)) != nullptr; });
        return w;
    }
    // A window whose form's object name holds `part` (the detail dialogs
    // share their form classes).
    QMdiSubWindow* waitFrameNamed(const char* part)
    {
        auto* area = session->editorWindow()->findChild<QMdiArea*>();
        QMdiSubWindow* found = nullptr;
        waitFor([&] {
            for (QMdiSubWindow* w : area ? area->subWindowList() : QList<QMdiSubWindow*>())
                if (w->isVisible() && w->widget() && w->widget()->objectName().contains(QLatin1String(part)))
                    found = w;
            return found != nullptr;
        });
        return found;
    }
    // Keeps a picture of one window of the workspace as the manual shows it.
    // An empty part stands for the whole window.
    void photograph(QWidget* w, const char* name, const QRect& part = QRect())
    {
        ASSERT_NE(w, nullptr) << name;
        QDir().mkpath(QStringLiteral(CORLISS_SCREENS_DIR "/manual"));
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const QPixmap picture = part.isEmpty() ? w->grab() : w->grab(part);
        EXPECT_TRUE(picture.save(QStringLiteral(CORLISS_SCREENS_DIR "/manual/%1.png").arg(QLatin1String(name))));
    }
    void pressIn(QWidget* form, const char* button)
    {
        QWidget* b = form ? form->findChild<QWidget*>(QLatin1String(button)) : nullptr;
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }

    QTemporaryDir files;
    // A first start: the preset voices of an earlier run are put aside.
    PresetsAside presets;
    Instrument instrument;
    std::unique_ptr<HostSession> session;
    DialogAnswers answers;
    QStringList boxes;
    QStringList opened;

};

} // namespace

// Help > Manual asks the desktop to open the manual that the build put
// beside the dialogs add-on, and that file is a document of pages.
TEST_F(ManualInTheEditor, HelpManualOpensTheManualBuiltBesideTheDialogsAddOn)
{
    answers.on(QStringLiteral("PresetReceiveDialog"), [](QDialog* d) { press(d, "CloseButton"); });
    ASSERT_TRUE(waitFor([&] { return !answers.answered.isEmpty(); }, 20000));
    QAction* manual = menuItem(QStringLiteral("&Help"), QStringLiteral("&Manual..."));
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->shortcut(), QKeySequence(QStringLiteral("F1")));
    manual->trigger();
    ASSERT_TRUE(waitFor([&] { return !opened.isEmpty() || !boxes.isEmpty(); }));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(opened.size(), 1);
    const QString expected = QDir(binDir()).filePath(QStringLiteral("Manual.pdf"));
    EXPECT_EQ(QFileInfo(opened.first()).canonicalFilePath(), QFileInfo(expected).canonicalFilePath())
        << opened.first().toStdString();
    QFile pdf(opened.first());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_GE(bytes.count("/Type /Page\n"), 6);
}

// The windows of the manual, each with a voice received from the
// instrument.
TEST_F(ManualInTheEditor, ThePicturesOfTheManual)
{
    ASSERT_NO_FATAL_FAILURE(receivePresets());
    QObject* doc = session->memAPI()->MAPI_qself();
    CVceMem& mem = session->controller()->vceMem();
    // "All" of the receivable kinds, until the document has finished it.
    bool completed = false;
    auto* document = qobject_cast<HalvarIMemAPIQObject*>(doc);
    ASSERT_NE(document, nullptr);
    QObject watch;
    QObject::connect(document, &HalvarIMemAPIQObject::voiceLibraryModified, &watch, [&] { completed = true; });
    QMetaObject::invokeMethod(doc, "requestUserVoiceBulk", Q_ARG(int, 6));
    ASSERT_TRUE(waitFor([&] { return completed; }, 120000));
    EXPECT_EQ(mem.voiceName(0, 0), QLatin1String(kNames[0]));
    EXPECT_EQ(mem.voiceName(5, 0), QLatin1String(kNames[25 % std::size(kNames)]));
    ASSERT_TRUE(instrument.idle());

    QMdiSubWindow* library = waitFrame("VoiceLibrary");
    ASSERT_NO_FATAL_FAILURE(photograph(library, "library"));

    ASSERT_TRUE(session->doc()->loadToEditBuffer(0, 0, false));
    ASSERT_NO_FATAL_FAILURE(trigger(QStringLiteral("&Windows"), QStringLiteral("Common")));
    QMdiSubWindow* voiceEdit = waitFrame("VoiceEdit");
    ASSERT_NE(voiceEdit, nullptr);
    ASSERT_NO_FATAL_FAILURE(photograph(voiceEdit, "voiceedit-normal"));
    // The host down to the voice edit window, without the empty workspace.
    const QRect shown(voiceEdit->mapTo(session->window, QPoint(0, 0)), voiceEdit->size());
    ASSERT_NO_FATAL_FAILURE(photograph(session->window, "host", QRect(0, 0, shown.right() + 40, shown.bottom() + 40)));

    ASSERT_NO_FATAL_FAILURE(pressIn(voiceEdit->widget(), "butt_normal_elt_1"));
    ASSERT_NO_FATAL_FAILURE(photograph(waitFrame("NormalElement"), "element"));
    ASSERT_NO_FATAL_FAILURE(pressIn(voiceEdit->widget(), "cOnOffButtonCtrlNormal"));
    ASSERT_NO_FATAL_FAILURE(photograph(waitFrameNamed("LFO"), "lfo"));
    ASSERT_NO_FATAL_FAILURE(pressIn(voiceEdit->widget(), "cOnOffButtonReverbDetailNormal"));
    ASSERT_NO_FATAL_FAILURE(photograph(waitFrameNamed("Reverb"), "reverb"));

    // A drum voice and its key editor; a plug-in voice.
    ASSERT_TRUE(session->doc()->loadToEditBuffer(2, 0, false));
    ASSERT_NO_FATAL_FAILURE(photograph(waitFrame("VoiceEdit"), "voiceedit-drum"));
    ASSERT_NO_FATAL_FAILURE(pressIn(voiceEdit->widget(), "cOnOffButtonKeyDrum"));
    ASSERT_NO_FATAL_FAILURE(photograph(waitFrame("DrumKey"), "drumkey"));
    ASSERT_TRUE(session->doc()->loadToEditBuffer(3, 0, false));
    ASSERT_NO_FATAL_FAILURE(photograph(waitFrame("VoiceEdit"), "voiceedit-plugin"));

    // The import window, empty until a file is opened in it.
    ASSERT_NO_FATAL_FAILURE(trigger(QStringLiteral("&Edit"), QStringLiteral("Import...")));
    ASSERT_NO_FATAL_FAILURE(photograph(waitFrame("ImportDialog"), "import"));

    // Receive, as the manual shows it: one bank, then Start once more,
    // which begins with an empty bar.
    int barOnRestart = -1;
    answers.on(QStringLiteral("ReceiveDialog"), [&](QDialog* d) {
        auto* combo = d->findChild<QComboBox*>(QStringLiteral("ReceiveTypeComboBox"));
        auto* group = d->findChild<QGroupBox*>(QStringLiteral("GroupBox"));
        auto* bar = d->findChild<QProgressBar*>(QStringLiteral("ReceiveProgressBar"));
        combo->setCurrentIndex(combo->findText(QStringLiteral("Normal User 2")));
        press(d, "StartButton");
        EXPECT_TRUE(waitFor([&] { return group->title() == QLatin1String("Receive completed successfully"); }, 60000));
        photograph(d, "receive");
        press(d, "StartButton");
        barOnRestart = bar->value();
        photograph(d, "receive-again");
        EXPECT_TRUE(waitFor([&] { return group->title() == QLatin1String("Receive completed successfully"); }, 60000));
        press(d, "CloseButton");
    });
    ASSERT_NO_FATAL_FAILURE(trigger(QStringLiteral("&Setup"), QStringLiteral("Receive Voice Bulk")));
    ASSERT_TRUE(waitFor([&] { return answers.answered.contains(QStringLiteral("ReceiveDialog")); }));
    EXPECT_EQ(barOnRestart, 0);

    // Store: the edit voice's name, blank-padded as the instrument keeps it.
    answers.on(QStringLiteral("StoreDialog"), [&](QDialog* d) {
        photograph(d, "store");
        press(d, "CancelButton");
    });
    ASSERT_NO_FATAL_FAILURE(trigger(QStringLiteral("&Edit"), QStringLiteral("Store")));
    ASSERT_TRUE(waitFor([&] { return answers.answered.contains(QStringLiteral("StoreDialog")); }));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
}

int main(int argc, char** argv)
{
    return runAll(argc, argv);
}
