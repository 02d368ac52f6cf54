// The dialogs add-on's plug-in object as the component server meets it:
// the 50 descriptors, what createEditor makes for each number, the
// interface query, initialisation and the host's notices.

#include "DialogsRig.h"

#include <CDial.h>
#include <SharedSettings.h>

#include <QElapsedTimer>
#include <QKeySequence>
#include <QSettings>

#include <ostream>

using dialogstest::DialogsFixture;
using dialogstest::waitFor;

namespace {

// How the descriptor's accelerator pointer must look: null for None, an existing but empty key
// sequence for Empty, and the sequence parsed from the row's shortcut for Text.
enum class Accel { None, Empty, Text };
// What createEditor hands back. Command and Nothing both give a null window with S_OK, so the
// return values alone do not tell them apart; a command does its work as a side effect.
enum class Made { Window, Command, Nothing };

// What is expected for one editor number. A null title or menuPath means that the descriptor's
// pointer itself must be null, which is not the same as an empty string.
struct Row {
    int number;
    const char* title;
    const char* menuPath;
    int order;
    int subOrder;
    // Numbers without a menu entry carry -1 in both ids.
    int itemId;
    int menuId;
    Accel accel;
    const char* shortcut;
    int flags;
    Made made;
    const char* windowClass;  // for Made::Window
};

// Lets SCOPED_TRACE name the row, so a failure inside the long loop says which editor number it
// belongs to.
std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << "editor " << r.number;
}

// The command table as the add-on must describe it. Number 35 makes
// nothing (Made::Nothing); the code is 0 for every number.
const Row kRows[] = {
    {1, "Manual", "&Help[/]&Manual...", 100, 0, 1150, 1050, Accel::Text, "F1", 0x009, Made::Command, nullptr},
    {2, "About", "&Help[/]&About...", 100, 1, 1151, 1050, Accel::Empty, "", 0x00B, Made::Window, "AboutDialog"},
    {3, "ReceiveVoice", "&Setup[/]Receive Voice Bulk", 3, 2, 1109, 1020, Accel::Text, "Ctrl+R", 0x009, Made::Window, "ReceiveDialog"},
    {4, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "ReceivingDialog"},
    {5, "Setup", "&Setup[/]Set&up...", 3, 0, 1107, 1020, Accel::Empty, "", 0x009, Made::Window, "SetupDialog"},
    {6, "TransmitVoice", "&Setup[/]Transmit Voice Bulk...", 3, 1, 1108, 1020, Accel::Text, "Ctrl+T", 0x009, Made::Window, "TransmitDialog"},
    {7, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "TransmittingDialog"},
    {8, "Voice List", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "VoiceListCategory"},
    {9, "Receive Preset Voices", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "PresetReceiveDialog"},
    {10, "Arp Select", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "ArpSelectDialog"},
    {11, "Toolbar", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x001, Made::Window, "ToolbarIEditorExtensions"},
    {12, "New", "&File[/]&New", 1, 0, 1113, 1040, Accel::Text, "Ctrl+N", 0x019, Made::Command, nullptr},
    {13, "Open", "&File[/]&Open Library...", 1, 1, 1114, 1040, Accel::Text, "Ctrl+O", 0x019, Made::Command, nullptr},
    {14, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Command, nullptr},
    {15, "Save", "&File[/]&Save Library", 1, 2, 1115, 1040, Accel::Text, "Ctrl+S", 0x019, Made::Command, nullptr},
    {16, "Close", nullptr, 2100, 100, -1, -1, Accel::None, nullptr, 0x01B, Made::Command, nullptr},
    {17, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {18, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {19, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {20, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {21, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {22, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {23, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {24, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {25, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {26, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {27, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {28, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {29, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {30, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {31, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {32, "Part Voice", nullptr, 2100, 2100, -1, -1, Accel::Empty, "", 0x009, Made::Window, "VoiceList"},
    {33, "SaveAs", "&File[/]Save Library &As...", 1, 3, 1116, 1040, Accel::Empty, "", 0x019, Made::Command, nullptr},
    {34, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "TransmittingDialog"},
    {35, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Nothing, nullptr},
    {36, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "TransmittingDialog"},
    {37, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "StoreDialog"},
    {38, "Wave Select", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "WaveSelectDialog"},
    {39, "Phrase Select", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "ArpSelectDialog"},
    {40, "Phrase Select", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "ArpSelectDialog"},
    {41, "Phrase Select", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "ArpSelectDialog"},
    {42, "Wave Select", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "WaveSelectDialog"},
    {43, "Wave Select", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "WaveSelectDialog"},
    {44, "Wave Select", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "WaveSelectDialog"},
    {45, "Wave Select", nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "WaveSelectDialog"},
    {46, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "ArpSelectDialog"},
    {47, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "ArpSelectDialog"},
    {48, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "ArpSelectDialog"},
    {49, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "ArpSelectDialog"},
    {50, nullptr, nullptr, 2100, 2100, -1, -1, Accel::None, nullptr, 0x009, Made::Window, "ArpSelectDialog"},
};
// Ties the table to the count of 50 that the test below expects from editorCount(), so a dropped
// or doubled row stops the build.
static_assert(sizeof kRows / sizeof kRows[0] == 50, "one row per editor number");

// Turns a null pointer into a visible marker, so null and an empty string compare as different and
// a failure can print either.
QString text(const QString* s)
{
    return s ? *s : QStringLiteral("<null>");
}

} // namespace

TEST_F(DialogsFixture, EveryDescriptorAndEveryCreatedEditorMatchTheCommandTable)
{
    HRESULT hr = 12345;
    ASSERT_EQ(lib->editorCount(&hr), 50);
    EXPECT_EQ(hr, S_OK);
    for (const Row& row : kRows) {
        SCOPED_TRACE(::testing::Message() << row);
        // Both entry points must describe a number alike, so the whole set of checks runs on each
        // of them.
        for (bool alternate : {false, true}) {
            // Reset before the call, so an S_OK left over from the previous one cannot pass for a
            // fresh answer.
            hr = 12345;
            TEditorDescriptor* d = alternate ? lib->alternateEditorDescriptor(row.number, &hr)
                                             : lib->editorDescriptor(row.number, &hr);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(hr, S_OK);
            // The descriptor keeps the id in its own layout, so both sides are brought to QUuid
            // before they are compared.
            EXPECT_EQ(QUuid(guidToQUuid(d->addOnId)), GUID_DialogsAddOn.toQUuid());
            EXPECT_EQ(d->handler, nullptr);
            EXPECT_EQ(d->userData, 0u);
            EXPECT_EQ(text(d->title), row.title ? QString::fromLatin1(row.title) : QStringLiteral("<null>"));
            EXPECT_EQ(text(d->menuPath), row.menuPath ? QString::fromLatin1(row.menuPath) : QStringLiteral("<null>"));
            EXPECT_EQ(d->order, row.order);
            EXPECT_EQ(d->subOrder, row.subOrder);
            EXPECT_EQ(d->itemId, row.itemId);
            EXPECT_EQ(d->menuId, row.menuId);
            EXPECT_EQ(d->flags, row.flags);
            // An empty control name: the first character is already the terminator.
            EXPECT_EQ(d->windowControlName[0], 0);
            EXPECT_EQ(d->windowControlId, 0);
            // Stays 0 whatever number was asked for, so the descriptor does not tell which editor
            // it describes; a caller has to remember that itself.
            EXPECT_EQ(d->editorNumber, 0);
            switch (row.accel) {
            case Accel::None:
                EXPECT_EQ(d->accelerator, nullptr);
                break;
            case Accel::Empty:
                ASSERT_NE(d->accelerator, nullptr);
                // The pointer was asserted first, because following it when null would end the
                // whole test program instead of failing one check.
                EXPECT_TRUE(d->accelerator->isEmpty());
                break;
            case Accel::Text:
                ASSERT_NE(d->accelerator, nullptr);
                // Compared as key sequences rather than as text, so the spelling of the shortcut
                // does not matter.
                EXPECT_EQ(*d->accelerator, QKeySequence(QString::fromLatin1(row.shortcut)));
                break;
            }
            // The caller owns the descriptor and gives it back through the add-on, once for each
            // of the two calls.
            EXPECT_EQ(lib->freeEditorDescriptor(d), S_OK);
        }

        hr = 12345;
        // Creating a command runs or schedules it, so this loop also sets off the file commands
        // whose dialogs are counted at the end.
        QWidget* w = create(row.number, &hr);
        switch (row.made) {
        case Made::Window:
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(hr, S_OK);
            // className() gives the nearest class that has its own meta-object, so an adapter
            // without one appears under its form's name. Numbers 17 to 32 all give VoiceList,
            // whereas number 11 appears under its adapter's name.
            EXPECT_STREQ(w->metaObject()->className(), row.windowClass);
            EXPECT_NE(lib->editorExtensions(w, nullptr), nullptr);
            // The window belongs to the caller; deleting it here keeps one row's window from being
            // around for the next.
            delete w;
            break;
        case Made::Command:
            EXPECT_EQ(w, nullptr);
            EXPECT_EQ(hr, S_OK);
            break;
        case Made::Nothing:
            // The code is 0 here too: the server tests the window.
            EXPECT_EQ(w, nullptr);
            EXPECT_EQ(hr, S_OK);
            break;
        }
    }
    // The four file commands that ask for a file ran 50 ms later (open,
    // open voice file, save of an unnamed document, save as), all cancelled.
    EXPECT_TRUE(waitFor([&] { return desktop.fileRequests.size() == 4; }));
}

TEST_F(DialogsFixture, NumbersOutsideTheTableGetTheDefaultsAndMakeNothing)
{
    // The valid numbers run from 1 to 50, so 0 and 51 are the nearest misses on either side; -1
    // and 1000 lie further out.
    for (int number : {0, -1, 51, 1000}) {
        SCOPED_TRACE(number);
        // The code pointer may be null; the descriptor is returned all the same.
        TEditorDescriptor* d = lib->editorDescriptor(number, nullptr);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->title, nullptr);
        EXPECT_EQ(d->menuPath, nullptr);
        EXPECT_EQ(d->accelerator, nullptr);
        // These defaults are what the table holds for a number without title or menu, such as 4:
        // flags 0x009 and 2100 for both orders.
        EXPECT_EQ(d->flags, 0x009);
        EXPECT_EQ(d->order, 2100);
        EXPECT_EQ(d->subOrder, 2100);
        lib->freeEditorDescriptor(d);
        HRESULT hr = E_FAIL;
        // No window is made and yet the code is S_OK, so a caller must look at the window and not
        // at the code.
        EXPECT_EQ(create(number, &hr), nullptr);
        EXPECT_EQ(hr, S_OK);
    }
}

TEST_F(DialogsFixture, AnswersItsOwnInterfacesOnlyAndRefusesToFreeNothing)
{
    // Starts as a junk pointer, so the null expected after the refusal shows that the query
    // cleared it.
    void* out = reinterpret_cast<void*>(1);
    const IID foreign = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(lib->QueryInterface(foreign, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    for (const IID& iid : {IID_IUnknown, IID_IGenericEditorPluginInterface}) {
        out = nullptr;
        ASSERT_EQ(lib->QueryInterface(iid, &out), S_OK);
        // Both interfaces lead to the same address, so a pointer got through either one identifies
        // the same object.
        EXPECT_EQ(out, static_cast<void*>(lib.plugin()));
        // A successful query adds a reference. Giving it back here leaves 1, the reference held by
        // the rig.
        EXPECT_EQ(lib->Release(), 1u);
    }
    EXPECT_EQ(lib->freeEditorDescriptor(nullptr), E_FAIL);
    EXPECT_EQ(lib->reserved(), S_OK);
    EXPECT_EQ(lib->editorOpened(nullptr, 0), E_NOTIMPL);
    // A null widget gets a null answer rather than a crash.
    EXPECT_EQ(lib->editorExtensions(nullptr, nullptr), nullptr);
}

TEST_F(DialogsFixture, TheManualIsLookedForBesideTheAddOn)
{
    HRESULT hr = E_FAIL;
    EXPECT_EQ(create(1, &hr), nullptr);
    EXPECT_EQ(hr, S_OK);
    // Either the viewer was asked for it, or its absence was reported.
    ASSERT_EQ(desktop.opened.size() + desktop.boxes.size(), 1);
    // Exactly one of the two lists has an entry, so the file name is looked for in whichever was
    // filled.
    const QString asked = desktop.opened.isEmpty() ? desktop.boxes.first() : desktop.opened.first();
    EXPECT_TRUE(asked.contains(QStringLiteral("Manual.pdf"))) << asked.toStdString();
    if (!desktop.boxes.isEmpty()) {
        // The message box hook joins caption and text with a bar, so this checks the caption
        // alone.
        EXPECT_TRUE(desktop.boxes.first().startsWith(QStringLiteral("Corliss Multi Part Editor|")));
    }
}

TEST_F(DialogsFixture, VerticalDialsFollowTheSettingOnlyForOne)
{
    // The same settings store that the add-on reads, opened for the current user.
    QSettings settings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
    struct Case {
        QVariant value;
        bool vertical;
    };
    // The value 1 comes back before each value that must give false. The mode is therefore on when
    // 0, 2 and the missing key are tried, and each has to switch it off. Without that, a false
    // left from an earlier case could pass unnoticed.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{1, true}, Case{2, false}, Case{1, true},
                          Case{QVariant(), false}}) {
        // An invalid variant stands for a key that is not there at all.
        if (c.value.isValid())
            settings.setValue(kSettingsVerticalDials, c.value);
        else
            settings.remove(kSettingsVerticalDials);
        // Written out before the add-on is told to read the setting again.
        settings.sync();
        // The setting takes effect at initialisation, so the rig's add-on is initialised once more
        // for each case.
        lib->initialise(core.memAPI(), &core.services);
        EXPECT_EQ(CDial::verticalMode(), c.vertical) << c.value.toString().toStdString();
    }
}

TEST_F(DialogsFixture, EventZeroOpensTheToolbarAndOtherEventsAreIgnored)
{
    // The request for the toolbar, number 11, is made during the call itself; no event loop runs
    // before the check.
    EXPECT_EQ(lib->notify(0), S_OK);
    ASSERT_EQ(core.services.opened.size(), 1);
    EXPECT_EQ(core.services.opened.first(),
              (testsupport::RecordingServices::Opened{GUID_DialogsAddOn.toQUuid(), 11, true}));
    EXPECT_EQ(lib->notify(7), S_OK);
    EXPECT_EQ(lib->notify(1), S_OK);
    // Still the one request from event 0, so neither 7 nor 1 added another.
    EXPECT_EQ(core.services.opened.size(), 1);
}

// Every notice asks once, a quarter second after it came; two notices
// before then ask twice (the server keeps the dialog to one window).
TEST_F(DialogsFixture, EventTwoAsksForThePresetReceiveDialogAQuarterSecondLaterOncePerNotice)
{
    QElapsedTimer clock;
    QList<qint64> at;
    // Stands in for the server and notes when number 9, the preset receive dialog, is asked for.
    // It returns null, so no window is opened.
    core.services.opener = [&](const QUuid& id, int number) -> QWidget* {
        if (id == GUID_DialogsAddOn.toQUuid() && number == 9)
            at.append(clock.elapsed());
        return nullptr;
    };
    // Started before the notices, so a measured time is never shorter than the real delay and the
    // limit of 250 below holds for both.
    clock.start();
    EXPECT_EQ(lib->notify(2), S_OK);
    EXPECT_EQ(lib->notify(2), S_OK);
    // Nothing was asked for during the calls themselves; the requests need the event loop, which
    // first runs in the wait below.
    EXPECT_TRUE(at.isEmpty());
    ASSERT_TRUE(waitFor([&] { return at.size() == 2; }, 3000));
    EXPECT_GE(at.first(), 250);
    EXPECT_GE(at.last(), 250);
    // The wait is expected to time out. Its 600 ms are more than twice the delay, so a timer that
    // kept repeating would have shown itself.
    EXPECT_FALSE(waitFor([&] { return at.size() > 2; }, 600));
    // A later notice asks again.
    lib->notify(2);
    // The third notice brings the count from 2 to 3, so the earlier ones did not use up the
    // request.
    EXPECT_TRUE(waitFor([&] { return at.size() == 3; }, 3000));
}

TEST_F(DialogsFixture, APendingPresetRequestDiesWithTheAddOn)
{
    // Two notices, so that two requests are pending when the add-on goes.
    lib->notify(2);
    lib->notify(2);
    // The add-on goes before the timers fire: nothing may reach it.
    lib.take()->Release();
    // Waits 600 ms, well past the quarter second, so both timers would have fired by now. The core
    // and its record of requests outlive the add-on, which keeps the check valid.
    EXPECT_FALSE(waitFor([&] { return !core.services.opened.isEmpty(); }, 600));
}
