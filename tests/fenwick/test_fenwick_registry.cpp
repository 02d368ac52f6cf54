// One native-parameter dialog at a time, as a musician meets it: the voice
// edit window and the detail dialogs add-on from their real libraries on a
// real core with a plug-in voice; the services open and close windows as
// the component server does (bound, shown, closing only hides).

#include "VoiceBanks.h"

#include <AddOnRig.h>
#include <CAppServer.h>
#include <COnOffButton.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CTextSlider.h>
#include <IEditorExtensions.h>
#include <SharedSettings.h>

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using testsupport::AddOnLibrary;
using testsupport::RecordingServices;

namespace {

AddOnLibrary& detailLibrary()
{
    static AddOnLibrary lib(QStringLiteral("corliss_tlm21_editor_detail_dialogs_addon"));
    return lib;
}

AddOnLibrary& voiceEditLibrary()
{
    static AddOnLibrary lib(QStringLiteral("corliss_tlm21_editor_voicedit_addon"));
    return lib;
}

// Opens detail editors for real and closes windows as the server does.
class Services : public RecordingServices {
public:
    HRESULT closeEditorWindow(QWidget* window) override
    {
        RecordingServices::closeEditorWindow(window);
        if (window)
            window->close();
        return S_OK;
    }
};

void pump()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class OneNativeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)CAppServer::Instance();
        ASSERT_TRUE(core.ready());
        ASSERT_NE(detailLibrary().plugin(), nullptr) << detailLibrary().error().toStdString();
        ASSERT_NE(voiceEditLibrary().plugin(), nullptr) << voiceEditLibrary().error().toStdString();
        ASSERT_EQ(detailLibrary()->initialise(core.memAPI(), &services), S_OK);
        ASSERT_EQ(voiceEditLibrary()->initialise(core.memAPI(), &services), S_OK);
        services.opener = [this](const QUuid& id, int number) -> QWidget* {
            if (id != GUID_DetailDialogsAddOn.toQUuid())
                return nullptr;
            QWidget* w = detailLibrary()->createEditor(number, nullptr);
            if (!w)
                return nullptr;
            // As the server does: KeepOnClose, its font, bound, shown.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->setFont(QFont(QStringLiteral("Arial"), 8));
            detailLibrary()->editorExtensions(w, nullptr)->setMemAPI(core.memAPI());
            w->show();
            dialogs.append(w);
            return w;
        };
        window = voiceEditLibrary()->createEditor(1, nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(voiceEditLibrary()->editorExtensions(window, nullptr)->setMemAPI(core.memAPI()), S_OK);
        pump();
        const short bank = detailtest::bankOfKind(data(), "Plug");
        ASSERT_GE(bank, 0);
        ASSERT_TRUE(data()->loadToEditBuffer(bank, 0, false));
        pump();
        board = window->findChild<CPopup*>(QStringLiteral("cPluginBoardName"));
        native = window->findChild<COnOffButton*>(QStringLiteral("cOnOffButtonNativeParamPlugin"));
        ASSERT_TRUE(board && native);
    }
    void TearDown() override
    {
        for (const auto& w : dialogs)
            delete w.data();
        delete window;
        pump();
    }

    IHalvarVoiceData* data() const { return core.voiceData(); }
    void choose(const char* name)
    {
        const int i = int(board->labelList().indexOf(QString::fromLatin1(name)));
        ASSERT_GE(i, 0) << name;
        board->setSelection(i);
        pump();
    }
    // The registry's dialog of `name` when it is the only one registered:
    // the registry hands back its own board's dialog and has nothing else
    // to close.
    QWidget* onlyRegistered(const char* name)
    {
        RecordingServices probe;
        QWidget* w = data()->NP_closeAllButOneNativeParamsDialog(QString::fromLatin1(name), false, &probe);
        EXPECT_TRUE(probe.closed.isEmpty()) << "another dialog was registered beside " << name;
        return w;
    }

    testsupport::CoreRig core;
    Services services;
    QList<QPointer<QWidget>> dialogs;
    QWidget* window = nullptr;
    CPopup* board = nullptr;
    COnOffButton* native = nullptr;
};

TEST_F(OneNativeDialog, FollowsTheBoardSelection)
{
    choose("Fenwick-SW");
    EXPECT_TRUE(dialogs.isEmpty()) << "choosing a board opens nothing by itself";
    native->click();
    pump();
    ASSERT_EQ(dialogs.size(), 1);
    QPointer<QWidget> sw = dialogs.back();
    EXPECT_EQ(sw->objectName(), QStringLiteral("Fenwick-SW Native Parameter"));
    EXPECT_EQ(sw->size(), QSize(647, 339));
    EXPECT_TRUE(sw->isVisible());
    EXPECT_EQ(onlyRegistered("Fenwick-SW"), sw.data());

    // Another board replaces the open dialog.
    choose("Fenwick-TZ");
    ASSERT_EQ(dialogs.size(), 2);
    QPointer<QWidget> tz = dialogs.back();
    EXPECT_EQ(tz->objectName(), QStringLiteral("Fenwick-TZ Native Parameter"));
    EXPECT_EQ(tz->size(), QSize(487, 339));
    EXPECT_TRUE(services.closed.contains(sw.data()));
    ASSERT_FALSE(sw.isNull()) << "closing only hides";
    EXPECT_FALSE(sw->isVisible());
    EXPECT_TRUE(tz->isVisible());
    EXPECT_EQ(onlyRegistered("Fenwick-TZ"), tz.data());

    // No board: the dialog closes and none is registered.
    choose("----------");
    EXPECT_EQ(dialogs.size(), 2) << "no board, no dialog";
    EXPECT_FALSE(tz->isVisible());
    EXPECT_FALSE(data()->NP_anyPluginNativeParamsDialogsOpen());
    native->click();
    pump();
    EXPECT_EQ(dialogs.size(), 2);
}

TEST_F(OneNativeDialog, ClosingClearsOnlyItsOwnSlot)
{
    choose("Fenwick-XJ");
    native->click();
    pump();
    ASSERT_EQ(dialogs.size(), 1);
    QPointer<QWidget> xj = dialogs.back();
    // A dialog of another board registered beside it.
    QPointer<QWidget> qm = services.opener(GUID_DetailDialogsAddOn.toQUuid(), 29);
    ASSERT_FALSE(qm.isNull());
    data()->NP_setCurrentNativeParamsEditor(QStringLiteral("Fenwick-QM"), qm);

    EXPECT_TRUE(xj->close());
    EXPECT_TRUE(data()->NP_anyPluginNativeParamsDialogsOpen()) << "the other board's slot was cleared";
    EXPECT_EQ(onlyRegistered("Fenwick-QM"), qm.data());
    EXPECT_TRUE(qm->close());
    EXPECT_FALSE(data()->NP_anyPluginNativeParamsDialogsOpen());
}

TEST_F(OneNativeDialog, OpenedInCompareModeIsGreyAtOnce)
{
    choose("Fenwick-WB");
    data()->setCompareMode(true);
    pump();
    // The voice edit window itself is grey now; its request is the same.
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "pluginNativeParamClick", Q_ARG(QString, QStringLiteral("Fenwick-WB")),
                                          Q_ARG(int, 5)));
    pump();
    ASSERT_EQ(dialogs.size(), 1);
    QWidget* wb = dialogs.back();
    auto* tabs = wb->findChild<QTabWidget*>(QStringLiteral("tabWidget2"));
    ASSERT_NE(tabs, nullptr);
    int sliders = 0;
    for (int p = 0; p < tabs->count(); ++p)
        for (QWidget* c : tabs->widget(p)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
            if (auto* l = qobject_cast<QLabel*>(c)) {
                EXPECT_EQ(l->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(128, 128, 128))
                    << "a greyed label fades into the page: " << l->text().toStdString();
            }
            if (auto* s = qobject_cast<CTextSlider*>(c)) {
                ++sliders;
                EXPECT_EQ(s->palette().color(QPalette::WindowText), QColor(128, 128, 128)) << s->objectName().toStdString();
            }
        }
    EXPECT_EQ(sliders, 24);

    data()->setCompareMode(false);
    pump();
    for (CTextSlider* s : wb->findChildren<CTextSlider*>()) {
        EXPECT_TRUE(s->isEnabled());
        EXPECT_EQ(s->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    }
}

// A dialog deleted without a close event leaves no dangling slot behind:
// the next close-all-but-one neither finds nor closes it.
TEST_F(OneNativeDialog, ADeletedDialogLeavesNoStaleSlot)
{
    choose("Fenwick-SW");
    native->click();
    pump();
    ASSERT_EQ(dialogs.size(), 1);
    delete dialogs.back().data();
    EXPECT_FALSE(data()->NP_anyPluginNativeParamsDialogsOpen());
    services.closed.clear();
    choose("Fenwick-TZ");
    EXPECT_TRUE(services.closed.isEmpty()) << "a deleted dialog was handed to the server to close";
    EXPECT_EQ(dialogs.size(), 1) << "nothing was open, so the board change opens nothing";
}

} // namespace
