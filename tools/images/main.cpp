// Draws the combined images of one library into a folder, together with the
// Qt resource file that names them:
//   corliss_image_gen <set> <output folder> <resource prefix> <qrc file name>
// Text needs a GUI application; the offscreen platform serves a build
// without a display.

#include "image_set.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <set> <output folder> <resource prefix> <qrc file name>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QString set = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QString prefix = QString::fromLocal8Bit(argv[3]);
    const QString qrcName = QString::fromLocal8Bit(argv[4]);
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    QString qrc;
    QTextStream q(&qrc);
    q << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"" << prefix << "\">\n";
    int count = 0;
    for (const ImageGen::ImageSpec& spec : ImageGen::registry()) {
        if (spec.set != set)
            continue;
        const QImage image = spec.draw();
        if (image.isNull() || !image.save(out.filePath(spec.name), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(spec.name)));
            return 1;
        }
        q << "  <file>" << spec.name << "</file>\n";
        ++count;
    }
    q << "</qresource>\n</RCC>\n";
    if (count == 0) {
        std::fprintf(stderr, "no images in set %s\n", qPrintable(set));
        return 1;
    }

    QFile f(out.filePath(qrcName));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return 1;
    }
    return 0;
}
