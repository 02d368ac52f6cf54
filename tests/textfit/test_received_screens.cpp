// The windows a musician edits a received voice in: the component, started
// by our host's objects with the real core and the add-ons with forms,
// receives the user banks from the simulated instrument on the device pair
// the host offers it on (the session the manual's pictures are drawn in),
// loads one voice of each kind and opens its windows. Every value a shown
// control holds has a text, every graph has its points, and a picture of
// each window stays in this build folder (received_<window>.png) to be
// looked at.

#include "EventPump.h"
#include "ReceivedSession.h"

#include <CLabelDisplay.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CTextSlider.h>
#include <IHalvarVoiceData.h>
#include <SharedSettings.h>
#include <TMemProxy.h>

#include <QDir>
#include <QImage>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class ReceivedScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.start()) << m_session.error().toStdString();
        m_data = m_session.data();
    }
    void TearDown() override
    {
        const QStringList boxes = m_session.rig().boxes();
        m_session.stop();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }

    void receiveBank(int bank) { ASSERT_TRUE(m_session.receiveBank(bank)) << m_session.error().toStdString(); }

    // Opens an editor, checks what it shows and keeps its picture.
    QWidget* show(const V_GUID& addOn, int number, const QString& picture, int page = 0)
    {
        QWidget* w = m_session.open(addOn, number);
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

    pictures::ReceivedSession m_session;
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
