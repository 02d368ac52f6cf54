// corliss_pictures FOLDER
//
// Draws the pictures of the manual and the README from the editor as it is
// built, offscreen: a first session with the simulated instrument, run the
// way the manual tells a musician to run it (the question at the first
// start, Setup, receiving, the library, the voice edit window of each voice
// kind and the windows it opens, transmitting, storing). Each picture is
// taken once its window has stopped changing and written into FOLDER as
// NAME.png. Any step that fails ends the program with a message and a
// non-zero exit code, so a build never carries a picture of a broken window.

#include "ReceivedSession.h"

#include <HostFonts.h>
#include <HostWindow.h>
#include <IHalvarVoiceData.h>
#include <SharedSettings.h>
#include <winui/winui.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace pictures;

namespace {

// The voices the pictures show, one of each kind (bank, voice): the normal
// one's first element has an equaliser and a filter whose graphs draw a
// curve.
constexpr int kNormalBank = 0;
constexpr int kNormalVoice = 1;
constexpr int kDrumBank = 2;
constexpr int kDrumVoice = 5;
constexpr int kPluginBank = 3;
constexpr int kPluginVoice = 5;

class Run {
public:
    explicit Run(const QString& folder) : m_folder(folder)
    {
        ReceivedSession::Options options;
        options.addOns = kAllAddOns;
        options.hostWindow = true;
        options.portsChosen = false;
        m_session = std::make_unique<ReceivedSession>(options);
    }

    bool all()
    {
        return firstStart() && receive() && library() && normalVoice() && drumVoice() && pluginVoice() && import()
               && transmit() && store() && noBoxes();
    }

    ~Run() { m_session->stop(); }

private:
    bool fail(const QString& step, const QString& why)
    {
        std::fprintf(stderr, "corliss_pictures: %s: %s\n", qPrintable(step), qPrintable(why));
        return false;
    }

    bool shoot(QWidget* w, const QString& name, const QRect& part = QRect())
    {
        if (!w)
            return fail(name, QStringLiteral("the window is not there"));
        const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
        if (!settledPicture(w, part).save(path))
            return fail(name, QStringLiteral("cannot write ") + path);
        m_written << name;
        return true;
    }

    QMdiArea* workspace() const { return m_session->pageArea()->findChild<QMdiArea*>(); }
    // The shown window of the workspace whose form is of that class (or,
    // for the detail dialogs, which share classes, whose name holds it).
    QMdiSubWindow* frame(const char* formClass, bool byName = false) const
    {
        QMdiSubWindow* found = nullptr;
        waitFor([&] {
            for (QMdiSubWindow* w : workspace() ? workspace()->subWindowList() : QList<QMdiSubWindow*>())
                if (w->isVisible() && w->widget()
                    && (byName ? w->widget()->objectName().contains(QLatin1String(formClass))
                               : w->widget()->inherits(formClass)))
                    found = w;
            return found != nullptr;
        });
        return found;
    }
    // The workspace's window moved to the top left corner, in front.
    static QMdiSubWindow* front(QMdiSubWindow* w, const QPoint& at = QPoint(0, 0))
    {
        if (w) {
            w->move(at);
            w->raise();
            w->activateWindow();
        }
        return w;
    }
    // The window put to the right of another, or under it, in front.
    static QMdiSubWindow* beside(QMdiSubWindow* w, QMdiSubWindow* of)
    {
        return of ? front(w, QPoint(of->geometry().right() + 4, of->y())) : nullptr;
    }
    static QMdiSubWindow* below(QMdiSubWindow* w, QMdiSubWindow* of)
    {
        return of ? front(w, QPoint(of->x(), of->geometry().bottom() + 4)) : nullptr;
    }
    // The library shows the voice's bank with the voice selected, as after
    // the double click that opened it.
    void showInLibrary(int bank, int voice)
    {
        QMdiSubWindow* library = frame("VoiceLibrary");
        auto* tabs = library ? library->widget()->findChild<QTabWidget*>(QStringLiteral("voiceBankTabWidget")) : nullptr;
        const QString name = m_session->data() ? m_session->data()->bankName(static_cast<short>(bank)) : QString();
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            if (tabs->tabText(i) != name)
                continue;
            tabs->setCurrentIndex(i);
            if (auto* list = qobject_cast<QTreeWidget*>(tabs->widget(i)); list && list->topLevelItem(voice)) {
                list->setCurrentItem(list->topLevelItem(voice));
                list->scrollToItem(list->topLevelItem(voice));
            }
        }
    }
    bool trigger(const QString& menu, const QString& item)
    {
        QAction* a = m_session->menuItem(menu, item);
        if (!a)
            return fail(item, QStringLiteral("no such menu item"));
        a->trigger();
        return true;
    }
    bool pressIn(QWidget* form, const char* button)
    {
        QWidget* b = form ? form->findChild<QWidget*>(QLatin1String(button)) : nullptr;
        if (!b)
            return fail(QLatin1String(button), QStringLiteral("no such control"));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        return true;
    }
    // Runs a dialog that a menu item opens, with its script; whether the
    // script ran to its end.
    bool dialog(const QString& menu, const QString& item, const QString& name, std::function<bool(QDialog*)> script)
    {
        bool done = false;
        m_scripts.on(name, [&done, script](QDialog* d) {
            done = script(d);
            if (d->isVisible())
                d->reject();
        });
        const bool opened = trigger(menu, item)
                            && waitFor([&] { return m_scripts.answered().contains(name); }, 20000);
        m_scripts.on(name, nullptr);
        if (!opened)
            return fail(name, QStringLiteral("the dialog did not open"));
        return done || fail(name, QStringLiteral("its steps did not all succeed"));
    }
    static bool waitTitle(QDialog* d, const QString& title)
    {
        auto* group = d->findChild<QGroupBox*>(QStringLiteral("GroupBox"));
        return group && waitFor([&] { return group->title() == title; }, 120000);
    }
    static bool choose(QDialog* d, const char* combo, const QString& text)
    {
        auto* c = d->findChild<QComboBox*>(QLatin1String(combo));
        const int at = c ? c->findText(text) : -1;
        if (at >= 0)
            c->setCurrentIndex(at);
        return at >= 0;
    }

    // The question at the first start, answered as the manual tells: Setup,
    // the instrument's ports, Start, and Close once all has arrived.
    bool firstStart()
    {
        bool setupDone = false;
        bool received = false;
        m_scripts.on(QStringLiteral("SetupDialog"), [&](QDialog* d) {
            setupDone = choosePort(d, QStringLiteral("MIDIInComboBox")) && choosePort(d, QStringLiteral("MIDIOutComboBox"))
                        && shoot(d, QStringLiteral("setup")) && press(d, QStringLiteral("OKButton"));
            if (d->isVisible())
                d->reject();
        });
        m_scripts.on(QStringLiteral("PresetReceiveDialog"), [&](QDialog* d) {
            auto* close = d->findChild<QPushButton*>(QStringLiteral("CloseButton"));
            received = shoot(d, QStringLiteral("preset-question")) && press(d, QStringLiteral("SetupButton")) && setupDone
                       && press(d, QStringLiteral("StartButton")) && close
                       && waitFor([&] { return close->isEnabled(); }, 120000);
            if (!press(d, QStringLiteral("CloseButton")))
                d->reject();
        });
        if (!m_session->start())
            return fail(QStringLiteral("start"), m_session->error());
        if (!waitFor([&] { return m_scripts.answered().contains(QStringLiteral("PresetReceiveDialog")); }, 20000))
            return fail(QStringLiteral("first start"), QStringLiteral("the editor did not ask for the preset voices"));
        const bool arrived = waitFor([&] { return received && !QApplication::activeModalWidget(); }, 150000);
        m_scripts.on(QStringLiteral("SetupDialog"), nullptr);
        m_scripts.on(QStringLiteral("PresetReceiveDialog"), nullptr);
        return arrived || fail(QStringLiteral("first start"), QStringLiteral("the preset voices did not arrive"));
    }

    // The user banks the pictures show, through the Receive dialog.
    bool receive()
    {
        return dialog(QStringLiteral("&Setup"), QStringLiteral("Receive Voice Bulk"), QStringLiteral("ReceiveDialog"),
                      [&](QDialog* d) {
                          const QString done = QStringLiteral("Receive completed successfully");
                          bool ok = true;
                          for (const char* bank : {"Normal User 1", "Drum User", "Plug-in 1 User"}) {
                              ok = ok && choose(d, "ReceiveTypeComboBox", QLatin1String(bank))
                                   && press(d, QStringLiteral("StartButton")) && waitTitle(d, done);
                              if (ok && QLatin1String(bank) == QLatin1String("Normal User 1"))
                                  ok = shoot(d, QStringLiteral("receive"));
                          }
                          return ok && press(d, QStringLiteral("CloseButton"));
                      })
               && banksAsTheInstrumentHolds();
    }
    bool banksAsTheInstrumentHolds()
    {
        for (int bank : {kNormalBank, kDrumBank, kPluginBank})
            for (int v = 0; v < 8; ++v)
                if (m_session->editorVoice(bank, v) != m_session->instrument().voice(bank, v))
                    return fail(QStringLiteral("receive"),
                                QStringLiteral("voice %1 of bank %2 is not the instrument's").arg(v).arg(bank));
        return true;
    }

    bool library()
    {
        return shoot(front(frame("VoiceLibrary")), QStringLiteral("library"));
    }

    bool normalVoice()
    {
        if (!m_session->loadVoice(kNormalBank, kNormalVoice))
            return fail(QStringLiteral("normal voice"), m_session->error());
        if (!trigger(QStringLiteral("&Windows"), QStringLiteral("Common")))
            return false;
        QMdiSubWindow* edit = front(frame("VoiceEdit"));
        if (!edit || !shoot(edit, QStringLiteral("voiceedit-normal")))
            return fail(QStringLiteral("voice edit"), QStringLiteral("no window"));
        // The host down to the voice edit window, without the empty rest of
        // the workspace.
        HostWindow* host = m_session->window();
        const QRect shown(edit->mapTo(host, QPoint(0, 0)), edit->size());
        if (!shoot(host, QStringLiteral("host"), QRect(0, 0, shown.right() + 40, shown.bottom() + 40)))
            return false;
        // The windows it opens, laid out beside it as a musician might.
        if (!pressIn(edit->widget(), "butt_normal_elt_1"))
            return false;
        QMdiSubWindow* element = beside(frame("NormalElement"), edit);
        if (!shoot(element, QStringLiteral("element")) || !pressIn(edit->widget(), "cOnOffButtonReverbDetailNormal"))
            return false;
        QMdiSubWindow* reverb = below(frame("Reverb", true), element);
        if (!shoot(reverb, QStringLiteral("reverb")) || !pressIn(edit->widget(), "cOnOffButtonCtrlNormal"))
            return false;
        QMdiSubWindow* lfo = below(frame("LFO", true), edit);
        return shoot(lfo, QStringLiteral("lfo")) && shoot(host, QStringLiteral("lfo-in-host"));
    }

    bool drumVoice()
    {
        closeAllBut({"VoiceEdit", "VoiceLibrary"});
        if (!m_session->loadVoice(kDrumBank, kDrumVoice))
            return fail(QStringLiteral("drum voice"), m_session->error());
        QMdiSubWindow* edit = front(frame("VoiceEdit"));
        if (!shoot(edit, QStringLiteral("voiceedit-drum")) || !pressIn(edit->widget(), "cOnOffButtonKeyDrum"))
            return false;
        QMdiSubWindow* key = below(frame("DrumKey"), edit);
        beside(frame("VoiceLibrary"), edit);
        showInLibrary(kDrumBank, kDrumVoice);
        return shoot(key, QStringLiteral("drumkey")) && shoot(m_session->window(), QStringLiteral("drumkey-in-host"));
    }

    bool pluginVoice()
    {
        closeAllBut({"VoiceEdit", "VoiceLibrary"});
        if (!m_session->loadVoice(kPluginBank, kPluginVoice))
            return fail(QStringLiteral("plug-in voice"), m_session->error());
        return shoot(front(frame("VoiceEdit")), QStringLiteral("voiceedit-plugin"));
    }

    // The library saved into a file, and that file opened in an import
    // window, from whose list its voices can be dragged into a bank.
    bool import()
    {
        const QString file = QDir(m_files.path()).filePath(QStringLiteral("My Voices.hq1"));
        WinUI::setFileDialogHook([&](const WinUI::FileDialogRequest&) { return file; });
        const bool saved = trigger(QStringLiteral("&File"), QStringLiteral("Save Library &As..."))
                           && waitFor([&] { return QFileInfo::exists(file); });
        const bool opened = saved && trigger(QStringLiteral("&Edit"), QStringLiteral("Import..."));
        QMdiSubWindow* window = opened ? beside(frame("ImportDialog"), frame("VoiceEdit")) : nullptr;
        auto* list = window ? window->widget()->findChild<QTreeWidget*>() : nullptr;
        const bool listed = window && press(window->widget(), QStringLiteral("OpenButton")) && list
                            && waitFor([&] { return list->topLevelItemCount() > 0; });
        WinUI::setFileDialogHook(nullptr);
        if (!listed)
            return fail(QStringLiteral("import"), QStringLiteral("the saved library was not listed"));
        return shoot(window, QStringLiteral("import"));
    }

    bool transmit()
    {
        return dialog(QStringLiteral("&Setup"), QStringLiteral("Transmit Voice Bulk..."), QStringLiteral("TransmitDialog"),
                      [&](QDialog* d) {
                          return choose(d, "TransmitTypeComboBox", QStringLiteral("Normal User 1"))
                                 && press(d, QStringLiteral("StartButton"))
                                 && waitTitle(d, QStringLiteral("Transmit completed successfully"))
                                 && shoot(d, QStringLiteral("transmit")) && press(d, QStringLiteral("CloseButton"));
                      });
    }

    // The Store dialog on the plug-in voice in the edit buffer, left with
    // Cancel.
    bool store()
    {
        return dialog(QStringLiteral("&Edit"), QStringLiteral("Store"), QStringLiteral("StoreDialog"), [&](QDialog* d) {
            return shoot(d, QStringLiteral("store")) && press(d, QStringLiteral("CancelButton"));
        });
    }

    // A message box in a first session means a step went wrong.
    bool noBoxes()
    {
        const QStringList& boxes = m_session->rig().boxes();
        return boxes.isEmpty() || fail(QStringLiteral("session"), QStringLiteral("a message box said: ") + boxes.join(QStringLiteral(" / ")));
    }

    void closeAllBut(std::initializer_list<const char*> keep)
    {
        for (QMdiSubWindow* w : workspace() ? workspace()->subWindowList() : QList<QMdiSubWindow*>()) {
            bool kept = false;
            for (const char* k : keep)
                kept = kept || (w->widget() && w->widget()->inherits(k));
            if (!kept && w->isVisible())
                w->close();
        }
        waitFor([] { return false; }, 200);
    }

    QString m_folder;
    QTemporaryDir m_files;
    QStringList m_written;
    DialogScripts m_scripts;
    std::unique_ptr<ReceivedSession> m_session;
};

} // namespace

int main(int argc, char** argv)
{
    // Drawn during the build: no display, and no port of the machine's MIDI
    // system, so the pictures are the same on every machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CORLISS_MIDI_BACKEND", "none");
    PrivateFolders folders;
    QApplication app(argc, argv);
    // A steady text cursor: a picture never depends on its blink.
    QApplication::setCursorFlashTime(0);
    // The faces the host gives its windows, so the pictures show them.
    HostFonts::apply();
    const QStringList args = app.arguments();
    if (args.size() != 2 || !folders.isValid()) {
        std::fprintf(stderr, "usage: corliss_pictures FOLDER\n");
        return 2;
    }
    if (!QDir().mkpath(args.at(1))) {
        std::fprintf(stderr, "corliss_pictures: cannot make %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // A first session: the preset voices of an earlier run are put aside
    // for its time.
    PresetsAside presets;
    bool ok = false;
    {
        Run run(args.at(1));
        ok = run.all();
    }
    if (ok)
        std::printf("corliss_pictures: the windows drawn into %s\n", qPrintable(args.at(1)));
    return ok ? 0 : 1;
}
