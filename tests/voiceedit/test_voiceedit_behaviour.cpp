// The voice edit window's behaviour on the real core: it follows the edit
// buffer, greys in compare mode, keeps voice names ASCII, sounds notes and
// opens the other add-ons' editors.

#include "VoiceEditRig.h"

#include <CHotspotLabel.h>
#include <CKeyboard.h>
#include <CNameEditor.h>
#include <COnOffButton.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPixmapSwitcher.h>
#include <CSimpleNotifier.h>
#include <IHalvarVoiceData.h>
#include <SharedSettings.h>
#include <TDocuSaveLoad.h>

#include <QApplication>
#include <QSignalSpy>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using testsupport::RecordingServices;
using voiceedit_test::WindowFixture;

namespace {

// Bank numbers are not page numbers: bank 0 raises page 0, bank 2 page 1 and bank 3 page 2.
constexpr short kNormalBank = 0;
constexpr short kDrumBank = 2;
constexpr short kPluginBank = 3;

// Builds the record a request for an editor is expected to leave. Tests compare whole lists of
// these, so an extra or repeated request fails as well as a wrong one.
RecordingServices::Opened opened(const V_GUID& id, int number)
{
    return {id.toQUuid(), number, true};
}

class Behaviour : public WindowFixture {
protected:
    IHalvarVoiceData* doc() const { return core.voiceData(); }
    // Loads a stored voice and then delivers the posted notifications, so that the window has
    // caught up when the test goes on. A failed ASSERT returns from this helper, not from the
    // test.
    void load(short bank, short number = 0)
    {
        ASSERT_TRUE(doc()->loadToEditBuffer(bank, number, false));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    int currentPage() const { return find<QStackedWidget>("widgetStack")->currentIndex(); }
    // The index of a board's name in the board pop-up; -1 when absent.
    int boardIndex(const QString& name) const
    {
        // Index 0 is the entry for no board, so callers look for a result above 0, which rules out
        // both that entry and the -1 for a missing name.
        return int(find<CPopup>("cPluginBoardName")->labelList().indexOf(name));
    }
    // Setting the text alone does not touch the document; acceptEdit does the commit. It is
    // invoked by name and runs before this helper returns, including any message box it opens.
    void accept(CNameEditor* editor, const QString& text)
    {
        editor->setText(text);
        QMetaObject::invokeMethod(editor, "acceptEdit");
    }
};

// Closes the next message box and keeps its title and text.
struct MessageCatcher {
    QString title, text;
    bool seen = false;
    // Has to be called before the action that opens the box: that action blocks in the box's own
    // event loop, and the timer set here is what runs inside it.
    void arm()
    {
        QTimer::singleShot(0, [this] { poll(); });
    }
    // Looks for an open box and, when there is none yet, tries again after 10 ms. The timers hold
    // this, so the catcher must outlive the box it waits for.
    void poll()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            seen = true;
            // Ends the box's event loop, which lets the blocked call in the test return.
            box->done(QMessageBox::Ok);
            return;
        }
        QTimer::singleShot(10, [this] { poll(); });
    }
};

} // namespace

// Every button of the window that opens another editor asks the server for
// the editor and number of the add-on it belongs to, once.
TEST_F(Behaviour, ButtonsOpenTheirEditors)
{
    bind();
    const struct {
        const char* control;
        V_GUID addOn;
        int number;
    } rows[] = {
        {"cHotspotLabelArpeggioBankTypeNormal", GUID_DialogsAddOn, 10},
        {"cHotspotLabelArpeggioBankTypeDrum", GUID_DialogsAddOn, 10},
        {"cHotspotLabelArpeggioBankTypePlugin", GUID_DialogsAddOn, 10},
        {"cOnOffButtonKeyDrum", GUID_DrumKeyAddOn, 1},
        {"cHotspotLabelAuditionPhraseNormal", GUID_DialogsAddOn, 39},
        {"cHotspotLabelAuditionPhraseDrum", GUID_DialogsAddOn, 40},
        {"cHotspotLabelAuditionPhrasePlugin", GUID_DialogsAddOn, 41},
        {"butt_normal_elt_1", GUID_NormalElementAddOn, 1},
        {"butt_normal_elt_2", GUID_NormalElementAddOn, 2},
        {"butt_normal_elt_3", GUID_NormalElementAddOn, 3},
        {"butt_normal_elt_4", GUID_NormalElementAddOn, 4},
        {"cOnOffButtonElmDetailPlugin", GUID_DetailDialogsAddOn, 20},
        {"cOnOffButtonCtrlDrum", GUID_LFOAddOn, 2},
        {"cOnOffButtonCtrlPlugin", GUID_LFOAddOn, 3},
        {"cOnOffButtonCtrlNormal", GUID_LFOAddOn, 1},
        {"cOnOffButtonInsEffADetailNormal", GUID_DetailDialogsAddOn, 5},
        {"cOnOffButtonInsEffBDetailNormal", GUID_DetailDialogsAddOn, 6},
        {"cOnOffButtonReverbDetailNormal", GUID_DetailDialogsAddOn, 7},
        {"cOnOffButtonArpDetailNormal", GUID_DetailDialogsAddOn, 8},
        {"cOnOffButtonChorusDetailNormal", GUID_DetailDialogsAddOn, 9},
        {"cOnOffButtonPortaDetailNormal", GUID_DetailDialogsAddOn, 12},
        {"cOnOffButtonInsEffADetailPlugin", GUID_DetailDialogsAddOn, 13},
        {"cOnOffButtonInsEffBDetailPlugin", GUID_DetailDialogsAddOn, 14},
        {"cOnOffButtonReverbDetailPlugin", GUID_DetailDialogsAddOn, 15},
        {"cOnOffButtonArpDetailPlugin", GUID_DetailDialogsAddOn, 16},
        {"cOnOffButtonChorusDetailPlugin", GUID_DetailDialogsAddOn, 17},
        {"cOnOffButtonInsEffADetailDrum", GUID_DetailDialogsAddOn, 21},
        {"cOnOffButtonInsEffBDetailDrum", GUID_DetailDialogsAddOn, 22},
        {"cOnOffButtonReverbDetailDrum", GUID_DetailDialogsAddOn, 23},
        {"cOnOffButtonArpDetailDrum", GUID_DetailDialogsAddOn, 24},
        {"cOnOffButtonChorusDetailDrum", GUID_DetailDialogsAddOn, 25},
    };
    // The table mixes buttons and hotspot labels, so each control is found as a plain QWidget;
    // buttons are clicked through their own method and the rest get a mouse click at (5, 5).
    for (const auto& r : rows) {
        // Cleared on each pass, so the comparison below proves exactly one request for this
        // control.
        core.services.opened.clear();
        QWidget* w = find<QWidget>(r.control);
        ASSERT_NE(w, nullptr) << r.control;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->click();
        else
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(core.services.opened, (QList<RecordingServices::Opened>{opened(r.addOn, r.number)})) << r.control;
    }
    // The right mouse button opens the arpeggio selection too.
    core.services.opened.clear();
    QTest::mouseClick(find<QWidget>("cHotspotLabelArpeggioBankTypeDrum"), Qt::RightButton, Qt::NoModifier,
                      QPoint(5, 5));
    EXPECT_EQ(core.services.opened, (QList<RecordingServices::Opened>{opened(GUID_DialogsAddOn, 10)}));

    // The store dialog is asked for by the form's signal alone.
    core.services.opened.clear();
    // Invoked by name, because the window is known here only as a QWidget.
    QMetaObject::invokeMethod(window, "launchStoreDialog");
    EXPECT_EQ(core.services.opened, (QList<RecordingServices::Opened>{opened(GUID_DialogsAddOn, 37)}));
}

// At most one native-parameter dialog: a board change replaces an open one
// and opens none when none was open; no board closes it.
TEST_F(Behaviour, NativeParameterDialogFollowsTheBoard)
{
    std::vector<std::unique_ptr<QWidget>> dialogs;
    QList<int> made;
    // Gives the window a real widget for each editor it asks for and notes the number. dialogs
    // keeps the ownership, so the pointers compared below stay valid after a close request.
    core.services.opener = [&](const QUuid&, int number) -> QWidget* {
        dialogs.push_back(std::make_unique<QWidget>());
        made.append(number);
        return dialogs.back().get();
    };
    bind();
    load(kPluginBank);
    // The plug-in page must be up first, since the board pop-up and the native button belong to
    // it.
    ASSERT_EQ(currentPage(), 2);
    auto* board = find<CPopup>("cPluginBoardName");
    auto* native = find<COnOffButton>("cOnOffButtonNativeParamPlugin");
    const int qm = boardIndex(QStringLiteral("Fenwick-QM"));
    const int tz = boardIndex(QStringLiteral("Fenwick-TZ"));
    const int xj = boardIndex(QStringLiteral("Fenwick-XJ"));
    ASSERT_GT(qm, 0);
    ASSERT_GT(tz, 0);
    ASSERT_GT(xj, 0);
    EXPECT_EQ(board->labelList().value(0), QStringLiteral("----------"));

    // No board: the native button opens nothing.
    made.clear();
    native->click();
    EXPECT_TRUE(made.isEmpty());

    board->setSelection(qm);
    EXPECT_TRUE(made.isEmpty()) << "a board change opens no dialog when none was open";
    // The selection index itself is stored as the core's value, with 0 for no board.
    EXPECT_EQ(coreValue(board), qm);
    native->click();
    // The number depends on the board: 29 for this one, 32 and 35 for the two chosen later.
    ASSERT_EQ(made, (QList<int>{29}));
    QWidget* qmDialog = dialogs.back().get();
    EXPECT_TRUE(doc()->NP_anyPluginNativeParamsDialogsOpen());

    made.clear();
    // Both lists are emptied before each step, so they show what that one board change did.
    core.services.closed.clear();
    board->setSelection(tz);
    // With a dialog open, the change closes the old board's dialog and opens the new board's at
    // once, without a click on the button.
    EXPECT_EQ(core.services.closed, (QList<QWidget*>{qmDialog}));
    EXPECT_EQ(made, (QList<int>{32}));
    QWidget* tzDialog = dialogs.back().get();

    made.clear();
    core.services.closed.clear();
    board->setSelection(0);
    // Choosing no board closes the open dialog and puts nothing in its place.
    EXPECT_EQ(core.services.closed, (QList<QWidget*>{tzDialog}));
    EXPECT_TRUE(made.isEmpty());
    native->click();
    EXPECT_TRUE(made.isEmpty()) << "no board, no native parameters";

    board->setSelection(xj);
    // The dialog was closed by the step before, so this board change finds none open and waits for
    // the button.
    EXPECT_TRUE(made.isEmpty());
    native->click();
    EXPECT_EQ(made, (QList<int>{35}));
}

TEST_F(Behaviour, TheLoadedVoiceRaisesItsPageAndCaption)
{
    bind();
    // The normal voice comes last, so page 0 has to be raised again after the others instead of
    // merely being the page shown at the start.
    const struct {
        short bank;
        int page;
        const char* kind;
        const char* editor;
    } rows[] = {
        {kDrumBank, 1, "Drum", "cNameEditorDrum"},
        {kPluginBank, 2, "Plugin", "cNameEditorPlugin"},
        {kNormalBank, 0, "Normal", "cNameEditorNormal"},
    };
    const char* pages[] = {"NormalVoice", "DrumVoice", "PluginVoice"};
    const char* editors[] = {"cNameEditorNormal", "cNameEditorDrum", "cNameEditorPlugin"};
    for (const auto& r : rows) {
        load(r.bank, 1);
        EXPECT_EQ(currentPage(), r.page) << r.kind;
        // Only the raised page is shown: the other kinds' controls neither
        // paint nor answer as visible.
        for (int p = 0; p < 3; ++p) {
            // Asks whether the page would show if the window did, so the check works without
            // showing the window. isVisible would be false for all pages of a hidden one.
            EXPECT_EQ(find<QWidget>(pages[p])->isVisibleTo(window), p == r.page) << r.kind << ": " << pages[p];
            EXPECT_EQ(find<QWidget>(editors[p])->isVisibleTo(window), p == r.page) << r.kind << ": " << editors[p];
        }
        const QString name = doc()->getEditVoiceName();
        // The editor shows the name with its padding, while the title below uses the trimmed form.
        EXPECT_EQ(find<CNameEditor>(r.editor)->text(), name) << r.kind;
        // The name's padding blanks stay out of the title.
        EXPECT_EQ(window->windowTitle(),
                  QStringLiteral("%1 - %2 - Common").arg(QLatin1String(r.kind), name.trimmed()));
    }

    // A changed drum voice named MyKit.
    load(kDrumBank, 2);
    accept(find<CNameEditor>("cNameEditorDrum"), QStringLiteral("MyKit"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(doc()->getEditVoiceName().startsWith(QStringLiteral("MyKit")));
    // The flag is set directly so that the asterisk in the title is tested for itself, whatever a
    // rename does to the flag.
    doc()->setEditBufferDirty(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Drum - MyKit - Common*"));
}

TEST_F(Behaviour, CompareModeGreysTheWindowAndBack)
{
    bind();
    load(kNormalBank, 1);
    auto* name = find<CNameEditor>("cNameEditorNormal");
    auto* arp = find<CHotspotLabel>("cHotspotLabelArpeggioBankTypeNormal");
    auto* lamp = find<COnOffButton>("el4_efb_lightNormal");
    // Drops requests made while loading, so the one found below stems from compare mode.
    core.services.opened.clear();
    doc()->setCompareMode(true);
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(name->palette().color(QPalette::Text), QColor(128, 128, 128));
    EXPECT_FALSE(arp->isEnabled());
    // The plug-in page is not the raised one here, yet its controls are disabled as well.
    EXPECT_FALSE(find<CHotspotLabel>("cHotspotLabelArpeggioBankTypePlugin")->isEnabled());
    EXPECT_FALSE(lamp->isEnabled());
    // The document asks the dialogs add-on to send the stored voice.
    EXPECT_TRUE(core.services.opened.contains(opened(GUID_DialogsAddOn, 36)));

    doc()->setCompareMode(false);
    EXPECT_FALSE(name->isReadOnly());
    // Leaving compare mode must bring back the editor's own text colour, not the palette's
    // default.
    EXPECT_EQ(name->palette().color(QPalette::Text), QColor(0, 255, 255));
    EXPECT_TRUE(arp->isEnabled());
    EXPECT_TRUE(lamp->isEnabled());
}

TEST_F(Behaviour, ArpeggioTypeLabel)
{
    bind();
    auto* label = find<CHotspotLabel>("cHotspotLabelArpeggioBankTypeNormal");
    auto* notifier = window->findChild<CSimpleNotifier*>();
    ASSERT_NE(notifier, nullptr);
    IMemAPI::TAddressList list;
    // The parameter is looked up by name, so the test does not fix its block, index or number.
    core.memAPI()->MAPI_resolveNamedAddress(&list, QStringLiteral("00kNormalCommonExtra/kNrmComARPType"));
    ASSERT_NE(list.records, nullptr);
    // Copied before the records are freed; the list must not be read after the next line.
    const IMemAPI::TSingleAddress at = list.records[0];
    IMemAPI::freeAddressRecords(list.records);
    // Asks the core for its own display text, with the channel formed as index plus first channel.
    // The expected preset lines are built from this instead of being written out.
    auto textOf = [&](int v) {
        QString t;
        core.memAPI()->MAPI_valueText(static_cast<short>(at.index + at.firstChannel), 0, &t, nullptr, v, 0,
                                      static_cast<short>(at.block), static_cast<short>(at.param));
        return t;
    };
    // Values from 8192 on are user types counted from 1: 8192 is User 1 and 8192 + 255 = 8447 is
    // User 256. Value 1786 is still a preset, while 2000 lies in the gap between the two and
    // leaves the label empty.
    const struct {
        int value;
        QString text;
    } rows[] = {
        {0, QStringLiteral("Preset\n") + textOf(0)},
        {8192, QStringLiteral("User\nUser 1")},
        {8447, QStringLiteral("User\nUser 256")},
        {2000, QString()},
        {1786, QStringLiteral("Preset\n") + textOf(1786)},
    };
    for (const auto& r : rows) {
        core.memAPI()->MAPI_setValue(at.block, at.param, at.index, r.value, 0, 1);
        // The label changes when the memory task's notification arrives, not within MAPI_setValue,
        // so the test waits for up to 3 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), r.text, 3000);
    }
    // Guards the preset rows: with an empty core text they would pass on the word Preset alone.
    EXPECT_FALSE(textOf(0).isEmpty());
}

// The keyboards play on the channel of preference 519, its low four bits.
TEST_F(Behaviour, KeyboardNotesOnThePreferredChannel)
{
    bind();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* frame = find<QWidget>("frame0");
    auto* keyboard = frame->findChild<CKeyboard*>();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->geometry(), QRect(8, 375, 520, 33));
    EXPECT_EQ(find<QWidget>("frame1")->findChildren<CKeyboard*>().size(), 1);
    EXPECT_EQ(find<QWidget>("frame2")->findChildren<CKeyboard*>().size(), 1);
    const CKeyboard::KeyShape key60 = CKeyboard::keyRects(60);
    // Row 28 lies in the lower part of the white keys, below the black ones, so the press can't
    // land on a neighbouring black key.
    const QPoint at(key60.first.center().x(), 28);
    const struct {
        int preference;
        // The low four bits go into the status byte: 17 is 0x11, which leaves 1, so note-on is
        // 0x91 and note-off 0x81.
        quint8 on, off;
    } rows[] = {{2, 0x92, 0x82}, {17, 0x91, 0x81}, {0, 0x90, 0x80}};
    for (const auto& r : rows) {
        // Set between presses with the window already bound, so the channel must be read anew for
        // each note rather than kept from binding.
        core.prefs.setValue(519, r.preference);
        core.port.clear();
        QTest::mousePress(keyboard, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(keyboard, Qt::LeftButton, Qt::NoModifier, at);
        const auto sent = core.port.sent();
        ASSERT_EQ(sent.size(), 2) << r.preference;
        // The literal starts with a zero byte, so its length is given explicitly; that byte is
        // then replaced by the status. 0x3C is note 60 and 0x64 is 100, sent with the note-off
        // too.
        EXPECT_EQ(sent[0], QByteArray("\x00\x3C\x64", 3).replace(0, 1, QByteArray(1, char(r.on))));
        EXPECT_EQ(sent[1], QByteArray("\x00\x3C\x64", 3).replace(0, 1, QByteArray(1, char(r.off))));
    }
}

TEST_F(Behaviour, VoiceNamesAreAscii)
{
    bind();
    load(kNormalBank, 1);
    auto* editor = find<CNameEditor>("cNameEditorNormal");
    // The yen sign becomes a backslash as it is typed.
    editor->setText(QStringLiteral("Yen") + QChar(0x00A5) + QStringLiteral("Pad"));
    EXPECT_EQ(editor->text(), QStringLiteral("Yen\\Pad"));
    QMetaObject::invokeMethod(editor, "acceptEdit");
    EXPECT_TRUE(doc()->getEditVoiceName().startsWith(QStringLiteral("Yen\\Pad")));

    accept(editor, QStringLiteral("Str-1 (ok)"));
    EXPECT_TRUE(doc()->getEditVoiceName().startsWith(QStringLiteral("Str-1 (ok)")));

    MessageCatcher catcher;
    // Armed first because the accept below does not return until the box is closed.
    catcher.arm();
    accept(editor, QStringLiteral("Caf") + QChar(233));
    // Checked before the title and text, which stay empty if no box came up.
    EXPECT_TRUE(catcher.seen);
    EXPECT_EQ(catcher.title, QStringLiteral("Corliss Editor"));
    EXPECT_EQ(catcher.text, QStringLiteral("Use the ASCII characters only"));
    EXPECT_EQ(editor->text(), QStringLiteral("Str-1 (ok)")) << "the last accepted name comes back";
    EXPECT_TRUE(doc()->getEditVoiceName().startsWith(QStringLiteral("Str-1 (ok)")));

    // Escape brings back the document's name.
    editor->setText(QStringLiteral("Other"));
    // The typed text was never accepted, so the document still holds the earlier name and the
    // editor returns to it.
    QMetaObject::invokeMethod(editor, "abortEdit");
    EXPECT_EQ(editor->text(), doc()->getEditVoiceName());
}

// Kept as built: a voice loaded into the edit buffer stops a plug-in voice
// choice from renaming the edit voice until compare mode is switched off
// (a load from the library does that itself, after its editBufferLoaded).
TEST_F(Behaviour, PluginVoiceRenamesOnlyAfterCompareMode)
{
    bind();
    load(kPluginBank, 1);
    auto* board = find<CPopup>("cPluginBoardName");
    auto* voice = find<CPopup>("cPlugVoice");
    auto* editor = find<CNameEditor>("cNameEditorPlugin");
    // The voice list depends on the board, so a board must be chosen before its rows can be
    // counted.
    board->setSelection(1);
    // Row 8 is the highest one picked below, so the list needs at least nine entries.
    ASSERT_GT(voice->labelList().size(), 8);
    // Takes what follows the first ": " in a row's text and cuts it to ten characters: a row
    // reading "12: Name" would give "Name".
    auto nameOf = [&](int row) {
        QString text = voice->labelList().value(row);
        return text.mid(text.indexOf(QStringLiteral(": ")) + 2).left(10);
    };
    // Each step picks a new row, so the selection really changes and can cause a rename.
    voice->setSelection(5);
    EXPECT_EQ(editor->text(), nameOf(5)) << "the library load left compare mode off: the choice names the voice";
    // Both sides are trimmed, as the stored name may carry padding blanks.
    EXPECT_EQ(doc()->getEditVoiceName().trimmed(), nameOf(5).trimmed());

    // The edit buffer reloaded without a compare-mode switch (a file
    // opened): the choice leaves the name alone.
    QMetaObject::invokeMethod(window, "OnEditBufferLoaded", Q_ARG(short, -1), Q_ARG(short, -1));
    // Read after the reload, so the comparison shows what the next choice does and not what the
    // reload did.
    const QString kept = doc()->getEditVoiceName();
    voice->setSelection(6);
    EXPECT_EQ(doc()->getEditVoiceName(), kept);
    EXPECT_EQ(editor->text(), kept);

    // Nor in compare mode; switched off again, the next choice renames.
    doc()->setCompareMode(true);
    voice->setSelection(7);
    // Row 7 must not have named the voice, although the pop-up accepted the choice.
    EXPECT_NE(editor->text(), nameOf(7));
    doc()->setCompareMode(false);
    voice->setSelection(8);
    EXPECT_EQ(editor->text(), nameOf(8));
    EXPECT_EQ(doc()->getEditVoiceName().trimmed(), nameOf(8).trimmed());
}

TEST_F(Behaviour, BoundOnceAndTheToolbarsButtonsShown)
{
    bind();
    const int notifiers = int(window->findChildren<CSimpleNotifier*>().size());
    // Counted after the first binding; a second setMemAPI has to succeed without adding to it, or
    // each change would be handled twice.
    EXPECT_EQ(notifiers, 12);
    EXPECT_EQ(extensions->setMemAPI(core.memAPI()), S_OK);
    EXPECT_EQ(int(window->findChildren<CSimpleNotifier*>().size()), notifiers) << "bound a second time";

    QToolBar bar;
    auto* store = new QToolButton(&bar);
    store->setObjectName(QStringLiteral("StoreButton"));
    auto* compare = new QToolButton(&bar);
    compare->setObjectName(QStringLiteral("CompareButton"));
    // Hidden explicitly, so isHidden reports the buttons' own state; isVisible would stay false as
    // long as the toolbar itself is not shown.
    store->hide();
    compare->hide();
    QMetaObject::invokeMethod(window, "OnDirty", Q_ARG(bool, true));
    EXPECT_TRUE(store->isHidden()) << "no toolbar open";
    // Makes the toolbar known to the services as an open window. OnDirty finds the buttons through
    // it by their object names, so the names set above matter.
    core.services.addWindow(GUID_DialogsAddOn.toQUuid(), 11, &bar);
    QMetaObject::invokeMethod(window, "OnDirty", Q_ARG(bool, true));
    EXPECT_FALSE(store->isHidden());
    EXPECT_FALSE(compare->isHidden());
}

// The sub-category texts follow the main category, and its picture shows
// the category's frame; the routing picture follows the connection.
TEST_F(Behaviour, DependentListsAndPicturesFollowTheirParameters)
{
    bind();
    load(kNormalBank, 1);
    auto* main = find<CPopup>("CPullDownMenuNormalCat");
    auto* sub = find<CPopup>("CPullDownMenuNormalSubCat");
    auto* picture = find<CPixmapSwitcher>("cVoiceCategoryPixmapNormal");
    ASSERT_EQ(main->labelList().size(), 17);
    // The category's notifier hears of the change from the memory task.
    main->setSelection(1);
    QTRY_COMPARE_WITH_TIMEOUT(picture->getCurrentImageID(), 1, 3000);
    // Read once the picture has reached the first category, so this copy belongs to category 1 and
    // can be compared with the list of category 2.
    const QStringList first = sub->labelList();
    main->setSelection(2);
    QTRY_COMPARE_WITH_TIMEOUT(picture->getCurrentImageID(), 2, 3000);
    EXPECT_NE(sub->labelList(), first) << "the sub-category list did not follow the main category";
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(sub->labelList().isEmpty());
    for (int v = 0; v < sub->labelList().size(); ++v)
        EXPECT_EQ(sub->labelList().value(v), valueText(sub, v)) << v;

    load(kDrumBank, 1);
    auto* routing = find<CPopup>("routingSelectDrum");
    auto* display = find<CPixmapSwitcher>("routingDisplayDrum");
    // Ends at 0, so showing frame 0 has to come from a change and can't be a leftover initial
    // state. The routing picture follows at once, hence no waiting here.
    for (int v : {2, 1, 0}) {
        routing->setSelection(v);
        EXPECT_EQ(display->getCurrentImageID(), v);
        EXPECT_EQ(coreValue(routing), v);
    }
}

// A board chosen in the pop-up is announced with its name and its index
// (selection minus one) and becomes the document's board.
TEST_F(Behaviour, BoardChoiceIsAnnouncedWithNameAndIndex)
{
    bind();
    load(kPluginBank);
    auto* board = find<CPopup>("cPluginBoardName");
    // Selection 5 is the sixth entry, counting the one for no board.
    ASSERT_GE(board->labelList().size(), 6);
    // The string form of SIGNAL is needed because the window is held as a QWidget, whose type does
    // not declare this signal.
    QSignalSpy changed(window, SIGNAL(pluginBoardChanged(QString, int)));
    board->setSelection(5);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), board->labelList().value(5));
    EXPECT_TRUE(changed[0][0].toString().startsWith(QStringLiteral("Fenwick-")));
    // Selection 5 minus one gives 4, while the core below keeps 5.
    EXPECT_EQ(changed[0][1].toInt(), 4);
    EXPECT_EQ(coreValue(board), 5);
    board->setSelection(0);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[1][0].toString(), QStringLiteral("----------"));
    // No board is announced too, as 0 - 1 = -1, so receivers must expect a negative index.
    EXPECT_EQ(changed[1][1].toInt(), -1);

    QSignalSpy native(window, SIGNAL(pluginNativeParamClick(QString, int)));
    find<COnOffButton>("cOnOffButtonNativeParamPlugin")->click();
    EXPECT_EQ(native.size(), 0) << "no board, no native parameters";
    board->setSelection(3);
    find<COnOffButton>("cOnOffButtonNativeParamPlugin")->click();
    ASSERT_EQ(native.size(), 1);
    EXPECT_EQ(native[0][0].toString(), board->labelList().value(3));
    // The native-parameter signal counts the same way as the board signal: selection 3 becomes
    // index 2.
    EXPECT_EQ(native[0][1].toInt(), 2);
}

// With the window open, every load into the edit buffer has the window put
// the loaded voice's category values back through its notifiers. That
// changes nothing the host's project holds, so the project stays as it was
// saved; a value the musician changes still marks it.
TEST_F(Behaviour, LoadsLeaveTheProjectUnchangedAndAnEditMarksIt)
{
    bind();
    // The memory API gives its object as another type, so the cast is checked at run time and a
    // null result ends the test.
    auto* project = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(core.memAPI()->MAPI_qself());
    ASSERT_NE(project, nullptr);
    // The project and the edit buffer have separate dirty flags. Both are cleared here, after
    // binding, so that any mark found below comes from the loads.
    project->DSL_setDocumentDirty(false);
    doc()->setEditBufferDirty(false);
    const struct {
        const char* what;
        std::function<void()> act;
    } loads[] = {
        {"normal voice", [&] { load(kNormalBank, 1); }},
        {"drum voice", [&] { load(kDrumBank, 1); }},
        {"plug-in voice", [&] { load(kPluginBank, 0); }},
        {"another normal voice", [&] { load(kNormalBank, 5); }},
        {"compare on", [&] { doc()->setCompareMode(true); }},
        {"compare off", [&] { doc()->setCompareMode(false); }},
    };
    for (const auto& l : loads) {
        l.act();
        // Compare-mode steps do not flush events themselves as load does, and a notification
        // delivered late could still mark the project.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(project->DSL_documentDirty()) << l.what;
        EXPECT_FALSE(doc()->isEditBufferDirty()) << l.what;
    }

    auto* dial = find<CDial>("AmpVolumeNormal");
    ASSERT_NE(dial, nullptr);
    // An unconnected dial could move without the core or the project hearing of it.
    ASSERT_TRUE(dial->isConnected());
    // The key press goes to a focused dial, so the window is shown and exposed first.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const int before = dial->value();
    dial->setFocus();
    // Steps away from the end of the range: a dial already at its maximum would not move with
    // Key_Up.
    QTest::keyClick(dial, before < dial->maximum() ? Qt::Key_Up : Qt::Key_Down);
    // Confirms that the edit reached the core before the flags are judged.
    ASSERT_NE(coreValue(dial), before);
    EXPECT_TRUE(project->DSL_documentDirty());
    EXPECT_TRUE(doc()->isEditBufferDirty());
}
