// Auditioning voices of an imported file in our host, against the simulated
// instrument: a voice goes out and the monitor window closes at 100; a voice
// whose converted data no bulk dump can carry is refused with a message that
// names it, and nothing reaches the instrument. Under an X display the
// screen with the message is kept as a picture in this folder.

#include "SessionRig.h"
#include "converter_fixture.h"

#include <registry/registry.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>

using namespace e2e;

namespace {

void keepPicture(const QPixmap& picture, const char* name)
{
    picture.save(QDir(QStringLiteral(CORLISS_SCREENS_DIR)).filePath(QLatin1String(name)));
}

template <class W>
W* named(QObject* parent, const char* name)
{
    return parent ? parent->findChild<W*>(QLatin1String(name)) : nullptr;
}

// The visible top-level widget of that class and object name, if any.
template <class W>
W* shown(const char* objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<W*>(w); t && t->isVisible() && t->objectName() == QLatin1String(objectName))
            return t;
    return nullptr;
}

// Calls `answer` for each modal widget of class W (and of that object name,
// unless null) that comes up while it lives, inside the widget's own modal
// run, once the widget is on screen.
template <class W>
class ModalAnswer {
public:
    ModalAnswer(const char* objectName, std::function<void(W*)> answer)
        : m_name(QLatin1String(objectName ? objectName : "")), m_answer(std::move(answer))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!w || w == m_last || !w->isVisible() || (!m_name.isEmpty() && w->objectName() != m_name))
                return;
            m_last = w;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            ++answered;
            m_answer(w);
        });
        m_poll.start(20);
    }
    int answered = 0;

private:
    QString m_name;
    std::function<void(W*)> m_answer;
    QTimer m_poll;
    QPointer<W> m_last;
};

bool choose(QComboBox* combo, const QString& text)
{
    const int at = combo ? combo->findText(text) : -1;
    if (at < 0)
        return false;
    combo->setCurrentIndex(at);
    return true;
}

void clickOn(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

class AuditionInHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        // The editor's settings and the host's data of this run only.
        qputenv("XDG_CONFIG_HOME", files.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", files.filePath(QStringLiteral("data")).toLocal8Bit());
        ASSERT_TRUE(instrument.loaded);
        Registry::setFilePath(files.filePath(QStringLiteral("registry.ini")));
        // Without the preset voices beside the core the editor asks for
        // them at start: that is where the instrument's ports are chosen.
        // They are put aside in this run's folder and back afterwards.
        m_presetsAside = QFile::copy(presetFile(), aside()) && QFile::remove(presetFile());
        instrument.sim.fillVoices(61);
    }
    void TearDown() override
    {
        session.reset();
        QFile::remove(presetFile());
        if (m_presetsAside)
            QFile::copy(aside(), presetFile());
        Registry::setFilePath(QString());
    }
    QString aside() const { return files.filePath(QStringLiteral("presets-aside")); }
    static QString presetFile() { return QDir(binDir()).filePath(QStringLiteral("HTEDITOR/CORLISS/CORLISSPRESETS")); }

    // An hq6 file whose first voice converts cleanly and whose second
    // carries an element byte the conversion doubles past 127.
    QString refusingFile()
    {
        std::vector<uint8_t> hq6 = fixture::makeFile(fixture::Kind::Hq6, 4);
        for (int voice = 0; voice < 128; ++voice)
            std::memcpy(&hq6[26400 + 880 * voice], QStringLiteral("Sibling%1").arg(voice + 1, 3).toLatin1().constData(), 10);
        for (int voice = 0; voice < 2; ++voice) {
            std::memcpy(&hq6[26400 + 880 * voice], voice == 0 ? "Clean Pad " : "Wide Bell ", 10);
            for (int e = 0; e < 4; ++e)
                hq6[26400 + 880 * voice + 257 + 152 * e + 92] = voice == 1 && e == 2 ? 60 : 10;
        }
        const QString path = files.filePath(QStringLiteral("sibling.hq6"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(reinterpret_cast<const char*>(hq6.data()), static_cast<qint64>(hq6.size()));
        return path;
    }
    QByteArray instrumentEditBuffer()
    {
        QByteArray out;
        instrument.sim.withMemory([&](CPrmCtrl& c) { c.vceMem().getVoiceData(0, out); });
        return out;
    }

    QTemporaryDir files;
    Instrument instrument;
    std::unique_ptr<HostSession> session;
    QString fileAnswer; // the file the import window opens
    bool m_presetsAside = false;
};

TEST_F(AuditionInHost, ARefusedVoiceEndsWithAMessageNamingItAndSendsNothing)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X display";
    session = std::make_unique<HostSession>(files.filePath(QStringLiteral("project.corliss")),
                                            files.filePath(QStringLiteral("host.ini")));
    ASSERT_TRUE(session->start());

    // The preset question: the simulator's ports in Setup, then the
    // instrument's preset voices received.
    ModalAnswer<QDialog> setup("SetupDialog", [](QDialog* s) {
        EXPECT_TRUE(choose(named<QComboBox>(s, "MIDIInComboBox"), QStringLiteral("Corliss Simulator")));
        EXPECT_TRUE(choose(named<QComboBox>(s, "MIDIOutComboBox"), QStringLiteral("Corliss Simulator")));
        clickOn(named<QPushButton>(s, "OKButton"));
    });
    ModalAnswer<QDialog> presets("PresetReceiveDialog", [](QDialog* d) {
        clickOn(named<QPushButton>(d, "SetupButton"));
        clickOn(named<QPushButton>(d, "StartButton"));
        EXPECT_TRUE(waitFor([&] { return named<QPushButton>(d, "CloseButton")->isEnabled(); }, 90000));
        clickOn(named<QPushButton>(d, "CloseButton"));
    });
    ASSERT_TRUE(waitFor([&] { return presets.answered > 0 && !QApplication::activeModalWidget(); }, 120000))
        << "the preset question did not come";
    EXPECT_EQ(setup.answered, 1);
    ASSERT_TRUE(instrument.idle());
    // And the first user bank, so that the library shows the instrument's
    // voices.
    auto bank = [this](bool editor) {
        QByteArray all;
        for (int v = 0; v < 128; ++v) {
            if (editor) {
                uint32_t size = 0;
                const uint8_t* p = session->controller()->vceMem().voicePointer(0, v, &size);
                all += QByteArray(reinterpret_cast<const char*>(p), p ? static_cast<int>(size) : 0);
            } else {
                all += instrument.sim.voice(0, v);
            }
        }
        return all;
    };
    ASSERT_NE(bank(true), bank(false));
    QMetaObject::invokeMethod(session->memAPI()->MAPI_qself(), "requestUserVoiceBulk", Q_ARG(int, 0));
    ASSERT_TRUE(waitFor([&] { return bank(true) == bank(false); }, 60000)) << "the bank was not received";
    const QByteArray library = bank(true);

    // The import window from the toolbar, on the sibling file.
    fileAnswer = refusingFile();
    ASSERT_FALSE(fileAnswer.isEmpty());
    clickOn(named<QAbstractButton>(session->window, "ImportButton"));
    QWidget* import = nullptr;
    ASSERT_TRUE(waitFor([&] {
        import = session->window->findChild<QWidget*>(QStringLiteral("ImportDialog"));
        return import && import->isVisible();
    }));
    {
        // The window's own file dialog: the file's name typed, then Open.
        ModalAnswer<QFileDialog> chooser(nullptr, [&](QFileDialog* d) {
            const QFileInfo chosen(fileAnswer);
            d->setDirectory(chosen.absolutePath());
            for (const QString& filter : d->nameFilters())
                if (filter.contains(QLatin1String("*.hq6")))
                    d->selectNameFilter(filter);
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(chosen.fileName());
            QTest::keyClick(name, Qt::Key_Return);
        });
        clickOn(named<QPushButton>(import, "OpenButton"));
        EXPECT_EQ(chooser.answered, 1);
    }
    auto* voices = named<QTreeWidget>(import, "ImportVoicesList");
    ASSERT_NE(voices, nullptr);
    ASSERT_TRUE(waitFor([&] { return voices->topLevelItemCount() > 1; }));

    // Monitor on: the first voice is auditioned at once and its window
    // closes by itself at 100.
    const int changesBefore = instrument.sim.parameterChanges() + instrument.sim.dumpsStored();
    auto* monitor = named<QCheckBox>(import, "MonitorCheck");
    ASSERT_NE(monitor, nullptr);
    // On its box, not the middle of the row the layout gives it.
    QTest::mouseClick(monitor, Qt::LeftButton, {}, QPoint(8, monitor->height() / 2));
    ASSERT_TRUE(monitor->isChecked());
    ASSERT_TRUE(waitFor([&] { return instrument.idle() && !shown<QDialog>("TransmittingDialog"); }, 20000));
    const QByteArray heard = instrumentEditBuffer();
    const int changes = instrument.sim.parameterChanges() + instrument.sim.dumpsStored();
    EXPECT_GT(changes, changesBefore) << "the clean voice went out";
    const int rejected = instrument.sim.rejectedMessages();

    // The second voice cannot go out: the message names it, and after OK
    // no monitor window waits.
    QString text;
    ModalAnswer<QMessageBox> message(nullptr, [&](QMessageBox* box) {
        text = box->text();
        keepPicture(QGuiApplication::primaryScreen()->grabWindow(0), "audition-refused.png");
        keepPicture(box->grab(), "audition-refused-message.png");
        clickOn(box->button(QMessageBox::Ok));
    });
    // A monitor window left waiting for progress would have to be ended
    // with Escape, as the musician would have to.
    int waited = 0;
    QTimer escape;
    escape.setSingleShot(true);
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (QDialog* d = shown<QDialog>("TransmittingDialog")) {
            ++waited;
            QTest::keyClick(d, Qt::Key_Escape);
        }
    });
    escape.start(5000);
    QTreeWidgetItem* second = voices->topLevelItem(1);
    ASSERT_NE(second, nullptr);
    voices->scrollToItem(second);
    QTest::mouseClick(voices->viewport(), Qt::LeftButton, {}, voices->visualItemRect(second).center());
    EXPECT_EQ(waited, 0) << "the monitor window waited";
    ASSERT_TRUE(waitFor([&] { return message.answered > 0; }, 10000)) << "no message came";
    EXPECT_TRUE(text.contains(QLatin1String("Voice 2")) && text.contains(QLatin1String("Wide Bell")))
        << text.toStdString();
    EXPECT_TRUE(waitFor([&] { return !shown<QDialog>("TransmittingDialog") && !QApplication::activeModalWidget(); },
                        3000));
    ASSERT_TRUE(instrument.idle());
    EXPECT_EQ(instrument.sim.parameterChanges() + instrument.sim.dumpsStored(), changes) << "nothing went out";
    EXPECT_EQ(instrument.sim.rejectedMessages(), rejected);
    EXPECT_EQ(instrumentEditBuffer(), heard);
    EXPECT_EQ(bank(true), library);
    keepPicture(session->window->grab(), "audition-after-refusal.png");
}

} // namespace
