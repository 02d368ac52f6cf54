#pragma once

// The combined images of the libraries, drawn rather than kept as files.
// Every library that wants images has one set; each image of a set is one
// drawing function. A combined image is a grid of equal frames: categories
// side by side, frames from top to bottom.

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace ImageGen {

struct ImageSpec {
    QString set;   // the library the image belongs to
    QString name;  // file name inside the library's resources
    std::function<QImage()> draw;
};

// All images of all sets, in registration order.
std::vector<ImageSpec>& registry();

struct Register {
    Register(const QString& set, const QString& name, std::function<QImage()> draw)
    {
        registry().push_back({set, name, std::move(draw)});
    }
};

// Stacks frames of one size from top to bottom into one image.
QImage stackFrames(const std::vector<QImage>& frames);
// The image as 8 bits with a colour table and no alpha.
QImage toIndexed(const QImage& image);

} // namespace ImageGen
