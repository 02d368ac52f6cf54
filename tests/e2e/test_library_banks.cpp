// The library window in our host, with voices received from the simulated
// instrument, driven by the window system's own mouse (xdotool): a block
// of voices dropped where the bank has no room for it is refused with a
// message and changes nothing, and a voice dragged onto another bank's tab
// and dropped in the bank that tab shows lands there. Screenshots of the
// whole screen stay in this folder.

#include "SessionRig.h"

#include <converter_fixture.h>

#include <TInputOutput.h>

#include <registry/registry.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using namespace e2e;

namespace {

void keepScreen(const QString& name)
{
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QStringLiteral("e2e-") + name + QStringLiteral(".png")));
}

// The next message box is kept in a picture, its caption and text given to
// `message`, and answered with OK.
void answerNextBox(QTimer& timer, QString& message, const QString& picture)
{
    QObject::connect(&timer, &QTimer::timeout, [&timer, &message, picture] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !QTest::qWaitForWindowExposed(box))
            return;
        timer.stop();
        message = box->windowTitle() + QLatin1Char('|') + box->text();
        QTest::qWait(100);
        keepScreen(picture);
        box->button(QMessageBox::Ok)->click();
    });
    timer.start(50);
}

QStringList moveTo(const QPoint& p)
{
    return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
}

class LibraryInSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
            QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the window system's mouse needs xdotool and an X display";
        ASSERT_TRUE(files.isValid());
        Registry::setFilePath(files.filePath(QStringLiteral("registry.ini")));
        ASSERT_TRUE(instrument.loaded);
        instrument.sim.fillVoices(7);
        // Names a musician could have given the voices, so that the
        // pictures show which voice went where.
        instrument.sim.withMemory([](CPrmCtrl& c) {
            CVceMem& mem = c.vceMem();
            for (int cat = 0; cat < mem.categoryCount(); ++cat)
                for (int v = 0; mem.category(cat) && v < int(mem.category(cat)->voices.size()); ++v)
                    mem.setVoiceName(cat, v, QStringLiteral("B%1 V%2").arg(cat).arg(v + 1));
        });
        // A first start asks for the instrument's preset voices; this
        // musician declines.
        QObject::connect(&m_declinePresets, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                if (d->objectName() == QLatin1String("PresetReceiveDialog"))
                    d->reject();
        });
        m_declinePresets.start(50);
        session = std::make_unique<HostSession>(files.filePath(QStringLiteral("project.corliss")),
                                                files.filePath(QStringLiteral("host.ini")));
        ASSERT_TRUE(session->start()) << session->site->log().join(QLatin1Char('\n')).toStdString();
        // The editor's ports are the instrument's, then its user banks
        // are received.
        TInputOutput* port = session->component()->portAt(0);
        ASSERT_NE(port, nullptr);
        const QUuid ids[2] = {HostPortList::identityOf(QStringLiteral("Corliss Simulator"), false),
                              HostPortList::identityOf(QStringLiteral("Corliss Simulator"), true)};
        port->setPortDescriptors(ids, 0);
        ASSERT_TRUE(QMetaObject::invokeMethod(session->memAPI()->MAPI_qself(), "requestUserVoiceBulk", Q_ARG(int, 6)));
        ASSERT_TRUE(waitFor([&] { return received(0) && received(1) && received(2); }, 60000))
            << "the user banks did not arrive";
        library = windowOf("VoiceLibrary");
        ASSERT_NE(library, nullptr);
        tabs = library->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        // The end of the receive rebuilds the library's views.
        ASSERT_TRUE(waitFor([&] { return library->windowTitle() == QLatin1String("Voice Library*"); }));
        QTest::qWait(300);
        // Tall enough to show a drum bank whole.
        library->parentWidget()->resize(560, 880);
        library->window()->raise();
        library->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(library->window()));
    }
    void TearDown() override
    {
        m_declinePresets.stop();
        session.reset();
        Registry::setFilePath(QString());
    }

    QWidget* windowOf(const char* className) const
    {
        auto* workspace = session->editorWindow()->findChild<QMdiArea*>();
        for (QMdiSubWindow* w : workspace->subWindowList())
            if (w->widget() && w->widget()->inherits(className) && w->isVisible())
                return w->widget();
        return nullptr;
    }
    QByteArray editorVoice(int bank, int voice)
    {
        uint32_t size = 0;
        uint8_t* p = session->controller()->vceMem().voicePointer(bank, voice, &size);
        return p ? QByteArray(reinterpret_cast<const char*>(p), int(size)) : QByteArray();
    }
    QByteArray editorBank(int bank)
    {
        QByteArray all;
        for (int v = 0; v < int(session->controller()->vceMem().category(bank)->voices.size()); ++v)
            all += editorVoice(bank, v);
        return all;
    }
    bool received(int bank)
    {
        for (int v = 0; v < int(session->controller()->vceMem().category(bank)->voices.size()); ++v)
            if (editorVoice(bank, v) != instrument.sim.voice(bank, v))
                return false;
        return true;
    }
    // Shows the bank's tab with a click on it; its list.
    QTreeWidget* showBank(int bank)
    {
        const int page = pageOf(bank);
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        waitFor([&] { return tabs->currentIndex() == page; });
        auto* view = qobject_cast<QTreeWidget*>(tabs->currentWidget());
        if (view)
            view->scrollToTop();
        QApplication::processEvents();
        return view;
    }
    int pageOf(int bank)
    {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == session->doc()->bankName(short(bank)))
                return i;
        return -1;
    }
    QPoint rowOnScreen(QTreeWidget* view, int row)
    {
        return rowRectOnScreen(view, row).center();
    }
    QRect rowRectOnScreen(QTreeWidget* view, int row)
    {
        const QRect r = view->visualItemRect(view->topLevelItem(row));
        return QRect(view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    static QList<int> selectedRows(QTreeWidget* view)
    {
        QList<int> rows;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            if (view->topLevelItem(i)->isSelected())
                rows << i;
        return rows;
    }

    QTemporaryDir files;
    Instrument instrument;
    std::unique_ptr<HostSession> session;
    QWidget* library = nullptr;
    QTabWidget* tabs = nullptr;

private:
    QTimer m_declinePresets;
};

} // namespace

TEST_F(LibraryInSession, ABlockWithoutRoomIsRefusedWithItsMessageAndChangesNothing)
{
    constexpr int kDrum = 2;
    QTreeWidget* drums = showBank(kDrum);
    ASSERT_NE(drums, nullptr);
    const int voices = drums->topLevelItemCount();
    ASSERT_EQ(voices, 32);
    // A saved library: nothing to save until something changes.
    session->doc()->setVoiceLibraryDirty(false);
    ASSERT_TRUE(QMetaObject::invokeMethod(session->memAPI()->MAPI_qself(), "voiceLibrarySaved"));
    ASSERT_TRUE(waitFor([&] { return library->windowTitle() == QLatin1String("Voice Library"); }));
    const QByteArray before = editorBank(kDrum);

    // Voices 21 to 24 selected with a click and a Shift+click, then
    // dragged onto voice 32.
    ASSERT_TRUE(xdotool(moveTo(rowOnScreen(drums, 20)) << QStringLiteral("click") << QStringLiteral("1")));
    ASSERT_TRUE(xdotool(moveTo(rowOnScreen(drums, 23)) << QStringLiteral("keydown") << QStringLiteral("shift")
                                                       << QStringLiteral("click") << QStringLiteral("1")
                                                       << QStringLiteral("keyup") << QStringLiteral("shift")));
    ASSERT_EQ(selectedRows(drums), (QList<int>{20, 21, 22, 23}));
    QString message;
    QTimer answer;
    answerNextBox(answer, message, QStringLiteral("library-refused-drop"));
    DragWatch overLast(drums->viewport(), rowRectOnScreen(drums, 31));
    ASSERT_TRUE(dragByHand(rowOnScreen(drums, 20), {rowOnScreen(drums, 31)}, [&](int) { return overLast.over(); }));
    EXPECT_TRUE(waitFor([&] { return !message.isEmpty(); })) << "no message came";
    EXPECT_EQ(message, QStringLiteral("Corliss Editor|The voices were not moved. There is no room for 4 voices from "
                                      "voice 32 on: the bank ends at voice 32."));
    EXPECT_EQ(editorBank(kDrum), before);
    EXPECT_EQ(selectedRows(drums), (QList<int>{20, 21, 22, 23}));
    EXPECT_FALSE(session->doc()->isVoiceLibraryDirty());
    QTest::qWait(100);
    EXPECT_EQ(library->windowTitle(), QStringLiteral("Voice Library"));
    keepScreen(QStringLiteral("library-after-refused-drop"));
}

TEST_F(LibraryInSession, AVoiceDraggedOntoAnotherBanksTabLandsInThatBank)
{
    QTreeWidget* first = showBank(0);
    ASSERT_NE(first, nullptr);
    const int page = pageOf(1);
    ASSERT_GE(page, 0);
    const QByteArray moved = editorVoice(0, 0);
    const QByteArray bank0 = editorBank(0);
    const QByteArray kept = editorVoice(1, 6);
    QTabBar* bar = tabs->tabBar();
    const QPoint tab = bar->mapToGlobal(bar->tabRect(page).center());
    // Every bank's list lies in the same place: row 6 of the bank the tab
    // shows is where row 6 of this one is.
    const QPoint target = rowOnScreen(first, 5);
    // The drag rests on the tab until the tab bar shows that bank, then
    // goes on to the row in that bank's list.
    auto* shown = qobject_cast<QTreeWidget*>(tabs->widget(page));
    ASSERT_NE(shown, nullptr);
    DragWatch overTarget(shown->viewport(), rowRectOnScreen(first, 5));
    const auto reached = [&](int stop) { return stop == 0 ? tabs->currentIndex() == page : overTarget.over(); };
    ASSERT_TRUE(dragByHand(rowOnScreen(first, 0), {tab, target}, reached));
    EXPECT_TRUE(waitFor([&] { return editorVoice(1, 5) == moved; }, 30000)) << "the voice did not reach the bank";
    EXPECT_EQ(tabs->currentIndex(), page);
    EXPECT_EQ(editorVoice(1, 6), kept);
    EXPECT_EQ(editorBank(0), bank0) << "the source bank changed";
    auto* second = qobject_cast<QTreeWidget*>(tabs->currentWidget());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(selectedRows(second), QList<int>{5});
    EXPECT_EQ(second->topLevelItem(5)->text(0), QStringLiteral("B0 V1"));
    QTest::qWait(100);
    keepScreen(QStringLiteral("library-dragged-to-bank"));
}

TEST_F(LibraryInSession, TheImportWindowOpensWholeAndLeavesNothingBehindWhenClosed)
{
    // The musician works with the library maximized and opens the import
    // window from the toolbar.
    auto* workspace = session->editorWindow()->findChild<QMdiArea*>();
    library->parentWidget()->showMaximized();
    auto* button = session->editorWindow()->findChild<QAbstractButton*>(QStringLiteral("ImportButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QWidget* import = nullptr;
    ASSERT_TRUE(waitFor([&] { return (import = windowOf("ImportDialog")) != nullptr; }));
    auto* frame = qobject_cast<QMdiSubWindow*>(import->parentWidget());
    ASSERT_NE(frame, nullptr);
    // Maximized as the library was: the whole workspace, its title and
    // buttons in the menu bar.
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->size(), workspace->viewport()->size());
    QTest::qWait(200);
    keepScreen(QStringLiteral("import-opened"));

    QTest::mouseClick(import->findChild<QAbstractButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
    QTest::qWait(200);
    for (QMdiSubWindow* w : workspace->subWindowList())
        EXPECT_FALSE(w->isVisible() && !(w->widget() && w->widget()->isVisible()))
            << "an empty frame stays: " << (w->widget() ? w->widget()->metaObject()->className() : "none");
    EXPECT_TRUE(frame->isHidden());
    keepScreen(QStringLiteral("import-closed"));
}

TEST_F(LibraryInSession, ALibraryFileCutShortOpensWithAWordOnTheBanksItLacks)
{
    // The received banks saved, and the file cut short as a broken copy
    // would be.
    const QString whole = files.filePath(QStringLiteral("whole.hq1"));
    const QString cut = files.filePath(QStringLiteral("cut.hq1"));
    ASSERT_TRUE(QMetaObject::invokeMethod(session->memAPI()->MAPI_qself(), "fileSave", Q_ARG(QString, whole)));
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes.left(100000)), 100000);
    out.close();
    const QByteArray firstVoice = editorVoice(0, 0);

    QString message;
    QTimer answer;
    answerNextBox(answer, message, QStringLiteral("library-cut-short"));
    ASSERT_TRUE(QMetaObject::invokeMethod(session->memAPI()->MAPI_qself(), "fileOpen", Q_ARG(QString, cut),
                                          Q_ARG(bool, false)));
    EXPECT_TRUE(waitFor([&] { return !message.isEmpty(); })) << "no word of the missing banks";
    EXPECT_TRUE(message.startsWith(QStringLiteral("Corliss Editor|The file \"cut.hq1\" is shorter than a voice library")))
        << message.toStdString();
    for (short b = 1; b < 6; ++b)
        EXPECT_TRUE(message.contains(session->doc()->bankName(b).trimmed())) << b;
    EXPECT_EQ(editorVoice(0, 0), firstVoice) << "what the file holds is opened";
    QTest::qWait(200);
    showBank(1);
    QTest::qWait(200);
    keepScreen(QStringLiteral("library-cut-short-opened"));
}

// File > Open Library takes the files of sibling editors too; one whose
// kind converts waves and envelope times by approximate tables says so once
// it is open, as the import window does beside its name.
TEST_F(LibraryInSession, ASiblingFileOpenedAsTheLibrarySaysItsConversionIsApproximate)
{
    const QString path = files.filePath(QStringLiteral("sibling.hq6"));
    std::vector<uint8_t> hq6 = fixture::makeFile(fixture::Kind::Hq6, 8);
    std::memcpy(&hq6[26400], "SIBLING  1", 10);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(reinterpret_cast<const char*>(hq6.data()), qint64(hq6.size())), qint64(hq6.size()));
    out.close();
    // The received banks count as saved: no question before the open.
    session->doc()->setVoiceLibraryDirty(false);

    QString message;
    QTimer answer;
    answerNextBox(answer, message, QStringLiteral("library-opened-approximate"));
    ASSERT_TRUE(QMetaObject::invokeMethod(session->memAPI()->MAPI_qself(), "fileOpen", Q_ARG(QString, path),
                                          Q_ARG(bool, false)));
    EXPECT_TRUE(waitFor([&] { return !message.isEmpty(); })) << "the conversion was not told";
    EXPECT_EQ(message, QStringLiteral("Corliss Editor|sibling.hq6\nWaves and envelope times converted approximately."));
    QString category;
    EXPECT_EQ(session->doc()->voiceNameCategory(0, 0, category), QStringLiteral("SIBLING  1"));
    QTest::qWait(200);
    showBank(0);
    QTest::qWait(200);
    keepScreen(QStringLiteral("library-opened-approximate-banks"));
}

int main(int argc, char** argv)
{
    return e2e::runAll(argc, argv);
}
