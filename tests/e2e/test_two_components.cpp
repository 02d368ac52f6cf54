// Two editors in one host process, as a host that opens two projects at
// once has them: each with its own component and core, the same add-on
// files and the same simulated instrument. One editor that ends leaves the
// other working, and an editor started after both ended works as well:
// knobs still show their value tips.

#include "SessionRig.h"

#include <CDial.h>
#include <CUserInterfaceServer.h>
#include <CValueTip.h>
#include <SharedSettings.h>
#include <registry/registry.h>

#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using e2e::HostSession;
using e2e::waitFor;

// The voice edit window of a session.
QWidget* openVoiceEdit(HostSession& s)
{
    CUserInterfaceServer* ui = s.component() ? s.component()->userInterfaceServer() : nullptr;
    if (!ui)
        return nullptr;
    const QUuid id = GUID_VoiceEditAddOn.toQUuid();
    QWidget* w = nullptr;
    ui->openEditor(&id, 1, &w, nullptr, true);
    return w;
}

// Turns the first knob of `window` that has a value tip one step up with
// the mouse over it: the tip shows the knob's new value.
void turnAKnobWithItsTip(QWidget* window, const char* step)
{
    ASSERT_NE(window, nullptr) << step;
    CDial* dial = nullptr;
    for (CDial* d : window->findChildren<CDial*>())
        if (d->numberToolTip() && d->isVisible() && d->isEnabled() && d->value() < d->maximum()) {
            dial = d;
            break;
        }
    ASSERT_NE(dial, nullptr) << step << ": no knob with a value tip";
    CValueTip* tip = nullptr;
    for (CValueTip* t : dial->parentWidget()->findChildren<CValueTip*>(QString(), Qt::FindDirectChildrenOnly))
        if (t->geometry().topLeft() == dial->pos())
            tip = t;
    ASSERT_NE(tip, nullptr) << step;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(dial, &enter);
    dial->setFocus();
    QTest::keyClick(dial, Qt::Key_Up);
    EXPECT_TRUE(tip->isVisible()) << step;
    EXPECT_FALSE(tip->text().isEmpty()) << step;
    EXPECT_GT(tip->width(), 2) << step;
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(dial, &leave);
}

class TwoComponents : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        Registry::setFilePath(files.filePath(QStringLiteral("registry.ini")));
        ASSERT_TRUE(instrument.loaded);
        // Questions a first start asks (whether to fetch the preset voices)
        // are answered no.
        QObject::connect(&m_modal, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        m_modal.start(50);
    }
    void TearDown() override { Registry::setFilePath(QString()); }

    std::unique_ptr<HostSession> start(const char* name)
    {
        auto s = std::make_unique<HostSession>(files.filePath(QLatin1String(name) + QStringLiteral(".corliss")),
                                               files.filePath(QLatin1String(name) + QStringLiteral(".ini")));
        EXPECT_TRUE(s->start()) << s->site->log().join(QLatin1Char('\n')).toStdString();
        return s;
    }

    QTemporaryDir files;
    e2e::Instrument instrument;
    QTimer m_modal;
};

TEST_F(TwoComponents, OneEndingLeavesTheOtherAndALaterOneWorking)
{
    std::unique_ptr<HostSession> first = start("first");
    std::unique_ptr<HostSession> second = start("second");
    ASSERT_NE(first->memAPI(), second->memAPI());
    ASSERT_NO_FATAL_FAILURE(turnAKnobWithItsTip(openVoiceEdit(*first), "first editor"));
    ASSERT_NO_FATAL_FAILURE(turnAKnobWithItsTip(openVoiceEdit(*second), "second editor"));

    first.reset();
    ASSERT_NO_FATAL_FAILURE(turnAKnobWithItsTip(openVoiceEdit(*second), "second editor after the first ended"));
    second.reset();

    std::unique_ptr<HostSession> third = start("third");
    ASSERT_NO_FATAL_FAILURE(turnAKnobWithItsTip(openVoiceEdit(*third), "an editor started after both ended"));
}

} // namespace
