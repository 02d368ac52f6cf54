/*
 * Keeps the one list that Register objects fill, stacks frames into one image and reduces images
 * to 8 bits.
 */
#include "image_set.h"

#include <QPainter>

namespace ImageGen {

std::vector<ImageSpec>& registry()
{
    // Built on the first call, so Register globals in other source files can append before main,
    // whatever their initialisation order.
    static std::vector<ImageSpec> all;
    return all;
}

QImage stackFrames(const std::vector<QImage>& frames)
{
    if (frames.empty())
        return {};
    const QSize frame = frames.front().size();
    QImage all(frame.width(), frame.height() * int(frames.size()), QImage::Format_RGB32);
    all.fill(Qt::black);
    QPainter p(&all);
    for (size_t i = 0; i < frames.size(); ++i)
        p.drawImage(0, int(i) * frame.height(), frames[i]);
    return all;
}

QImage toIndexed(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
}

} // namespace ImageGen
