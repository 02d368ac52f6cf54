/*
 * Runs the editor in its host against a simulated instrument, works it by mouse and keyboard, and
 * compares the memory of the two sides byte by byte. MusicianSession prepares the files, the
 * instrument and the answers to dialogs, and MusicianSteps adds the steps, which wait for an
 * effect before they return. A test calls startHost first, since the steps reach the windows, the
 * document and the controller through session. Answers to message boxes and file dialogs are
 * queued beforehand and used up in order. A step that opens a modal dialog needs its WhenModal in
 * place before the click.
 */
#pragma once

// The musician's session of the end-to-end tests: our host with the
// simulated instrument, the steps a musician takes through the windows
// (menus, buttons, keys, the mouse) and the comparisons of the
// instrument's memory with the editor's that follow them.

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

// A null widget is passed over, so a step may picture a window without checking it. A later
// picture of the same name replaces the earlier one.
void keepPicture(QWidget* w, const QString& name)
{
    if (w)
        w->grab().save(QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QStringLiteral("e2e-") + name + QStringLiteral(".png")));
}

// A null parent gives null and not a crash, so lookups can be nested in click or pick, which
// report the missing control.
template <class W>
W* child(QObject* parent, const char* name)
{
    return parent ? parent->findChild<W*>(QLatin1String(name)) : nullptr;
}

// Runs `script` once on the modal dialog named `name` when it shows.
class WhenModal : public QObject {
public:
    // A modal dialog runs its own event loop inside the call that opens it, so the test cannot act
    // on it after that call. The timer fires within that loop and does. Build this object before
    // the step that opens the dialog and keep it alive until then.
    WhenModal(const QString& name, std::function<void(QDialog*)> script) : m_name(name), m_script(std::move(script))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A dialog of another name is left alone. So one of these can wait inside the script
            // of another, as the Setup dialog does over the preset question.
            if (!d || d->objectName() != m_name || !d->isVisible())
                return;
            // Stopped before the script runs, because the script may run event loops of its own,
            // in which the timer would fire again and start it a second time.
            m_poll.stop();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            m_script(d);
            // Set after the script has returned, so waiting for it means that the whole script is
            // done, not just that the dialog was seen.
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
    // Home gives a known start whatever was selected: the item at index 2 is then reached by two
    // steps down.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < at; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    // Checks where the keys really led. The arrow keys pass over disabled items, so with one of
    // those in between the count would end on another item.
    return combo->currentIndex() == at;
}

// The assertions return from this helper and not from the test, so the caller goes on after a
// failure. The enabled check matters because a click on a disabled button does nothing and would
// show up only later, as a wait that runs out.
void click(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// This header gives each source file that includes it a copy of its own, and one that never calls
// this would otherwise draw a warning. A file that cannot be opened reads the same as an empty
// one.
[[maybe_unused]] QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MusicianSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        // Comes before any session exists, so that the editor's settings go to this test's own
        // directory and not to those of the machine.
        Registry::setFilePath(files.filePath(QStringLiteral("registry.ini")));
        ASSERT_TRUE(instrument.loaded);
        // The instrument's preset voices, once received, are kept beside the
        // core: a musician's first session starts without them.
        QFile presets(presetFile());
        if (presets.open(QIODevice::ReadOnly)) {
            // Kept in memory while the file is gone, so that TearDown can put back exactly what
            // stood there.
            m_presetsBefore = presets.readAll();
            m_hadPresets = true;
            presets.close();
            presets.remove();
        }
        // The order matters: filling writes over the whole voices, names included, so the readable
        // names can only be laid on top afterwards.
        instrument.sim.fillVoices(45);
        nameInstrumentVoices();
        // Every message box the editor shows is kept; the musician answers
        // No unless the step says otherwise.
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons) {
            boxes << caption + QLatin1Char('|') + text;
            std::fprintf(stderr, "message box: %s\n", qPrintable(boxes.last()));
            // Answers are taken from the front, one for each box. With a single Yes queued, the
            // first box gets Yes and the next one No.
            return boxAnswers.isEmpty() ? QMessageBox::No : boxAnswers.takeFirst();
        });
        WinUI::setFileDialogHook([this](const WinUI::FileDialogRequest&) {
            // Counted apart from the answers, so that a test can tell a dialog that was shown and
            // left without a file from one that never came.
            ++fileDialogs;
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
    }
    void TearDown() override
    {
        // The session goes first, while the hooks and the registry path it may still use on its
        // way out are in place, and before the preset file is exchanged.
        session.reset();
        // Removed even if there was none before the test: presets received during it would keep
        // the next session from starting as a first one.
        QFile::remove(presetFile());
        if (m_hadPresets) {
            QFile presets(presetFile());
            if (presets.open(QIODevice::WriteOnly))
                presets.write(m_presetsBefore);
        }
        // The hooks hold a pointer to this fixture, so they must be gone before it is destroyed.
        WinUI::setFileDialogHook(nullptr);
        WinUI::setMessageBoxHook(nullptr);
        Registry::setFilePath(QString());
    }

    void startHost()
    {
        // Left to the test and not done in SetUp, so that it can change the instrument or queue
        // answers first. The file names are fixed, so a session started again in the same test
        // works on the same project and settings.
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
                // A category without a full name address or without a name length has no place to
                // write to and keeps its seeded bytes.
                if (!info || info->nameAdrs.size() < 3 || info->nameLength == 0)
                    continue;
                for (int v = 0; v < int(info->voices.size()); ++v) {
                    uint8_t* at = nullptr;
                    int size = 0;
                    uint8_t byte = 0;
                    if (!mem.voiceDataLocation(cat, v, info->nameAdrs.data(), &at, &size, &byte) || !at)
                        continue;
                    // Padded with spaces, or cut, to exactly the length of the name field.
                    // Category 1, voice 2 gives "Bank1 003", nine characters, which a field of ten
                    // ends with one space.
                    const QByteArray name =
                        QStringLiteral("Bank%1 %2").arg(cat).arg(v + 1, 3, 10, QLatin1Char('0')).toLatin1().leftJustified(info->nameLength, ' ', true);
                    // The smaller of the two lengths is the limit, so the name cannot run past the
                    // space found for it into the data behind.
                    for (int i = 0; i < std::min(size, int(info->nameLength)); ++i)
                        at[i] = uint8_t(name[i]);
                }
            }
        });
    }

    QMenu* menu(const QString& title) const
    {
        // Titles are compared as written in the action, with the ampersand of the shortcut:
        // "&Setup", not "Setup".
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
        // The popup has to be on the screen before its item is clicked, since the click is aimed
        // at a point inside it.
        ASSERT_TRUE(waitFor([&] { return m->isVisible(); })) << "menu did not open";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
        // If the item opens a modal dialog, this call does not return until that dialog is closed;
        // whatever answers the dialog must be ready beforehand.
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(entry).center());
    }
    // The voices are joined in order without separators, the same form simBank gives, so the two
    // can be compared directly and an offset found by diff points to the same voice in both.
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
        // The number of voices comes from the editor's description of the category, while the
        // bytes come from the instrument.
        for (int v = 0; info && v < int(info->voices.size()); ++v)
            all += instrument.sim.voice(category, v);
        return all;
    }
    QByteArray editorVoice(int category, int voice)
    {
        uint32_t size = 0;
        uint8_t* p = session->controller()->vceMem().voicePointer(category, voice, &size);
        // A voice without a pointer gives an empty array, so a comparison fails with the sizes in
        // its message.
        return p ? QByteArray(reinterpret_cast<const char*>(p), int(size)) : QByteArray();
    }
    int categories() { return session->controller()->vceMem().categoryCount(); }

    static QString presetFile() { return QDir(binDir()).filePath(QStringLiteral("HTEDITOR/CORLISS/CORLISSPRESETS")); }

    QByteArray m_presetsBefore;
    // Needed beside the bytes, because an empty preset file and no file at all must be restored
    // differently.
    bool m_hadPresets = false;
    QTemporaryDir files;
    Instrument instrument;
    // Declared after the instrument and the directory, so it is also destroyed before them; the
    // host never outlives what it talks to.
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
    // The first offset stays at -1 when the common part is equal, so a message with -1 means that
    // the lengths alone differ. For "abc" and "abXd" it reads sizes 3 and 4, 1 byte, the first at
    // 2.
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

// The bulk dialogs report their progress in the title of this box, which runBulk waits on; it uses
// the result unchecked, so the dialog must have one.
QGroupBox* groupOf(QDialog* d)
{
    return d->findChild<QGroupBox*>();
}

// The number counts from 0 while column 1 shows it from 1, so 2 looks for "3". Searching by text
// and not by row index keeps this right when the list is in another order. Null when there is no
// such row or no view.
QTreeWidgetItem* rowOf(QTreeWidget* view, int number)
{
    for (int i = 0; view && i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(1).trimmed() == QString::number(number + 1))
            return view->topLevelItem(i);
    return nullptr;
}

} // namespace

namespace {

class MusicianSteps : public MusicianSession {
protected:
    QMdiArea* workspace() const { return session->editorWindow()->findChild<QMdiArea*>(); }
    // The window of the workspace whose form is of that class.
    QWidget* windowOf(const char* className) const
    {
        // Windows that are closed but kept stay in the list, so the visibility decides whether one
        // counts as open.
        for (QMdiSubWindow* w : workspace()->subWindowList())
            if (w->widget() && w->widget()->inherits(className) && w->isVisible())
                return w->widget();
        return nullptr;
    }
    QWidget* waitWindow(const char* className)
    {
        QWidget* w = nullptr;
        // The result is left in w by the condition itself. When the wait runs out w is still null,
        // and it is for the caller to check.
        waitFor([&] { return (w = windowOf(className)) != nullptr; });
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w->window()));
        }
        return w;
    }
    // Both sides are read by the same call, so a difference lies in the data and not in how it was
    // fetched. The instrument's memory is reached through withMemory, the editor's directly.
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
        // Compares just the common length; a difference in size has to be checked apart, as
        // expectEditBuffersAgree does.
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
        // Messages still under way to the instrument would show as differences, so it has to come
        // to rest first.
        ASSERT_TRUE(instrument.idle());
        QList<int> apart;
        waitFor([&] {
            // Kept from the last attempt, so that a wait that runs out still leaves the offsets
            // for the failure message.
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
        // Two empty buffers would agree with each other, so there must be something to compare.
        EXPECT_FALSE(editBuffer(category, false).isEmpty());
    }
    // Offsets in the edit buffer that may differ, in rising order as differing lists them, since
    // the lists are compared item by item. Empty means that none may.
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
        // Gives dials and faders one shape, and an empty Knob for a control that is not bound to
        // the memory, since moving that would send nothing. It is called again after the key to
        // read the new value.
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
            // A control with an empty range cannot move in either direction, so the search goes on
            // to the next.
            if (k.w && k.max > k.min) {
                knob = k;
                break;
            }
        }
        ASSERT_NE(knob.w, nullptr) << step << ": no knob";
        // Read before the key is pressed, as the change may reach the instrument before the wait
        // below begins.
        const int changes = instrument.sim.parameterChanges();
        // At the top of its range the knob is turned down instead: with 127 of 0 to 127 the
        // expected value is 126. The range is not empty, so one direction is free.
        const bool up = knob.value < knob.max;
        knob.w->setFocus();
        QTest::keyClick(knob.w, up ? Qt::Key_Up : Qt::Key_Down);
        if (knobOf(knob.w).value == knob.value) // a fader lying on its side
            QTest::keyClick(knob.w, up ? Qt::Key_Right : Qt::Key_Left);
        // Exactly one step. The arrow keys across the fader are tried only if the first key
        // changed nothing, so the two never add up.
        EXPECT_EQ(knobOf(knob.w).value, knob.value + (up ? 1 : -1)) << step << " " << knob.w->objectName().toStdString();
        ASSERT_TRUE(waitFor([&] { return instrument.sim.parameterChanges() > changes; }, 5000))
            << step << ": nothing reached the instrument from " << knob.w->objectName().toStdString();
        EXPECT_EQ(instrument.sim.rejectedMessages(), 0) << step;
        expectEditBuffersAgree(category, step);
    }
    void clickControl(QWidget* window, const char* name)
    {
        // Looks for any widget and not for a button, as some of the controls, the hotspot labels
        // among them, are not QAbstractButtons.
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
        // Keyboard focus counts only in the active window; without this the wait for hasFocus
        // below could not succeed.
        name->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(name->window()));
        QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
        name->setFocus();
        EXPECT_TRUE(waitFor([&] { return name->hasFocus(); }));
        // Selects the old name, so that the typed text replaces it and is not added to it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, text);
        QTest::keyClick(name, Qt::Key_Return);
        // Names are compared without the spaces around them, so the text given must not begin or
        // end with one, and must fit the field.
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
        // Found by its object name, unlike the items of choose, which are found by their text. It
        // must belong to the first menu, since its place is asked of that menu.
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
        // A form whose window is closed is missing from the result. The position is that of the
        // workspace window, frame included, and the size that of the form inside it. With two
        // windows of one form the later one stays.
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
            // Collected as a set through all submenus, so a key used twice appears once. The
            // portable form keeps the strings the same on any platform and in any language.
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
        // The tab is found by the name the document gives the bank, because the order of the tabs
        // need not be that of the banks.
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
        // Comes before the row's rectangle is taken: a row out of view has its place outside the
        // viewport, where a click would miss it.
        view->scrollToItem(item);
        const QPoint at = view->visualItemRect(item).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        // Begin at values that are neither a bank nor a voice, so the wait ends only when the
        // document names the voice asked for.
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
        // The skip marks the test as skipped but returns from this step alone; a test with more to
        // do must ask for itself whether it was skipped.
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
        // Both rows have to be in view at once, since the pointer travels between them on the
        // screen. They must therefore lie near the top of the list.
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
        // Screen coordinates, because the window system moves the pointer and knows nothing of
        // widgets.
        const QPoint start = view->viewport()->mapToGlobal(view->visualItemRect(a).center());
        const QRect row = view->visualItemRect(b);
        const QRect target(view->viewport()->mapToGlobal(row.topLeft()), row.size());
        // Taken before the drag, as the change of the bank is the only sign that the drop has
        // landed.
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
            // Built before the Setup button is clicked, because that click returns only when the
            // Setup dialog has been closed; the check of setup.ran right after it relies on this.
            WhenModal setup(QStringLiteral("SetupDialog"), [&](QDialog* s) {
                EXPECT_TRUE(pick(child<QComboBox>(s, "MIDIInComboBox"), QStringLiteral("Corliss Simulator")));
                EXPECT_TRUE(pick(child<QComboBox>(s, "MIDIOutComboBox"), QStringLiteral("Corliss Simulator")));
                keepPicture(s, QStringLiteral("setup"));
                click(child<QPushButton>(s, "OKButton"));
            });
            click(child<QPushButton>(d, "SetupButton"));
            EXPECT_TRUE(setup.ran) << "no Setup dialog";
            click(child<QPushButton>(d, "StartButton"));
            // The Close button becomes enabled when the reception is over, which may take up to a
            // minute.
            EXPECT_TRUE(waitFor([&] { return child<QPushButton>(d, "CloseButton")->isEnabled(); }, 60000));
            keepPicture(d, QStringLiteral("preset-received"));
            click(child<QPushButton>(d, "CloseButton"));
        });
        ASSERT_TRUE(waitFor([&] { return preset.ran; }, 20000)) << "the preset question did not come";
        for (int c = 0; c < categories(); ++c) {
            const QString bank = session->doc()->bankName(c);
            // Chosen by the words in the bank's name; the user banks are left out of this
            // comparison.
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
        // Filled inside the script and checked after it, because the group box may be gone with
        // the dialog by then.
        QString title;
        WhenModal script(QLatin1String(dialog), [&](QDialog* d) {
            EXPECT_TRUE(pick(child<QComboBox>(d, combo), kind)) << kind.toStdString();
            click(child<QPushButton>(d, "StartButton"));
            // The result of the wait is not tested here. If it runs out, the title reached is
            // kept, the dialog is still closed, and the comparison at the end reports that title.
            waitFor([&] { return groupOf(d)->title() == done; }, 120000);
            title = groupOf(d)->title();
            keepPicture(d, picture);
            click(child<QPushButton>(d, "CloseButton"));
        });
        choose(QStringLiteral("&Setup"), item);
        // Longer than the script's own wait, so a slow transfer is reported by its title and not
        // by this limit.
        ASSERT_TRUE(waitFor([&] { return script.ran; }, 130000));
        EXPECT_EQ(title, done);
    }
    QList<int> userBanks()
    {
        QList<int> out;
        // Asks the document of the running session, so the host must have been started.
        for (int c = 0; c < categories(); ++c)
            if (session->doc()->bankName(c).contains(QLatin1String("User")))
                out << c;
        return out;
    }
};

} // namespace
