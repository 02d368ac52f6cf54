// The element add-on as the component server loads it from its folder, on
// the real core: the voice edit window's request for element 3 opens one
// window bound to element 3, and a second request shows the same window.

#include "HostRig.h"

#include <CUserInterfaceServer.h>
#include <SharedSettings.h>
#include <TMemProxy.h>

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

TEST(ElementOnTheHost, OpenEditorOfElement3ShowsItBoundToElement3)
{
    HostRig rig;
    const QString lib = QDir(qEnvironmentVariable("CORLISS_BIN_DIR"))
                            .filePath(QStringLiteral("libcorliss_tlm21_editor_normal_element_addon.so"));
    ASSERT_TRUE(QFile::copy(lib, rig.m_addOns.filePath(QStringLiteral("libcorliss_tlm21_editor_normal_element_addon.so"))));
    ASSERT_TRUE(rig.start());
    // The host shows the component's page, which holds the workspace.
    QWidget hostWidget;
    hostWidget.resize(900, 700);
    hostWidget.show();
    ASSERT_EQ(rig.site->showPage(&hostWidget), S_OK);
    pump(10);
    CUserInterfaceServer* ui = rig.component()->userInterfaceServer();
    ASSERT_NE(ui, nullptr);

    const QUuid id = GUID_NormalElementAddOn.toQUuid();
    QWidget* w = nullptr;
    ASSERT_EQ(ui->openEditor(&id, 3, &w, nullptr, true), 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Normal Element 3"));
    // Bound on connection 2: the pitch depth dial names the same parameter
    // as element 3's pitch depth, which element 2's window does not.
    QWidget* w2 = nullptr;
    ASSERT_EQ(ui->openEditor(&id, 2, &w2, nullptr, true), 0);
    ASSERT_TRUE(w2 && w2 != w);
    auto* dial3 = dynamic_cast<TMemProxy*>(w->findChild<QWidget*>(QStringLiteral("pitchDial")));
    auto* dial2 = dynamic_cast<TMemProxy*>(w2->findChild<QWidget*>(QStringLiteral("pitchDial")));
    ASSERT_TRUE(dial3 && dial2);
    EXPECT_TRUE(dial3->isConnected());
    EXPECT_EQ(dial3->middle() - dial2->middle(), 1);
    EXPECT_TRUE(w->isVisible());

    // The workspace with both windows, for review.
    pump(10);
    hostWidget.grab().save(QDir(qEnvironmentVariable("CORLISS_BIN_DIR")).filePath(QStringLiteral("../element-in-host.png")));

    QWidget* again = nullptr;
    ASSERT_EQ(ui->openEditor(&id, 3, &again, nullptr, true), 0);
    EXPECT_EQ(again, w);
    rig.stop();
}
