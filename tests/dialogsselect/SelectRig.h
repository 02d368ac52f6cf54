#pragma once

// The selection dialogs on a real core: each form answers its memory API
// (and list address) as the editor adapter does, settings go to a folder of
// the test's own, and a modal run is driven from inside its event loop.

#include <AddOnRig.h>

#include <IMemAPI.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace selecttest {

// Settings of the test alone, not the user's.
inline void isolateSettings()
{
    static QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

template <class Form>
class Bound : public Form {
public:
    explicit Bound(IMemAPI* api, QString address = QString()) : m_api(api), m_address(std::move(address)) {}
    IMemAPI* memAPI() override { return m_api; }
    QString listAddress() { return m_address; }

private:
    IMemAPI* m_api;
    QString m_address;
};

// Runs `execute` of a dialog made with new; `during` runs inside its modal
// loop once it is shown and must close it. Answers whether the dialog was
// gone (deleted) afterwards.
template <class Dialog>
bool runModal(Dialog* dialog, std::function<void(Dialog*)> during)
{
    QPointer<Dialog> guard(dialog);
    bool ran = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        if (!guard || !guard->isVisible() || ran)
            return;
        ran = true;
        poll->stop();
        during(guard.data());
    });
    poll->start(5);
    dialog->execute();
    delete poll;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return guard.isNull();
}

} // namespace selecttest
