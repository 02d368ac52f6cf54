// Through our host: the component with the real core and both the voice
// edit and the detail dialogs add-ons beside it. A plug-in voice is in the
// edit buffer; the musician picks boards on the voice edit window and asks
// for their native parameters; the server's workspace shows one board
// dialog at a time.

#include "RecordingServices.h"
#include "VoiceBanks.h"

#include <CAppServer.h>
#include <COnOffButton.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CUserInterfaceServer.h>
#include <CompIMPInitialise.h>
#include <ComponentSite.h>
#include <HostObject.h>
#include <HostPorts.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <ServerIds.h>
#include <ServerModule.h>
#include <SharedSettings.h>

#include <registry/registry.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the component in a host with simulated MIDI ports and follows one chain: a board chosen in
// the voice edit window, a click on its native parameter button, then the dialog found in the
// workspace and in the voice data's registry. The later board choices are made without a click, so
// the board change itself must replace or close the open dialog. Events are pumped between acting
// and looking, so that queued work can run.
void pumpFor(int ms)
{
    QDeadlineTimer deadline(ms);
    // processEvents returns at once when nothing is pending, so the loop keeps calling it until
    // the time is up, and timers that fall due meanwhile still fire.
    while (!deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The far end of the port pair: it drops what it receives and never answers.
class SilentPeer : public HostMidiPeer {
public:
    void receive(const QByteArray&) override {}
};

} // namespace

TEST(FenwickThroughTheHost, OneBoardDialogFollowsTheBoard)
{
    QTemporaryDir registry, addOns;
    ASSERT_TRUE(registry.isValid() && addOns.isValid());
    Registry::setFilePath(registry.filePath(QStringLiteral("registry.ini")));
    const QDir bin(qEnvironmentVariable("CORLISS_BIN_DIR"));
    // The add-on folder gets just these two copies, which is why two add-ons are expected once the
    // page is shown.
    for (const char* lib : {"libcorliss_tlm21_editor_voicedit_addon.so", "libcorliss_tlm21_editor_detail_dialogs_addon.so"})
        ASSERT_TRUE(QFile::copy(bin.filePath(QLatin1String(lib)), addOns.filePath(QLatin1String(lib))));
    ServerModule::setAddOnFolder(addOns.path());

    auto ports = std::make_shared<HostPortList>();
    ports->addPair(QStringLiteral("Sim"), std::make_shared<SilentPeer>());
    CHostObject* host = CHostObject::create(ports);
    CHostMidi* midi = CHostMidi::create(ports);
    {
        auto* site = new ComponentSite(host, midi);
        ASSERT_TRUE(site->registerLibrary(bin.filePath(QStringLiteral("libcorliss_tlm21_genericeditor.so"))));
        ASSERT_EQ(site->start(CLSID_GenericEditor), S_OK) << site->log().join(QLatin1Char('\n')).toStdString();
        // The site hands out an interface; the checked cast to the concrete class gives access to
        // its add-ons, memory API and window server.
        auto* component = dynamic_cast<CompIMPInitialise*>(static_cast<IMPInitialise*>(site->component()));
        ASSERT_NE(component, nullptr);
        QWidget pageArea;
        pageArea.resize(1100, 800);
        pageArea.show();
        ASSERT_EQ(site->showPage(&pageArea), S_OK);
        ASSERT_EQ(component->addOns().size(), 2);
        IMemAPI* api = component->memAPI();
        ASSERT_NE(api, nullptr);
        auto* data = qobject_cast<IHalvarVoiceData*>(api->MAPI_qself());
        ASSERT_NE(data, nullptr);
        const short bank = detailtest::bankOfKind(data, "Plug");
        ASSERT_GE(bank, 0);
        ASSERT_TRUE(data->loadToEditBuffer(bank, 0, false));

        CUserInterfaceServer* ui = component->userInterfaceServer();
        QWidget* window = nullptr;
        const QUuid voiceEdit = GUID_VoiceEditAddOn.toQUuid();
        ASSERT_EQ(ui->openEditor(&voiceEdit, 1, &window, nullptr, true), S_OK);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        pumpFor(200);
        auto* board = window->findChild<CPopup*>(QStringLiteral("cPluginBoardName"));
        auto* native = window->findChild<COnOffButton*>(QStringLiteral("cOnOffButtonNativeParamPlugin"));
        ASSERT_TRUE(board && native);
        auto choose = [&](const char* name) {
            // indexOf gives -1 for a missing name, and the ASSERT then leaves this lambda alone,
            // before setSelection sees the index.
            const int i = int(board->labelList().indexOf(QString::fromLatin1(name)));
            ASSERT_GE(i, 0) << name;
            board->setSelection(i);
            pumpFor(100);
        };
        const QUuid detail = GUID_DetailDialogsAddOn.toQUuid();
        auto openDialog = [&](int number) {
            QWidget* w = nullptr;
            // This looks a window up and opens none. Numbers are 29 plus the board's index, so SW
            // at 2 is 31 and TZ at 3 is 32.
            return ui->findEditorWindow(&detail, number, &w) == S_OK ? w : nullptr;
        };
        auto onlyRegistered = [&](const char* name) {
            // The registry hands back the board's own dialog when it has
            // no other board's dialog to close.
            testsupport::RecordingServices probe;
            QWidget* w = data->NP_closeAllButOneNativeParamsDialog(QString::fromLatin1(name), false, &probe);
            EXPECT_TRUE(probe.closed.isEmpty()) << "another dialog was registered beside " << name;
            return w;
        };

        choose("Fenwick-SW");
        native->click();
        pumpFor(200);
        // A QPointer turns null when its widget is deleted, so the later checks hold whether the
        // server hides a closed dialog or destroys it.
        QPointer<QWidget> sw = openDialog(31);
        ASSERT_FALSE(sw.isNull()) << "the SW dialog is not in the workspace";
        EXPECT_EQ(sw->objectName(), QStringLiteral("Fenwick-SW Native Parameter"));
        EXPECT_EQ(sw->size(), QSize(647, 339));
        EXPECT_TRUE(sw->isVisible());
        EXPECT_EQ(onlyRegistered("Fenwick-SW"), sw.data());

        choose("Fenwick-TZ");
        pumpFor(200);
        QPointer<QWidget> tz = openDialog(32);
        ASSERT_FALSE(tz.isNull()) << "the board change did not bring the TZ dialog";
        EXPECT_TRUE(tz->isVisible());
        EXPECT_TRUE(sw.isNull() || !sw->isVisible()) << "the SW dialog stayed open";
        EXPECT_EQ(onlyRegistered("Fenwick-TZ"), tz.data());

        choose("----------");
        pumpFor(200);
        EXPECT_TRUE(tz.isNull() || !tz->isVisible());
        EXPECT_FALSE(data->NP_anyPluginNativeParamsDialogsOpen());

        // The site is stopped and deleted while pageArea, the widget given to showPage, still
        // exists; host and midi are released after it.
        site->stop();
        delete site;
    }
    host->Release();
    midi->Release();
    // The temporary directories vanish when the test returns, so these static settings must not go
    // on naming paths inside them.
    ServerModule::setAddOnFolder(QString());
    Registry::setFilePath(QString());
}
