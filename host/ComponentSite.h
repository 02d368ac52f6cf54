#pragma once

// Where the host keeps one editor component: it registers the component's
// library, finds the component in its plug-in list, creates it through
// the registry, initialises it with the host's objects, shows its property
// page inside a host widget and stores its project stream in a file.

#include "HostObject.h"

#include <MPHostInterfaces.h>
#include <com/ole.h>
#include <com/stream.h>

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

class ComponentSite {
public:
    ComponentSite(CHostObject* host, CHostMidi* midi);
    ~ComponentSite();

    // Calls DllRegisterServer of the library; false (with the reason in
    // log()) when it cannot be loaded or refuses.
    bool registerLibrary(const QString& libraryPath);
    // The class ids of the host's plug-in list whose type is the editor type.
    static QList<GUID> registeredEditors();
    // Creates and initialises the component; the result of Initialise, or
    // the failure that came first.
    HRESULT start(const GUID& clsid);
    // Shows the component's property page inside `parent`.
    HRESULT showPage(QWidget* parent);
    // Keeps the page the size of its parent.
    void movePage(const QRect& rect);
    // Loads the project stream from a file: S_FALSE when there is no such
    // file; a failure (with the reason in words in *why) leaves the
    // component's state as it was and the file untouched.
    HRESULT loadProject(const QString& path, QString* why = nullptr);
    // Saves into a file, written whole or not at all.
    HRESULT saveProject(const QString& path, QString* why = nullptr);
    // Hides and releases the page, uninitialises and releases the component.
    void stop();
    // Stops the component, lets it finish going, and starts a new one of
    // the class started last; the page is shown again by showPage().
    HRESULT restart();

    IUnknown* component() const { return m_component; }
    IPropertyPage* page() const { return m_page; }
    HRESULT initialiseResult() const { return m_initResult; }
    const QStringList& log() const { return m_log; }

private:
    void note(const QString& line);
    HRESULT loadProjectFile(const QString& path, QString* why);
    // The component's state as its IPersistStream writes it.
    QByteArray componentState(BOOL clearDirty, HRESULT* result);
    HRESULT giveState(const QByteArray& state);

    CHostObject* m_host;
    CHostMidi* m_midi;
    IMPInitialise* m_component = nullptr;
    IPropertyPage* m_page = nullptr;
    IMPEventFilter* m_filter = nullptr;
    HRESULT m_initResult = E_FAIL;
    GUID m_clsid{};
    bool m_started = false;
    QStringList m_log;
};

// What a result code means, in words, for the host's messages.
QString hresultText(HRESULT hr);
