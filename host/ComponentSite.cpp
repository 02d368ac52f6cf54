#include "ComponentSite.h"

#include <registry/registry.h>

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
    return QStringLiteral("0x") + QString::number(quint32(hr), 16).rightJustified(8, QLatin1Char('0')).toUpper();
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
        note(QStringLiteral("The editor component refused to register (%1).").arg(hresultText(hr)));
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
    void* p = nullptr;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IMPInitialise, &p);
    if (FAILED(hr) || !p) {
        note(QStringLiteral("The editor component could not be created (%1).").arg(hresultText(hr)));
        return FAILED(hr) ? hr : E_FAIL;
    }
    m_component = static_cast<IMPInitialise*>(p);
    int flags = kMPInitialiseKeptFlag;
    m_initResult = m_component->Initialise(static_cast<IConnectionPointContainer*>(m_host), m_midi, nullptr,
                                           nullptr, &flags);
    if (FAILED(m_initResult))
        note(QStringLiteral("The editor component started without its editor core (%1).")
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
        note(QStringLiteral("The editor's page could not be created (%1).").arg(hresultText(hr)));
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
        note(QStringLiteral("The editor's page could not be shown (%1).").arg(hresultText(hr)));
    return hr;
}

void ComponentSite::movePage(const QRect& r)
{
    if (!m_page)
        return;
    const RECT rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    m_page->Move(&rect);
}

HRESULT ComponentSite::loadProject(const QString& path)
{
    if (!m_component)
        return E_UNEXPECTED;
    QFile f(path);
    if (!f.exists())
        return S_FALSE;
    if (!f.open(QIODevice::ReadOnly)) {
        note(QStringLiteral("The project %1 cannot be read.").arg(path));
        return E_FAIL;
    }
    IPersistStream* persist = nullptr;
    HRESULT hr = m_component->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist));
    if (FAILED(hr) || !persist)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    IStream* stream = CreateMemoryStream(f.readAll());
    hr = persist->Load(stream);
    stream->Release();
    persist->Release();
    if (FAILED(hr))
        note(QStringLiteral("The editor did not take its state from the project (%1).").arg(hresultText(hr)));
    return hr;
}

HRESULT ComponentSite::saveProject(const QString& path)
{
    if (!m_component)
        return E_UNEXPECTED;
    IPersistStream* persist = nullptr;
    HRESULT hr = m_component->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist));
    if (FAILED(hr) || !persist)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    IStream* stream = CreateMemoryStream();
    hr = persist->Save(stream, TRUE);
    persist->Release();
    if (SUCCEEDED(hr)) {
        // The old project stays until the new one is complete.
        QSaveFile out(path);
        const QByteArray bytes = MemoryStreamBytes(stream);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            note(QStringLiteral("The project %1 cannot be written.").arg(path));
            hr = E_FAIL;
        }
    } else {
        note(QStringLiteral("The editor did not save its state (%1).").arg(hresultText(hr)));
    }
    stream->Release();
    return hr;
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
