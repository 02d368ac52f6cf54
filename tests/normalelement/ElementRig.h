#pragma once

// The element add-on's real library on a real core, driven as the component
// server drives it: descriptor, window, its window interface, memory API.
// Parameters of an element are read and written through observers of the
// test's own, bound as the window binds its controls (connection element-1).

#include <AddOnRig.h>
#include <EventPump.h>

#include <CSimpleNotifier.h>
#include <IEditorExtensions.h>
#include <IMemAPI.h>
#include <SharedSettings.h>
#include <TMemProxy.h>

#include <QWidget>

#include <functional>
#include <memory>

namespace elementtest {

// Runs events until the condition holds; false when the time ran out.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    pumpUntil(done, ms);
    return done();
}

inline const QString kLibrary = QStringLiteral("corliss_tlm21_editor_normal_element_addon");

// One parameter of one element (1 to 4).
class ElementParam {
public:
    ElementParam(IMemAPI* api, const char* address, int element)
    {
        CSimpleNotifier::Create(*api, nullptr, QString::fromLatin1(address), element - 1, nullptr, &m_notifier,
                                nullptr);
    }
    int get() const { return m_notifier.getValue(); }
    void set(int v) { m_notifier.setValue(v); }
    bool bound() const { return m_notifier.isConnected(); }
    const CSimpleNotifier& notifier() const { return m_notifier; }

private:
    CSimpleNotifier m_notifier;
};

class ElementRig {
public:
    ElementRig() : lib(kLibrary)
    {
        if (lib.plugin() && core.ready())
            lib->initialise(core.memAPI(), &core.services);
    }
    bool ready() const { return lib.plugin() && core.ready(); }

    // Element n's window, opened as the server opens it.
    QWidget* open(int n)
    {
        HRESULT hr = 1;
        TEditorDescriptor* d = lib->editorDescriptor(n, &hr);
        if (!d || hr != 0)
            return nullptr;
        lib->freeEditorDescriptor(d);
        QWidget* w = lib->createEditor(n, &hr);
        if (!w)
            return nullptr;
        windows.emplace_back(w);
        if (IEditorExtensions* ext = lib->editorExtensions(w, nullptr))
            ext->setMemAPI(core.memAPI());
        pump();
        return w;
    }
    std::unique_ptr<ElementParam> param(const char* address, int element)
    {
        return std::make_unique<ElementParam>(core.memAPI(), address, element);
    }

    testsupport::CoreRig core;
    testsupport::AddOnLibrary lib;
    // Closed before the core goes.
    std::vector<std::unique_ptr<QWidget>> windows;
};

// The notifiers the window (or one of its graphs) made itself.
inline QList<CSimpleNotifier*> ownNotifiers(QObject* o)
{
    return o->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly);
}

inline QString proxyAddress(QWidget* w)
{
    auto* p = dynamic_cast<TMemProxy*>(w);
    return p ? p->namedAddress() : QStringLiteral("<no proxy>");
}

} // namespace elementtest
