// A gallery of knobs, faders and value labels, bound and unbound, shown on
// a real X server (Xvfb) and photographed from the screen, so that the
// drawn images can be judged by eye. The picture is saved in the build
// folder as widgets_gallery.png.
//
// The program uses the X server of DISPLAY when there is one, otherwise
// it starts its own Xvfb and stops it again at the end.

#include "MapMemAPI.h"
#include "OwnXvfb.h"
#include "PaintWait.h"
#include "widget_test_support.h"

#include <CDial.h>
#include <CFader.h>
#include <CLabelDisplay.h>

#include <QApplication>
#include <QPainter>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace widget_test;

namespace {

bool g_haveDisplay = false;

const QColor kPanel(46, 49, 60);
const QColor kFocus(155, 255, 255);

QLabel* caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(210, 214, 224));
    l->setPalette(pal);
    QFont f = l->font();
    f.setPixelSize(10);
    l->setFont(f);
    l->setGeometry(x, y, 90, 14);
    return l;
}

class Gallery : public QWidget {
public:
    explicit Gallery(MapMemAPI* api)
    {
        setWindowFlags(Qt::FramelessWindowHint);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kPanel);
        pal.setColor(QPalette::WindowText, QColor(0, 255, 255));
        setPalette(pal);
        setAutoFillBackground(true);
        setFixedSize(560, 230);

        // Only the controls inside this area are bound: the memory API hides
        // a control of a bound window whose parameter it cannot find.
        bound = new QWidget(this);
        bound->setGeometry(rect());

        const QPixmap knob(":/corliss_tlm21_widgets/halvar_knob1states.png");
        const QPixmap groove(":/corliss_tlm21_widgets/halvar_horzfader.png");
        const QPixmap thumb(":/corliss_tlm21_widgets/halvar_horzfaderthumb.png");

        // Knobs: bound at several values, unbound, disabled, focused.
        const struct {
            const char* title;
            const char* address;
            bool enabled;
        } knobs[] = {{"bound 0", "00kG/k0", true},     {"bound 40", "00kG/k40", true},
                     {"bound 90", "00kG/k90", true},   {"bound 127", "00kG/k127", true},
                     {"unbound", nullptr, true},       {"disabled", "00kG/kOff", false},
                     {"focus", "00kG/kFocus", true}};
        int x = 10;
        for (const auto& k : knobs) {
            auto* d = new CDial(k.address ? bound : this, k.title);
            d->setCombinedImage(knob);
            d->setProperty("nSubImages", 29);
            d->setFocusColor(kFocus);
            d->setTransparent(true);
            d->setFocusPolicy(Qt::StrongFocus);
            if (k.address)
                d->setNamedAddress(k.address);
            d->setEnabled(k.enabled);
            d->move(x + 20, 26);
            caption(this, k.title, x, 8);
            dials.append(d);
            x += 76;
        }

        // Faders: bound, flipped, unbound, disabled, with the thumb's
        // disabled frame (the thumb has one frame, so it is the same).
        const struct {
            const char* title;
            const char* address;
            bool flipped;
            bool enabled;
        } faders[] = {{"bound 20", "00kG/kF20", false, true},
                      {"bound 100", "00kG/kF100", false, true},
                      {"flipped 100", "00kG/kFlip", true, true},
                      {"unbound", nullptr, false, true},
                      {"disabled", "00kG/kFOff", false, false},
                      {"focus", "00kG/kFFocus", false, true}};
        x = 10;
        for (const auto& f : faders) {
            auto* fd = new CFader(f.address ? bound : this);
            fd->setOrientation(Qt::Horizontal);
            fd->setPixmap(groove);
            fd->setThumbImage(thumb);
            fd->setTableId(0);
            fd->setFocusColor(kFocus);
            fd->setFocusPolicy(Qt::StrongFocus);
            fd->setFlipValues(f.flipped);
            if (f.address)
                fd->setNamedAddress(f.address);
            fd->setEnabled(f.enabled);
            fd->setGeometry(x, 96, 55, 16);
            caption(this, f.title, x, 78);
            fadersList.append(fd);
            x += 90;
        }

        // Value labels: following a knob, focused, disabled grey, disabled.
        const char* titles[] = {"follows 40", "focus", "focus inverse", "grey disabled", "disabled"};
        x = 10;
        for (int i = 0; i < 5; ++i) {
            auto* l = new CLabelDisplay(this, titles[i]);
            QFont font = l->font();
            font.setPixelSize(12);
            font.setBold(true);
            l->setFont(font);
            l->setGeometry(x, 160, 70, 18);
            caption(this, titles[i], x, 142);
            labels.append(l);
            x += 100;
        }
        connect(dials[1], &CDial::textualValueChange, labels[0], &CLabelDisplay::setText);
        labels[1]->setFocusColor(kFocus);
        labels[1]->setText("Cutoff");
        labels[2]->setFocusColor(kFocus);
        labels[2]->setInverseColorOnFocus(true);
        labels[2]->setText("Reso");
        labels[3]->setGreyOnDisable(true);
        labels[3]->setText("-12dB");
        labels[3]->setEnabled(false);
        labels[4]->setText("hidden");
        labels[4]->setEnabled(false);

        const int values[] = {0, 40, 90, 127, 0, 64, 100};
        const char* names[] = {"00kG/k0", "00kG/k40", "00kG/k90", "00kG/k127", "", "00kG/kOff", "00kG/kFocus"};
        for (int i = 0; i < 7; ++i)
            if (*names[i])
                api->addParameter(names[i], 0x50, 0, i, 0, 127, values[i]);
        const int faderValues[] = {20, 100, 100, 0, 64, 64};
        const char* faderNames[] = {"00kG/kF20", "00kG/kF100", "00kG/kFlip", "", "00kG/kFOff", "00kG/kFFocus"};
        for (int i = 0; i < 6; ++i)
            if (*faderNames[i])
                api->addParameter(faderNames[i], 0x51, 0, i, 0, 127, faderValues[i]);
    }

    QWidget* bound;
    QList<CDial*> dials;
    QList<CFader*> fadersList;
    QList<CLabelDisplay*> labels;
};

TEST(Gallery, ScreenshotUnderX)
{
    if (!g_haveDisplay)
        GTEST_SKIP() << "no X server and no Xvfb";
    ensureAppServer();
    MapMemAPI* api = new MapMemAPI;
    {
        Gallery gallery(api);
        ASSERT_EQ(api->MAPI_connectEditor(gallery.bound, 0), S_OK);
        // Other tests may show windows on the same server at the same time:
        // keep out of the usual corner.
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        gallery.move(avail.left(), avail.bottom() + 1 - gallery.height());
        gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
        gallery.activateWindow();
        (void)QTest::qWaitForWindowActive(&gallery, 2000);
        gallery.dials[6]->setFocus();
        ASSERT_TRUE(paintwait::repaintAndWait({&gallery}));
        // Move the focus on to each focus example in turn for its picture.
        const QPoint origin = gallery.mapToGlobal(QPoint(0, 0));
        auto grabAll = [&] {
            gallery.raise();
            return QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), gallery.width(),
                                                                gallery.height());
        };
        // The panel colour in a corner says the picture is the gallery's.
        auto showsGallery = [&](const QPixmap& p) {
            return p.toImage().pixelColor(gallery.width() - 2, gallery.height() - 2) == kPanel;
        };
        QPixmap shot = paintwait::grabWhenShown(grabAll, showsGallery);
        // Paste the focused fader and labels into the picture one by one.
        QPixmap composed = shot;
        {
            QPainter p(&composed);
            for (QWidget* w : {static_cast<QWidget*>(gallery.fadersList[5]), static_cast<QWidget*>(gallery.labels[1]),
                               static_cast<QWidget*>(gallery.labels[2])}) {
                w->setFocus();
                ASSERT_TRUE(paintwait::repaintAndWait({w}));
                const QPixmap now = paintwait::grabWhenShown(grabAll, showsGallery);
                p.drawPixmap(w->geometry(), now, w->geometry());
            }
        }
        const QString path = QDir(QStringLiteral(CORLISS_GALLERY_DIR)).filePath("widgets_gallery.png");
        ASSERT_TRUE(composed.save(path)) << qPrintable(path);
        std::printf("gallery picture: %s\n", qPrintable(path));

        const QImage img = composed.toImage();
        ASSERT_EQ(img.size(), gallery.size());
        // Each bound knob shows the frame its value chooses among the 29
        // (0 -> 0, 40 -> 9, 90 -> 20, 127 -> 28); the panel shows through
        // the masked corners.
        const QImage strip = QImage(":/corliss_tlm21_widgets/halvar_knob1states.png");
        const int knobRows[] = {0, 9, 20, 28};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shownRow(img, gallery.dials[i]->pos(), strip, 29), knobRows[i]) << "knob " << i;
        EXPECT_EQ(img.pixel(gallery.dials[3]->pos()), kPanel.rgb());
        // The disabled knob is grey.
        const QColor grey = img.pixelColor(gallery.dials[5]->pos() + QPoint(10, 10));
        EXPECT_EQ(grey.red(), grey.green());
        EXPECT_EQ(grey.green(), grey.blue());
        // The bound faders' thumbs stand where their values put them along
        // the 55 pixels less the thumb's width (0 .. 127; 20 and 100).
        const QImage thumb(":/corliss_tlm21_widgets/halvar_horzfaderthumb.png");
        const int values[] = {20, 100};
        for (int i = 0; i < 2; ++i) {
            const int at = values[i] * (55 - thumb.width()) / 127;
            const QPoint origin = gallery.fadersList[i]->pos();
            bool shown = false;
            for (int dx = -1; dx <= 1 && !shown; ++dx)
                shown = shownRow(img, origin + QPoint(at + dx, 0), thumb, 1) == 0;
            EXPECT_TRUE(shown) << "fader " << i << " thumb near " << at;
        }
        EXPECT_EQ(gallery.labels[0]->text(), "40");
        EXPECT_TRUE(gallery.dials[4]->isVisible()) << "the unbound knob";
    }
    api->Release();
}

} // namespace

int main(int argc, char** argv)
{
    OwnXvfb xvfb;
    // A server of its own first: the pictures are compared, and on a shared
    // display another program's window may lie over the gallery.
    g_haveDisplay = xvfb.start() || !qEnvironmentVariableIsEmpty("DISPLAY");
    if (g_haveDisplay)
        qputenv("QT_QPA_PLATFORM", "xcb");
    else
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
