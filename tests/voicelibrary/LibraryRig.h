#pragma once

// The voice library add-on as the component server drives it: its real
// library, a real core on a capturing port, a workspace, the server's menus
// with their item ids, and a services interface that opens this add-on's
// editors the way the server does (descriptor, create, memory API, then
// execute for windows outside the workspace) and records every other
// editor asked for.

#include <AddOnRig.h>

#include <IEditorExtensions.h>
#include <SharedSettings.h>
#include <TEditorDescriptor.h>
#include <winui/winui.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QThread>
#include <QMimeData>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

namespace librarytest {

using Opened = testsupport::RecordingServices::Opened;

inline const QUuid kLibraryId = GUID_VoiceLibraryAddOn.toQUuid();
inline const QUuid kDialogsId = GUID_DialogsAddOn.toQUuid();
inline const QUuid kVoiceEditId = GUID_VoiceEditAddOn.toQUuid();

class LibraryServices : public IClientServices {
public:
    HRESULT workspace(QWidget** out) override
    {
        if (!out)
            return E_FAIL;
        *out = mdi;
        return S_OK;
    }
    HRESULT addOnDirectory(IGenericEditorPluginInterface*, QString*) override { return E_NOTIMPL; }
    HRESULT findAddOn(const QUuid*, IGenericEditorPluginInterface** out) override
    {
        if (out)
            *out = nullptr;
        return E_FAIL;
    }
    HRESULT findEditorWindow(const QUuid* id, int number, QWidget** out) override
    {
        if (!out)
            return E_FAIL;
        *out = nullptr;
        for (const Window& w : windows)
            if (id && w.id == *id && w.number == number && w.widget)
                *out = w.widget;
        return number < 1 ? E_FAIL : S_OK;
    }
    HRESULT reparentEditor(QWidget*, QWidget*, const QPoint*, bool) override { return E_NOTIMPL; }
    HRESULT openEditor(const QUuid* id, int number, QWidget** out, const QRect*, bool show) override
    {
        const QUuid uuid = id ? *id : QUuid();
        opened.append({uuid, number, show});
        QWidget* w = opener ? opener(uuid, number) : nullptr;
        if (out)
            *out = w;
        return w ? S_OK : E_FAIL;
    }
    HRESULT closeEditorWindow(QWidget* window) override
    {
        closed.append(window);
        return S_OK;
    }
    HRESULT reopenSavedEditorWindows(bool) override { return S_OK; }
    HRESULT menuByName(const QString&, QMenu** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT menuById(int id, QMenu** out) override
    {
        if (!out)
            return E_FAIL;
        *out = menus.count(id) ? menus[id] : nullptr;
        return *out ? S_OK : E_FAIL;
    }
    HRESULT activeEditorWindow(QWidget** out) override
    {
        if (out)
            *out = nullptr;
        return S_OK;
    }
    HRESULT refreshMIDIPorts() override { return S_OK; }
    HRESULT closeMainWindow() override { return S_OK; }
    HRESULT showHelp(const QString&) override { return S_OK; }
    HRESULT saveEditorWindows(QDataStream&) override { return S_OK; }
    HRESULT restoreEditorWindows(QDataStream&) override { return S_OK; }
    void* server() override { return nullptr; }

    void addWindow(const QUuid& id, int number, QWidget* w) { windows.append({id, number, w}); }
    int countOpened(const QUuid& id, int number) const
    {
        int n = 0;
        for (const Opened& o : opened)
            n += (o.id == id && o.number == number) ? 1 : 0;
        return n;
    }

    struct Window {
        QUuid id;
        int number;
        QPointer<QWidget> widget;
    };
    QList<Window> windows;
    QList<Opened> opened;
    QList<QWidget*> closed;
    std::map<int, QMenu*> menus;
    QPointer<QMdiArea> mdi;
    std::function<QWidget*(const QUuid& id, int number)> opener;
};

// Every message box, answered from a script (Ok when it has run out).
class Boxes {
public:
    Boxes()
    {
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons) {
            shown << caption + QStringLiteral(": ") + text;
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    ~Boxes() { WinUI::setMessageBoxHook(nullptr); }
    QStringList shown;
    QList<QMessageBox::StandardButton> answers;
};

// A menu with items carrying their ids, as the server builds them.
inline QMenu* makeMenu(const QList<std::pair<QString, int>>& items)
{
    auto* m = new QMenu;
    for (const auto& [text, id] : items) {
        if (text.isEmpty()) {
            m->addSeparator();
            continue;
        }
        QAction* a = m->addAction(text);
        a->setData(id);
    }
    return m;
}

inline QAction* itemOf(QMenu* m, int id)
{
    for (QAction* a : m->actions())
        if (!a->isSeparator() && a->data().toInt() == id)
            return a;
    return nullptr;
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts and ends in the folder the runner put it in,
        // and its file dialogs start there.
        workingFolder = QDir::currentPath();
        WinUI::setFileFolder(QString());
        ASSERT_TRUE(core.ready());
        ASSERT_NE(lib.plugin(), nullptr) << lib.error().toStdString();
        mdi = std::make_unique<QMdiArea>();
        mdi->resize(1000, 760);
        services.mdi = mdi.get();
        core.api()->MAPI_setWorkspace(mdi.get());
        edit = makeMenu({{"&Copy", 1101}, {"&Paste", 1102}, {"&Initialize", 1103}, {"Edit...", 1104},
                         {"Store", 1105}, {"Import...", 1106}, {"Compare", 1107}});
        setup = makeMenu({{"&Monitor", 1110}});
        windowsMenu = makeMenu({{"Close", 82}, {"Close All", 81}, {"", 0}, {"Library", 1111}, {"Common", 1112}});
        file = makeMenu({{"&Save Library", 1115}, {"Save Library &As...", 1116}});
        services.menus = {{1010, edit}, {1020, setup}, {80, windowsMenu}, {1040, file}};
        services.opener = [this](const QUuid& id, int number) -> QWidget* {
            if (id == kLibraryId)
                return openOwn(number);
            return other ? other(id, number) : nullptr;
        };
        // The core asks for the monitor window through its own services.
        core.services.opener = [this](const QUuid& id, int number) -> QWidget* {
            QWidget* w = nullptr;
            services.openEditor(&id, number, &w, nullptr, true);
            return w;
        };
        ASSERT_EQ(lib->initialise(core.memAPI(), &services), S_OK);
    }
    void TearDown() override
    {
        for (const auto& w : services.windows)
            delete w.widget.data();
        mdi.reset();
        QApplication::processEvents();
        delete edit;
        delete setup;
        delete windowsMenu;
        delete file;
        QDir::setCurrent(workingFolder);
    }

    // Opens one of the add-on's editors as the server does.
    QWidget* openOwn(int number)
    {
        IGenericEditorPluginInterface* p = lib.plugin();
        TEditorDescriptor* d = p->editorDescriptor(number, nullptr);
        if (!d)
            return nullptr;
        const uint16_t flags = d->flags;
        p->freeEditorDescriptor(d);
        if (flags & TEditorDescriptor::SingleInstance) {
            QWidget* open = nullptr;
            services.findEditorWindow(&kLibraryId, number, &open);
            if (open) {
                open->show();
                return open;
            }
        }
        QWidget* w = p->createEditor(number, nullptr);
        if (!w)
            return nullptr;
        // The server's font for every editor window.
        w->setFont(QFont(QStringLiteral("Arial"), 8));
        if (flags & TEditorDescriptor::KeepOnClose)
            w->setAttribute(Qt::WA_DeleteOnClose, false);
        IEditorExtensions* ext = p->editorExtensions(w, nullptr);
        if (ext)
            ext->setMemAPI(core.memAPI());
        if (flags & TEditorDescriptor::NotInWorkspace) {
            ++monitorRuns;
            // A transfer that never reports its end would keep the window
            // open: after a while it is ended as Escape would, and counted.
            QPointer<QWidget> guard(w);
            auto* watchdog = new QTimer(w);
            watchdog->setSingleShot(true);
            QObject::connect(watchdog, &QTimer::timeout, w, [this, guard] {
                if (auto* d = qobject_cast<QDialog*>(guard.data())) {
                    ++stuckMonitors;
                    d->reject();
                }
            });
            watchdog->start(4000);
            if (ext)
                ext->execute();
            w->deleteLater();
            return nullptr;
        }
        services.addWindow(kLibraryId, number, w);
        QMdiSubWindow* frame = mdi->addSubWindow(w);
        // As the server does: a kept window's frame only hides on close.
        frame->setAttribute(Qt::WA_DeleteOnClose, w->testAttribute(Qt::WA_DeleteOnClose));
        frame->resize(w->size() + QSize(8, 30));
        w->show();
        return w;
    }

    QWidget* openLibrary() { return openOwn(1); }
    // A further library window, beside the first, bound to `memAPI` (the
    // server keeps the kind to one window; a test may make more).
    QWidget* openSecondLibrary(IMemAPI* memAPI)
    {
        QWidget* w = lib->createEditor(1, nullptr);
        if (!w)
            return nullptr;
        lib->editorExtensions(w, nullptr)->setMemAPI(memAPI);
        QMdiSubWindow* frame = mdi->addSubWindow(w);
        frame->move(540, 0);
        frame->resize(w->size() + QSize(8, 30));
        frame->show();
        QApplication::processEvents();
        return w;
    }
    QTabWidget* tabsOf(QWidget* window) { return window->findChild<QTabWidget*>(QStringLiteral("voiceBankTabWidget")); }
    QTreeWidget* listOf(QWidget* window, int bank)
    {
        return window->findChild<QTreeWidget*>(QStringLiteral("bankView%1").arg(bank));
    }
    // Shows the workspace on screen and waits until it can be drawn on.
    bool showWorkspace()
    {
        mdi->show();
        return QTest::qWaitForWindowExposed(mdi.get());
    }

    testsupport::CoreRig core;
    testsupport::AddOnLibrary lib{QStringLiteral("corliss_tlm21_editor_VoiceLibrary_addon")};
    LibraryServices services;
    std::unique_ptr<QMdiArea> mdi;
    QMenu* edit = nullptr;
    QMenu* setup = nullptr;
    QMenu* windowsMenu = nullptr;
    QMenu* file = nullptr;
    // Opens editors of other add-ons when set.
    std::function<QWidget*(const QUuid& id, int number)> other;
    int monitorRuns = 0;
    int stuckMonitors = 0;
    QString workingFolder;
};

// Banks the tests need beside bank 0 (the first normal user bank), each
// -1 when the document has none: the first preset bank of bank 0's kind
// and the first user bank of another kind (drum voices).
struct OtherBanks {
    short preset = -1;
    short drum = -1;
};
inline OtherBanks otherBanks(IHalvarVoiceData* vd)
{
    OtherBanks found;
    for (short b = 0; !vd->bankName(b).isEmpty(); ++b) {
        if (vd->bankName(b).startsWith(QStringLiteral("Current")))
            continue;
        if (found.preset < 0 && !vd->isBankEditable(b) && vd->bankType(b) == vd->bankType(0))
            found.preset = b;
        if (found.drum < 0 && vd->isBankEditable(b) && vd->bankType(b) != vd->bankType(0))
            found.drum = b;
    }
    return found;
}

// A point a drag passes on its way, and how long it rests there.
struct DragStop {
    QWidget* widget;
    QPoint pos;
    int restMs = 20;
};

// The posted part of a drag: onto stop `i`, its rest, then the next stop
// or (after the last) the release.
inline void dragOnward(QWindow* window, QList<QPoint> points, QList<int> rests, int i,
                       Qt::KeyboardModifiers modifiers, std::function<void()> beforeRelease)
{
    QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, modifiers, points[i] + QPoint(0, 3));
    QTimer::singleShot(20, window, [=] {
        QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, modifiers, points[i]);
        QTimer::singleShot(rests[i], window, [=] {
            if (i + 1 < points.size()) {
                dragOnward(window, points, rests, i + 1, modifiers, beforeRelease);
                return;
            }
            if (beforeRelease)
                beforeRelease();
            QTest::mouseRelease(window, Qt::LeftButton, modifiers, points[i]);
        });
    });
}

// A drag with the mouse from one point of a widget through the stops,
// released at the last, through the window system as a user's drag goes:
// press, a move past the drag distance, then (inside the drag's own event
// loop) moves over each stop and a release there. Modifiers apply to the
// moves and release.
inline void mouseDragThrough(QWidget* from, QPoint fromPos, const QList<DragStop>& stops,
                             Qt::KeyboardModifiers modifiers = Qt::NoModifier, std::function<void()> beforeRelease = {})
{
    // All widgets live in the one workspace window.
    QWindow* window = from->window()->windowHandle();
    const QPoint start = from->mapTo(from->window(), fromPos);
    QList<QPoint> points;
    QList<int> rests;
    for (const DragStop& s : stops) {
        points << s.widget->mapTo(s.widget->window(), s.pos);
        rests << s.restMs;
    }
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    // The drag loop runs inside the move that starts it; the rest of the
    // gesture is posted to run in that loop.
    QTimer::singleShot(20, window, [=] { dragOnward(window, points, rests, 0, modifiers, beforeRelease); });
    QTest::mouseMove(window, start + QPoint(0, 6));
    QTest::mouseMove(window, start + QPoint(0, 14));
    QTest::mouseMove(window, start + QPoint(0, 30));
}

// The same drag straight onto one point.
inline void mouseDrag(QWidget* from, QPoint fromPos, QWidget* to, QPoint toPos,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier, std::function<void()> beforeRelease = {})
{
    mouseDragThrough(from, fromPos, {{to, toPos}}, modifiers, std::move(beforeRelease));
}

} // namespace librarytest

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace librarytest {

// A drag of `mime` whose source is `source` (any object), dropped at a
// point of `to`: what another widget of the process, or a forged record,
// would hand to a view.
inline Qt::DropAction execDrag(QObject* source, QMimeData* mime, QWidget* to, QPoint toPos)
{
    QWindow* window = to->window()->windowHandle();
    const QPoint end = to->mapTo(to->window(), toPos);
    auto* drag = new QDrag(source);
    drag->setMimeData(mime);
    QTimer::singleShot(20, window, [=] {
        QTest::mouseMove(window, end + QPoint(0, 3));
        QTimer::singleShot(20, window, [=] {
            QTest::mouseMove(window, end);
            QTimer::singleShot(20, window, [=] { QTest::mouseRelease(window, Qt::LeftButton, {}, end); });
        });
    });
    QTest::mousePress(window, Qt::LeftButton, {}, end + QPoint(0, 3));
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

} // namespace librarytest

namespace librarytest {

// Runs the event loop until `done` holds or `ms` have passed; whether it
// held. (The toolkit's own waiting macros report to its test runner, not
// to this one.)
inline bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace librarytest
