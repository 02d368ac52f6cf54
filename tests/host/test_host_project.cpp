// The host's project file as a musician meets it: a file that is not a
// project, or is cut short or damaged, is refused with a message that names
// the file and says why, and neither the editor's state nor the file
// changes; after a failed load, saving asks before it writes over the file.

#include "HostRig.h"

#include <HostProject.h>
#include <HostWindow.h>
#include <ProjectFile.h>

#include <IMemAPI.h>
#include <TDocuSaveLoad.h>

#include <com/stream.h>

#include <QAbstractButton>
#include <QAction>
#include <QDataStream>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray randomBytes(int n)
{
    QByteArray out(n, Qt::Uninitialized);
    QRandomGenerator gen(26);
    for (char& c : out)
        c = char(gen.bounded(256));
    return out;
}

class HostProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(rig.start());
    }

    // The component's whole state, as the host would save it.
    QByteArray state()
    {
        IPersistStream* persist = nullptr;
        EXPECT_EQ(rig.site->component()->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
        IStream* stream = CreateMemoryStream();
        EXPECT_EQ(persist->Save(stream, FALSE), S_OK);
        const QByteArray bytes = MemoryStreamBytes(stream);
        stream->Release();
        persist->Release();
        return bytes;
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A project that the host wrote, to cut and damage.
    QByteArray savedProject()
    {
        const QString p = path("saved.corliss");
        EXPECT_EQ(rig.site->saveProject(p), S_OK);
        return readFile(p);
    }

    QTemporaryDir dir;
    HostRig rig;
};

} // namespace

TEST_F(HostProjectTest, EveryFileThatIsNotAProjectIsRefusedByNameAndChangesNothing)
{
    const QByteArray good = savedProject();
    ASSERT_GT(good.size(), 24);
    // The editor holds a project, as when the user's work is open.
    ASSERT_EQ(rig.site->loadProject(path("saved.corliss")), S_OK);
    QByteArray damaged = good;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    // A good envelope around the component's own layout whose settings
    // read well and whose voice data is garbage: the component takes the
    // settings, then fails, and the host puts its previous state back.
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        out.setByteOrder(QDataStream::BigEndian);
        out << QMap<int, QVariant>{{1, QVariant(QStringLiteral("{00000000-0000-0000-0000-00000000abcd}"))},
                                   {7, QVariant(9)}};
    }
    payload += randomBytes(64);
    QByteArray componentStream("BRKS2000");
    const auto n = quint32(payload.size());
    componentStream.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    const QByteArray badState = ProjectFile::wrap(componentStream + payload);

    struct Case {
        const char* name;
        QByteArray bytes; // written as the file unless a folder or missing
        bool folder;
        bool missing;
        const char* why;
    };
    const Case cases[] = {
        {"random.corliss", randomBytes(3000), false, false, "not a Corliss project"},
        {"notes.txt", QByteArray("Voice ideas for Saturday:\n- warm pad\n- bright bell\n"), false, false,
         "holds text"},
        {"empty.corliss", QByteArray(), false, false, "is empty"},
        {"short.corliss", good.left(good.size() - 10), false, false, "cut short"},
        {"header.corliss", good.left(15), false, false, "cut short"},
        {"damaged.corliss", damaged, false, false, "damaged"},
        {"folder.corliss", QByteArray(), true, false, "folder"},
        {"missing.corliss", QByteArray(), false, true, "does not exist"},
        {"garbage-state.corliss", badState, false, false, "could not take the state"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        if (c.folder)
            ASSERT_TRUE(QDir().mkdir(file));
        else if (!c.missing)
            writeFile(file, c.bytes);
        const QByteArray before = state();

        HostProject project(rig.site, file);
        QStringList reported;
        project.setReport([&](const QString& m) { reported << m; });
        const bool loaded = project.load();

        if (c.missing) {
            // A project that is not there yet is a new one, said without alarm.
            EXPECT_TRUE(loaded);
            EXPECT_TRUE(reported.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(file));
            QString why;
            EXPECT_EQ(rig.site->loadProject(file, &why), S_FALSE);
            EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
        } else {
            EXPECT_FALSE(loaded);
            ASSERT_EQ(reported.size(), 1);
            EXPECT_TRUE(reported[0].contains(file)) << reported[0].toStdString();
            EXPECT_TRUE(reported[0].contains(QLatin1String(c.why))) << reported[0].toStdString();
            EXPECT_FALSE(reported[0].contains(QLatin1String("0x"))) << reported[0].toStdString();
            EXPECT_TRUE(project.loadFailed());
        }
        EXPECT_EQ(state(), before);
        if (c.folder)
            EXPECT_TRUE(QFileInfo(file).isDir());
        else if (!c.missing)
            EXPECT_EQ(readFile(file), c.bytes);
    }
}

TEST_F(HostProjectTest, AProjectTheHostSavedLoadsAndSoDoesOneSavedBeforeTheEnvelope)
{
    const QString file = path("round.corliss");
    ASSERT_EQ(rig.site->saveProject(file), S_OK);
    const ProjectFile::Contents contents = ProjectFile::read(file);
    ASSERT_EQ(contents.outcome, ProjectFile::Outcome::Loaded) << contents.reason.toStdString();
    HostProject project(rig.site, file);
    EXPECT_TRUE(project.load()) << project.lastMessage().toStdString();
    EXPECT_FALSE(project.loadFailed());

    // Earlier hosts wrote the component's stream alone.
    const QString bare = path("bare.corliss");
    writeFile(bare, contents.state);
    HostProject old(rig.site, bare);
    EXPECT_TRUE(old.load()) << old.lastMessage().toStdString();
}

TEST_F(HostProjectTest, ACopySavedWithoutClearingKeepsTheChangesMarked)
{
    IMemAPI* api = rig.component()->memAPI();
    ASSERT_NE(api, nullptr);
    auto* doc = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(api->MAPI_qself());
    ASSERT_NE(doc, nullptr);
    IPersistStream* persist = nullptr;
    ASSERT_EQ(rig.site->component()->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
    doc->DSL_setDocumentDirty(true);
    ASSERT_EQ(persist->IsDirty(), S_OK);
    EXPECT_FALSE(state().isEmpty());
    EXPECT_EQ(persist->IsDirty(), S_OK);
    IStream* stream = CreateMemoryStream();
    EXPECT_EQ(persist->Save(stream, TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), E_FAIL);
    stream->Release();
    persist->Release();
}

TEST_F(HostProjectTest, SavingAfterAFailedLoadAsksFirstAndKeepsTheFileWhenTheAnswerIsNo)
{
    const QString file = path("mine.corliss");
    const QByteArray userFile = randomBytes(500);
    writeFile(file, userFile);
    HostProject project(rig.site, file);
    ASSERT_FALSE(project.load());

    QStringList asked;
    project.setConfirm([&](const QString& q) {
        asked << q;
        return false;
    });
    EXPECT_FALSE(project.save());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(file));
    EXPECT_TRUE(asked[0].contains(QLatin1String("not a Corliss project")));
    EXPECT_EQ(readFile(file), userFile);

    // Without anyone to ask, the file is never written over.
    project.setConfirm(nullptr);
    EXPECT_FALSE(project.save());
    EXPECT_EQ(readFile(file), userFile);

    project.setConfirm([&](const QString& q) {
        asked << q;
        return true;
    });
    EXPECT_TRUE(project.save());
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(ProjectFile::read(file).outcome, ProjectFile::Outcome::Loaded);
    // Once saved, the file is the editor's own: no more questions.
    EXPECT_TRUE(project.save());
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(HostProjectTest, TheWindowsSaveCommandAsksInAMessageBoxAfterAFailedLoad)
{
    const QString file = path("kept.corliss");
    const QByteArray userFile("just some words, not a project\n");
    writeFile(file, userFile);
    HostWindow window(file);
    window.setSite(rig.site);
    HostProject project(rig.site, file);
    ASSERT_FALSE(project.load());
    window.setProject(&project);
    window.show();

    QAction* save = nullptr;
    for (QAction* a : window.menuBar()->findChildren<QAction*>())
        if (a->shortcut() == QKeySequence(QKeySequence::Save))
            save = a;
    ASSERT_NE(save, nullptr);

    QString question;
    QTimer::singleShot(0, [&] {
        pumpUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; });
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        question = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    save->trigger();
    EXPECT_TRUE(question.contains(file)) << question.toStdString();
    EXPECT_EQ(readFile(file), userFile);
    EXPECT_TRUE(window.statusText().contains(QLatin1String("not saved"))) << window.statusText().toStdString();
}

TEST(HostWindowStatus, AMenuHintDoesNotEraseTheStatusLine)
{
    HostWindow window(QStringLiteral("/nowhere/project.corliss"));
    window.show();
    window.showStatus(QStringLiteral("The MIDI input \"X\" could not be opened."));
    QStatusTipEvent hint(QStringLiteral("Save the project"));
    QApplication::sendEvent(&window, &hint);
    QStatusTipEvent cleared{QString()};
    QApplication::sendEvent(&window, &cleared);
    pump();
    EXPECT_EQ(window.statusText(), QStringLiteral("The MIDI input \"X\" could not be opened."));
    auto* label = window.statusBar()->findChild<QLabel*>(QStringLiteral("hostStatus"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
}


