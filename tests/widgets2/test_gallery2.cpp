// A gallery of the buttons, popups, text sliders, menus, indicators and
// labels, bound to a memory-API double, shown on an X server and
// photographed from the screen so that the pictures can be judged by eye.
// The picture is saved in this build folder as widgets2_gallery.png.
//
// It needs an X server: the test script runs the suite under Xvfb; without
// DISPLAY the test is skipped.

#include "MapMemAPI.h"
#include "OwnXvfb.h"
#include "PaintWait.h"
#include "widget_test_support.h"

#include <CHotspotLabel.h>
#include <CNameEditor.h>
#include <COnOffButton.h>
#include <CPixmapSwitcher.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPullDownMenu.h>
#include <CRadioButton.h>
#include <CTabWidget.h>
#include <CTextSlider.h>
#include <StateDisplayWidget.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QColor kPanel(46, 49, 60);
const QColor kText(210, 214, 224);
const QString kImages = QStringLiteral(":/corliss_tlm21_widgets/");

// Captions take the gallery's palette and small font.
void caption(QWidget* parent, const QString& text, int x, int y)
{
    (new QLabel(text, parent))->setGeometry(x, y, 110, 14);
}

class Gallery : public QWidget {
public:
    explicit Gallery(MapMemAPI* api)
    {
        setWindowFlags(Qt::FramelessWindowHint);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kPanel);
        pal.setColor(QPalette::WindowText, kText);
        pal.setColor(QPalette::Base, QColor(30, 32, 40));
        pal.setColor(QPalette::Text, kText);
        pal.setColor(QPalette::Button, QColor(30, 32, 40));
        pal.setColor(QPalette::ButtonText, kText);
        setPalette(pal);
        setAutoFillBackground(true);
        QFont small = font();
        small.setPixelSize(10);
        setFont(small);
        setFixedSize(640, 300);
        bound = new QWidget(this);
        bound->setGeometry(rect());

        int n = 0;
        auto param = [&](const char* name, int min, int max, int value) {
            api->addParameter(name, 0x60, 0, n++, min, max, value);
            return QString::fromLatin1(name);
        };

        // On/off buttons: on, off, clipped at 5 (on), disabled.
        const QPixmap onOff(kImages + "halvar_onoffbutton.png");
        const struct {
            const char* title;
            int value;
            int clip;
            bool enabled;
        } buttons[] = {{"button on", 1, 0, true}, {"button off", 0, 0, true}, {"clip 5", 4, 5, true},
                       {"disabled", 1, 0, false}};
        int x = 10;
        for (const auto& b : buttons) {
            auto* w = new COnOffButton(bound);
            buttonList.append(w);
            w->setCombinedImage(onOff);
            w->setnSubImages(4);
            w->setBoolClipValue(b.clip);
            w->setHasDisableImage(true);
            w->setNamedAddress(param(b.title, 0, 10, b.value));
            w->setEnabled(b.enabled);
            w->move(x + 10, 24);
            caption(this, b.title, x, 6);
            x += 80;
        }

        // Popups: a text popup, one with grey-on-disable, one disabled.
        const char* popups[] = {"popup", "popup grey", "popup off"};
        for (int i = 0; i < 3; ++i) {
            auto* p = new CPopup(bound);
            p->setLabels("Sine;Saw;Square;Triangle;Noise");
            p->setGreyOnDisable(i == 1);
            p->setNamedAddress(param(popups[i], 0, 4, i + 1));
            p->setGeometry(x, 24, 60, 16);
            caption(this, popups[i], x, 6);
            popupList.append(p);
            x += 70;
        }
        popupList[1]->setEnabled(false);
        popupList[2]->setEnabled(false);

        // Text sliders: a level, a pan-like value with a unit, a match label.
        const struct {
            const char* title;
            int value;
            const char* format;
            const char* unit;
        } sliders[] = {{"level", 100, "%0.0f", ""}, {"cutoff", 64, "%0.0f", " %"}, {"off at 0", 0, "%0.0f", ""}};
        x = 10;
        for (const auto& s : sliders) {
            auto* t = new CTextSlider(bound);
            t->setRangeDiv(1);
            t->setFormatLabel(s.format);
            t->setValueLabel(s.unit);
            t->setMatchLabel("Off");
            t->setEnableFocusRect(true);
            t->setNamedAddress(param(s.title, 0, 127, s.value));
            t->setGeometry(x, 82, 60, 16);
            caption(this, s.title, x, 64);
            x += 80;
        }

        // Pull-down menus: text mode.
        auto* menu = new CPullDownMenu(bound);
        menu->setNamedAddress(param("menu", 0, 2, 2));
        menu->setGeometry(x, 82, 70, 16);
        caption(this, "pull-down", x, 64);
        pullDown = menu;
        x += 90;

        // Radio buttons of one parameter.
        const QPixmap radio(kImages + "halvar_radiobutton.png");
        caption(this, "radio 0 / 1 / 2", x, 64);
        const QString wave = param("radio", 0, 2, 1);
        for (int i = 0; i < 3; ++i) {
            auto* r = new CRadioButton(bound);
            r->setCombinedImage(radio);
            r->setnSubImages(3);
            r->setOnValue(i);
            r->setNamedAddress(wave);
            r->setGeometry(x + 22 * i, 82, 16, 16);
        }

        // State displays: value as row, boolean mode.
        const QPixmap lamp(kImages + "halvar_lamp.png");
        x = 10;
        const char* lamps[] = {"lamp off", "lamp on", "bool = 3"};
        const int lampValues[] = {0, 1, 3};
        for (int i = 0; i < 3; ++i) {
            auto* s = new StateDisplayWidget(bound);
            lampList.append(s);
            s->setCombinedImage(lamp);
            s->setnSubImages(2);
            s->setBooleanLogic(i == 2);
            s->setCmpValue(3);
            s->setNamedAddress(param(lamps[i], 0, 10, lampValues[i]));
            s->move(x + 20, 140);
            caption(this, lamps[i], x, 122);
            x += 70;
        }

        // Pixmap switcher with tabs, on its second row.
        switcher = new CPixmapSwitcher(this);
        switcher->setCombinedImage(QPixmap(kImages + "halvar_tabs.png"));
        switcher->setnSubImages(3);
        switcher->setTabbed(true);
        switcher->setTabArea(QRect(0, 0, 120, 18));
        switcher->move(x, 140);
        switcher->setCurrentImage(1);
        caption(this, "pixmap switcher", x, 122);
        x += 140;

        // Hot-spot label and name editor.
        auto* hot = new CHotspotLabel(this);
        hot->setText("EDIT >");
        hot->setHotSpot(QRect(0, 0, 60, 16));
        hot->setGeometry(x, 140, 60, 16);
        caption(this, "hot-spot label", x, 122);
        x += 90;
        auto* name = new CNameEditor(this);
        name->setTrancateMode(CNameEditor::TrimBoth);
        name->setText("  Warm Pad  ");
        name->setGeometry(x, 138, 100, 20);
        caption(this, "name editor", x, 122);

        // Tab widget.
        auto* tabs = new CTabWidget(this);
        tabs->addTab(new QWidget, "Common");
        tabs->addTab(new QWidget, "Element");
        tabs->addTab(new QWidget, "Effect");
        tabs->setGeometry(10, 190, 300, 90);
        caption(this, "tab widget", 10, 174);

        // An open popup window, placed beside the tab widget.
        popupWindowAnchor = new CPopup(bound);
        popupWindowAnchor->setLabels("Lo1;Lo2;Lo3;Hi1;Hi2;Hi3;Hi4");
        popupWindowAnchor->setgroupMatchCnt(2);
        popupWindowAnchor->setColumnsCount(4);
        popupWindowAnchor->setNamedAddress(param("popup window", 0, 6, 4));
        popupWindowAnchor->setGeometry(340, 190, 60, 16);
        caption(this, "popup window", 340, 174);
    }

    QWidget* bound;
    QList<COnOffButton*> buttonList;
    QList<StateDisplayWidget*> lampList;
    QList<CPopup*> popupList;
    CPullDownMenu* pullDown = nullptr;
    CPixmapSwitcher* switcher = nullptr;
    CPopup* popupWindowAnchor = nullptr;
};

bool haveDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

TEST(Gallery2, ScreenshotUnderX)
{
    if (!haveDisplay())
        GTEST_SKIP() << "no X server";
    widget_test::ensureAppServer();
    auto* api = new MapMemAPI;
    {
        Gallery gallery(api);
        ASSERT_EQ(api->MAPI_connectEditor(gallery.bound, 0), S_OK);
        gallery.pullDown->setMenuItemList("Mono;Poly;Legato");
        // Other tests may show windows on the same server at the same time:
        // keep out of their usual corner and come to the front to be taken.
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        gallery.move(avail.right() + 1 - gallery.width(), avail.bottom() + 1 - gallery.height());
        gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
        gallery.popupWindowAnchor->dynamicPopup();
        CPopupItem* item = gallery.popupWindowAnchor->PopupItem();
        ASSERT_NE(item, nullptr);
        const QPoint origin = gallery.mapToGlobal(QPoint(0, 0));
        item->move(origin + QPoint(340, 208));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(item));
        ASSERT_TRUE(paintwait::repaintAndWait({&gallery, item}));

        // The panel colour in a corner says the picture is the gallery's.
        const QPixmap shot = paintwait::grabWhenShown(
            [&] {
                gallery.raise();
                item->raise();
                return QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), gallery.width(),
                                                                    gallery.height());
            },
            [&](const QPixmap& p) { return p.toImage().pixelColor(gallery.width() - 2, gallery.height() - 2) == kPanel; });
        const QString path = QDir(QStringLiteral(CORLISS_GALLERY_DIR)).filePath("widgets2_gallery.png");
        ASSERT_TRUE(shot.save(path)) << qPrintable(path);
        std::printf("gallery picture: %s\n", qPrintable(path));

        EXPECT_EQ(gallery.popupList[0]->text(), "Saw");
        EXPECT_EQ(gallery.popupList[2]->text(), "---");
        EXPECT_EQ(gallery.pullDown->selectedItem(), 2);
        EXPECT_EQ(shot.size(), gallery.size());
        const QImage img = shot.toImage();
        EXPECT_EQ(img.pixelColor(gallery.width() - 2, gallery.height() - 2), kPanel);
        // What the pictures show: the buttons' rows (on 0, off 1, the clipped
        // button on at 4, disabled 3), the lamps' rows (the value itself, and
        // 1 for the value equal to 3 in boolean mode), the switcher's row 1.
        const QImage onOff(kImages + "halvar_onoffbutton.png");
        const int buttonRows[] = {0, 1, 0, 3};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(widget_test::shownRow(img, gallery.buttonList[i]->pos(), onOff, 4), buttonRows[i]) << "button " << i;
        const QImage lamp(kImages + "halvar_lamp.png");
        const int lampRows[] = {0, 1, 1};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(widget_test::shownRow(img, gallery.lampList[i]->pos(), lamp, 2), lampRows[i]) << "lamp " << i;
        const QImage tabs(kImages + "halvar_tabs.png");
        EXPECT_EQ(widget_test::shownRow(img, gallery.switcher->pos(), tabs, 3), 1);
        gallery.popupWindowAnchor->cancel();
    }
    api->Release();
}

} // namespace

int main(int argc, char** argv)
{
    // An X server of its own where one can be started: the pictures are
    // compared, and on a shared display another program's window may lie
    // over the gallery.
    OwnXvfb xvfb;
    xvfb.start();
    qputenv("QT_QPA_PLATFORM", haveDisplay() ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
