// The windows a musician edits a received voice in: the component, started
// by our host's objects with the real core and the add-ons with forms,
// receives the user banks from the simulated instrument on the device pair
// the host offers it on,
// loads one voice of each kind and opens its windows. Every value a shown
// control holds has a text, every graph has its points, and a picture of
// each window stays in this build folder (received_<window>.png) to be
// looked at.

#include "ComponentRig.h"
#include "EventPump.h"

#include <CLabelDisplay.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPrmCtrl.h>
#include <CSimInstrument.h>
#include <CSimMidiPort.h>
#include <CTextSlider.h>
#include <HalvarIMemAPIQObject.h>
#include <HostDevicePorts.h>
#include <HostPorts.h>
#include <IHalvarVoiceData.h>
#include <SharedSettings.h>
#include <TMemProxy.h>

#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using textfit::ComponentRig;

// The device pair the host offers the simulated instrument on.
const QString kPort = QStringLiteral("Corliss Simulator");

class ReceivedScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The instrument's ports are the editor's, as the setup dialog
        // leaves them.
        ASSERT_TRUE(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        {
            QSettings settings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
            settings.setValue(kSettingsOutGuid, HostPortList::identityOf(kPort, true).toString());
            settings.setValue(kSettingsInGuid, HostPortList::identityOf(kPort, false).toString());
        }
        ASSERT_TRUE(m_sim.load(qEnvironmentVariable("CORLISS_BIN_DIR") + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm")));
        m_sim.fillVoices(1);
        m_device = std::make_unique<CSimMidiPort>(&m_sim, kPort);
        auto ports = std::make_shared<HostPortList>();
        HostDevicePorts::update(*ports, &m_known);
        ASSERT_TRUE(ports->find(HostPortList::identityOf(kPort, true), nullptr));
        ASSERT_NO_FATAL_FAILURE(m_rig.start(ports));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_rig.pageArea));
        m_data = m_rig.data();
    }
    void TearDown() override { m_rig.stop(); }

    static bool waitFor(const std::function<bool()>& done, int ms)
    {
        pumpUntil(done, ms);
        return done();
    }

    CPrmCtrl* controller() const { return m_rig.controller(); }
    QByteArray editorVoice(int bank, int voice) const
    {
        uint32_t size = 0;
        const uint8_t* p = controller()->vceMem().voicePointer(bank, voice, &size);
        return p ? QByteArray(reinterpret_cast<const char*>(p), int(size)) : QByteArray();
    }

    // Asks the instrument for a user bank and waits for all of it.
    void receiveBank(int bank)
    {
        HalvarIMemAPIQObject* document = m_rig.document();
        ASSERT_NE(document, nullptr);
        const int voices = int(controller()->vceMem().category(bank)->voices.size());
        // The receive has ended when the document has taken the bank in
        // (it tells the library it changed); only then the next request.
        bool modified = false;
        QList<int> errors;
        const QMetaObject::Connection a = QObject::connect(document, &HalvarIMemAPIQObject::voiceLibraryModified,
                                                           [&] { modified = true; });
        const QMetaObject::Connection b = QObject::connect(document, &HalvarIMemAPIQObject::bulkRcvErrorOccurred,
                                                           [&](int e) { errors << e; });
        document->requestUserVoiceBulk(bank);
        EXPECT_TRUE(waitFor([&] { return modified || !errors.isEmpty(); }, 90000)) << "bank " << bank;
        QObject::disconnect(a);
        QObject::disconnect(b);
        EXPECT_TRUE(errors.isEmpty()) << "bank " << bank << ": error " << errors.value(0);
        for (int v = 0; v < voices; ++v)
            ASSERT_EQ(editorVoice(bank, v), m_sim.voice(bank, v)) << "bank " << bank << " voice " << v;
    }

    // Opens an editor, checks what it shows and keeps its picture.
    QWidget* show(const V_GUID& addOn, int number, const QString& picture, int page = 0)
    {
        QWidget* w = m_rig.open(addOn, number);
        if (!w)
            return nullptr;
        if (auto* tabs = w->findChild<QTabWidget*>(); tabs && page > 0)
            tabs->setCurrentIndex(page);
        QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        frame->move(10, 10);
        frame->raise();
        QTest::qWait(300);
        expectEverythingShown(w);
        const QString path = QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QStringLiteral("received_") + picture
                                                                                  + QStringLiteral(".png"));
        EXPECT_TRUE(w->grab().save(path)) << qPrintable(path);
        std::printf("picture: %s\n", qPrintable(path));
        return w;
    }

    // The pixels of a graph in its curve's colour (cyan while editable).
    static int curvePixels(QWidget* graph)
    {
        const QImage image = graph->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() < 80 && c.green() > 200 && c.blue() > 200;
            }
        return n;
    }

    // On the screen: shown, and on the page its window shows of a stack of
    // pages (the voice edit window keeps one page per voice kind).
    static bool onScreen(QWidget* w, QWidget* window)
    {
        if (!w->isVisibleTo(window))
            return false;
        for (QWidget* a = w; a && a != window; a = a->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(a->parentWidget()); stack && stack->currentWidget() != a)
                return false;
        return true;
    }

    // No shown control is blank and every graph draws its curve.
    static void expectEverythingShown(QWidget* window)
    {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!onScreen(w, window) || !w->isEnabled())
                continue;
            auto* proxy = dynamic_cast<TMemProxy*>(w);
            const bool bound = proxy && proxy->isConnected();
            const std::string where = window->windowTitle().toStdString() + "/" + w->objectName().toStdString();
            if (auto* slider = qobject_cast<CTextSlider*>(w); slider && bound) {
                EXPECT_FALSE(slider->valueText().trimmed().isEmpty()) << where;
            } else if (auto* popup = qobject_cast<CPopup*>(w); popup && bound && !popup->isImagePopup()) {
                EXPECT_FALSE(popup->text().trimmed().isEmpty()) << where;
            } else if (w->inherits("CGraphEdit")) {
                EXPECT_GT(curvePixels(w), 10) << where << ": no curve";
            }
        }
    }

    QTemporaryDir m_settings;
    CSimInstrument m_sim;
    std::unique_ptr<CSimMidiPort> m_device;
    QSet<QUuid> m_known;
    ComponentRig m_rig;
    IHalvarVoiceData* m_data = nullptr;
};

} // namespace

TEST_F(ReceivedScreens, WindowsOfReceivedVoices)
{
    // Normal User 1, Drum User and Plug-in 1 User.
    for (int bank : {0, 2, 3})
        ASSERT_NO_FATAL_FAILURE(receiveBank(bank));

    ASSERT_TRUE(m_data->loadToEditBuffer(0, 5, false));
    QTest::qWait(300);
    show(GUID_VoiceEditAddOn, 1, QStringLiteral("voiceedit_normal"));
    show(GUID_NormalElementAddOn, 1, QStringLiteral("normal_element"));
    show(GUID_DetailDialogsAddOn, 1, QStringLiteral("element_detail"));
    show(GUID_DetailDialogsAddOn, 1, QStringLiteral("element_detail_filter"), 2);
    show(GUID_DetailDialogsAddOn, 1, QStringLiteral("element_detail_amp_eg"), 4);
    show(GUID_LFOAddOn, 1, QStringLiteral("common_lfo"));
    show(GUID_DetailDialogsAddOn, 5, QStringLiteral("insertion_a"));
    // The controller-set dialogs, which no editor opens, as a caller asking
    // for them gets them.
    show(GUID_DetailDialogsAddOn, 10, QStringLiteral("ctrlset"));
    show(GUID_DetailDialogsAddOn, 11, QStringLiteral("ctrlset_comlfo"));
    if (QWidget* lfo = show(GUID_LFOAddOn, 4, QStringLiteral("user_lfo")))
        if (auto* templates = lfo->findChild<CPopup*>(QStringLiteral("templateComboBox"))) {
            // The choices it opens, a window of their own.
            templates->dynamicPopup();
            if (CPopupItem* choices = templates->PopupItem()) {
                QTest::qWait(100);
                const QString path =
                    QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QStringLiteral("received_user_lfo_templates.png"));
                EXPECT_TRUE(choices->grab().save(path)) << qPrintable(path);
                std::printf("picture: %s\n", qPrintable(path));
            }
            templates->cancel();
        }
    // Compare mode disables the detail dialogs' pages; their labels read.
    m_data->setCompareMode(true);
    QTest::qWait(300);
    show(GUID_DetailDialogsAddOn, 1, QStringLiteral("element_detail_compare"));
    show(GUID_DetailDialogsAddOn, 5, QStringLiteral("insertion_a_compare"));
    show(GUID_DetailDialogsAddOn, 8, QStringLiteral("arpeggio_compare"));
    show(GUID_DetailDialogsAddOn, 12, QStringLiteral("portamento_compare"));
    show(GUID_DetailDialogsAddOn, 11, QStringLiteral("ctrlset_comlfo_compare"));
    m_data->setCompareMode(false);

    ASSERT_TRUE(m_data->loadToEditBuffer(2, 5, false));
    QTest::qWait(300);
    show(GUID_VoiceEditAddOn, 1, QStringLiteral("voiceedit_drum"));
    show(GUID_DrumKeyAddOn, 1, QStringLiteral("drum_key"));
    show(GUID_DetailDialogsAddOn, 28, QStringLiteral("drum_key_detail"));
    m_data->setCompareMode(true);
    QTest::qWait(300);
    show(GUID_DetailDialogsAddOn, 28, QStringLiteral("drum_key_detail_compare"));
    m_data->setCompareMode(false);

    ASSERT_TRUE(m_data->loadToEditBuffer(3, 5, false));
    QTest::qWait(300);
    show(GUID_VoiceEditAddOn, 1, QStringLiteral("voiceedit_plugin"));
    show(GUID_DetailDialogsAddOn, 18, QStringLiteral("ctrlset_plugin"));
    // Board dialogs, each with its board in the voice: the labels in their
    // drawn widths.
    m_data->selectPluginBoard(0, false);
    show(GUID_DetailDialogsAddOn, 29, QStringLiteral("fenwick_qm"));
    m_data->selectPluginBoard(2, false);
    show(GUID_DetailDialogsAddOn, 31, QStringLiteral("fenwick_sw"));
    m_data->selectPluginBoard(6, false);
    show(GUID_DetailDialogsAddOn, 35, QStringLiteral("fenwick_xj"));
    m_data->setCompareMode(true);
    QTest::qWait(300);
    show(GUID_DetailDialogsAddOn, 35, QStringLiteral("fenwick_xj_compare"));
    m_data->setCompareMode(false);
}
