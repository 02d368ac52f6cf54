// A musician's session with the editor, end to end, driven through the
// windows as a person drives them: menus, buttons, keys and the mouse. The
// editor runs in our host with every add-on and the real core; its MIDI
// peer is the simulated instrument, whose memory is compared with the
// editor's after each step. Every window opened is kept as a picture.

#include "SessionRig.h"

#include <TInputOutput.h>

#include <CDial.h>
#include <CFader.h>
#include <TMemProxy.h>
#include <CNameEditor.h>
#include <winui/winui.h>
#include <registry/registry.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDial>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QTabBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace e2e;

namespace {

void keepPicture(QWidget* w, const QString& name)
{
    if (w)
        w->grab().save(QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QStringLiteral("e2e-") + name + QStringLiteral(".png")));
}

template <class W>
W* child(QObject* parent, const char* name)
{
    return parent ? parent->findChild<W*>(QLatin1String(name)) : nullptr;
}

// Runs `script` once on the modal dialog named `name` when it shows.
class WhenModal : public QObject {
public:
    WhenModal(const QString& name, std::function<void(QDialog*)> script) : m_name(name), m_script(std::move(script))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != m_name || !d->isVisible())
                return;
            m_poll.stop();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            m_script(d);
            ran = true;
        });
        m_poll.start(20);
    }
    bool ran = false;

private:
    QString m_name;
    std::function<void(QDialog*)> m_script;
    QTimer m_poll;
};

// Picks an item of a combo box by its text, with the keyboard.
bool pick(QComboBox* combo, const QString& text)
{
    if (!combo)
        return false;
    const int at = combo->findText(text);
    if (at < 0)
        return false;
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < at; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    return combo->currentIndex() == at;
}

void click(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MusicianSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        Registry::setFilePath(files.filePath(QStringLiteral("registry.ini")));
        ASSERT_TRUE(instrument.loaded);
        // The instrument's preset voices, once received, are kept beside the
        // core: a musician's first session starts without them.
        QFile presets(presetFile());
        if (presets.open(QIODevice::ReadOnly)) {
            m_presetsBefore = presets.readAll();
            m_hadPresets = true;
            presets.close();
            presets.remove();
        }
        instrument.sim.fillVoices(45);
        nameInstrumentVoices();
        // Every message box the editor shows is kept; the musician answers
        // No unless the step says otherwise.
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons) {
            boxes << caption + QLatin1Char('|') + text;
            std::fprintf(stderr, "message box: %s\n", qPrintable(boxes.last()));
            return boxAnswers.isEmpty() ? QMessageBox::No : boxAnswers.takeFirst();
        });
        WinUI::setFileDialogHook([this](const WinUI::FileDialogRequest&) {
            ++fileDialogs;
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
    }
    void TearDown() override
    {
        session.reset();
        QFile::remove(presetFile());
        if (m_hadPresets) {
            QFile presets(presetFile());
            if (presets.open(QIODevice::WriteOnly))
                presets.write(m_presetsBefore);
        }
        WinUI::setFileDialogHook(nullptr);
        WinUI::setMessageBoxHook(nullptr);
        Registry::setFilePath(QString());
    }

    void startHost()
    {
        session = std::make_unique<HostSession>(file("project.corliss"), file("host.ini"));
        ASSERT_TRUE(session->start()) << session->site->log().join(QLatin1Char('\n')).toStdString();
    }
    QString file(const char* name) const { return files.filePath(QLatin1String(name)); }
    // The instrument's stored voices get names a musician could have given
    // them ("User 1 003"), in place of the seeded bytes.
    void nameInstrumentVoices()
    {
        instrument.sim.withMemory([](CPrmCtrl& c) {
            CVceMem& mem = c.vceMem();
            for (int cat = 0; cat < mem.categoryCount(); ++cat) {
                const VCEMEM_INFO* info = mem.category(cat);
                if (!info || info->nameAdrs.size() < 3 || info->nameLength == 0)
                    continue;
                for (int v = 0; v < int(info->voices.size()); ++v) {
                    uint8_t* at = nullptr;
                    int size = 0;
                    uint8_t byte = 0;
                    if (!mem.voiceDataLocation(cat, v, info->nameAdrs.data(), &at, &size, &byte) || !at)
                        continue;
                    const QByteArray name =
                        QStringLiteral("Bank%1 %2").arg(cat).arg(v + 1, 3, 10, QLatin1Char('0')).toLatin1().leftJustified(info->nameLength, ' ', true);
                    for (int i = 0; i < std::min(size, int(info->nameLength)); ++i)
                        at[i] = uint8_t(name[i]);
                }
            }
        });
    }

    QMenu* menu(const QString& title) const
    {
        for (QAction* a : session->editorWindow()->menuBar()->actions())
            if (a->text() == title)
                return a->menu();
        return nullptr;
    }
    // Opens a menu of the editor's menu bar with the mouse and clicks one of
    // its items.
    void choose(const QString& title, const QString& item)
    {
        QMenuBar* bar = session->editorWindow()->menuBar();
        QAction* top = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == title)
                top = a;
        ASSERT_NE(top, nullptr) << title.toStdString();
        QMenu* m = top->menu();
        QAction* entry = nullptr;
        for (QAction* a : m->actions())
            if (a->text() == item)
                entry = a;
        ASSERT_NE(entry, nullptr) << item.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        ASSERT_TRUE(waitFor([&] { return m->isVisible(); })) << "menu did not open";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(entry).center());
    }
    QByteArray editorBank(int category)
    {
        QByteArray all;
        CPrmCtrl* c = session->controller();
        const VCEMEM_INFO* info = c->vceMem().category(category);
        for (int v = 0; info && v < int(info->voices.size()); ++v) {
            uint32_t size = 0;
            uint8_t* p = c->vceMem().voicePointer(category, v, &size);
            all += QByteArray(reinterpret_cast<const char*>(p), int(size));
        }
        return all;
    }
    QByteArray simBank(int category)
    {
        QByteArray all;
        const VCEMEM_INFO* info = session->controller()->vceMem().category(category);
        for (int v = 0; info && v < int(info->voices.size()); ++v)
            all += instrument.sim.voice(category, v);
        return all;
    }
    QByteArray editorVoice(int category, int voice)
    {
        uint32_t size = 0;
        uint8_t* p = session->controller()->vceMem().voicePointer(category, voice, &size);
        return p ? QByteArray(reinterpret_cast<const char*>(p), int(size)) : QByteArray();
    }
    int categories() { return session->controller()->vceMem().categoryCount(); }

    static QString presetFile() { return QDir(binDir()).filePath(QStringLiteral("HTEDITOR/CORLISS/CORLISSPRESETS")); }

    QByteArray m_presetsBefore;
    bool m_hadPresets = false;
    QTemporaryDir files;
    Instrument instrument;
    std::unique_ptr<HostSession> session;
    QStringList fileAnswers;
    int fileDialogs = 0;
    QStringList boxes;
    QList<QMessageBox::StandardButton> boxAnswers;
};

} // namespace

// Helpers of the steps: each asserts what it did.
namespace {

// Where two byte images part, for a failure's message.
std::string diff(const QByteArray& a, const QByteArray& b)
{
    int first = -1, count = 0;
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            if (first < 0)
                first = i;
            ++count;
        }
    return QStringLiteral(" (sizes %1 and %2, %3 bytes differ, the first at %4)")
        .arg(a.size()).arg(b.size()).arg(count).arg(first).toStdString();
}

QGroupBox* groupOf(QDialog* d)
{
    return d->findChild<QGroupBox*>();
}

QTreeWidgetItem* rowOf(QTreeWidget* view, int number)
{
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(1).trimmed() == QString::number(number + 1))
            return view->topLevelItem(i);
    return nullptr;
}

} // namespace

class MusicianSteps : public MusicianSession {
protected:
    QMdiArea* workspace() const { return session->editorWindow()->findChild<QMdiArea*>(); }
    // The window of the workspace whose form is of that class.
    QWidget* windowOf(const char* className) const
    {
        for (QMdiSubWindow* w : workspace()->subWindowList())
            if (w->widget() && w->widget()->inherits(className) && w->isVisible())
                return w->widget();
        return nullptr;
    }
    QWidget* waitWindow(const char* className)
    {
        QWidget* w = nullptr;
        waitFor([&] { return (w = windowOf(className)) != nullptr; });
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w->window()));
        }
        return w;
    }
    QByteArray editBuffer(int category, bool instrumentSide)
    {
        QByteArray out;
        if (instrumentSide)
            instrument.sim.withMemory([&](CPrmCtrl& c) { c.vceMem().getVoiceData(category, out); });
        else
            session->controller()->vceMem().getVoiceData(category, out);
        return out;
    }
    static QList<int> differing(const QByteArray& a, const QByteArray& b)
    {
        QList<int> out;
        for (int i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                out << i;
        return out;
    }
    // The instrument's edit buffer is the editor's. Right after a voice was
    // loaded (`loaded`) the bytes apart are reported, and none is allowed:
    // the editor holds what it sent.
    void expectEditBuffersAgree(int category, const char* step, bool loaded = false)
    {
        ASSERT_TRUE(instrument.idle());
        QList<int> apart;
        waitFor([&] {
            apart = differing(editBuffer(category, true), editBuffer(category, false));
            return apart.size() <= (loaded ? 1 : m_allowed.size());
        }, 5000);
        if (loaded) {
            m_allowed.clear();
            if (!apart.isEmpty())
                std::fprintf(stderr, "%s: the editor's edit buffer holds %d byte(s) it did not send, the first at %d\n", step,
                            int(apart.size()), apart.first());
        }
        EXPECT_EQ(apart, m_allowed) << step << ": the instrument's edit buffer differs from the editor's"
                                    << diff(editBuffer(category, true), editBuffer(category, false));
        EXPECT_EQ(editBuffer(category, false).size(), editBuffer(category, true).size());
        EXPECT_FALSE(editBuffer(category, false).isEmpty());
    }
    QList<int> m_allowed;
    // Turns a knob (or moves a fader) of `window` one step with the
    // keyboard: the instrument stores the change and its edit buffer stays
    // the editor's. Without a name, the first one shown that can move.
    void turnKnob(QWidget* window, const char* name, int category, const char* step)
    {
        ASSERT_NE(window, nullptr) << step;
        struct Knob {
            QWidget* w = nullptr;
            int value = 0, min = 0, max = 0;
        };
        auto knobOf = [](QWidget* w) {
            Knob k;
            auto* proxy = dynamic_cast<TMemProxy*>(w);
            if (!proxy || !proxy->isConnected())
                return k;
            if (auto* dial = qobject_cast<QDial*>(w)) {
                k = {w, dial->value(), dial->minimum(), dial->maximum()};
            } else if (auto* fader = qobject_cast<CFader*>(w)) {
                k = {w, fader->value(), fader->minValue(), fader->maxValue()};
            }
            return k;
        };
        Knob knob;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (name ? w->objectName() != QLatin1String(name) : !(w->isVisible() && w->isEnabled()))
                continue;
            const Knob k = knobOf(w);
            if (k.w && k.max > k.min) {
                knob = k;
                break;
            }
        }
        ASSERT_NE(knob.w, nullptr) << step << ": no knob";
        const int changes = instrument.sim.parameterChanges();
        const bool up = knob.value < knob.max;
        knob.w->setFocus();
        QTest::keyClick(knob.w, up ? Qt::Key_Up : Qt::Key_Down);
        if (knobOf(knob.w).value == knob.value) // a fader lying on its side
            QTest::keyClick(knob.w, up ? Qt::Key_Right : Qt::Key_Left);
        EXPECT_EQ(knobOf(knob.w).value, knob.value + (up ? 1 : -1)) << step << " " << knob.w->objectName().toStdString();
        ASSERT_TRUE(waitFor([&] { return instrument.sim.parameterChanges() > changes; }, 5000))
            << step << ": nothing reached the instrument from " << knob.w->objectName().toStdString();
        EXPECT_EQ(instrument.sim.rejectedMessages(), 0) << step;
        expectEditBuffersAgree(category, step);
    }
    void clickControl(QWidget* window, const char* name)
    {
        QWidget* w = window ? window->findChild<QWidget*>(QLatin1String(name)) : nullptr;
        ASSERT_NE(w, nullptr) << name;
        ASSERT_TRUE(w->isVisible()) << name;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    // Types a new name into the voice edit window's name field.
    void renameEditVoice(QWidget* voiceEdit, const QString& text)
    {
        CNameEditor* name = nullptr;
        for (CNameEditor* n : voiceEdit->findChildren<CNameEditor*>())
            if (n->isVisible())
                name = n;
        ASSERT_NE(name, nullptr);
        name->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(name->window()));
        QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
        name->setFocus();
        EXPECT_TRUE(waitFor([&] { return name->hasFocus(); }));
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, text);
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return session->doc()->getEditVoiceName().trimmed() == text; }))
            << session->doc()->getEditVoiceName().toStdString();
    }
    // Opens the host's Project menu with the mouse and clicks an item.
    void chooseInHost(const char* item)
    {
        QMenuBar* bar = session->window->menuBar();
        QAction* top = bar->actions().value(0);
        ASSERT_NE(top, nullptr);
        QMenu* m = top->menu();
        auto* entry = session->window->findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(entry, nullptr) << item;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        ASSERT_TRUE(waitFor([&] { return m->isVisible(); })) << "the Project menu did not open";
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m));
        keepPicture(m, QStringLiteral("project-menu"));
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(entry).center());
    }
    // Where the windows of these forms are in the workspace.
    QMap<QString, QRect> placesOf(const QStringList& forms)
    {
        QMap<QString, QRect> out;
        for (const QString& form : forms)
            for (QMdiSubWindow* w : workspace()->subWindowList())
                if (w->isVisible() && w->widget() && w->widget()->inherits(form.toLatin1().constData()))
                    out.insert(form, QRect(w->pos(), w->widget()->size()));
        return out;
    }
    // Every key of the editor's menus, and of the host's Project menu.
    static QSet<QString> keysOf(const QList<QAction*>& actions)
    {
        QSet<QString> keys;
        for (QAction* a : actions) {
            for (const QKeySequence& k : a->shortcuts())
                keys.insert(k.toString(QKeySequence::PortableText));
            if (a->menu())
                keys += keysOf(a->menu()->actions());
        }
        return keys;
    }
    // Double-clicks a voice of a bank in the library window.
    void openFromLibrary(int bank, int number)
    {
        QWidget* library = windowOf("VoiceLibrary");
        ASSERT_NE(library, nullptr);
        auto* tabs = library->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        int page = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == session->doc()->bankName(short(bank)))
                page = i;
        ASSERT_GE(page, 0);
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        ASSERT_TRUE(waitFor([&] { return tabs->currentIndex() == page; }));
        auto* view = qobject_cast<QTreeWidget*>(tabs->currentWidget());
        ASSERT_NE(view, nullptr);
        QTreeWidgetItem* item = rowOf(view, number);
        ASSERT_NE(item, nullptr);
        view->scrollToItem(item);
        const QPoint at = view->visualItemRect(item).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        short b = -1, v = -1;
        bool notStored = true;
        ASSERT_TRUE(waitFor([&] {
            session->doc()->getEditBufferVoice(b, v, notStored);
            return b == bank && v == number;
        })) << "the voice did not reach the edit buffer";
    }

    // Drags a voice of the library's list onto another row with the window
    // system's own mouse (a drag runs its own loop, which only real input
    // reaches).
    void dragVoice(int bank, int from, int onto)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "dragging needs xdotool and an X display";
        QWidget* library = windowOf("VoiceLibrary");
        ASSERT_NE(library, nullptr);
        auto* tabs = library->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == session->doc()->bankName(short(bank))) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                ASSERT_TRUE(waitFor([&] { return tabs->currentIndex() == i; }));
            }
        auto* view = qobject_cast<QTreeWidget*>(tabs->currentWidget());
        ASSERT_NE(view, nullptr);
        view->scrollToTop();
        // In front of the other windows of the workspace, where the mouse
        // goes.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(library->parentWidget())) {
            workspace()->setActiveSubWindow(frame);
            frame->raise();
        }
        library->window()->raise();
        library->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(library->window()));
        QTreeWidgetItem* a = rowOf(view, from);
        QTreeWidgetItem* b = rowOf(view, onto);
        ASSERT_TRUE(a && b) << view->objectName().toStdString() << " rows " << view->topLevelItemCount() << " "
                            << (view->topLevelItemCount() ? view->topLevelItem(0)->text(1).toStdString() : "");
        const QPoint start = view->viewport()->mapToGlobal(view->visualItemRect(a).center());
        const QRect row = view->visualItemRect(b);
        const QRect target(view->viewport()->mapToGlobal(row.topLeft()), row.size());
        const QByteArray before = editorBank(bank);
        // Released once the list has seen the drag over the row it drops on.
        DragWatch watch(view->viewport(), target);
        EXPECT_TRUE(dragByHand(start, {target.center()}, [&](int) { return watch.over(); }))
            << "the drag did not reach the row";
        // The drop lands once the drag's loop has run: the bank changes then.
        EXPECT_TRUE(waitFor([&] { return editorBank(bank) != before; }, 30000)) << "nothing was dropped";
    }

    // Answers the preset question: Setup, the simulator's ports, Start.
    void setupAndReceivePresets()
    {
        WhenModal preset(QStringLiteral("PresetReceiveDialog"), [&](QDialog* d) {
            keepPicture(d, QStringLiteral("preset-question"));
            WhenModal setup(QStringLiteral("SetupDialog"), [&](QDialog* s) {
                EXPECT_TRUE(pick(child<QComboBox>(s, "MIDIInComboBox"), QStringLiteral("Corliss Simulator")));
                EXPECT_TRUE(pick(child<QComboBox>(s, "MIDIOutComboBox"), QStringLiteral("Corliss Simulator")));
                keepPicture(s, QStringLiteral("setup"));
                click(child<QPushButton>(s, "OKButton"));
            });
            click(child<QPushButton>(d, "SetupButton"));
            EXPECT_TRUE(setup.ran) << "no Setup dialog";
            click(child<QPushButton>(d, "StartButton"));
            EXPECT_TRUE(waitFor([&] { return child<QPushButton>(d, "CloseButton")->isEnabled(); }, 60000));
            keepPicture(d, QStringLiteral("preset-received"));
            click(child<QPushButton>(d, "CloseButton"));
        });
        ASSERT_TRUE(waitFor([&] { return preset.ran; }, 20000)) << "the preset question did not come";
        for (int c = 0; c < categories(); ++c) {
            const QString bank = session->doc()->bankName(c);
            if (bank.contains(QLatin1String("Preset")) || bank.contains(QLatin1String("GM"))) {
                EXPECT_EQ(editorBank(c), simBank(c)) << bank.toStdString();
            }
        }
    }
    // A bulk dialog of the Setup menu: picks the kind, starts and waits for
    // the group's title to say it is done.
    void runBulk(const QString& item, const char* dialog, const char* combo, const QString& kind,
                 const QString& done, const QString& picture)
    {
        QString title;
        WhenModal script(QLatin1String(dialog), [&](QDialog* d) {
            EXPECT_TRUE(pick(child<QComboBox>(d, combo), kind)) << kind.toStdString();
            click(child<QPushButton>(d, "StartButton"));
            waitFor([&] { return groupOf(d)->title() == done; }, 120000);
            title = groupOf(d)->title();
            keepPicture(d, picture);
            click(child<QPushButton>(d, "CloseButton"));
        });
        choose(QStringLiteral("&Setup"), item);
        ASSERT_TRUE(waitFor([&] { return script.ran; }, 130000));
        EXPECT_EQ(title, done);
    }
    QList<int> userBanks()
    {
        QList<int> out;
        for (int c = 0; c < categories(); ++c)
            if (session->doc()->bankName(c).contains(QLatin1String("User")))
                out << c;
        return out;
    }
};

TEST_F(MusicianSteps, FromTheFirstStartToTheProjectLoadedAgain)
{
    ASSERT_NO_FATAL_FAILURE(startHost());
    ASSERT_NO_FATAL_FAILURE(setupAndReceivePresets());

    // Receive "All": the editor's user banks become the instrument's.
    for (int c : userBanks())
        ASSERT_NE(editorBank(c), simBank(c));
    ASSERT_NO_FATAL_FAILURE(runBulk(QStringLiteral("Receive Voice Bulk"), "ReceiveDialog", "ReceiveTypeComboBox",
                                    QStringLiteral("All"), QStringLiteral("Receive completed successfully"),
                                    QStringLiteral("receive-all")));
    for (int c : userBanks())
        EXPECT_EQ(editorBank(c), simBank(c)) << session->doc()->bankName(c).toStdString();
    keepPicture(session->window, QStringLiteral("library"));

    // A normal voice from the library in the voice edit window.
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(0, 2));
    QWidget* voiceEdit = waitWindow("VoiceEdit");
    ASSERT_NE(voiceEdit, nullptr);
    expectEditBuffersAgree(0, "normal voice loaded", true);
    // What the library sent is the stored voice.
    EXPECT_EQ(editBuffer(0, true), editorVoice(0, 2));
    ASSERT_NO_FATAL_FAILURE(turnKnob(voiceEdit, "AmpVolumeNormal", 0, "normal page"));
    keepPicture(voiceEdit->window(), QStringLiteral("voiceedit-normal"));
    keepPicture(session->window, QStringLiteral("host-voiceedit"));

    // An element's window, from the element's button.
    ASSERT_NO_FATAL_FAILURE(clickControl(voiceEdit, "butt_normal_elt_1"));
    QWidget* element = waitWindow("NormalElement");
    ASSERT_NE(element, nullptr) << "no element window";
    ASSERT_NO_FATAL_FAILURE(turnKnob(element, nullptr, 0, "element window"));
    keepPicture(element->window(), QStringLiteral("element"));

    // The reverb's detail window.
    ASSERT_NO_FATAL_FAILURE(clickControl(voiceEdit, "cOnOffButtonReverbDetailNormal"));
    QWidget* reverb = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QMdiSubWindow* w : workspace()->subWindowList())
            if (w->isVisible() && w->widget() && w->widget()->objectName().contains(QLatin1String("Reverb")))
                reverb = w->widget();
        return reverb != nullptr;
    })) << "no reverb window";
    EXPECT_TRUE(QTest::qWaitForWindowExposed(reverb->window()));
    ASSERT_NO_FATAL_FAILURE(turnKnob(reverb, nullptr, 0, "reverb detail window"));
    keepPicture(reverb->window(), QStringLiteral("reverb-detail"));
    // Ctrl+W is the Windows menu's Close: it closes the active window, and
    // no other window claims the key.
    {
        static QStringList ambiguous;
        ambiguous.clear();
        const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (m.contains(QLatin1String("Ambiguous shortcut")))
                ambiguous << m;
        });
        auto* frame = qobject_cast<QMdiSubWindow*>(reverb->parentWidget());
        ASSERT_NE(frame, nullptr);
        session->window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(session->window));
        workspace()->setActiveSubWindow(frame);
        QTest::keyClick(reverb, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([&] { return !reverb->isVisible(); }, 3000)) << "Ctrl+W did not close the reverb window";
        qInstallMessageHandler(before);
        EXPECT_TRUE(ambiguous.isEmpty()) << ambiguous.join(QLatin1Char(' ')).toStdString();
        EXPECT_NE(windowOf("VoiceEdit"), nullptr);
    }

    // Renamed in the voice edit window and stored into the library.
    ASSERT_NO_FATAL_FAILURE(renameEditVoice(voiceEdit, QStringLiteral("Musician")));
    expectEditBuffersAgree(0, "voice renamed");
    constexpr int kStoreSlot = 5;
    {
        WhenModal store(QStringLiteral("StoreDialog"), [&](QDialog* d) {
            EXPECT_TRUE(pick(child<QComboBox>(d, "MemBankComboBox"), session->doc()->bankName(0)));
            auto* list = child<QTreeWidget>(d, "cVoiceList");
            QTreeWidgetItem* row = list ? list->topLevelItem(kStoreSlot) : nullptr;
            EXPECT_NE(row, nullptr);
            if (row)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
            keepPicture(d, QStringLiteral("store"));
            click(child<QPushButton>(d, "StoreButton"));
        });
        choose(QStringLiteral("&Edit"), QStringLiteral("Store"));
        ASSERT_TRUE(waitFor([&] { return store.ran; }));
    }
    ASSERT_TRUE(waitFor([&] { return session->doc()->voiceName(0, kStoreSlot).endsWith(QLatin1String("Musician ")); }))
        << session->doc()->voiceName(0, kStoreSlot).toStdString();
    EXPECT_EQ(editorVoice(0, kStoreSlot), editBuffer(0, false));
    // Storing keeps the voice in the library; the instrument gets it with
    // the bank.
    EXPECT_NE(instrument.sim.voice(0, kStoreSlot), editorVoice(0, kStoreSlot));

    const QByteArray voiceBefore0 = editorVoice(0, 0);
    const QString nameBefore0 = session->doc()->voiceName(0, 0).mid(6);
    // A drum voice: its page, then a drum key's window.
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(2, 1));
    expectEditBuffersAgree(2, "drum voice loaded", true);
    ASSERT_NO_FATAL_FAILURE(turnKnob(voiceEdit, nullptr, 2, "drum page"));
    keepPicture(voiceEdit->window(), QStringLiteral("voiceedit-drum"));
    ASSERT_NO_FATAL_FAILURE(clickControl(voiceEdit, "cOnOffButtonKeyDrum"));
    QWidget* drumKey = waitWindow("DrumKey");
    ASSERT_NE(drumKey, nullptr) << "no drum key window";
    ASSERT_NO_FATAL_FAILURE(turnKnob(drumKey, nullptr, 2, "drum key window"));
    keepPicture(drumKey->window(), QStringLiteral("drumkey"));

    // A plug-in voice: its page.
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(3, 0));
    expectEditBuffersAgree(3, "plug-in voice loaded", true);
    ASSERT_NO_FATAL_FAILURE(turnKnob(voiceEdit, nullptr, 3, "plug-in page"));
    keepPicture(voiceEdit->window(), QStringLiteral("voiceedit-plugin"));

    // Save the library under a name of its own; opened again, it is the
    // same library.
    // A voice dragged with the mouse to another slot of its bank.
    ASSERT_NO_FATAL_FAILURE(dragVoice(0, 0, 4));
    EXPECT_EQ(editorVoice(0, 3), voiceBefore0) << "the dragged voice is not where it was dropped";
    EXPECT_TRUE(session->doc()->voiceName(0, 3).endsWith(nameBefore0)) << session->doc()->voiceName(0, 3).toStdString();
    keepPicture(windowOf("VoiceLibrary")->window(), QStringLiteral("library-dragged"));

    const QByteArray library0 = editorBank(0);
    fileAnswers << file("session.hq1");
    choose(QStringLiteral("&File"), QStringLiteral("Save Library &As..."));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file("session.hq1")).size() > 0; }));
    const QByteArray saved = fileBytes(file("session.hq1"));
    choose(QStringLiteral("&File"), QStringLiteral("&New"));
    ASSERT_TRUE(waitFor([&] { return editorBank(0) != library0; }));
    fileAnswers << file("session.hq1");
    choose(QStringLiteral("&File"), QStringLiteral("&Open Library..."));
    ASSERT_TRUE(waitFor([&] { return editorBank(0) == library0; })) << "the saved library did not load back";
    for (int c : userBanks())
        if (c != 0) {
            EXPECT_EQ(editorBank(c), simBank(c)) << "bank " << c << " after the library was opened again";
        }
    EXPECT_EQ(fileBytes(file("session.hq1")), saved);

    // Ctrl+S is the File menu's Save Library: a library with changes goes to
    // its file again, without a question, and the host's project is not
    // touched. The host's keys are none of the editor's.
    EXPECT_TRUE(keysOf(session->editorWindow()->menuBar()->actions()).contains(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE((keysOf(session->window->menuBar()->actions()) &
                 keysOf(session->editorWindow()->menuBar()->actions())).isEmpty());
    // The File menu, as the musician looks at it: "Save Library Ctrl+S",
    // greyed while the library is as saved.
    {
        QMenuBar* bar = session->editorWindow()->menuBar();
        QMenu* fileMenu = menu(QStringLiteral("&File"));
        ASSERT_NE(fileMenu, nullptr);
        QAction* saveLibrary = nullptr;
        for (QAction* a : fileMenu->actions())
            if (a->text() == QLatin1String("&Save Library"))
                saveLibrary = a;
        ASSERT_NE(saveLibrary, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileMenu->menuAction()).center());
        ASSERT_TRUE(waitFor([&] { return fileMenu->isVisible(); }));
        EXPECT_FALSE(saveLibrary->isEnabled());
        EXPECT_EQ(saveLibrary->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        keepPicture(fileMenu, QStringLiteral("file-menu"));
        QTest::keyClick(fileMenu, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !fileMenu->isVisible(); }));
    }
    // A change made after the menu was last open: Ctrl+S finds Save Library
    // as the menu would show it now.
    ASSERT_NO_FATAL_FAILURE(dragVoice(0, 0, 4));
    const QByteArray library1 = editorBank(0);
    ASSERT_NE(library1, library0);
    const int dialogsBefore = fileDialogs;
    QWidget* libraryWindow = windowOf("VoiceLibrary");
    ASSERT_NE(libraryWindow, nullptr);
    session->window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(session->window));
    workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(libraryWindow->parentWidget()));
    QTest::keyClick(libraryWindow, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return fileBytes(file("session.hq1")) != saved; }, 5000)) << "Ctrl+S did not save the library";
    EXPECT_EQ(fileDialogs, dialogsBefore);
    EXPECT_FALSE(QFileInfo::exists(file("project.corliss")));
    choose(QStringLiteral("&File"), QStringLiteral("&New"));
    ASSERT_TRUE(waitFor([&] { return editorBank(0) != library1; }));
    fileAnswers << file("session.hq1");
    choose(QStringLiteral("&File"), QStringLiteral("&Open Library..."));
    ASSERT_TRUE(waitFor([&] { return editorBank(0) == library1; })) << "the library saved with Ctrl+S did not load back";

    // Transmit the bank that holds the stored voice.
    ASSERT_NE(simBank(0), editorBank(0));
    ASSERT_NO_FATAL_FAILURE(runBulk(QStringLiteral("Transmit Voice Bulk..."), "TransmitDialog", "TransmitTypeComboBox",
                                    session->doc()->bankName(0), QStringLiteral("Transmit completed successfully"),
                                    QStringLiteral("transmit-bank")));
    ASSERT_TRUE(instrument.idle());
    EXPECT_EQ(simBank(0), editorBank(0));
    EXPECT_EQ(instrument.sim.voice(0, kStoreSlot), editorVoice(0, kStoreSlot));

    // Save the project from the host's menu and quit: nothing is left to
    // ask about.
    // The normal voice again, with its element window, as the project keeps
    // them.
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(0, 2));
    ASSERT_NO_FATAL_FAILURE(clickControl(waitWindow("VoiceEdit"), "butt_normal_elt_1"));
    ASSERT_NE(waitWindow("NormalElement"), nullptr);
    keepPicture(session->window, QStringLiteral("host-end"));
    const QStringList forms = {QStringLiteral("VoiceLibrary"), QStringLiteral("VoiceEdit"),
                               QStringLiteral("NormalElement")};
    const QMap<QString, QRect> places = placesOf(forms);
    ASSERT_EQ(places.size(), forms.size()) << QStringList(places.keys()).join(QLatin1Char(' ')).toStdString();
    const QString savedVoiceName = session->doc()->getEditVoiceName();
    chooseInHost("saveProjectAction");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file("project.corliss")).size() > 0; }));
    const int boxesBeforeQuit = int(boxes.size());
    chooseInHost("quitAction");
    ASSERT_TRUE(waitFor([&] { return session->closed; })) << "Quit did not end the session";
    EXPECT_EQ(boxes.size(), boxesBeforeQuit);
    session->quit();
    session.reset();

    // Started again, the project brings the library and every window back
    // where it was.
    ASSERT_NO_FATAL_FAILURE(startHost());
    EXPECT_TRUE(session->projectLoaded) << session->project->lastMessage().toStdString();
    ASSERT_TRUE(waitFor([&] { return placesOf(forms).size() == forms.size(); }))
        << "the windows did not come back: " << QStringList(placesOf(forms).keys()).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(placesOf(forms), places);
    EXPECT_EQ(session->doc()->getEditVoiceName(), savedVoiceName);
    keepPicture(session->window, QStringLiteral("host-reopened"));
    ASSERT_NE(windowOf("VoiceLibrary"), nullptr) << "the library window did not come back";
    EXPECT_EQ(editorBank(0), library1) << "the library did not come back with the project";
    for (int c : userBanks())
        EXPECT_EQ(editorBank(c), simBank(c)) << "bank " << c << " after the restart";
    // The ports chosen in Setup are still the instrument's: no question at
    // start, and the instrument answers a receive.
    TInputOutput* port = session->component()->portAt(0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->portDescriptor(0), HostPortList::identityOf(QStringLiteral("Corliss Simulator"), false));
    EXPECT_EQ(port->portDescriptor(1), HostPortList::identityOf(QStringLiteral("Corliss Simulator"), true));
    const int answered = instrument.sim.requestsAnswered();
    ASSERT_NO_FATAL_FAILURE(runBulk(QStringLiteral("Receive Voice Bulk"), "ReceiveDialog", "ReceiveTypeComboBox",
                                    session->doc()->bankName(0), QStringLiteral("Receive completed successfully"),
                                    QStringLiteral("receive-after-restart")));
    EXPECT_GT(instrument.sim.requestsAnswered(), answered);
    EXPECT_EQ(editorBank(0), simBank(0));
    EXPECT_EQ(boxes.size(), boxesBeforeQuit) << boxes.join(QLatin1Char('\n')).toStdString();
    keepPicture(session->window, QStringLiteral("host-again"));

    // A rename, then Quit: the host asks. Cancel stays in the session,
    // Discard ends it without the rename.
    ASSERT_NO_FATAL_FAILURE(renameEditVoice(windowOf("VoiceEdit"), QStringLiteral("Changed")));
    const QByteArray projectBefore = fileBytes(file("project.corliss"));
    boxAnswers << QMessageBox::Cancel;
    chooseInHost("quitAction");
    ASSERT_TRUE(waitFor([&] { return int(boxes.size()) == boxesBeforeQuit + 1; })) << "Quit did not ask about the changes";
    EXPECT_TRUE(boxes.last().contains(QLatin1String("Save changes to the project"))) << boxes.last().toStdString();
    EXPECT_TRUE(boxes.last().contains(file("project.corliss"))) << boxes.last().toStdString();
    waitFor([] { return false; }, 300);
    EXPECT_FALSE(session->closed);
    EXPECT_TRUE(session->window->isVisible());
    boxAnswers << QMessageBox::Discard;
    chooseInHost("quitAction");
    ASSERT_TRUE(waitFor([&] { return session->closed; })) << "Discard did not end the session";
    EXPECT_EQ(fileBytes(file("project.corliss")), projectBefore);
    session->quit();
    session.reset();
    ASSERT_NO_FATAL_FAILURE(startHost());
    ASSERT_TRUE(waitFor([&] { return windowOf("VoiceEdit") != nullptr; }));
    EXPECT_EQ(session->doc()->getEditVoiceName(), savedVoiceName) << "the discarded rename came back";

    // A rename, then closing the window and Save: the project keeps it.
    ASSERT_NO_FATAL_FAILURE(renameEditVoice(windowOf("VoiceEdit"), QStringLiteral("Kept")));
    const QString keptName = session->doc()->getEditVoiceName();
    const int boxesBeforeSave = int(boxes.size());
    boxAnswers << QMessageBox::Save;
    session->window->close();
    ASSERT_TRUE(waitFor([&] { return session->closed; })) << "Save did not end the session";
    EXPECT_EQ(boxes.size(), boxesBeforeSave + 1);
    EXPECT_NE(fileBytes(file("project.corliss")), projectBefore);
    session->quit();
    session.reset();
    ASSERT_NO_FATAL_FAILURE(startHost());
    ASSERT_TRUE(waitFor([&] { return placesOf(forms).size() == forms.size(); }));
    EXPECT_EQ(session->doc()->getEditVoiceName(), keptName) << "the saved rename did not come back";

    // Save Project As..., then Open Project...: a file that is not a project
    // is refused and the session stays; the saved copy opens with its
    // windows in the editor started anew.
    fileAnswers << file("copy");
    chooseInHost("saveProjectAsAction");
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file("copy.corliss")).size() > 0; }));
    EXPECT_EQ(session->project->path(), file("copy.corliss"));
    QFile letter(file("letter.txt"));
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write("Dear band, the rehearsal moves to Friday.\n");
    letter.close();
    IMemAPI* before = session->memAPI();
    const int boxesBeforeOpen = int(boxes.size());
    fileAnswers << file("letter.txt");
    chooseInHost("openProjectAction");
    ASSERT_TRUE(waitFor([&] { return boxes.size() == boxesBeforeOpen + 1; })) << "the letter was not refused";
    EXPECT_TRUE(boxes.last().contains(file("letter.txt"))) << boxes.last().toStdString();
    EXPECT_EQ(session->memAPI(), before);
    EXPECT_EQ(session->project->path(), file("copy.corliss"));
    fileAnswers << file("project.corliss");
    QSignalSpy opened(session->window, &HostWindow::projectOpened);
    chooseInHost("openProjectAction");
    ASSERT_TRUE(waitFor([&] { return opened.size() == 1; }, 20000)) << "the project did not open";
    EXPECT_EQ(session->project->path(), file("project.corliss"));
    ASSERT_TRUE(waitFor([&] { return placesOf(forms).size() == forms.size(); }))
        << "the opened project's windows did not come back";
    EXPECT_EQ(session->doc()->getEditVoiceName(), keptName);
    EXPECT_EQ(boxes.size(), boxesBeforeOpen + 1) << boxes.join(QLatin1Char('\n')).toStdString();
    keepPicture(session->window, QStringLiteral("host-opened"));
}

// The instrument on a port of its own (as on a USB cable) goes away and
// comes back under the same name: the status line follows, the editor's
// chosen ports are connected again by themselves, and when it went and came
// back before the host looked, choosing the ports again in Setup connects
// them.
TEST_F(MusicianSteps, TheInstrumentGoesAwayAndComesBack)
{
    ASSERT_NO_FATAL_FAILURE(startHost());
    ASSERT_NO_FATAL_FAILURE(setupAndReceivePresets());
    const QString stageName = QStringLiteral("Corliss Stage");
    const QUuid outId = HostPortList::identityOf(stageName, true);
    auto status = [&] { return session->window->statusText(); };
    instrument.port.reset();
    auto stage = std::make_unique<CSimMidiPort>(&instrument.sim, stageName);
    ASSERT_TRUE(waitFor([&] { return status().contains(stageName); }, 5000)) << status().toStdString();

    auto setup = [&](const QString& picture) {
        WhenModal script(QStringLiteral("SetupDialog"), [&](QDialog* d) {
            EXPECT_TRUE(pick(child<QComboBox>(d, "MIDIInComboBox"), stageName));
            EXPECT_TRUE(pick(child<QComboBox>(d, "MIDIOutComboBox"), stageName));
            keepPicture(d, picture);
            click(child<QPushButton>(d, "OKButton"));
        });
        choose(QStringLiteral("&Setup"), QStringLiteral("Set&up..."));
        ASSERT_TRUE(waitFor([&] { return script.ran; }));
    };
    auto receiveBank = [&](const QString& picture) {
        const int answered = instrument.sim.requestsAnswered();
        ASSERT_NO_FATAL_FAILURE(runBulk(QStringLiteral("Receive Voice Bulk"), "ReceiveDialog", "ReceiveTypeComboBox",
                                        session->doc()->bankName(0), QStringLiteral("Receive completed successfully"),
                                        picture));
        EXPECT_GT(instrument.sim.requestsAnswered(), answered);
        EXPECT_EQ(editorBank(0), simBank(0));
    };
    ASSERT_NO_FATAL_FAILURE(setup(QStringLiteral("setup-stage")));
    TInputOutput* port = session->component()->portAt(0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->portDescriptor(1), outId);
    ASSERT_NO_FATAL_FAILURE(receiveBank(QStringLiteral("receive-stage")));

    // Gone: off the status line, let go, and Setup says it is not there.
    stage.reset();
    ASSERT_TRUE(waitFor([&] { return !status().contains(stageName); }, 5000)) << status().toStdString();
    EXPECT_FALSE(port->connected(true));
    EXPECT_FALSE(session->host->isConnected(outId));
    keepPicture(session->window, QStringLiteral("instrument-gone"));
    {
        QString shown;
        WhenModal script(QStringLiteral("SetupDialog"), [&](QDialog* d) {
            shown = child<QComboBox>(d, "MIDIOutComboBox")->currentText();
            keepPicture(d, QStringLiteral("setup-instrument-gone"));
            click(child<QPushButton>(d, "CancelButton"));
        });
        choose(QStringLiteral("&Setup"), QStringLiteral("Set&up..."));
        ASSERT_TRUE(waitFor([&] { return script.ran; }));
        EXPECT_EQ(shown, QStringLiteral("N/A - ") + stageName);
    }

    // Back: listed and connected again without Setup; a receive works.
    stage = std::make_unique<CSimMidiPort>(&instrument.sim, stageName);
    ASSERT_TRUE(waitFor([&] { return status().contains(stageName) && port->connected(true); }, 5000))
        << status().toStdString();
    EXPECT_TRUE(session->host->isConnected(outId));
    ASSERT_NO_FATAL_FAILURE(receiveBank(QStringLiteral("receive-instrument-back")));
    keepPicture(session->window, QStringLiteral("instrument-back"));

    // Away and back while the host does not look: Setup lists the ports
    // again and its OK connects the one that came back.
    session->watch->stop();
    stage.reset();
    stage = std::make_unique<CSimMidiPort>(&instrument.sim, stageName);
    ASSERT_NO_FATAL_FAILURE(setup(QStringLiteral("setup-instrument-back")));
    ASSERT_NO_FATAL_FAILURE(receiveBank(QStringLiteral("receive-after-setup")));
    session->watch->start();
}

int main(int argc, char** argv)
{
    return e2e::runAll(argc, argv);
}
