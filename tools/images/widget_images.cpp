// Images of the widget library: the knob, and the groove and thumb of the
// horizontal fader.

#include "drawings.h"
#include "image_set.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

using namespace ImageGen;

const QString kSet = QStringLiteral("widgets");

// The fader on the dark panel.
const FaderColours kFader{QColor(46, 49, 60),    QColor(120, 124, 138), QColor(12, 12, 15),
                          QColor(8, 8, 10),      QColor(104, 108, 122), QColor(226, 228, 234),
                          QColor(138, 141, 152), QColor(40, 40, 46)};

const Register knob29(kSet, QStringLiteral("halvar_knob1states.png"), [] { return knob(26, 29); });
const Register groove(kSet, QStringLiteral("halvar_horzfader.png"), [] { return faderGroove(kFader); });
const Register thumb(kSet, QStringLiteral("halvar_horzfaderthumb.png"), [] { return faderThumb(kFader); });

} // namespace
