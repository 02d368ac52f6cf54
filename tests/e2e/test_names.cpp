// Voice names as a musician meets them in our host, on voices received from
// the simulated instrument: a name with bytes that have no glyph shows the
// same on one line in every window and goes back to the instrument as it
// came; a name with an accented letter is refused in a real message box,
// typed into the real item editor with keys, and the window lives on; no
// name field takes more than ten characters.

#include "MusicianRig.h"

#include <CPopupItem.h>

#include <QListWidget>

namespace {

constexpr int kVoice = 2;
constexpr char16_t kStandIn = 0x00B7;

// Ten bytes as an instrument may send them: a zero, a line feed and a
// delete among the letters.
const QByteArray kSentName("N\0a\nm\x7F" "e 12", 10);

QString shownSentName()
{
    return QStringLiteral("N") + QChar(kStandIn) + QStringLiteral("a") + QChar(kStandIn) + QStringLiteral("m") +
           QChar(kStandIn) + QStringLiteral("e 12");
}

// Answers the next real message box with the Return key once it is the
// active window (the editor it took the focus from has seen it go), and
// keeps what it said.
class AnswerBox : public QObject {
public:
    AnswerBox()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || QApplication::activeWindow() != box)
                return;
            m_poll.stop();
            said = box->windowTitle() + QLatin1Char('|') + box->text();
            keepPicture(box, QStringLiteral("names-ascii-warning"));
            QTest::keyClick(box, Qt::Key_Return);
        });
        m_poll.start(20);
    }
    QString said;

private:
    QTimer m_poll;
};

// Types "élan" over the text of a name field, the accented letter as its
// key gives it.
void typeAccentedName(QWidget* field)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Eacute, QStringLiteral("\u00E9"), Qt::NoModifier);
    QTest::keyClicks(field, QStringLiteral("lan"));
}

} // namespace

class VoiceNames : public MusicianSteps {
protected:
    void SetUp() override
    {
        MusicianSteps::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the windows' keys and message boxes need an X display";
        setInstrumentName(0, kVoice, kSentName);
    }
    void setInstrumentName(int category, int voice, const QByteArray& bytes)
    {
        instrument.sim.withMemory([&](CPrmCtrl& c) {
            const VCEMEM_INFO* info = c.vceMem().category(category);
            uint8_t* at = nullptr;
            int size = 0;
            uint8_t byte = 0;
            ASSERT_TRUE(info && c.vceMem().voiceDataLocation(category, voice, info->nameAdrs.data(), &at, &size, &byte));
            std::memcpy(at, bytes.constData(), size_t(std::min<int>(bytes.size(), info->nameLength)));
        });
    }
    // The name bytes of a stored voice of the editor, or of the instrument.
    QByteArray nameBytes(int category, int voice, bool instrumentSide)
    {
        QByteArray out;
        auto read = [&](CPrmCtrl& c) {
            const VCEMEM_INFO* info = c.vceMem().category(category);
            uint8_t* at = nullptr;
            int size = 0;
            uint8_t byte = 0;
            if (info && c.vceMem().voiceDataLocation(category, voice, info->nameAdrs.data(), &at, &size, &byte))
                out = QByteArray(reinterpret_cast<const char*>(at), info->nameLength);
        };
        if (instrumentSide)
            instrument.sim.withMemory(read);
        else
            read(*session->controller());
        return out;
    }
    // Starts the host, answers the preset question and receives the first
    // user bank.
    void startAndReceive()
    {
        ASSERT_NO_FATAL_FAILURE(startHost());
        ASSERT_NO_FATAL_FAILURE(setupAndReceivePresets());
        ASSERT_NO_FATAL_FAILURE(runBulk(QStringLiteral("Receive Voice Bulk"), "ReceiveDialog", "ReceiveTypeComboBox",
                                        session->doc()->bankName(0), QStringLiteral("Receive completed successfully"),
                                        QStringLiteral("names-receive")));
        ASSERT_EQ(nameBytes(0, kVoice, false), kSentName);
    }
    QWidget* library()
    {
        QWidget* w = windowOf("VoiceLibrary");
        if (auto* frame = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr) {
            workspace()->setActiveSubWindow(frame);
            frame->raise();
        }
        if (w) {
            w->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
        }
        return w;
    }
    // The first bank's view of the library, in the view mode asked for.
    QAbstractItemView* bankView(bool details)
    {
        QWidget* lib = library();
        if (!lib)
            return nullptr;
        auto* tabs = lib->findChild<QTabWidget*>();
        if (!tabs)
            return nullptr;
        EXPECT_TRUE(QMetaObject::invokeMethod(lib, details ? "OnViewModeDetails" : "OnViewModeList"));
        tabs->setCurrentIndex(0);
        QApplication::processEvents();
        return qobject_cast<QAbstractItemView*>(tabs->currentWidget());
    }
    QModelIndex indexOf(QAbstractItemView* view, int number)
    {
        return view->model()->index(number, 0);
    }
    // Starts the in-place rename of a voice with its key, as a musician does.
    QLineEdit* startRename(QAbstractItemView* view, int number)
    {
        const QModelIndex index = indexOf(view, number);
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(waitFor([&] { return view->currentIndex() == index; }));
        // Apart from the click: a second click would start it too.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        waitFor([&] {
            for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible() && e->hasFocus())
                    editor = e;
            return editor != nullptr;
        });
        return editor;
    }
    QString shownName(QAbstractItemView* view, int number)
    {
        return indexOf(view, number).data().toString();
    }
};

// A received name with a zero, a line feed and a delete byte: one line with
// a stand-in for each in the library's two views, the voice edit window's
// field and title, the controller-set window's title and the Store
// dialog; entering and leaving the name field, turning a knob, storing and
// renaming in place without a change keep its bytes; the bank goes back to
// the instrument byte for byte; a rename of its last letter keeps the
// other bytes.
TEST_F(VoiceNames, ANameWithBytesWithoutGlyphsShowsOnOneLineAndGoesBackAsItCame)
{
    ASSERT_NO_FATAL_FAILURE(startAndReceive());
    const QString shown = shownSentName();

    for (bool details : {true, false}) {
        QAbstractItemView* view = bankView(details);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(shownName(view, kVoice), shown) << details;
        // One line: as tall as the voice after it.
        view->scrollTo(indexOf(view, kVoice));
        EXPECT_EQ(view->visualRect(indexOf(view, kVoice)).height(),
                  view->visualRect(indexOf(view, kVoice + 1)).height())
            << details;
        QApplication::processEvents();
        keepPicture(library(), details ? QStringLiteral("names-library-details") : QStringLiteral("names-library-icons"));
    }
    ASSERT_NE(bankView(true), nullptr);

    // The voice edit window: its field and its title.
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(0, kVoice));
    QWidget* voiceEdit = waitWindow("VoiceEdit");
    ASSERT_NE(voiceEdit, nullptr);
    auto* field = child<CNameEditor>(voiceEdit, "cNameEditorNormal");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitFor([&] { return field->text() == shown; })) << field->text().toStdString();
    EXPECT_TRUE(voiceEdit->windowTitle().contains(QStringLiteral(" - ") + shown + QStringLiteral(" - ")))
        << voiceEdit->windowTitle().toStdString();
    keepPicture(voiceEdit->window(), QStringLiteral("names-voiceedit"));
    keepPicture(voiceEdit, QStringLiteral("names-voiceedit-form"));
    expectEditBuffersAgree(0, "voice with control bytes loaded", true);

    // Into the field and out of it by turning a knob, and Return in it:
    // nothing changes the name's bytes.
    voiceEdit->window()->activateWindow();
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    ASSERT_NO_FATAL_FAILURE(turnKnob(voiceEdit, "AmpVolumeNormal", 0, "knob after the name field"));
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(session->doc()->getEditVoiceName().toLatin1(), kSentName);
    expectEditBuffersAgree(0, "name field left alone");

    // The controller-set window's title.
    ASSERT_NO_FATAL_FAILURE(clickControl(voiceEdit, "cOnOffButtonCtrlNormal"));
    QWidget* lfo = waitWindow("CtrlSet_ComLFO");
    ASSERT_NE(lfo, nullptr);
    EXPECT_TRUE(lfo->windowTitle().contains(QStringLiteral(" - ") + shown + QStringLiteral(" - ")))
        << lfo->windowTitle().toStdString();
    keepPicture(lfo->window(), QStringLiteral("names-lfo"));

    // Stored back to its place from the Store dialog, the name as shown.
    {
        QString fieldText, rowText;
        WhenModal store(QStringLiteral("StoreDialog"), [&](QDialog* d) {
            fieldText = child<QLineEdit>(d, "cVoiceNameEdit")->text();
            auto* list = child<QTreeWidget>(d, "cVoiceList");
            QTreeWidgetItem* row = list ? list->topLevelItem(kVoice) : nullptr;
            if (row) {
                rowText = row->text(1);
                list->scrollToItem(row);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
            }
            keepPicture(d, QStringLiteral("names-store"));
            click(child<QPushButton>(d, "StoreButton"));
        });
        choose(QStringLiteral("&Edit"), QStringLiteral("Store"));
        ASSERT_TRUE(waitFor([&] { return store.ran; }));
        EXPECT_EQ(fieldText, shown);
        EXPECT_EQ(rowText, shown);
    }
    EXPECT_EQ(nameBytes(0, kVoice, false), kSentName);

    // Renamed in place without a change.
    {
        QAbstractItemView* view = bankView(true);
        // The view deletes its editor once the rename is done.
        QPointer<QLineEdit> editor = startRename(view, kVoice);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), shown);
        QTest::keyClick(editor, Qt::Key_Return);
        waitFor([&] { return !editor || !editor->isVisible(); });
        QApplication::processEvents();
        EXPECT_EQ(nameBytes(0, kVoice, false), kSentName);
    }

    // Back to the instrument: the bank as the editor holds it.
    ASSERT_NO_FATAL_FAILURE(runBulk(QStringLiteral("Transmit Voice Bulk..."), "TransmitDialog", "TransmitTypeComboBox",
                                    session->doc()->bankName(0), QStringLiteral("Transmit completed successfully"),
                                    QStringLiteral("names-transmit")));
    ASSERT_TRUE(instrument.idle());
    EXPECT_EQ(nameBytes(0, kVoice, true), kSentName);
    EXPECT_EQ(instrument.sim.voice(0, kVoice), editorVoice(0, kVoice));

    // A new last letter: the bytes before it stay as they came.
    {
        QAbstractItemView* view = bankView(true);
        QLineEdit* editor = startRename(view, kVoice);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, QStringLiteral("3"));
        QTest::keyClick(editor, Qt::Key_Return);
        QByteArray renamed = kSentName;
        renamed[9] = '3';
        EXPECT_TRUE(waitFor([&] { return nameBytes(0, kVoice, false) == renamed; }))
            << nameBytes(0, kVoice, false).toHex().toStdString();
        EXPECT_EQ(shownName(view, kVoice), shown.left(9) + QStringLiteral("3"));
    }
}

// The same received name where other windows list or name voices: the
// import window on the bank saved as a library, the voice list dialog
// that the drum key window opens (its rows are the memory API's texts),
// and the drum key window and its detail dialog once the key plays that
// voice. One line each, a stand-in for each byte without a glyph.
TEST_F(VoiceNames, TheImportWindowTheVoiceListAndTheDrumKeyWindowsShowTheNameAsTheLibraryDoes)
{
    ASSERT_NO_FATAL_FAILURE(startAndReceive());
    const QString shown = shownSentName();

    // The import window, on the bank saved as a library file.
    const QString saved = file("names.hq1");
    ASSERT_TRUE(QMetaObject::invokeMethod(session->memAPI()->MAPI_qself(), "fileSave", Q_ARG(QString, saved)));
    ASSERT_TRUE(QFileInfo(saved).size() > 0);
    QTest::mouseClick(session->editorWindow()->findChild<QAbstractButton*>(QStringLiteral("ImportButton")),
                      Qt::LeftButton);
    QWidget* import = waitWindow("ImportDialog");
    ASSERT_NE(import, nullptr);
    fileAnswers << saved;
    click(child<QPushButton>(import, "OpenButton"));
    auto* importList = child<QTreeWidget>(import, "ImportVoicesList");
    ASSERT_NE(importList, nullptr);
    ASSERT_TRUE(waitFor([&] { return importList->topLevelItemCount() > kVoice + 1; }));
    QTreeWidgetItem* imported = importList->topLevelItem(kVoice);
    EXPECT_EQ(imported->text(1), shown);
    importList->scrollToItem(imported);
    EXPECT_EQ(importList->visualItemRect(imported).height(),
              importList->visualItemRect(importList->topLevelItem(kVoice + 1)).height());
    keepPicture(import->window(), QStringLiteral("names-import"));
    keepPicture(import, QStringLiteral("names-import-form"));
    click(child<QPushButton>(import, "CloseButton"));

    // A drum voice, its drum key window, the key set to play a voice.
    ASSERT_NE(bankView(true), nullptr);
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(2, 0));
    QWidget* voiceEdit = waitWindow("VoiceEdit");
    ASSERT_NE(voiceEdit, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickControl(voiceEdit, "cOnOffButtonKeyDrum"));
    QWidget* drumKey = waitWindow("DrumKey");
    ASSERT_NE(drumKey, nullptr);
    auto* voiceLabel = child<QLabel>(drumKey, "cHotspotLabelDrumKeyVoiceType");
    ASSERT_NE(voiceLabel, nullptr);
    if (!voiceLabel->isVisible()) {
        ASSERT_NO_FATAL_FAILURE(clickControl(drumKey, "CPullDownMenuDrumKeyWaveType"));
        auto* typePopup = child<QWidget>(drumKey, "CPullDownMenuDrumKeyWaveType");
        QWidget* cells = nullptr;
        ASSERT_TRUE(waitFor([&] {
            cells = typePopup->findChild<CPopupItem*>();
            return cells && cells->isVisible();
        }));
        QPushButton* voiceType = nullptr;
        QStringList texts;
        for (QPushButton* b : cells->findChildren<QPushButton*>()) {
            texts << b->text();
            if (b->text() == QLatin1String("Voice"))
                voiceType = b;
        }
        ASSERT_NE(voiceType, nullptr) << texts.join(QLatin1Char('|')).toStdString();
        QTest::mouseClick(voiceType, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return voiceLabel->isVisible(); }));
    }

    // The voice list: the first user bank, the voice with that name.
    {
        QString rowText;
        int rowHeight = 0, nextHeight = 0;
        WhenModal list(QStringLiteral("VoiceList"), [&](QDialog* d) {
            EXPECT_TRUE(pick(child<QComboBox>(d, "SearchModeComboBox"), QStringLiteral("Bank")));
            EXPECT_TRUE(pick(child<QComboBox>(d, "BankComboBox"), session->doc()->bankName(0)));
            auto* voices = child<QListWidget>(d, "VoiceListBox");
            QListWidgetItem* row = voices ? voices->item(kVoice) : nullptr;
            if (row) {
                rowText = row->text();
                voices->scrollToItem(row);
                rowHeight = voices->visualItemRect(row).height();
                nextHeight = voices->visualItemRect(voices->item(kVoice + 1)).height();
                QTest::mouseClick(voices->viewport(), Qt::LeftButton, {}, voices->visualItemRect(row).center());
            }
            keepPicture(d, QStringLiteral("names-voicelist"));
            click(child<QPushButton>(d, "OKButton"));
        });
        ASSERT_NO_FATAL_FAILURE(clickControl(drumKey, "cHotspotLabelDrumKeyVoiceType"));
        ASSERT_TRUE(waitFor([&] { return list.ran; }));
        EXPECT_TRUE(rowText.contains(shown)) << rowText.toStdString();
        EXPECT_FALSE(rowText.contains(QLatin1Char('\n')));
        EXPECT_EQ(rowHeight, nextHeight);
    }

    // The drum key window and its detail dialog name the key's voice: the
    // bank, number and category over the name.
    ASSERT_TRUE(waitFor([&] { return voiceLabel->text().endsWith(QLatin1Char('\n') + shown); }))
        << voiceLabel->text().toStdString();
    EXPECT_EQ(voiceLabel->text().count(QLatin1Char('\n')), 1);
    keepPicture(drumKey->window(), QStringLiteral("names-drumkey"));
    ASSERT_NO_FATAL_FAILURE(clickControl(drumKey, "cOnOffButtonDrumKeyDetail"));
    QWidget* detail = waitWindow("DrumKeyDetail");
    ASSERT_NE(detail, nullptr);
    auto* detailLabel = child<QLabel>(detail, "cDrumVoiceSelect2253");
    ASSERT_NE(detailLabel, nullptr);
    ASSERT_TRUE(waitFor([&] { return detailLabel->text().endsWith(QLatin1Char('\n') + shown); }))
        << detailLabel->text().toStdString();
    EXPECT_EQ(detailLabel->text().count(QLatin1Char('\n')), 1);
    keepPicture(detail->window(), QStringLiteral("names-drumkey-detail"));
    EXPECT_EQ(nameBytes(0, kVoice, false), kSentName);
}

// F2, "élan" typed with keys, Return: the warning comes in a real message
// box, Return answers it, and the window lives on with the old name, in
// both views.
TEST_F(VoiceNames, AnAccentedNameTypedInPlaceIsRefusedAndTheWindowLivesOn)
{
    ASSERT_NO_FATAL_FAILURE(startAndReceive());
    // The window system's own message boxes from here on.
    WinUI::setMessageBoxHook(nullptr);
    const QString before = session->doc()->voiceName(0, kVoice + 1);
    QString category;
    const QString oldName = session->doc()->voiceNameCategory(0, kVoice + 1, category);
    for (bool details : {true, false}) {
        QAbstractItemView* view = bankView(details);
        ASSERT_NE(view, nullptr);
        QPointer<QAbstractItemView> guard(view);
        QLineEdit* editor = startRename(view, kVoice + 1);
        ASSERT_NE(editor, nullptr) << details;
        typeAccentedName(editor);
        EXPECT_EQ(editor->text(), QStringLiteral("\u00E9lan"));
        AnswerBox answer;
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return !answer.said.isEmpty(); }, 10000)) << "no warning came";
        EXPECT_EQ(answer.said, QStringLiteral("Corliss Editor|Use the ASCII characters only"));
        ASSERT_TRUE(waitFor([&] { return !QApplication::activeModalWidget(); }));
        QTest::qWait(100);
        ASSERT_TRUE(guard) << details;
        EXPECT_TRUE(guard->isVisible());
        EXPECT_EQ(shownName(view, kVoice + 1), oldName) << details;
        EXPECT_EQ(session->doc()->voiceName(0, kVoice + 1), before) << details;
        keepPicture(library(), details ? QStringLiteral("names-refused-details") : QStringLiteral("names-refused-icons"));
        // The view goes on taking keys: the next rename opens its editor.
        QLineEdit* next = startRename(view, kVoice + 1);
        ASSERT_NE(next, nullptr) << details;
        QTest::keyClick(next, Qt::Key_Escape);
    }

    // The same in the voice edit window's field and in the Store dialog:
    // the warning, the old name back, and the window still there.
    ASSERT_NE(bankView(true), nullptr);
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(0, kVoice + 1));
    QPointer<QWidget> voiceEdit = waitWindow("VoiceEdit");
    ASSERT_TRUE(voiceEdit);
    auto* field = child<CNameEditor>(voiceEdit, "cNameEditorNormal");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitFor([&] { return field->text() == oldName; })) << field->text().toStdString();
    {
        voiceEdit->window()->activateWindow();
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
        typeAccentedName(field);
        AnswerBox answer;
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return !answer.said.isEmpty(); }, 10000)) << "no warning came";
        EXPECT_EQ(answer.said, QStringLiteral("Corliss Editor|Use the ASCII characters only"));
        ASSERT_TRUE(waitFor([&] { return !QApplication::activeModalWidget(); }));
        QTest::qWait(100);
        ASSERT_TRUE(voiceEdit);
        EXPECT_EQ(field->text(), oldName);
        EXPECT_EQ(session->doc()->getEditVoiceName().trimmed(), oldName);
    }
    {
        QString after;
        bool open = false;
        WhenModal store(QStringLiteral("StoreDialog"), [&](QDialog* d) {
            auto* name = child<QLineEdit>(d, "cVoiceNameEdit");
            name->setFocus();
            typeAccentedName(name);
            AnswerBox answer;
            QTest::keyClick(name, Qt::Key_Return);
            EXPECT_TRUE(waitFor([&] { return !answer.said.isEmpty(); }, 10000)) << "no warning came";
            EXPECT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == d; }));
            after = name->text();
            open = d->isVisible();
            click(child<QPushButton>(d, "CancelButton"));
        });
        choose(QStringLiteral("&Edit"), QStringLiteral("Store"));
        ASSERT_TRUE(waitFor([&] { return store.ran; }));
        EXPECT_TRUE(open) << "the Store dialog closed";
        EXPECT_EQ(after, oldName);
    }
    EXPECT_EQ(session->doc()->voiceName(0, kVoice + 1), before);
}

// Every place a name is typed stops the typing at ten characters: the
// library's editors in both views, the voice edit window's field and the
// Store dialog's.
TEST_F(VoiceNames, NoNameFieldTakesMoreThanTenCharacters)
{
    ASSERT_NO_FATAL_FAILURE(startAndReceive());
    const QString typed = QStringLiteral("ABCDEFGHIJKL");
    const QString kept = typed.left(10);
    for (bool details : {true, false}) {
        QAbstractItemView* view = bankView(details);
        ASSERT_NE(view, nullptr);
        QLineEdit* editor = startRename(view, kVoice + 2);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, typed);
        EXPECT_EQ(editor->text(), kept) << details;
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    ASSERT_NE(bankView(true), nullptr);
    ASSERT_NO_FATAL_FAILURE(openFromLibrary(0, kVoice + 2));
    QWidget* voiceEdit = waitWindow("VoiceEdit");
    ASSERT_NE(voiceEdit, nullptr);
    auto* field = child<CNameEditor>(voiceEdit, "cNameEditorNormal");
    ASSERT_NE(field, nullptr);
    voiceEdit->window()->activateWindow();
    QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, typed);
    EXPECT_EQ(field->text(), kept);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return session->doc()->getEditVoiceName() == kept; }))
        << session->doc()->getEditVoiceName().toStdString();

    QString storeText;
    WhenModal store(QStringLiteral("StoreDialog"), [&](QDialog* d) {
        auto* name = child<QLineEdit>(d, "cVoiceNameEdit");
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, typed);
        storeText = name->text();
        click(child<QPushButton>(d, "CancelButton"));
    });
    choose(QStringLiteral("&Edit"), QStringLiteral("Store"));
    ASSERT_TRUE(waitFor([&] { return store.ran; }));
    EXPECT_EQ(storeText, kept);
}

int main(int argc, char** argv)
{
    return e2e::runAll(argc, argv);
}
