// Images of the detail dialogs add-on: the groove and thumb of the
// horizontal faders that stand on the dialogs' grey pages.

#include "drawings.h"
#include "image_set.h"

namespace {

using namespace ImageGen;

const QString kSet = QStringLiteral("detaildialogs");

// The fader on the grey page (192, 192, 192).
const FaderColours kFader{QColor(192, 192, 192), QColor(96, 96, 96),    QColor(24, 24, 28),
                          QColor(112, 112, 112), QColor(240, 240, 240), QColor(240, 240, 244),
                          QColor(150, 152, 160), QColor(0, 160, 170)};

const Register grooveImage(kSet, QStringLiteral("halvar_horzfader.png"), [] { return faderGroove(kFader); });
const Register thumbImage(kSet, QStringLiteral("halvar_horzfaderthumb.png"), [] { return faderThumb(kFader); });

} // namespace
