// corliss_manual SOURCE.md OUTPUT.pdf [--pictures FOLDER] [--pages FOLDER]
//
// Lays out the manual's Markdown text with its pictures on A4 pages and
// writes them with Qt's PDF writer. The pictures' file names are taken
// relative to the --pictures folder (the build draws them there), else to
// the source. With --pages every page is also drawn into FOLDER as
// page-N.png, from the same layout, to look at without a PDF viewer.
// A missing picture or an unreadable source is an error: the PDF is then
// not written, and one written before stays as it was.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>

#include <algorithm>
#include <cstdio>

namespace {

// The page in device pixels at the writer's resolution.
constexpr int kDpi = 96;
constexpr qreal kMargin = 72;       // 19 mm around the text
constexpr qreal kFooterGap = 28;    // between the text and the page number
const char* const kTitle = "Corliss Voice Editor - Manual";

int fail(const QString& message)
{
    std::fprintf(stderr, "corliss_manual: %s\n", qPrintable(message));
    return 1;
}

// Every picture of the text loaded from the source's folder and made to
// fit the text's width and a page's height. Empty when all were found,
// else the names that were not.
QStringList placePictures(QTextDocument& doc, const QDir& folder, qreal width, qreal height)
{
    QStringList missing;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QImage picture(folder.filePath(image.name()));
            if (picture.isNull()) {
                missing << image.name();
                continue;
            }
            doc.addResource(QTextDocument::ImageResource, QUrl(image.name()), picture);
            const qreal scale = std::min({1.0, width / picture.width(), height / picture.height()});
            image.setWidth(picture.width() * scale);
            image.setHeight(picture.height() * scale);
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
    return missing;
}

// Tables with thin single rules, as a printed page has them.
void styleTables(QTextDocument& doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextTable* table = cursor.currentTable();
        if (!table || table->format().cellSpacing() == 0)
            continue;
        QTextTableFormat format = table->format();
        format.setCellSpacing(0);
        format.setCellPadding(3);
        format.setBorder(1);
        format.setBorderBrush(QColor(150, 150, 150));
        format.setBorderCollapse(true);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        table->setFormat(format);
    }
}

// One piece of the text's top level: a paragraph or a table.
struct Piece {
    QTextBlock block;
    QTextTable* table = nullptr;
};

QRectF rectOf(QTextDocument& doc, const Piece& p)
{
    return p.table ? doc.documentLayout()->frameBoundingRect(p.table) : doc.documentLayout()->blockBoundingRect(p.block);
}

bool holdsPicture(const QTextBlock& block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            return true;
    return false;
}

void breakBefore(QTextDocument& doc, const Piece& p)
{
    if (p.table) {
        QTextTableFormat format = p.table->format();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        p.table->setFormat(format);
        return;
    }
    QTextBlockFormat format = p.block.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextCursor(p.block).setBlockFormat(format);
    (void)doc;
}

// Keeps together what a reader takes in at one look: a heading with what
// follows it, a picture with its caption, a table whole and the line that
// introduces it. A group that would straddle two pages starts on the next
// one instead.
void keepTogether(QTextDocument& doc, qreal pageHeight, qreal textHeight)
{
    QList<Piece> pieces;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            pieces << Piece{QTextBlock(), table};
        else if (it.currentBlock().isValid())
            pieces << Piece{it.currentBlock(), nullptr};
    }
    const auto keptWithNext = [&pieces](int i) {
        const Piece& p = pieces[i];
        const bool nextIsTable = i + 1 < pieces.size() && pieces[i + 1].table;
        return !p.table && i + 1 < pieces.size()
               && (p.block.blockFormat().headingLevel() > 0 || holdsPicture(p.block)
                   || (nextIsTable && p.block.text().trimmed().endsWith(QLatin1Char(':'))));
    };
    for (int i = 0; i < pieces.size(); ++i) {
        int last = i;
        while (keptWithNext(last))
            ++last;
        const QRectF top = rectOf(doc, pieces[i]);
        const QRectF bottom = rectOf(doc, pieces[last]);
        const int firstPage = int(top.top() / pageHeight);
        const int lastPage = int((bottom.bottom() - 1) / pageHeight);
        if (firstPage != lastPage && bottom.bottom() - top.top() < textHeight)
            breakBefore(doc, pieces[i]);
    }
}

// Draws page `index` (0-based) of the laid-out document.
void drawPage(QPainter& painter, QTextDocument& doc, int index, int count, const QSizeF& page)
{
    painter.save();
    painter.translate(0, -index * page.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, index * page.height(), page.width(), page.height());
    painter.setClipRect(context.clip);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();

    QFont small(doc.defaultFont());
    small.setPointSizeF(small.pointSizeF() * 0.8);
    painter.setFont(small);
    painter.setPen(QColor(90, 90, 90));
    const QRectF footer(kMargin, page.height() - kMargin + kFooterGap / 2, page.width() - 2 * kMargin, kMargin / 2);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(kTitle));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignTop, QStringLiteral("%1 / %2").arg(index + 1).arg(count));
}

} // namespace

int main(int argc, char** argv)
{
    // Written during the build: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = app.arguments().mid(1);
    // Takes "--name FOLDER" out of the arguments; false when the folder is
    // missing.
    const auto folderOption = [&args](const QString& name, QString* folder) {
        const int at = static_cast<int>(args.indexOf(name));
        if (at < 0)
            return true;
        if (at + 1 >= args.size())
            return false;
        *folder = args.at(at + 1);
        args.remove(at, 2);
        return true;
    };
    QString pagesFolder;
    QString picturesFolder;
    if (!folderOption(QStringLiteral("--pages"), &pagesFolder))
        return fail(QStringLiteral("--pages needs a folder"));
    if (!folderOption(QStringLiteral("--pictures"), &picturesFolder))
        return fail(QStringLiteral("--pictures needs a folder"));
    if (args.size() != 2)
        return fail(QStringLiteral("usage: corliss_manual SOURCE.md OUTPUT.pdf [--pictures FOLDER] [--pages FOLDER]"));
    const QString sourcePath = args.at(0);
    const QString outputPath = args.at(1);
    const QDir pictures = picturesFolder.isEmpty() ? QFileInfo(sourcePath).absoluteDir() : QDir(picturesFolder);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(sourcePath, source.errorString()));
    const QString text = QString::fromUtf8(source.readAll());
    if (text.trimmed().isEmpty())
        return fail(QStringLiteral("%1 holds no text").arg(sourcePath));

    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));
    QPdfWriter writer(&output);
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QString::fromLatin1(kTitle));
    writer.setCreator(QStringLiteral("corliss_manual"));
    const QSizeF page(writer.width(), writer.height());

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    doc.setDefaultStyleSheet(QString());
    doc.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    const qreal textWidth = page.width() - 2 * kMargin;
    const qreal textHeight = page.height() - 2 * kMargin;
    const QStringList missing = placePictures(doc, pictures, textWidth, textHeight * 0.9);
    if (!missing.isEmpty()) {
        output.cancelWriting();
        return fail(QStringLiteral("pictures not found in %1: %2").arg(pictures.path(), missing.join(QStringLiteral(", "))));
    }
    styleTables(doc);
    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    frame.setMargin(kMargin);
    doc.rootFrame()->setFrameFormat(frame);
    doc.setPageSize(page);
    keepTogether(doc, page.height(), textHeight);
    const int count = doc.pageCount();

    QPainter painter;
    if (!painter.begin(&writer)) {
        output.cancelWriting();
        return fail(QStringLiteral("cannot start the PDF %1").arg(outputPath));
    }
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            writer.newPage();
        drawPage(painter, doc, i, count, page);
    }
    painter.end();
    if (!output.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));

    if (!pagesFolder.isEmpty()) {
        QDir().mkpath(pagesFolder);
        for (int i = 0; i < count; ++i) {
            QImage image((page * 2).toSize(), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(2, 2);
            drawPage(p, doc, i, count, page);
            p.end();
            if (!image.save(QDir(pagesFolder).filePath(QStringLiteral("page-%1.png").arg(i + 1))))
                return fail(QStringLiteral("cannot write the pages into %1").arg(pagesFolder));
        }
    }
    std::printf("corliss_manual: %d pages written to %s\n", count, qPrintable(outputPath));
    return 0;
}
