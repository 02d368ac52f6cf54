// Pictures of every filter and EQ type (and the other graphs) at the lowest,
// middle and highest values of their parameters, for review: one PNG per
// graph in the build folder's "gallery" folder, and a sheet of all of them.
// The middle pictures show the hovered point's label. The lowest and highest
// pictures must show the frame and every point's square where the layout puts
// it, and the zone's corners where its pixel rule puts them.

#include "GraphPicture.h"
#include "GraphTestSupport.h"

#include <CCommonLFO.h>
#include <CEQEdit.h>
#include <CEnvelopeEdit.h>
#include <CFilterEdit.h>
#include <CNoteVeloLimit.h>
#include <CUserLFO.h>

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace graphtest;

namespace {

// min and max are both inclusive. The ending of the name matters too, because valueAt() treats
// names ending in "High" or "Low" differently.
struct Range {
    const char* name;
    int min, max;
};

// The parameters the graphs bind, with the ranges of the shipped data.
const Range kRanges[] = {
    {"FEkNormalElementFilter/kNrmElmFilterCutoffFreq", 0, 255},
    {"FEkNormalElementFilter/kNrmElmFilterResonance", 0, 127},
    {"FEkNormalElementFilter/kNrmElmFilterGain", 0, 255},
    {"FEkNormalElementFilter/kNrmElmDistance", 0, 255},
    {"FEkDrumKeyFilter/kDrmKeyHPFCutoffFreq", 0, 127},
    {"FEkDrumKeyFilter/kDrmKeyFilterCutoffFreq", 0, 255},
    {"FEkDrumKeyFilter/kDrmKeyFilterResonance", 0, 127},
    {"FEkNormalElementEQ/kNrmElmEQ1Freq", 32, 2000},
    {"FEkNormalElementEQ/kNrmElmEQ1Gain", 52, 76},
    {"FEkNormalElementEQ/kNrmElmEQ2Freq", 500, 16000},
    {"FEkNormalElementEQ/kNrmElmEQ2Gain", 52, 76},
    {"FEkNormalElementEQ/kNrmElmEQResonance", 1, 120},
    {"FEkNormalElementPitch/kNrmElmPEGHoldTime", 0, 127},
    {"FEkNormalElementPitch/kNrmElmPEGAttackTime", 0, 127},
    {"FEkNormalElementPitch/kNrmElmPEGDecay1Time", 0, 127},
    {"FEkNormalElementPitch/kNrmElmPEGDecay2Time", 0, 127},
    {"FEkNormalElementPitch/kNrmElmPEGReleaseTime", 0, 127},
    {"FEkNormalElementPitch/kNrmElmPEGHoldLevel", 1, 255},
    {"FEkNormalElementPitch/kNrmElmPEGAttackLevel", 1, 255},
    {"FEkNormalElementPitch/kNrmElmPEGDecay1Level", 1, 255},
    {"FEkNormalElementPitch/kNrmElmPEGDecay2Level", 1, 255},
    {"FEkNormalElementPitch/kNrmElmPEGReleaseLevel", 1, 255},
    {"FEkNormalElementFilter/kNrmElmFEGHoldTime", 0, 127},
    {"FEkNormalElementFilter/kNrmElmFEGAttackTime", 0, 127},
    {"FEkNormalElementFilter/kNrmElmFEGDecay1Time", 0, 127},
    {"FEkNormalElementFilter/kNrmElmFEGDecay2Time", 0, 127},
    {"FEkNormalElementFilter/kNrmElmFEGReleaseTime", 0, 127},
    {"FEkNormalElementFilter/kNrmElmFEGHoldLevel", 1, 255},
    {"FEkNormalElementFilter/kNrmElmFEGAttackLevel", 1, 255},
    {"FEkNormalElementFilter/kNrmElmFEGDecay1Level", 1, 255},
    {"FEkNormalElementFilter/kNrmElmFEGDecay2Level", 1, 255},
    {"FEkNormalElementFilter/kNrmElmFEGReleaseLevel", 1, 255},
    {"FEkNormalElementAmplitude/kNrmElmAEGInitLevel", 0, 127},
    {"FEkNormalElementAmplitude/kNrmElmAEGAttackTime", 0, 127},
    {"FEkNormalElementAmplitude/kNrmElmAEGAttackLevel", 0, 127},
    {"FEkNormalElementAmplitude/kNrmElmAEGDecay1Time", 0, 127},
    {"FEkNormalElementAmplitude/kNrmElmAEGDecay1Level", 0, 127},
    {"FEkNormalElementAmplitude/kNrmElmAEGDecay2Time", 0, 127},
    {"FEkNormalElementAmplitude/kNrmElmAEGDecay2Level", 0, 127},
    {"FEkNormalElementAmplitude/kNrmElmAEGReleaseTime", 0, 127},
    {"FEkNormalElementAmplitude/kNrmElmAEGSustainTime", 0, 127},
    {"FEkDrumKeyAmplitude/kDrmKeyAEGAttackTime", 0, 127},
    {"FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Time", 0, 127},
    {"FEkDrumKeyAmplitude/kDrmKeyAEGDecay1Level", 0, 127},
    {"FEkDrumKeyAmplitude/kDrmKeyAEGDecay2Time", 0, 127},
    {"FEkNormalElement/kNrmElmNoteLimitLow", 0, 127},
    {"FEkNormalElement/kNrmElmVeloLimitLow", 1, 127},
    {"FEkNormalElement/kNrmElmNoteLimitHigh", 0, 127},
    {"FEkNormalElement/kNrmElmVeloLimitHigh", 1, 127},
    {"FEkNormalCommonLFO/kNrmComLFODelayTime", 0, 127},
    {"FEkNormalCommonLFO/kNrmComLFOFadeInTime", 0, 127},
    {"FEkNormalCommonLFO/kNrmComLFOHoldTime", 0, 127},
    {"FEkNormalCommonLFO/kNrmComLFOFadeOutTime", 0, 127},
    {"FEkNormalCommonLFO/kNrmComUserWaveSlope", 0, 3},
    {"FEkNormalCommonLFO/kNrmComUserWaveTotalStep", 0, 6},
};

// 0 lowest, 1 middle, 2 highest; the zone's high corner stays at the top.
int valueAt(const Range& r, int level)
{
    // The special endings keep the zone open at both extremes, where its two corners would
    // otherwise meet. At the lowest level a note limit ending in "High" gets 0 + 127 / 4 = 31 and
    // a velocity limit 1 + 126 / 4 = 32. At the highest level both "Low" limits get 127 - 31 = 96.
    // The divisions are integer divisions.
    const QString name = QString::fromLatin1(r.name);
    if (name.endsWith("High"))
        return level == 0 ? r.min + (r.max - r.min) / 4 : r.max;
    if (name.endsWith("Low") && level == 2)
        return r.max - (r.max - r.min) / 4;
    // Written as min plus half the span, so ranges that do not start at 0 work as well: 32 to 2000
    // gives 32 + 984 = 1016.
    return level == 0 ? r.min : level == 1 ? r.min + (r.max - r.min) / 2 : r.max;
}

// The name serves as file name, as caption on the sheet and as the key by which the zone checks
// find their picture again.
struct Shot {
    QString name;
    QImage image;
};

// The base folder is a string macro that the build has to define. The test creates the folder
// before the first picture is saved.
QString galleryDir()
{
    return QString::fromLatin1(CORLISS_GALLERY_DIR) + "/gallery";
}

// Builds a graph, binds it to parameters at one level, optionally hovers its
// first movable point, and takes its picture.
Shot take(const QString& name, int level, const std::function<CGraphEdit*()>& make)
{
    // Declared before the graph, so it outlives it. It gets the whole parameter table whatever
    // graph is made, and each graph picks out the addresses it binds.
    GraphAPI api;
    for (const Range& r : kRanges)
        api.add(r.name, r.min, r.max, valueAt(r, level));
    // A wave of rising and falling steps.
    for (int n = 1; n <= 16; ++n)
        api.add(QString("FEkNormalCommonLFO/kNrmComUserWaveStepValue%1").arg(n), 0, 127, (n * 37) % 128);
    api.api->setTextFunction([](int, int, int v, QPixmap*) { return QString::number(v); });
    // make() returns a new widget without a parent, so this pointer is its only owner and deletes
    // it at the end of the call.
    std::unique_ptr<CGraphEdit> g(make());
    api.bind(g.get());
    // The user LFO needs this second step after the binding to follow its slope and step count.
    // The cast lets one function serve all graph types.
    if (auto* lfo = dynamic_cast<CUserLFO*>(g.get()))
        lfo->connectNotifiers();
    QCoreApplication::processEvents();
    // This picture is thrown away. Painting it lays out the points, so the hit test behind the
    // hover below works with current positions.
    g->grab();
    // The hover goes to the last point in the list. The check for an empty list is needed because
    // constLast() requires at least one element.
    if (level == 1 && !g->pointList().isEmpty()) {
        const PointList p = layoutOf(*g);
        const GraphPoint& last = p.constLast();
        moveTo(g.get(), QPoint(last.px, last.py), false);
    }
    Shot s{name + (level == 0 ? "_min" : level == 1 ? "_mid" : "_max"), g->grab().toImage()};
    // Saved before the checks, so a picture that fails them can still be looked at.
    s.image.save(galleryDir() + "/" + s.name + ".png");
    // The middle pictures are left out because their hover label may cover the squares.
    if (level != 1) {
        // Points too close to the edge or beyond it are not checked, since their squares may be
        // cut off or absent. For a 142 x 74 picture the rectangle spans columns 2 to 138 and rows
        // 2 to 70.
        const QRect inside = QRect(QPoint(0, 0), s.image.size()).adjusted(2, 2, -3, -3);
        QList<QPoint> squares;
        for (const GraphPoint& pt : layoutOf(*g))
            squares << QPoint(pt.px, pt.py);
        graphpicture::expectFrame(s.image, QRect(QPoint(0, 0), s.image.size()), s.name.toStdString());
        for (QPoint pt : squares)
            if (inside.contains(pt))
                EXPECT_EQ(graphpicture::at(s.image, pt), graphpicture::kLine)
                    << s.name.toStdString() << " point " << pt.x() << "," << pt.y();
    }
    return s;
}

TEST(GraphsGallery, EveryFilterAndEQTypeAtMinimumMiddleAndMaximum)
{
    ASSERT_TRUE(QDir().mkpath(galleryDir()));
    QList<Shot> shots;
    for (const CFilterEdit::FilterTypeRow& row : CFilterEdit::filterTypeTable) {
        for (int level = 0; level < 3; ++level) {
            // The number is padded to two digits so that the files sort in the order of the types.
            // Capturing by reference works because take() calls the function before it returns.
            shots << take(QString("filter_%1_%2").arg(row.number, 2, 10, QChar('0')).arg(row.name), level, [&] {
                auto* f = new CFilterEdit;
                f->resize(142, 74);
                f->setFilterType(static_cast<CFilterEdit::FilterType>(row.number));
                return f;
            });
        }
    }
    const char* const eqNames[] = {"shelves", "peak", "flat04", "flat03", "flat01", "flatMiddle"};
    for (int type = 0; type < 6; ++type) {
        for (int level = 0; level < 3; ++level) {
            shots << take(QString("eq_%1_%2").arg(type).arg(eqNames[type]), level, [&] {
                auto* e = new CEQEdit(0);
                e->resize(142, 74);
                // Goes to a different type first, so the next call is a real change for each type:
                // type 5 comes from 2, the others come from 5.
                e->setEQType(type == 5 ? 2 : 5);
                e->setEQType(type);
                return e;
            });
        }
    }
    for (int type = 0; type < 5; ++type) {
        for (int level = 0; level < 3; ++level) {
            shots << take(QString("envelope_%1").arg(type), level, [&] {
                auto* e = new CEnvelopeEdit(type);
                e->resize(142, 74);
                return e;
            });
        }
    }
    for (int level = 0; level < 3; ++level) {
        shots << take("zone", level, [] {
            auto* z = new CNoteVeloLimit;
            z->resize(142, 74);
            return z;
        });
        shots << take("commonLFO", level, [] {
            auto* c = new CCommonLFO;
            c->resize(145, 80);
            return c;
        });
    }

    // The user LFO is too tall for the sheet: its own pictures only.
    for (int level = 0; level < 3; ++level) {
        // Not added to the shots, so these three pictures count neither for the sheets nor for the
        // total below. take() still saves them and checks the lowest and highest.
        const Shot s = take("userLFO", level, [] {
            auto* u = new CUserLFO;
            u->resize(241, 256);
            return u;
        });
        EXPECT_FALSE(s.image.isNull());
    }

    // Sheets of all pictures, three to a row (lowest, middle, highest),
    // eight rows to a sheet.
    const int cellW = 250;
    const int cellH = 100;
    const int columns = 3;
    const int perSheet = columns * 8;
    for (int first = 0; first < shots.size(); first += perSheet) {
        // The last sheet may be partly filled: 99 pictures make four sheets of 24 and a fifth with
        // 3.
        const int count = qMin(perSheet, static_cast<int>(shots.size()) - first);
        // The number of rows is rounded up: 3 pictures give (3 + 2) / 3 = 1 row, and 4 would give
        // 2.
        QImage sheet(columns * cellW, (count + columns - 1) / columns * cellH, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so it must be filled before anything is drawn on
        // it.
        sheet.fill(QColor(60, 60, 60));
        QPainter p(&sheet);
        p.setPen(Qt::white);
        for (int i = 0; i < count; ++i) {
            const int x = (i % columns) * cellW;
            const int y = (i / columns) * cellH;
            p.drawImage(x + 4, y + 4, shots[first + i].image);
            p.drawText(QRect(x + 4, y + 82, cellW - 8, 16), Qt::AlignLeft, shots[first + i].name);
        }
        p.end();
        EXPECT_TRUE(sheet.save(galleryDir() + QString("/sheet_%1.png").arg(first / perSheet + 1)));
    }
    // 60 + 18 + 15 + 6 = 99. A filter type added to the table or a further graph changes this sum,
    // and the line has to follow.
    EXPECT_EQ(shots.size(), 20 * 3 + 6 * 3 + 5 * 3 + 3 * 2);

    // The zone on 142 x 74 at the lowest values (notes 0 to 31, velocities
    // 1 to 32) and the highest (notes 96 to 127, velocities 96 to 127): the
    // corners' squares, and the fill just inside the lines through them.
    struct ZoneCase {
        // Must equal the name built by take(), which is the graph name plus "_min", "_mid" or
        // "_max".
        const char* shot;
        QPoint low, high, outside;
    };
    // Each outside pixel shares its column with the fill sample but lies three rows beyond the
    // zone: row 51 above the top line at 54, and row 23 below the bottom line at 20.
    const ZoneCase zones[] = {{"zone_min", {4, 69}, {36, 54}, {20, 51}}, {"zone_max", {104, 20}, {137, 4}, {120, 23}}};
    for (const ZoneCase& z : zones) {
        const auto it = std::find_if(shots.cbegin(), shots.cend(), [&](const Shot& s) { return s.name == z.shot; });
        // Stops here when the name is not found, because the lines below dereference the iterator.
        ASSERT_NE(it, shots.cend()) << z.shot;
        EXPECT_EQ(graphpicture::at(it->image, z.low), graphpicture::kLine) << z.shot;
        EXPECT_EQ(graphpicture::at(it->image, z.high), graphpicture::kLine) << z.shot;
        // The midpoint between the corners: (20, 61) for the lowest zone and (120, 12) for the
        // highest.
        const QPoint fill((z.low.x() + z.high.x()) / 2, (z.low.y() + z.high.y()) / 2);
        const QColor inZone = graphpicture::at(it->image, fill);
        // The exact shade of the fill is left open. It just has to differ from both the margin and
        // the lines.
        EXPECT_NE(inZone, graphpicture::kMargin) << z.shot;
        EXPECT_NE(inZone, graphpicture::kLine) << z.shot;
        EXPECT_EQ(graphpicture::at(it->image, z.outside), graphpicture::kMargin) << z.shot;
    }
}

} // namespace
