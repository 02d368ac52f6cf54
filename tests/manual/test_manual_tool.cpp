// The manual's tool: what it writes from a source with pictures, how it
// refuses a bad source without touching a manual written before, and the
// manual that the build put beside the dialogs add-on.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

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

// The manual of the build: beside the dialogs add-on, whose Help menu
// looks for it there, with every picture its source names, and no
// picture under docs/manual that the text does not use.
TEST(BuiltManual, LiesBesideTheDialogsAddOnWithAllItsPictures)
{
    const QDir bin(qEnvironmentVariable("CORLISS_BIN_DIR"));
    ASSERT_TRUE(bin.exists(QStringLiteral("libcorliss_tlm21_editor_dialogs_addon.so")));
    const QByteArray pdf = bytesOf(bin.filePath(QStringLiteral("Manual.pdf")));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_GE(pages(pdf), 6);

    const QDir docs(qEnvironmentVariable("CORLISS_SOURCE_DIR") + QStringLiteral("/docs/manual"));
    const QString source = QString::fromUtf8(bytesOf(docs.filePath(QStringLiteral("manual.md"))));
    QStringList named;
    const QRegularExpression image(QStringLiteral(R"(!\[[^\]]*\]\(([^)]+)\))"));
    for (auto it = image.globalMatch(source); it.hasNext();)
        named << it.next().captured(1);
    named.removeDuplicates();
    EXPECT_EQ(images(pdf), named.size());
    QStringList onDisk = docs.entryList({QStringLiteral("*.png")}, QDir::Files);
    named.sort();
    onDisk.sort();
    EXPECT_EQ(onDisk, named);
}
