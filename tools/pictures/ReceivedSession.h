#pragma once

// The editor as a musician meets it with the simulated instrument, for
// everything that looks at its windows: the pictures of the manual and the
// README (tools/pictures) and the tests that check what the windows show.
// The component is started from our host's objects with the real core, the
// add-ons given, and its page in the host's window or in a plain widget; a
// session keeps settings of its own, and message boxes are noted instead of
// waiting for a click. Nothing here asserts: every step answers whether it
// worked, and error() says why not.

#include <CSimInstrument.h>
#include <CSimMidiPort.h>
#include <HostPorts.h>
#include <V_GUID.h>

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>

class CHostMidi;
class CHostObject;
class CPrmCtrl;
class CompIMPInitialise;
class ComponentSite;
class HalvarIMemAPIQObject;
class HostWindow;
class IHalvarVoiceData;
class QAction;
class QDialog;
class QMainWindow;

namespace pictures {

// The name of the simulated instrument's ports, as the host program offers
// them.
extern const QString kSimulatorPorts;
// The add-ons that have forms, the dialogs and library add-ons left out.
extern const QStringList kFormAddOns;
// Every add-on of the editor.
extern const QStringList kAllAddOns;

// Runs the GUI thread's events until `done` or the time limit; whether it
// was done.
bool waitFor(const std::function<bool()>& done, int ms = 10000);

// The component on a given port list: started from our host's objects with
// the real core beside the server and the named add-ons (copied into a
// folder of their own, so that nothing else the build puts beside them is
// loaded), its page shown in `page`.
class ComponentRig {
public:
    ComponentRig();
    ~ComponentRig();
    ComponentRig(const ComponentRig&) = delete;
    ComponentRig& operator=(const ComponentRig&) = delete;

    // `addOns`: file names of libraries beside the component (see
    // kFormAddOns), or full paths.
    bool start(std::shared_ptr<HostPortList> ports, QWidget* page, const QStringList& addOns = kFormAddOns);
    void stop();
    const QString& error() const { return m_error; }

    ComponentSite* site() const { return m_site; }
    CompIMPInitialise* component() const { return m_component; }
    IHalvarVoiceData* data() const;
    HalvarIMemAPIQObject* document() const;
    CPrmCtrl* controller() const;
    // An editor of an add-on, opened as the editor opens it; null when it
    // did not open.
    QWidget* open(const V_GUID& addOn, int number);
    // The texts of the message boxes shown so far.
    const QStringList& boxes() const { return m_boxes; }

private:
    bool fail(const QString& why);

    QTemporaryDir m_registry;
    QTemporaryDir m_addOns;
    std::shared_ptr<HostPortList> m_ports;
    CHostObject* m_host = nullptr;
    CHostMidi* m_midi = nullptr;
    ComponentSite* m_site = nullptr;
    CompIMPInitialise* m_component = nullptr;
    QStringList m_boxes;
    QString m_error;
};

// A session with the simulated instrument on the device pair the host
// offers it on, holding the voices the host program's instrument holds.
class ReceivedSession {
public:
    struct Options {
        QStringList addOns = kFormAddOns;
        // The page in the host's window, with its menu and status line;
        // otherwise in a plain widget.
        bool hostWindow = false;
        // The settings name the instrument's ports, as Setup leaves them;
        // otherwise the session is a first start.
        bool portsChosen = true;
    };
    ReceivedSession();
    explicit ReceivedSession(const Options& options);
    ~ReceivedSession();
    ReceivedSession(const ReceivedSession&) = delete;
    ReceivedSession& operator=(const ReceivedSession&) = delete;

    bool start();
    void stop();
    QString error() const;

    // Asks the instrument for a user bank, as the receive dialog does, and
    // waits until the document took it in whole and as the instrument
    // holds it.
    bool receiveBank(int bank, int ms = 90000);
    // Loads a voice of the library into the edit buffer and lets the
    // windows follow.
    bool loadVoice(int bank, int voice);

    QWidget* open(const V_GUID& addOn, int number) { return m_rig.open(addOn, number); }
    QWidget* pageArea() const;
    HostWindow* window() const { return m_window.get(); }
    // A menu item of the editor's window ("&Setup", "Set&up...").
    QAction* menuItem(const QString& menu, const QString& item) const;

    CSimInstrument& instrument() { return m_sim; }
    ComponentRig& rig() { return m_rig; }
    IHalvarVoiceData* data() const { return m_rig.data(); }
    HalvarIMemAPIQObject* document() const { return m_rig.document(); }
    CPrmCtrl* controller() const { return m_rig.controller(); }
    // A copy of a voice as the editor holds it.
    QByteArray editorVoice(int bank, int voice) const;

private:
    Options m_options;
    QTemporaryDir m_settings;
    CSimInstrument m_sim;
    std::unique_ptr<CSimMidiPort> m_device;
    QSet<QUuid> m_known;
    std::unique_ptr<HostWindow> m_window;
    QWidget m_plainPage;
    ComponentRig m_rig;
    QString m_error;
    bool m_started = false;
};

// Runs a script on each dialog of a given object name once it is shown.
// The dialogs are modal, so the script runs inside the dialog's own loop.
class DialogScripts : public QObject {
public:
    DialogScripts();
    ~DialogScripts() override;
    // A null script stops answering that dialog.
    void on(const QString& objectName, std::function<void(QDialog*)> script);
    // The object names of the dialogs whose script has run, in order.
    const QStringList& answered() const { return m_answered; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QHash<QString, std::function<void(QDialog*)>> m_scripts;
    QStringList m_answered;
};

// A menu item of a menu bar's window ("&Setup", "Set&up..."), or null.
QAction* menuItem(QMainWindow* window, const QString& menu, const QString& item);

// Clicks the enabled button of that object name in `in`; false when there
// is none.
bool press(QWidget* in, const QString& objectName);
// Makes the simulated instrument the choice of a port list of the Setup
// dialog; false when it is not offered.
bool choosePort(QWidget* setup, const QString& comboName);

// A picture of a widget (or of a part of it) once the widget has stopped
// changing: what a musician sees when the last value has arrived.
QImage settledPicture(QWidget* w, const QRect& part = QRect());

// The settings and data folders of this process are fresh, temporary ones,
// so nothing of the user's own is read or changed. Call before the
// application object exists.
class PrivateFolders {
public:
    PrivateFolders();
    bool isValid() const { return m_home.isValid(); }

private:
    QTemporaryDir m_home;
};

// The instrument's preset voices, once received, are kept beside the core:
// a first start puts aside those of an earlier run for its time and brings
// them back after. The folder is the component's, unless given.
class PresetsAside {
public:
    explicit PresetsAside(const QString& binFolder = QString());
    ~PresetsAside();
    PresetsAside(const PresetsAside&) = delete;
    PresetsAside& operator=(const PresetsAside&) = delete;

private:
    QString m_path;
    QByteArray m_before;
    bool m_had = false;
};

} // namespace pictures
