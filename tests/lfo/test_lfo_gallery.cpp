// Pictures of the LFO add-on's four windows bound to a real core, written
// into the build folder for review (run under X for real fonts). Each
// picture must show its window's graphs framed and editable.

#include "GraphPicture.h"
#include "LFOTestSupport.h"

#include <IHalvarVoiceData.h>

#include <QDir>

using namespace lfotest;

TEST(LFOGallery, TheFourWindows)
{
    LFORig rig;
    ASSERT_TRUE(rig.ready()) << rig.lib.error().toStdString();
    ASSERT_TRUE(rig.core.voiceData()->loadToEditBuffer(0, 0, false));
    pump();
    const struct {
        int number;
        const char* file;
        int graphs;
    } shots[] = {{1, "lfo_common_ctrlset.png", 1}, {4, "lfo_user.png", 1}, {2, "lfo_drum_ctrlset.png", 0},
                 {3, "lfo_plugin_ctrlset.png", 0}};
    for (const auto& s : shots) {
        QWidget* w = rig.open(s.number);
        ASSERT_NE(w, nullptr);
        pump(20);
        const QString path = QDir(QStringLiteral(CORLISS_GALLERY_DIR)).filePath(QString::fromLatin1(s.file));
        const QImage shot = w->grab().toImage();
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
        graphpicture::expectEditableGraphs(w, shot, s.graphs);
        // Every control sits inside the window and is shown.
        for (QWidget* c : w->findChildren<QWidget*>())
            if (!c->objectName().isEmpty() && !c->isWindow()) {
                EXPECT_TRUE(c->isVisibleTo(w)) << s.file << " " << c->objectName().toStdString();
            }
    }
}
