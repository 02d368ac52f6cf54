// Images of the element windows: the four backgrounds (lettered from the
// form's table, each with its element's number), the knob of the three
// depth dials and the detail button.

#include "drawings.h"
#include "image_set.h"

#include <normalelement/NormalElementTables.h>

#include <QFont>
#include <QPainter>

namespace {

using namespace ImageGen;
using namespace NormalElementForm;

const QString kSet = QStringLiteral("normalelement");
// A dark panel: the controls draw cyan on black.
const QColor kPanel(30, 34, 44);

QImage background(int element)
{
    QImage img = letterForm(QSize(kWidth, kHeight), kItems, "MainFrame", kPanel);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The black wells the graphs and the wave name sit in, one pixel larger.
    p.setPen(QColor(80, 86, 102));
    for (const GraphRect& g : kGraphs) {
        p.fillRect(QRect(g.x, g.y, g.w, g.h), Qt::black);
        p.drawRect(QRect(g.x - 1, g.y - 1, g.w + 1, g.h + 1));
    }
    p.fillRect(QRect(38, 151, 114, 19), Qt::black);
    p.drawRect(QRect(37, 150, 115, 20));

    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kLitColour);
    p.drawText(QRect(14, 4, 200, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ELEMENT %1").arg(element));
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

const Register bg1(kSet, QStringLiteral("halvar_normelt_bg_elt1.png"), [] { return background(1); });
const Register bg2(kSet, QStringLiteral("halvar_normelt_bg_elt2.png"), [] { return background(2); });
const Register bg3(kSet, QStringLiteral("halvar_normelt_bg_elt3.png"), [] { return background(3); });
const Register bg4(kSet, QStringLiteral("halvar_normelt_bg_elt4.png"), [] { return background(4); });
// 29 frames of 26 x 26.
const Register knobImage(kSet, QStringLiteral("halvar_knob1states.png"), [] { return knob(26, 29); });
// 3 frames of 40 x 11.
const Register detailImage(kSet, QStringLiteral("halvar_HLV_DETAIL.png"),
                           [] { return buttonStrip(QSize(40, 11), QStringLiteral("DETAIL"), 3); });

} // namespace
