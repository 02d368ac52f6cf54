// The bank views of the library window on a real core: voices dragged with
// the mouse within a bank, from an import file and from another document,
// and the drag records that are refused.

#include "LibraryRig.h"
#include "StandInDocument.h"

#include <DragRange.h>
#include <converter_fixture.h>

#include <QDrag>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>

using namespace librarytest;

namespace {

// The label carries the slot a voice started in, so a name read back after a drag tells where that
// voice came from. Two digits are the minimum width: 5 gives "VOICE 05" and 127 gives "VOICE 127".
QString voiceLabel(int n)
{
    return QStringLiteral("VOICE %1").arg(n, 2, 10, QLatin1Char('0'));
}

// Writes straight to the document, slots 0 to count - 1, and leaves later slots as they were.
// Tests that rename while the window is open also invoke OnLibraryChanged, so that the window
// hears of it.
void nameVoices(IHalvarVoiceData* vd, short bank, int count)
{
    for (int n = 0; n < count; ++n)
        vd->setVoiceName(bank, short(n), voiceLabel(n));
}

// Asks the document and not a list, so an expectation on it holds whatever the views show. The
// category is an output the call demands; it is dropped here.
QString nameOf(IHalvarVoiceData* vd, short bank, short n)
{
    QString category;
    return vd->voiceNameCategory(bank, n, category);
}

// Walks the rows from the top, so the result is ascending whatever order the rows were selected in
// and can be compared with a literal list.
QList<int> selectedRows(QTreeWidget* view)
{
    QList<int> rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->isSelected())
            rows << i;
    return rows;
}

// The point is in viewport coordinates and follows the scroll position. A row that is scrolled out
// of sight gives a point outside the viewport, where the mouse cannot grab or drop; callers bring
// the row into view first.
QPoint centreOf(QTreeWidget* view, int row)
{
    return view->visualItemRect(view->topLevelItem(row)).center();
}

// Both ends are included, and a range with first above last leaves nothing selected. The current
// item is not touched, so what a test finds current afterwards comes from the drag.
void selectRows(QTreeWidget* view, int first, int last)
{
    view->clearSelection();
    for (int i = first; i <= last; ++i)
        view->topLevelItem(i)->setSelected(true);
}

// A record as the views write it, with the given token and mark.
QByteArray record(quint64 token, qint32 bank, qint32 first, qint32 last, quint64 mark)
{
    // Zero filled, so the bytes not written below, 1 to 7 and 28 to 31, are zero. The last field
    // starts at 32 and takes eight bytes, which ends the record exactly at 40.
    QByteArray bytes(40, '\0');
    auto* p = reinterpret_cast<uchar*>(bytes.data());
    p[0] = 1;
    // The offsets and the little-endian order are part of the format: the fields are written byte
    // by byte, so the record is the same on a host of either byte order.
    qToLittleEndian<quint64>(token, p + 8);
    qToLittleEndian<qint32>(bank, p + 16);
    qToLittleEndian<qint32>(first, p + 20);
    qToLittleEndian<qint32>(last, p + 24);
    qToLittleEndian<quint64>(mark, p + 32);
    return bytes;
}

// Must be the type the views accept. With another one the hand-made records would be turned away
// for their type, and the checks on their content would never be reached.
const char* const kVoiceMime = "application/x-velmor-CORLISS_TLM";

} // namespace

// Holds the library window on a core whose bank 0 starts with voices labelled 0 to 19, and the
// list that shows that bank. Fixtures built on it run this SetUp first and add their own windows
// afterwards.
class LibraryViews : public LibraryTest {
protected:
    void SetUp() override
    {
        // Comes before the base set-up, so a skipped run builds nothing and the pointers below
        // stay null. GTEST_SKIP returns from this function alone, which is why derived fixtures
        // ask IsSkipped() before they go on.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "drag and drop needs an X display";
        LibraryTest::SetUp();
        vd = core.voiceData();
        ASSERT_NE(vd, nullptr);
        // Named before the window opens, so its lists are filled with the labels from the start.
        nameVoices(vd, 0, 20);
        window = openLibrary();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(showWorkspace());
        view = listOf(window, 0);
        ASSERT_NE(view, nullptr);
    }

    // Drags rows first..last of bank 0 onto row `target` with the mouse.
    void dragRows(int first, int last, int target, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The press lands on the first row of a selection already made, so the drag carries the
        // whole block. Events are run afterwards to let work queued by the drop finish before the
        // caller compares.
        selectRows(view, first, last);
        mouseDrag(view->viewport(), centreOf(view, first), view->viewport(), centreOf(view, target), modifiers);
        QApplication::processEvents();
    }

    // None of these is deleted by this fixture. The list in `view` lasts until the library
    // rebuilds its tabs; after that it has to be looked up again with listOf.
    IHalvarVoiceData* vd = nullptr;
    QWidget* window = nullptr;
    QTreeWidget* view = nullptr;
};

// Three voices moved onto row 10 end just before it, from row 10 - 3 = 7 on. Voices 5 to 9 close
// the gap and move up by three, so voice 5 is found in row 2, while row 10 itself keeps its voice.
TEST_F(LibraryViews, AMoveDownLeavesTheMovedVoicesSelectedAtTheirNewPlace)
{
    dragRows(2, 4, 10);
    EXPECT_EQ(nameOf(vd, 0, 7), voiceLabel(2));
    EXPECT_EQ(nameOf(vd, 0, 8), voiceLabel(3));
    EXPECT_EQ(nameOf(vd, 0, 9), voiceLabel(4));
    EXPECT_EQ(nameOf(vd, 0, 2), voiceLabel(5));
    EXPECT_EQ(nameOf(vd, 0, 10), voiceLabel(10));
    EXPECT_EQ(selectedRows(view), (QList<int>{7, 8, 9}));
    EXPECT_EQ(view->indexOfTopLevelItem(view->currentItem()), 7);
    // The views show what the document now holds, and the caption marks
    // the library modified.
    EXPECT_EQ(view->topLevelItem(7)->text(0), voiceLabel(2));
    EXPECT_TRUE(vd->isVoiceLibraryDirty());
    EXPECT_TRUE(waitFor([&] { return window->windowTitle() == QStringLiteral("Voice Library*"); }));
    // The screen as the musician sees it after the drag.
    const QString shot = QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../voicelibrary_drag.png"));
    EXPECT_TRUE(mdi->grab().save(shot));
}

// Going down, taking the voice out shifts the target up by one: 0 onto 4 lands in 3. Going up, the
// target has not shifted: 10 onto 4 lands in 4 and pushes the old voice 4 down.
TEST_F(LibraryViews, AVoiceEndsBeforeTheVoiceItWasDroppedOnGoingDownAndAtItGoingUp)
{
    struct Case {
        int from;
        int onto;
        int lands;
    };
    const Case cases[] = {{0, 4, 3}, {10, 4, 4}};
    for (const Case& c : cases) {
        // The previous case has reordered the bank; the labels are put back so that each voice
        // again carries its own row number.
        nameVoices(vd, 0, 20);
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnLibraryChanged", Q_ARG(int, 0), Q_ARG(int, -1)));
        dragRows(c.from, c.from, c.onto);
        EXPECT_EQ(nameOf(vd, 0, short(c.lands)), voiceLabel(c.from)) << c.from << " onto " << c.onto;
        EXPECT_EQ(selectedRows(view), QList<int>{c.lands}) << c.from << " onto " << c.onto;
    }
}

TEST_F(LibraryViews, AMoveTheDocumentRefusesIsRefusedWithItsReasonAndChangesNothing)
{
    // A drum bank, shown whole in a taller window.
    const short drum = otherBanks(vd).drum;
    ASSERT_GE(drum, 0);
    // The drag needs a row near the end and the last row both in sight, since centreOf gives
    // usable points for visible rows only.
    window->parentWidget()->resize(540, 740);
    QTreeWidget* drums = listOf(window, drum);
    ASSERT_NE(drums, nullptr);
    tabsOf(window)->setCurrentWidget(drums);
    QApplication::processEvents();
    const int voices = drums->topLevelItemCount();
    // Keeps voices - 12, the first row dragged, above zero, so a row in front of the block is also
    // checked.
    ASSERT_GT(voices, 12);
    ASSERT_TRUE(drums->viewport()->rect().contains(centreOf(drums, voices - 1)));
    nameVoices(vd, drum, voices);
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnLibraryChanged", Q_ARG(int, drum), Q_ARG(int, -1)));
    // Starts from an unmodified library with a caption to match. Otherwise the flag and the
    // asterisk could be left over from the naming and would prove nothing about the refused move.
    vd->setVoiceLibraryDirty(false);
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnLibrarySaved"));
    ASSERT_TRUE(waitFor([&] { return window->windowTitle() == QStringLiteral("Voice Library"); }));

    // Four voices onto the last one: the document keeps a moved block
    // within the bank from the target on, so it refuses.
    Boxes boxes;
    // Four rows, voices - 12 to voices - 9, well apart from the target, so the drop cannot pass
    // for one inside its own block.
    selectRows(drums, voices - 12, voices - 9);
    mouseDrag(drums->viewport(), centreOf(drums, voices - 12), drums->viewport(), centreOf(drums, voices - 1));
    EXPECT_TRUE(waitFor([&] { return !boxes.shown.isEmpty(); }));
    // One arg() fills both %1, as it replaces each occurrence of the lowest marker. Rows count
    // from 0 and the message from 1: in a bank of 64 the target is row 63, and both numbers read
    // 64.
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("Corliss Editor: The voices were not moved. There is no room "
                                                      "for 4 voices from voice %1 on: the bank ends at voice %1.")
                                           .arg(voices)});
    for (int n = 0; n < voices; ++n)
        EXPECT_EQ(nameOf(vd, drum, short(n)), voiceLabel(n)) << n;
    EXPECT_EQ(selectedRows(drums), (QList<int>{voices - 12, voices - 11, voices - 10, voices - 9}));
    EXPECT_FALSE(vd->isVoiceLibraryDirty());
    // A caption change still waiting in the queue would appear now, so the comparison after it is
    // not merely too early.
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Voice Library"));
}

TEST_F(LibraryViews, ADragRestingOnATabShowsThatBankAndDropsThere)
{
    QTabWidget* tabs = tabsOf(window);
    QTreeWidget* target = listOf(window, 1);
    ASSERT_NE(target, nullptr);
    const int page = tabs->indexOf(target);
    QTabBar* bar = tabs->tabBar();
    // The neighbour of the drop target. Its name is compared later to show that one voice was
    // written and the rest of the bank did not shift.
    const QString kept = nameOf(vd, 1, 6);
    selectRows(view, 0, 0);
    // Every bank's page lies in the same place: row 5 of the bank shown
    // after the tab changed is where row 5 of this one was.
    mouseDragThrough(view->viewport(), centreOf(view, 0),
                     {{bar, bar->tabRect(page).center(), 20},
                      {bar, bar->tabRect(page).center() + QPoint(2, 0), 1200},
                      {view->viewport(), centreOf(view, 5)}});
    QApplication::processEvents();
    EXPECT_EQ(tabs->currentIndex(), page);
    EXPECT_EQ(nameOf(vd, 1, 5), voiceLabel(0));
    EXPECT_EQ(nameOf(vd, 1, 6), kept);
    // The source bank keeps its voice.
    EXPECT_EQ(nameOf(vd, 0, 0), voiceLabel(0));
    EXPECT_EQ(selectedRows(target), QList<int>{5});
    EXPECT_EQ(target->topLevelItem(5)->text(0), voiceLabel(0));
    const QString shot =
        QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../voicelibrary_tab_drag.png"));
    EXPECT_TRUE(mdi->grab().save(shot));
}

// Row 3 lies inside the block 2 to 4, so there is no new place to go to. Twelve names are compared
// because a wrong move would shift neighbours as well as the block.
TEST_F(LibraryViews, AMoveOntoAVoiceOfTheBlockChangesNothing)
{
    dragRows(2, 4, 3);
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(nameOf(vd, 0, short(n)), voiceLabel(n)) << n;
    EXPECT_EQ(selectedRows(view), (QList<int>{2, 3, 4}));
    EXPECT_EQ(view->indexOfTopLevelItem(view->currentItem()), 2);
}

// Nothing is taken out, so the target does not shift: the copies overwrite rows 10 to 12, where a
// move of the same block would end in 7 to 9.
TEST_F(LibraryViews, ACopySelectsFromTheTargetOn)
{
    dragRows(2, 4, 10, Qt::ControlModifier);
    EXPECT_EQ(nameOf(vd, 0, 2), voiceLabel(2));
    EXPECT_EQ(nameOf(vd, 0, 10), voiceLabel(2));
    EXPECT_EQ(nameOf(vd, 0, 11), voiceLabel(3));
    EXPECT_EQ(nameOf(vd, 0, 12), voiceLabel(4));
    EXPECT_EQ(selectedRows(view), (QList<int>{10, 11, 12}));
    EXPECT_EQ(view->indexOfTopLevelItem(view->currentItem()), 10);
}

TEST_F(LibraryViews, TheIconViewMovesOneVoiceAndSelectsItsNewPlace)
{
    // The icon lists are other widgets than the tree in `view`, so the one for bank 0 is looked up
    // by name once the mode has changed.
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "OnViewModeList"));
    auto* icons = window->findChild<QListWidget*>(QStringLiteral("bankView0"));
    ASSERT_NE(icons, nullptr);
    auto drag = [&](int from, int to) {
        icons->clearSelection();
        icons->item(from)->setSelected(true);
        mouseDrag(icons->viewport(), icons->visualItemRect(icons->item(from)).center(), icons->viewport(),
                  icons->visualItemRect(icons->item(to)).center());
        QApplication::processEvents();
    };
    // Down and back again: 2 onto 10 lands in 9 by the rule for going down, then 9 onto 2 lands in
    // 2 itself, the row it started from.
    drag(2, 10);
    EXPECT_EQ(nameOf(vd, 0, 9), voiceLabel(2));
    ASSERT_EQ(icons->selectedItems().size(), 1);
    EXPECT_EQ(icons->row(icons->selectedItems().first()), 9);
    EXPECT_EQ(icons->row(icons->currentItem()), 9);
    drag(9, 2);
    EXPECT_EQ(nameOf(vd, 0, 2), voiceLabel(2));
    ASSERT_EQ(icons->selectedItems().size(), 1);
    EXPECT_EQ(icons->row(icons->selectedItems().first()), 2);
}

// The library window beside an import window on a file of this editor.
class ImportDrops : public LibraryViews {
protected:
    void SetUp() override
    {
        LibraryViews::SetUp();
        // The base SetUp may have skipped, which returns from there but not from here; `vd` would
        // then be null in the loop below.
        if (IsSkipped())
            return;
        ASSERT_TRUE(tmp.isValid());
        // These names are in the document just long enough to be saved into the file. Naming all
        // 128 voices afterwards removes them again, so a "FILE" name seen later in the bank can
        // only have come through a drop.
        for (int n = 0; n < 3; ++n)
            vd->setVoiceName(0, short(n), QStringLiteral("FILE %1").arg(n));
        path = tmp.filePath(QStringLiteral("voices.hq1"));
        ASSERT_TRUE(core.api()->synth()->saveLibraryFile(path));
        nameVoices(vd, 0, 128);
        importWindow = openOwn(2);
        ASSERT_NE(importWindow, nullptr);
        // Side by side with the library, so that neither window covers the rows the mouse has to
        // reach in the other.
        importWindow->parentWidget()->move(540, 0);
        ASSERT_TRUE(QMetaObject::invokeMethod(importWindow, "openPath", Q_ARG(QString, path)));
        importList = importWindow->findChild<QTreeWidget*>(QStringLiteral("ImportVoicesList"));
        ASSERT_NE(importList, nullptr);
        ASSERT_GE(importList->topLevelItemCount(), 3);
        QApplication::processEvents();
    }

    // The directory and the files in it are removed with this object, so it is a member and lasts
    // as long as the windows that read from it.
    QTemporaryDir tmp;
    QString path;
    QWidget* importWindow = nullptr;
    QTreeWidget* importList = nullptr;
};

// From slot 127 on there is room for 128 - 127 = 1 voice. A copy from a file is cut down to what
// fits, where a move that does not fit is refused; the rest must not spill into bank 1.
TEST_F(ImportDrops, ThreeVoicesDroppedOnTheLastSlotCopyOnlyTheFirst)
{
    // Row 127 is far below the visible part of the list, and centreOf needs it in view.
    view->scrollToItem(view->topLevelItem(127));
    QApplication::processEvents();
    selectRows(importList, 0, 2);
    mouseDrag(importList->viewport(), centreOf(importList, 0), view->viewport(), centreOf(view, 127));
    QApplication::processEvents();
    EXPECT_EQ(nameOf(vd, 0, 127), QStringLiteral("FILE 0"));
    EXPECT_EQ(nameOf(vd, 0, 126), voiceLabel(126));
    EXPECT_EQ(nameOf(vd, 1, 0).startsWith(QStringLiteral("FILE")), false);
    EXPECT_EQ(view->topLevelItem(127)->text(0), QStringLiteral("FILE 0"));
    const QString shot = QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../voicelibrary_import.png"));
    EXPECT_TRUE(mdi->grab().save(shot));
}

TEST_F(ImportDrops, ADropFromAFileThatWasReplacedMeanwhileIsRefused)
{
    // Another file opened while the drag runs: the record's file is closed.
    const QString second = tmp.filePath(QStringLiteral("second.hq1"));
    ASSERT_TRUE(core.api()->synth()->saveLibraryFile(second));
    selectRows(importList, 0, 0);
    // The callback runs while the drag is under way. The second file was saved after the renaming,
    // so its first voice is "VOICE 00": reading the record against the new file would put that
    // name in slot 5 and fail the comparison.
    mouseDrag(importList->viewport(), centreOf(importList, 0), view->viewport(), centreOf(view, 5), {}, [&] {
        QMetaObject::invokeMethod(importWindow, "openPath", Q_ARG(QString, second));
    });
    QApplication::processEvents();
    EXPECT_EQ(nameOf(vd, 0, 5), voiceLabel(5));
}

// An import window bound to another document, of another kind: the
// handle of its file means something to that document alone, so a drop of
// its voices here is refused with the reason and takes nothing.
TEST_F(LibraryViews, ADropFromAFileAnotherDocumentHoldsIsRefusedWithItsReason)
{
    StandInDocument document;
    document.banks = {vd->bankName(0)};
    document.editable = {true};
    // Created with a reference of our own, which is given back by Release() at the end, after the
    // window that uses it is gone. The document is declared first and so outlives both.
    auto* api = new StandInMemAPI(&document);
    QWidget* import = lib->createEditor(2, nullptr);
    ASSERT_NE(import, nullptr);
    lib->editorExtensions(import, nullptr)->setMemAPI(api);
    QMdiSubWindow* frame = mdi->addSubWindow(import);
    frame->move(540, 0);
    frame->show();
    ASSERT_TRUE(QMetaObject::invokeMethod(import, "openPath", Q_ARG(QString, QStringLiteral("/tmp/other.hq2"))));
    auto* importList = import->findChild<QTreeWidget*>(QStringLiteral("ImportVoicesList"));
    ASSERT_NE(importList, nullptr);
    ASSERT_EQ(importList->topLevelItemCount(), 3);
    QApplication::processEvents();

    // Has to exist before the drag, so that the message box raised by the drop is recorded.
    Boxes boxes;
    selectRows(importList, 0, 0);
    mouseDrag(importList->viewport(), centreOf(importList, 0), view->viewport(), centreOf(view, 5));
    EXPECT_TRUE(waitFor([&] { return !boxes.shown.isEmpty(); }));
    EXPECT_EQ(boxes.shown, QStringList{QStringLiteral(
                               "Corliss Editor: The voices were not copied: their file is open for another library.")});
    EXPECT_EQ(nameOf(vd, 0, 5), voiceLabel(5));
    // The frame holds the import window and deletes it too, while the interface it was given is
    // still there.
    delete frame;
    api->Release();
}

// A second document in a library window of its own.
class OtherDocument : public LibraryViews {
protected:
    void SetUp() override
    {
        LibraryViews::SetUp();
        if (IsSkipped())
            return;
        // A complete core of its own, so the two windows share no document and a voice can pass
        // between them only by being copied.
        other = std::make_unique<testsupport::CoreRig>();
        ASSERT_TRUE(other->ready());
        for (int n = 0; n < 4; ++n)
            other->voiceData()->setVoiceName(0, short(n), QStringLiteral("OTHER %1").arg(n));
        second = openSecondLibrary(other->memAPI());
        ASSERT_NE(second, nullptr);
        secondView = listOf(second, 0);
        ASSERT_NE(secondView, nullptr);
    }
    void TearDown() override
    {
        // The window goes before the document it shows. A test may already have reset `other`; a
        // second reset does nothing.
        delete second;
        other.reset();
        LibraryViews::TearDown();
    }

    std::unique_ptr<testsupport::CoreRig> other;
    QWidget* second = nullptr;
    QTreeWidget* secondView = nullptr;
};

// No modifier is held, yet the voices are copied: rows 5 and 6 are overwritten and row 7 stays.
// The unwritten slot 5 of the source shows that the drop did not go to the wrong document.
TEST_F(OtherDocument, ADropFromAnotherDocumentCopiesItsVoices)
{
    selectRows(secondView, 0, 1);
    mouseDrag(secondView->viewport(), centreOf(secondView, 0), view->viewport(), centreOf(view, 5));
    QApplication::processEvents();
    EXPECT_EQ(nameOf(vd, 0, 5), QStringLiteral("OTHER 0"));
    EXPECT_EQ(nameOf(vd, 0, 6), QStringLiteral("OTHER 1"));
    EXPECT_EQ(nameOf(vd, 0, 7), voiceLabel(7));
    // The source document keeps its voices.
    EXPECT_EQ(nameOf(other->voiceData(), 0, 0), QStringLiteral("OTHER 0"));
    EXPECT_EQ(nameOf(other->voiceData(), 0, 5).startsWith(QStringLiteral("OTHER")), false);
    EXPECT_TRUE(waitFor([&] { return window->windowTitle() == QStringLiteral("Voice Library*"); }));
}

// The document disappears between press and release while its window stays open, so the record
// refers to something that can no longer be read. Both slots two voices would have filled are
// compared.
TEST_F(OtherDocument, ADropWhoseDocumentHasGoneIsRefused)
{
    selectRows(secondView, 0, 1);
    mouseDrag(secondView->viewport(), centreOf(secondView, 0), view->viewport(), centreOf(view, 5), {},
              [&] { other.reset(); });
    QApplication::processEvents();
    EXPECT_EQ(nameOf(vd, 0, 5), voiceLabel(5));
    EXPECT_EQ(nameOf(vd, 0, 6), voiceLabel(6));
}

TEST_F(LibraryViews, RecordsThatAreNotOursAreRefused)
{
    // Twenty names joined in order: a voice moved, overwritten or shifted among them changes the
    // string.
    const QByteArray before = [&] {
        QByteArray all;
        for (int n = 0; n < 20; ++n)
            all += nameOf(vd, 0, short(n)).toLatin1();
        return all;
    }();
    auto names = [&] {
        QByteArray all;
        for (int n = 0; n < 20; ++n)
            all += nameOf(vd, 0, short(n)).toLatin1();
        return all;
    };
    struct Case {
        const char* what;
        QObject* source;
        QByteArray bytes;
    };
    QLabel stranger;
    // Apart from the token and mark, which are made up, this describes a plausible move of voices
    // 2 to 4 in bank 0. Row 10, the target, lies outside that block, so accepting it would visibly
    // reorder the names.
    const QByteArray forged = record(0x1234, 0, 2, 4, 0x5678);
    // The first two records differ from the expected 40 bytes by one, 39 and 41. The third has the
    // right size and a real view as its source, which leaves its content as the ground for
    // refusal; the last two change the source.
    const Case cases[] = {
        {"a record of the wrong size from our own view", view, forged.left(39)},
        {"a longer record from our own view", view, forged + QByteArray(1, '\0')},
        {"a forged token from our own view", view, forged},
        {"a record from a widget that is not a voice view", &stranger, forged},
        {"a record from no widget at all", nullptr, forged},
    };
    for (const Case& c : cases) {
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kVoiceMime), c.bytes);
        const Qt::DropAction action = execDrag(c.source, mime, view->viewport(), centreOf(view, 10));
        QApplication::processEvents();
        // The action alone is not enough: a drop could be reported as ignored and still have
        // changed the bank, so the names are compared too.
        EXPECT_EQ(action, Qt::IgnoreAction) << c.what;
        EXPECT_EQ(names(), before) << c.what;
    }
}

TEST(DragRange, AnEmptySelectionCarriesNoVoices)
{
    // What a view with nothing selected reports: the range is empty, not a
    // count that wraps around to a negative number.
    EXPECT_EQ(voiceCount(0x7FFFFFFF, -1), 0);
    // A reversed range works out to 2 - 4 + 1 = -1 and has to be reported as 0.
    EXPECT_EQ(voiceCount(4, 2), 0);
    EXPECT_EQ(voiceCount(2, 4), 3);
    EXPECT_EQ(voiceCount(5, 5), 1);
    // The full span of a 32-bit int holds 4294967296 values, more than 32 bits can count, so the
    // sum must be done in 64 bits. The minimum is written as a subtraction because 2147483648 does
    // not fit an int literal.
    EXPECT_EQ(voiceCount(-2147483647 - 1, 2147483647), qint64(1) << 32);
}

// A second library window on the same document, showing another bank.
class SecondWindow : public LibraryViews {
protected:
    void SetUp() override
    {
        LibraryViews::SetUp();
        if (IsSkipped())
            return;
        // Both windows work on one document, so a drop between them is a drag within that document
        // and not one from a stranger.
        second = openSecondLibrary(core.memAPI());
        ASSERT_NE(second, nullptr);
    }
    void TearDown() override
    {
        delete second;
        LibraryViews::TearDown();
    }
    // Drags voices 0 and 1 of `bank` in the second window onto voice
    // `target` of `targetBank` in the first.
    void dragFromBank(short bank, short targetBank, int target)
    {
        QTabWidget* tabs = tabsOf(second);
        QTreeWidget* from = listOf(second, bank);
        ASSERT_NE(from, nullptr);
        // Both banks must be the pages shown in their windows, and the events run to lay them out,
        // before centreOf is asked for points in them.
        tabs->setCurrentWidget(from);
        QTabWidget* ownTabs = tabsOf(window);
        QTreeWidget* to = listOf(window, targetBank);
        ASSERT_NE(to, nullptr);
        ownTabs->setCurrentWidget(to);
        QApplication::processEvents();
        selectRows(from, 0, 1);
        mouseDrag(from->viewport(), centreOf(from, 0), to->viewport(), centreOf(to, target));
        QApplication::processEvents();
    }
    QWidget* second = nullptr;
};

TEST_F(SecondWindow, ADragIsTakenOnlyByAnEditableBankOfItsOwnType)
{
    // The order of the two names matters: preset bank first, drum bank second. A negative number
    // means there is no such bank to drag from or to.
    const auto [preset, drum] = otherBanks(vd);
    ASSERT_GE(preset, 0);
    ASSERT_GE(drum, 0);
    const QString before = nameOf(vd, 0, 5);
    // From a preset bank: the document gives it no bank type to match.
    dragFromBank(preset, 0, 5);
    EXPECT_EQ(nameOf(vd, 0, 5), before);
    EXPECT_FALSE(vd->isVoiceLibraryDirty());
    // Normal voices over a drum bank.
    const QString drumVoice = nameOf(vd, drum, 5);
    dragFromBank(0, drum, 5);
    EXPECT_EQ(nameOf(vd, drum, 5), drumVoice);
    EXPECT_FALSE(vd->isVoiceLibraryDirty());
    // The same gesture within the bank is taken: voices 0 and 1 move
    // before voice 5.
    dragFromBank(0, 0, 5);
    // The accepted move comes last because it sets the modified flag, which the refusals before it
    // need to find clear. Two voices before row 5 end in 5 - 2 = 3 and 4.
    EXPECT_EQ(nameOf(vd, 0, 3), voiceLabel(0));
    EXPECT_EQ(nameOf(vd, 0, 4), voiceLabel(1));
    EXPECT_TRUE(vd->isVoiceLibraryDirty());
}

// Between banks the voices are copied even without a modifier: they overwrite rows 5 and 6 of bank
// 1. Had they been taken out of bank 0, the voices after them would have moved up, which the eight
// names would show.
TEST_F(SecondWindow, ADropOnAnotherBankPutsTheVoicesThereAndKeepsTheSource)
{
    const QString kept = nameOf(vd, 1, 7);
    dragFromBank(0, 1, 5);
    EXPECT_EQ(nameOf(vd, 1, 5), voiceLabel(0));
    EXPECT_EQ(nameOf(vd, 1, 6), voiceLabel(1));
    EXPECT_EQ(nameOf(vd, 1, 7), kept);
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(nameOf(vd, 0, short(n)), voiceLabel(n)) << n;
    EXPECT_EQ(selectedRows(listOf(window, 1)), (QList<int>{5, 6}));
    EXPECT_TRUE(vd->isVoiceLibraryDirty());
}

TEST_F(LibraryViews, AShiftClickExtendsTheSelectionAndAControlClickChangesNothing)
{
    // The plain click sets the anchor in row 2, from which the shift click extends to row 6.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(view, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(view, 6));
    EXPECT_EQ(selectedRows(view), (QList<int>{2, 3, 4, 5, 6}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(view, 9));
    EXPECT_EQ(selectedRows(view), (QList<int>{2, 3, 4, 5, 6}));
    // A drag of that selection carries voices 2 to 6.
    mouseDrag(view->viewport(), centreOf(view, 4), view->viewport(), centreOf(view, 12));
    QApplication::processEvents();
    // Grabbed in the middle, at row 4, the block still moves as a whole. Five voices before row 12
    // start at 12 - 5 = 7.
    EXPECT_EQ(nameOf(vd, 0, 7), voiceLabel(2));
    EXPECT_EQ(nameOf(vd, 0, 11), voiceLabel(6));
    EXPECT_EQ(selectedRows(view), (QList<int>{7, 8, 9, 10, 11}));
}

TEST_F(LibraryViews, TheLibraryRebuiltDuringADragKeepsItsSourceUntilTheDragEnds)
{
    // Turns null when the list is destroyed, so it can be asked after the list is gone, when
    // `view` itself may no longer be used.
    QPointer<QTreeWidget> source(view);
    bool aliveAtRelease = false;
    selectRows(view, 2, 2);
    // A bulk receive ends while the voice is dragged: every tab is rebuilt.
    mouseDrag(view->viewport(), centreOf(view, 2), view->viewport(), centreOf(view, 10), {}, [&] {
        emit core.document()->voiceLibraryModified();
        // Read inside the callback, while the drag still depends on its source list; checking it
        // after the drag would miss a list destroyed too early.
        aliveAtRelease = !source.isNull();
    });
    EXPECT_TRUE(aliveAtRelease);
    EXPECT_EQ(nameOf(vd, 0, 9), voiceLabel(2));
    // The rebuild follows: new views show the document.
    EXPECT_TRUE(waitFor([&] { return source.isNull(); }));
    // The old list is gone by now, so the new one is looked up. The moved voice is in row 9, one
    // before the target, in the rebuilt list as in the document.
    QTreeWidget* rebuilt = listOf(window, 0);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->topLevelItem(9)->text(0), voiceLabel(2));
}
