#include "ComponentSite.h"

#include "ProjectFile.h"

#include <registry/registry.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QSaveFile>
#include <QWidget>

namespace {
const QString kPluginsKey = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Velmor\\KIVO\\Plugins");
constexpr unsigned kEditorPluginType = 10818;
} // namespace

QString hresultText(HRESULT hr)
{
    switch (hr) {
    case S_OK:
    case S_FALSE:
        return QStringLiteral("no failure");
    case E_NOTIMPL:
        return QStringLiteral("the operation is not offered");
    case E_NOINTERFACE:
        return QStringLiteral("a part it needs is not offered");
    case E_POINTER:
        return QStringLiteral("something it needs was missing");
    case E_ABORT:
        return QStringLiteral("it was cancelled");
    case E_FAIL:
        return QStringLiteral("it failed without saying why");
    case E_UNEXPECTED:
        return QStringLiteral("it was not ready for this");
    case E_OUTOFMEMORY:
        return QStringLiteral("there is not enough memory");
    case E_INVALIDARG:
        return QStringLiteral("it was given something it cannot take");
    case CLASS_E_CLASSNOTAVAILABLE:
    case REGDB_E_CLASSNOTREG:
        return QStringLiteral("the component is not registered");
    case SELFREG_E_CLASS:
        return QStringLiteral("its registration could not be written");
    case STG_E_READFAULT:
        return QStringLiteral("the data could not be read");
    case STG_E_WRITEFAULT:
        return QStringLiteral("the data could not be written");
    case STG_E_MEDIUMFULL:
        return QStringLiteral("the disk is full");
    case STG_E_FILENOTFOUND:
        return QStringLiteral("the file was not found");
    default:
        return QStringLiteral("it failed with error code 0x%1")
            .arg(QString::number(quint32(hr), 16).rightJustified(8, QLatin1Char('0')).toUpper());
    }
}

ComponentSite::ComponentSite(CHostObject* host, CHostMidi* midi) : m_host(host), m_midi(midi)
{
    m_host->AddRef();
    m_midi->AddRef();
}

ComponentSite::~ComponentSite()
{
    stop();
    m_midi->Release();
    m_host->Release();
}

void ComponentSite::note(const QString& line)
{
    m_log << line;
}

bool ComponentSite::registerLibrary(const QString& libraryPath)
{
    QLibrary lib(libraryPath);
    auto fn = reinterpret_cast<DllRegisterServerFn>(lib.resolve("DllRegisterServer"));
    if (!fn) {
        note(QStringLiteral("Cannot load the editor component %1: %2").arg(libraryPath, lib.errorString()));
        return false;
    }
    const HRESULT hr = fn();
    if (FAILED(hr)) {
        note(QStringLiteral("The editor component refused to register: %1.").arg(hresultText(hr)));
        return false;
    }
    return true;
}

QList<GUID> ComponentSite::registeredEditors()
{
    QList<GUID> out;
    for (const QString& sub : Registry::subKeys(kPluginsKey)) {
        GUID clsid;
        if (!guidFromString(sub, &clsid))
            continue;
        const QString key = kPluginsKey + QLatin1Char('\\') + sub;
        if (Registry::value(key, QStringLiteral("KIVO_KEY_TYPE")).toUInt() == kEditorPluginType)
            out << clsid;
    }
    return out;
}

HRESULT ComponentSite::start(const GUID& clsid)
{
    if (m_component)
        return S_OK;
    m_clsid = clsid;
    m_started = true;
    void* p = nullptr;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IMPInitialise, &p);
    if (FAILED(hr) || !p) {
        note(QStringLiteral("The editor component could not be created: %1.").arg(hresultText(hr)));
        return FAILED(hr) ? hr : E_FAIL;
    }
    m_component = static_cast<IMPInitialise*>(p);
    int flags = kMPInitialiseKeptFlag;
    m_initResult = m_component->Initialise(static_cast<IConnectionPointContainer*>(m_host), m_midi, nullptr,
                                           nullptr, &flags);
    if (FAILED(m_initResult))
        note(QStringLiteral("The editor component started without its editor core: %1.")
                 .arg(hresultText(m_initResult)));
    void* filter = nullptr;
    if (SUCCEEDED(m_component->QueryInterface(IID_IMPEventFilter, &filter)) && filter) {
        m_filter = static_cast<IMPEventFilter*>(filter);
        m_host->addEventFilter(m_component, m_filter);
    }
    return m_initResult;
}

HRESULT ComponentSite::showPage(QWidget* parent)
{
    if (!m_component || !parent)
        return E_UNEXPECTED;
    if (m_page)
        return S_OK;
    ISpecifyPropertyPages* specify = nullptr;
    HRESULT hr = m_component->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&specify));
    if (FAILED(hr) || !specify)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    CAUUID pages{0, nullptr};
    hr = specify->GetPages(&pages);
    specify->Release();
    if (FAILED(hr) || pages.cElems == 0) {
        CoTaskMemFree(pages.pElems);
        return FAILED(hr) ? hr : E_FAIL;
    }
    const GUID pageClass = pages.pElems[0];
    CoTaskMemFree(pages.pElems);

    void* p = nullptr;
    hr = CoCreateInstance(pageClass, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, &p);
    if (FAILED(hr) || !p) {
        note(QStringLiteral("The editor's window could not be created: %1.").arg(hresultText(hr)));
        return FAILED(hr) ? hr : E_FAIL;
    }
    m_page = static_cast<IPropertyPage*>(p);
    IUnknown* objects[1] = {m_component};
    m_page->SetObjects(1, objects);
    const RECT rect{0, 0, parent->width(), parent->height()};
    hr = m_page->Activate(reinterpret_cast<HWND>(parent->winId()), &rect, FALSE);
    if (SUCCEEDED(hr))
        hr = m_page->Show(SW_SHOW);
    if (SUCCEEDED(hr))
        hr = m_page->Move(&rect);
    if (FAILED(hr))
        note(QStringLiteral("The editor's window could not be shown: %1.").arg(hresultText(hr)));
    return hr;
}

void ComponentSite::movePage(const QRect& r)
{
    if (!m_page)
        return;
    const RECT rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    m_page->Move(&rect);
}

QByteArray ComponentSite::componentState(BOOL clearDirty, HRESULT* result)
{
    *result = E_UNEXPECTED;
    if (!m_component)
        return {};
    IPersistStream* persist = nullptr;
    HRESULT hr = m_component->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist));
    if (FAILED(hr) || !persist) {
        *result = FAILED(hr) ? hr : E_NOINTERFACE;
        return {};
    }
    IStream* stream = CreateMemoryStream();
    *result = persist->Save(stream, clearDirty);
    persist->Release();
    const QByteArray bytes = SUCCEEDED(*result) ? MemoryStreamBytes(stream) : QByteArray();
    stream->Release();
    return bytes;
}

HRESULT ComponentSite::giveState(const QByteArray& state)
{
    IPersistStream* persist = nullptr;
    HRESULT hr = m_component->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist));
    if (FAILED(hr) || !persist)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    IStream* stream = CreateMemoryStream(state);
    hr = persist->Load(stream);
    stream->Release();
    persist->Release();
    return hr;
}

HRESULT ComponentSite::loadProject(const QString& path, QString* why)
{
    QString reason;
    const HRESULT hr = loadProjectFile(path, &reason);
    if (FAILED(hr))
        note(QStringLiteral("The project file \"%1\" was not loaded: %2.").arg(path, reason));
    if (why)
        *why = reason;
    return hr;
}

HRESULT ComponentSite::loadProjectFile(const QString& path, QString* why)
{
    if (!m_component) {
        *why = QStringLiteral("the editor component is not running");
        return E_UNEXPECTED;
    }
    const ProjectFile::Contents contents = ProjectFile::read(path);
    if (contents.outcome == ProjectFile::Outcome::Missing) {
        *why = contents.reason;
        return S_FALSE;
    }
    if (contents.outcome == ProjectFile::Outcome::Refused) {
        *why = contents.reason;
        return E_FAIL;
    }
    // What the component held before: it goes back when the component
    // takes part of the file's state and then fails.
    HRESULT saved = E_FAIL;
    const QByteArray before = componentState(FALSE, &saved);
    const HRESULT hr = giveState(contents.state);
    if (SUCCEEDED(hr))
        return hr;
    *why = QStringLiteral("the editor could not take the state stored in it (%1)").arg(hresultText(hr));
    if (SUCCEEDED(saved) && !before.isEmpty() && FAILED(giveState(before)))
        *why += QStringLiteral("; the editor's previous state could not be restored either");
    return hr;
}

HRESULT ComponentSite::saveProject(const QString& path, QString* why)
{
    QString reason;
    HRESULT hr = E_UNEXPECTED;
    if (!m_component) {
        reason = QStringLiteral("the editor component is not running");
    } else {
        // The document counts as saved only once the file is complete.
        const QByteArray state = componentState(FALSE, &hr);
        if (FAILED(hr)) {
            reason = QStringLiteral("the editor did not hand over its state (%1)").arg(hresultText(hr));
        } else {
            // The old project stays until the new one is complete.
            QSaveFile out(path);
            const QByteArray bytes = ProjectFile::wrap(state);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
                reason = out.errorString().isEmpty() ? QStringLiteral("the file cannot be written")
                                                     : QStringLiteral("the file cannot be written: %1")
                                                           .arg(out.errorString());
                hr = E_FAIL;
            } else {
                HRESULT cleared = E_FAIL;
                componentState(TRUE, &cleared);
            }
        }
    }
    if (FAILED(hr))
        note(QStringLiteral("The project was not saved to \"%1\": %2.").arg(path, reason));
    if (why)
        *why = reason;
    return hr;
}

HRESULT ComponentSite::restart()
{
    if (!m_started)
        return E_UNEXPECTED;
    stop();
    // The component finishes its shutdown on posted events; what the user
    // does meanwhile waits for the new one.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_initResult = E_FAIL;
    return start(m_clsid);
}

void ComponentSite::stop()
{
    if (m_page) {
        m_page->Show(SW_HIDE);
        m_page->Deactivate();
        m_page->Release();
        m_page = nullptr;
    }
    if (m_filter) {
        m_host->removeEventFilter(m_component);
        m_filter->Release();
        m_filter = nullptr;
    }
    if (m_component) {
        m_component->Uninitialise();
        m_component->Release();
        m_component = nullptr;
    }
}
