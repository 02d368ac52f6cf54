#include "NS_Utilities.h"

#include <winui/winui.h>

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace NS_Utilities {

bool mainThreadRunning()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void milisecondDelay(long ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

ButtonState modifierState()
{
    return WinUI::keyboardModifierBits() & (ShiftButton | ControlButton | AltButton);
}

bool cancelPopupWidgets()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    if (mainThreadRunning()) {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    return QApplication::activePopupWidget() == nullptr;
}

bool aborted(long hr)
{
    // The plain "cancelled by the user" code, or E_ABORT; the HRESULT form
    // of 1223 does not count.
    return hr == 1223 || hr == static_cast<long>(E_ABORT) || hr == 0x80004004L;
}

QString moduleLocation(HINSTANCE module)
{
    return WinUI::moduleFileOf(module);
}

bool LaunchHelpSystem(const QString& path, QWidget*)
{
    if (path.isEmpty())
        return false;
    return WinUI::shellOpen(path);
}

void ShowHelpDocumentation(const QString& caption, QWidget* parent, const QString& fileName, HINSTANCE module)
{
    const QString modulePath = moduleLocation(module);
    QString path;
    if (!modulePath.isEmpty())
        path = QFileInfo(modulePath).dir().filePath(fileName);
    if (path.isEmpty() || !LaunchHelpSystem(path, nullptr)) {
        const QFileInfo document(path);
        // Re-installing would not help a document that is there: what is
        // missing then is a program that shows it.
        const QString advice = !path.isEmpty() && document.isFile()
                                   ? QStringLiteral("No program to show it was found; the document is in \"%2\".")
                                         .arg(QDir::toNativeSeparators(document.absolutePath()))
                                   : QStringLiteral("Please try re-installing the package.");
        WinUI::messageBox(parent, QMessageBox::Warning, caption,
                          QStringLiteral("Failed to load \"%1\" help document.\r\n").arg(path) + advice);
    }
}

void enumDirectory(QDir& dir, QStringList& out, bool recursive)
{
    dir.setFilter(QDir::Dirs | QDir::Files | QDir::NoSymLinks);
    const QString listed = QDir::cleanPath(dir.absolutePath());
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo& fi : entries) {
        if (fi.isFile()) {
            out << fi.absoluteFilePath();
        } else if (fi.isDir() && recursive) {
            // "." and ".." clean to the listed folder or its parent: skipped.
            const QString sub = QDir::cleanPath(fi.absoluteFilePath());
            if (sub.length() > listed.length() && sub != listed) {
                QDir child(sub + QLatin1Char('/'));
                child.setSorting(QDir::Name | QDir::IgnoreCase);
                enumDirectory(child, out, recursive);
            }
        }
    }
}

int numberOfWidgets(QWidget* w)
{
    if (w)
        return 1 + static_cast<int>(w->findChildren<QWidget*>().size());
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    return static_cast<int>(QApplication::allWidgets().size());
}

QWidget* checkForSystemLimit(QWidget* w, const char* caption, bool quiet)
{
    if (!mainThreadRunning())
        return w;
    if (WinUI::windowHandleCount() <= kSystemWindowLimit)
        return w;
    delete w;
    if (!quiet) {
        WinUI::messageBox(nullptr, QMessageBox::Warning, QString::fromUtf8(caption ? caption : ""),
                          QStringLiteral("No more editor windows can be opened at this time.\n\n"
                                         "Please try closing other windows, and try again."));
    }
    return nullptr;
}

void hideShowWidgets(bool hide, QWidget* w, bool dispose)
{
    if (!w)
        return;
    QWidget* cover = w->findChild<QWidget*>(QLatin1String(kDisabledCoverName), Qt::FindDirectChildrenOnly);
    if (dispose && cover) {
        delete cover;
        cover = nullptr;
    }
    if (hide && dispose) {
        w->deleteLater();
        return;
    }
    if (hide) {
        if (!cover) {
            cover = new QWidget(w);
            cover->setObjectName(QLatin1String(kDisabledCoverName));
            cover->hide();
        }
        if (!cover->isVisible()) {
            QPixmap snapshot;
            createDisabledImage(w, &snapshot);
            cover->setGeometry(0, 0, w->width(), w->height());
            QPalette pal = cover->palette();
            pal.setBrush(QPalette::Window, QBrush(snapshot));
            cover->setPalette(pal);
            cover->setAutoFillBackground(true);
            for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (child != cover)
                    child->hide();
            cover->show();
            cover->raise();
        }
        return;
    }
    if (dispose) {
        w->show();
        return;
    }
    if (cover)
        cover->hide();
    for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != cover)
            child->show();
}

QPixmap loadPixmap(const QString& name)
{
    QPixmap pm(QStringLiteral(":/") + name);
    if (pm.isNull())
        pm = QPixmap(QStringLiteral("./images/") + name);
    return pm;
}

void drawPartialPixmap(QPainter& p, const QPoint& cell, const QPixmap& pm, const QSize& grid, const QPoint* at)
{
    const int columns = grid.width();
    const int rows = grid.height();
    if (pm.isNull() || columns <= 0 || rows <= 0 || cell.y() < 0 || cell.y() >= rows)
        return;
    const int fw = pm.width() / columns;
    const int fh = pm.height() / rows;
    const QPoint target = at ? *at : QPoint(0, 0);
    p.drawPixmap(target, pm, QRect(cell.x() * fw, cell.y() * fh, fw, fh));
}

QImage applyGreyTransformation(const QPixmap& pm)
{
    QImage img = pm.toImage();
    if (img.isNull())
        return img;
    if (img.depth() != 32)
        img = img.convertToFormat(QImage::Format_ARGB32);
    if (img.sizeInBytes() % 4 != 0)
        return img;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            int grey = (56 * qRed(c) + 33 * qGreen(c) + 11 * qBlue(c)) / 100;
            grey = std::max(grey, 50);
            line[x] = qRgb(grey, grey, grey);
        }
    }
    return img;
}

QImage applyFocusHilite(const QColor& colour, const QPixmap& pm)
{
    QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    if (img.isNull())
        return img;
    if (colour.red() == 0 && colour.green() == 0 && colour.blue() == 0) {
        QPainter p(&img);
        p.setPen(QColor(0, 0, 0));
        p.drawRect(0, 0, img.width() - 1, img.height() - 1);
        p.setPen(QColor(60, 60, 60));
        p.drawRect(1, 1, img.width() - 3, img.height() - 3);
        return img;
    }
    int h, s, v;
    colour.getHsv(&h, &s, &v);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = QColor::fromRgba(line[x]);
            int hp, sp, vp;
            c.getHsv(&hp, &sp, &vp);
            // A grey colour has no hue (-1), and so tints nothing.
            QColor n = QColor::fromHsv(h, s + (255 - s) * sp / 255, vp, qAlpha(line[x]));
            line[x] = n.rgba();
        }
    }
    return img;
}

void createDisabledImage(QWidget* w, QPixmap* out)
{
    if (!w || !out)
        return;
    QImage img = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            int h, s, v;
            QColor::fromRgb(line[x]).getHsv(&h, &s, &v);
            s = std::clamp(s - static_cast<int>(0.85 * s), 0, 255);
            v = std::clamp(v + static_cast<int>(0.65 * (255 - v)), 0, 255);
            line[x] = QColor::fromHsv(h, s, v).rgb();
        }
    }
    *out = QPixmap::fromImage(img);
}

} // namespace NS_Utilities
