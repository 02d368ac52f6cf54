// The musician's manual in the running editor: Help > Manual hands the
// desktop the manual built beside the dialogs add-on, and the manual's
// table of the Setup dialog names the fields the dialog shows. (The
// pictures of the manual are drawn by the build itself, tools/pictures.)

#include "SessionRig.h"

#include <registry/registry.h>
#include <winui/winui.h>

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace e2e;

namespace {

using pictures::DialogScripts;

void press(QWidget* in, const char* name)
{
    ASSERT_TRUE(pictures::press(in, QLatin1String(name))) << name;
}

class ManualInTheEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        Registry::setFilePath(files.filePath(QStringLiteral("registry.ini")));
        ASSERT_TRUE(instrument.loaded);
        instrument.sim.fillVoices(7);
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons) {
            boxes << caption + QLatin1Char('|') + text;
            return QMessageBox::No;
        });
        WinUI::setShellOpenHook([this](const QString& path) {
            opened << path;
            return true;
        });
        session = std::make_unique<HostSession>(files.filePath(QStringLiteral("project.corliss")),
                                                files.filePath(QStringLiteral("host.ini")));
        ASSERT_TRUE(session->start()) << session->site->log().join(QLatin1Char('\n')).toStdString();
    }
    void TearDown() override
    {
        session.reset();
        WinUI::setShellOpenHook(nullptr);
        WinUI::setMessageBoxHook(nullptr);
        Registry::setFilePath(QString());
    }

    QAction* menuItem(const QString& menu, const QString& item) const
    {
        return pictures::menuItem(session->editorWindow(), menu, item);
    }
    void trigger(const QString& menu, const QString& item)
    {
        QAction* a = menuItem(menu, item);
        ASSERT_NE(a, nullptr) << item.toStdString();
        a->trigger();
    }
    QTemporaryDir files;
    // A first start: the preset voices of an earlier run are put aside.
    PresetsAside presets;
    Instrument instrument;
    std::unique_ptr<HostSession> session;
    DialogScripts answers;
    QStringList boxes;
    QStringList opened;
};

// The rows of a table of the manual under a heading ("\n## Keys\n"): the
// cells of each row after the table's head.
QList<QStringList> tableUnder(const QString& heading)
{
    QFile text(QStringLiteral(CORLISS_MANUAL_TEXT));
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString manual = QString::fromUtf8(text.readAll());
    const qsizetype from = manual.indexOf(heading);
    if (from < 0)
        return {};
    const qsizetype to = manual.indexOf(QStringLiteral("\n#"), from + 2);
    QList<QStringList> rows;
    bool head = true;
    for (const QString& line : manual.mid(from, to < 0 ? -1 : to - from).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char('|')))
            continue;
        if (line.startsWith(QLatin1String("|---"))) {
            head = false;
            continue;
        }
        if (head)
            continue;
        QStringList cells = line.split(QLatin1Char('|'));
        cells = cells.mid(1, cells.size() - 2);
        for (QString& c : cells)
            c = c.trimmed();
        rows << cells;
    }
    return rows;
}

} // namespace

// Help > Manual asks the desktop to open the manual that the build put
// beside the dialogs add-on, and that file is a document of pages.
TEST_F(ManualInTheEditor, HelpManualOpensTheManualBuiltBesideTheDialogsAddOn)
{
    answers.on(QStringLiteral("PresetReceiveDialog"), [](QDialog* d) { press(d, "CloseButton"); });
    ASSERT_TRUE(waitFor([&] { return !answers.answered().isEmpty(); }, 20000));
    QAction* manual = menuItem(QStringLiteral("&Help"), QStringLiteral("&Manual..."));
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->shortcut(), QKeySequence(QStringLiteral("F1")));
    manual->trigger();
    ASSERT_TRUE(waitFor([&] { return !opened.isEmpty() || !boxes.isEmpty(); }));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(opened.size(), 1);
    const QString expected = QDir(binDir()).filePath(QStringLiteral("Manual.pdf"));
    EXPECT_EQ(QFileInfo(opened.first()).canonicalFilePath(), QFileInfo(expected).canonicalFilePath())
        << opened.first().toStdString();
    QFile pdf(opened.first());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_GE(bytes.count("/Type /Page\n"), 6);
}

// The manual's table of the Setup dialog names only fields the dialog
// shows, each with the label a musician reads there.
TEST_F(ManualInTheEditor, TheSetupTableNamesTheFieldsOfTheSetupDialog)
{
    QStringList named;
    for (const QStringList& row : tableUnder(QStringLiteral("\n### Setup\n")))
        for (const QString& field : row.value(0).split(QLatin1Char(',')))
            named << field.trimmed();
    ASSERT_FALSE(named.isEmpty());

    answers.on(QStringLiteral("PresetReceiveDialog"), [](QDialog* d) { press(d, "CloseButton"); });
    ASSERT_TRUE(waitFor([&] { return !answers.answered().isEmpty(); }, 20000));
    QStringList shown;
    answers.on(QStringLiteral("SetupDialog"), [&](QDialog* d) {
        for (const QLabel* label : d->findChildren<QLabel*>())
            if (label->isVisible())
                shown << label->text().remove(QLatin1Char(':')).trimmed();
        press(d, "CancelButton");
    });
    ASSERT_NO_FATAL_FAILURE(trigger(QStringLiteral("&Setup"), QStringLiteral("Set&up...")));
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
    for (const QString& field : std::as_const(named))
        EXPECT_TRUE(shown.contains(field)) << field.toStdString() << " is not among the dialog's fields: "
                                           << shown.join(QStringLiteral(", ")).toStdString();
}

// The manual's table of keys is the shortcuts of the menus, the host's and
// the editor's: each row's key chooses the item it names, and every item
// with a key has its row.
TEST_F(ManualInTheEditor, TheKeysTableIsTheShortcutsOfTheMenus)
{
    answers.on(QStringLiteral("PresetReceiveDialog"), [](QDialog* d) { press(d, "CloseButton"); });
    ASSERT_TRUE(waitFor([&] { return !answers.answered().isEmpty(); }, 20000));
    // "Menu > Item" of every menu item with a key, by its key.
    QMap<QString, QString> shortcuts;
    for (QMenuBar* bar : {session->window->menuBar(), session->editorWindow()->menuBar()})
        for (QAction* top : bar->actions())
            for (QAction* a : top->menu() ? top->menu()->actions() : QList<QAction*>())
                if (!a->shortcut().isEmpty())
                    shortcuts.insert(a->shortcut().toString(QKeySequence::PortableText),
                                     QString(top->text() + QStringLiteral(" > ") + a->text()).remove(QLatin1Char('&')));
    ASSERT_FALSE(shortcuts.isEmpty());

    QMap<QString, QString> named;
    for (const QStringList& row : tableUnder(QStringLiteral("\n## Keys\n"))) {
        const QString key = QKeySequence(row.value(0)).toString(QKeySequence::PortableText);
        EXPECT_FALSE(key.isEmpty()) << row.join(QLatin1Char('|')).toStdString();
        named.insert(key, row.value(1));
    }
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        EXPECT_EQ(it.value().toStdString(), shortcuts.value(it.key()).toStdString()) << it.key().toStdString();
    for (auto it = shortcuts.cbegin(); it != shortcuts.cend(); ++it)
        EXPECT_TRUE(named.contains(it.key()))
            << it.key().toStdString() << " (" << it.value().toStdString() << ") is not in the manual";
}

int main(int argc, char** argv)
{
    return runAll(argc, argv);
}
