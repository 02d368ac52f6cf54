// The manual's tool: what it writes from a source with pictures, how it
// refuses a bad source without touching a manual written before, and the
// manual that the build put beside the dialogs add-on with the pictures it
// drew; and the README's copies of those pictures.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString errors;
};

ToolRun runTool(const QStringList& args)
{
    QProcess tool;
    tool.start(QStringLiteral(CORLISS_MANUAL_TOOL), args);
    ToolRun r;
    if (!tool.waitForFinished(60000))
        return r;
    r.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    r.errors = QString::fromLocal8Bit(tool.readAllStandardError());
    return r;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

int pages(const QByteArray& pdf)
{
    return int(pdf.count("/Type /Page\n"));
}

int images(const QByteArray& pdf)
{
    return int(pdf.count("/Subtype /Image"));
}

// A picture of one colour, as the tool reads any PNG.
bool picture(const QString& path, const QSize& size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

class ManualTool : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ManualTool, WritesEveryPageWithItsPicturesScaledToThePage)
{
    ASSERT_TRUE(picture(path("wide.png"), QSize(2400, 300), Qt::darkBlue));
    ASSERT_TRUE(picture(path("small.png"), QSize(120, 90), Qt::darkRed));
    QByteArray text = "# A manual\n\n![a wide window](wide.png)\n\n";
    for (int i = 0; i < 150; ++i)
        text += "A paragraph of the manual that takes a line or two of the page, so that there are pages.\n\n";
    text += "| key | what |\n|---|---|\n| F1 | the manual |\n\n![a small one](small.png)\n";
    ASSERT_TRUE(write(path("manual.md"), text));

    const ToolRun r = runTool({path("manual.md"), path("out.pdf"), QStringLiteral("--pages"), path("pages")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    const QByteArray pdf = bytesOf(path("out.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const int count = pages(pdf);
    EXPECT_GE(count, 3);
    EXPECT_EQ(images(pdf), 2);

    // The pages drawn for looking at are the PDF's pages: as many, with the
    // wide picture inside the page and the text on white.
    EXPECT_EQ(QDir(path("pages")).entryList({QStringLiteral("page-*.png")}).size(), count);
    const QImage first(QDir(path("pages")).filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(first.isNull());
    int blueColumns = 0;
    for (int x = 0; x < first.width(); ++x)
        for (int y = 0; y < first.height(); y += 4)
            if (first.pixelColor(x, y) == QColor(Qt::darkBlue)) {
                ++blueColumns;
                break;
            }
    EXPECT_GT(blueColumns, first.width() / 2) << "the wide picture fills the text's width";
    EXPECT_LT(blueColumns, first.width() - first.width() / 10) << "and stays inside the margins";
    EXPECT_EQ(first.pixelColor(2, 2), QColor(Qt::white));
}

TEST_F(ManualTool, ABadSourceWritesNothingAndKeepsTheManualThere)
{
    ASSERT_TRUE(picture(path("here.png"), QSize(40, 30), Qt::gray));
    ASSERT_TRUE(write(path("missing.md"), "# M\n\n![here](here.png)\n\n![gone](gone.png)\n"));
    ASSERT_TRUE(write(path("empty.md"), "\n  \n"));
    const QByteArray before = "an older manual";
    struct Case {
        const char* name;
        QStringList args;
        const char* says;
    } cases[] = {
        {"a missing picture", {path("missing.md"), path("kept.pdf")}, "gone.png"},
        {"no source", {path("nothing.md"), path("kept.pdf")}, "cannot read"},
        {"an empty source", {path("empty.md"), path("kept.pdf")}, "holds no text"},
        {"no output named", {path("missing.md")}, "usage"},
        {"--pages without a folder", {path("missing.md"), path("kept.pdf"), QStringLiteral("--pages")}, "--pages"},
        {"--pictures without a folder", {path("missing.md"), path("kept.pdf"), QStringLiteral("--pictures")},
         "--pictures"},
        {"a picture only beside the source", {path("missing.md"), path("kept.pdf"), QStringLiteral("--pictures"), path("none")},
         "here.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(write(path("kept.pdf"), before));
        const ToolRun r = runTool(c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.errors.contains(QLatin1String(c.says))) << r.errors.toStdString();
        EXPECT_EQ(bytesOf(path("kept.pdf")), before);
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("kept.pdf.*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// Whether a page drawn by the tool shows a table's rule: a long run of
// grey (text has no such runs).
bool showsATableRule(const QImage& page)
{
    for (int y = 0; y < page.height(); ++y) {
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            run = c.red() == c.green() && c.green() == c.blue() && c.red() > 60 && c.red() < 245 ? run + 1 : 0;
            if (run > page.width() / 3)
                return true;
        }
    }
    return false;
}

// A table, with its heading and the line that introduces it, is never
// parted by a page's end, wherever the text before it ends.
TEST_F(ManualTool, KeepsATableWithItsHeadingOnOnePage)
{
    QByteArray table = "## Keys\n\nThe keys:\n\n| key | what |\n|---|---|\n";
    for (int r = 0; r < 12; ++r)
        table += "| Ctrl+" + QByteArray::number(r) + " | a command |\n";
    for (int lines = 30; lines <= 90; lines += 6) {
        SCOPED_TRACE(lines);
        QByteArray text = "# M\n\n";
        for (int i = 0; i < lines; ++i)
            text += "A line.\n\n";
        ASSERT_TRUE(write(path("manual.md"), text + table));
        QDir(path("pages")).removeRecursively();
        const ToolRun r = runTool({path("manual.md"), path("out.pdf"), QStringLiteral("--pages"), path("pages")});
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        int ruled = 0;
        for (const QString& page : QDir(path("pages")).entryList({QStringLiteral("page-*.png")}))
            ruled += showsATableRule(QImage(QDir(path("pages")).filePath(page)));
        EXPECT_EQ(ruled, 1);
    }
}

TEST_F(ManualTool, TakesThePicturesFromThePicturesFolder)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("drawn")));
    ASSERT_TRUE(picture(path("drawn/window.png"), QSize(200, 100), Qt::darkGreen));
    ASSERT_TRUE(write(path("manual.md"), "# M\n\n![a window](window.png)\n"));
    const ToolRun r =
        runTool({path("manual.md"), path("out.pdf"), QStringLiteral("--pictures"), path("drawn")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(images(bytesOf(path("out.pdf"))), 1);
}

namespace {

// The pictures a text shows, by the file names it gives them: Markdown
// images whose name starts with `prefix` (which is dropped).
QStringList picturesNamed(const QString& text, const QString& prefix = QString())
{
    QStringList named;
    const QRegularExpression image(QStringLiteral(R"(!\[[^\]]*\]\(([^)]+\.png)\))"));
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (name.startsWith(prefix))
            named << name.mid(prefix.size());
    }
    named.removeDuplicates();
    named.sort();
    return named;
}

QString sourceFile(const QString& relative)
{
    return QString::fromUtf8(bytesOf(qEnvironmentVariable("CORLISS_SOURCE_DIR") + QLatin1Char('/') + relative));
}

} // namespace

// The manual of the build: beside the dialogs add-on, whose Help menu
// looks for it there, with every picture its source names as the build
// drew it; the source keeps no pictures of its own, which would go stale.
TEST(BuiltManual, LiesBesideTheDialogsAddOnWithThePicturesTheBuildDrew)
{
    const QDir bin(qEnvironmentVariable("CORLISS_BIN_DIR"));
    ASSERT_TRUE(bin.exists(QStringLiteral("libcorliss_tlm21_editor_dialogs_addon.so")));
    const QByteArray pdf = bytesOf(bin.filePath(QStringLiteral("Manual.pdf")));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_GE(pages(pdf), 6);

    const QStringList named = picturesNamed(sourceFile(QStringLiteral("docs/manual/manual.md")));
    ASSERT_FALSE(named.isEmpty());
    EXPECT_EQ(images(pdf), named.size());
    const QDir drawn(QStringLiteral(CORLISS_PICTURES_DIR));
    for (const QString& name : named) {
        const QImage shown(drawn.filePath(name));
        EXPECT_FALSE(shown.isNull()) << name.toStdString() << " is not drawn in " << drawn.path().toStdString();
        EXPECT_GE(shown.width(), 200) << name.toStdString();
    }
    const QDir docs(qEnvironmentVariable("CORLISS_SOURCE_DIR") + QStringLiteral("/docs/manual"));
    EXPECT_TRUE(docs.entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty());
}

// The README's pictures are copies of what the build draws, so a window
// that changes fails here until they are drawn again with
// `cmake --build build --target corliss_readme_pictures`. Colours may differ
// by the little that another processor's drawing routines round
// differently; a text, value or line that changed does not pass.
TEST(ReadmePictures, AreThePicturesTheBuildDraws)
{
    const QStringList named = picturesNamed(sourceFile(QStringLiteral("README.md")), QStringLiteral("docs/"));
    ASSERT_FALSE(named.isEmpty());
    const QDir docs(qEnvironmentVariable("CORLISS_SOURCE_DIR") + QStringLiteral("/docs"));
    const QDir drawn(QStringLiteral(CORLISS_PICTURES_DIR));
    // Exact: the build draws the same bytes on every machine set up by the
    // install step, so any pixel that differs is a picture gone stale.
    for (const QString& name : named) {
        SCOPED_TRACE(name.toStdString());
        const QImage kept = QImage(docs.filePath(name)).convertToFormat(QImage::Format_RGB32);
        const QImage now = QImage(drawn.filePath(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(now.isNull()) << "the build draws no " << name.toStdString();
        ASSERT_FALSE(kept.isNull()) << "docs/ has no " << name.toStdString();
        ASSERT_EQ(kept.size(), now.size()) << "refresh with: cmake --build build --target corliss_readme_pictures";
        int differ = 0;
        QRect where;
        for (int y = 0; y < now.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(kept.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(now.constScanLine(y));
            for (int x = 0; x < now.width(); ++x) {
                if (qRgb(qRed(a[x]), qGreen(a[x]), qBlue(a[x])) != qRgb(qRed(b[x]), qGreen(b[x]), qBlue(b[x]))) {
                    ++differ;
                    where |= QRect(x, y, 1, 1);
                }
            }
        }
        EXPECT_EQ(differ, 0) << "pixels differ within (" << where.x() << "," << where.y() << " " << where.width() << "x"
                             << where.height() << "); refresh with: cmake --build build --target corliss_readme_pictures";
    }
}
