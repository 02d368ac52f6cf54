#pragma once

// The LFO add-on's real library on a real core, driven the way the
// component server drives it: initialise, descriptor, createEditor,
// editorExtensions, setMemAPI; the instrument's side captured on the port.

#include <AddOnRig.h>
#include <EventPump.h>

#include <CSimpleNotifier.h>
#include <IEditorExtensions.h>
#include <SharedSettings.h>
#include <TEditorDescriptor.h>

#include <QAbstractButton>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lfotest {

inline const char* const kAddOn = "corliss_tlm21_editor_voicelfo_addon";

// Records every value a parameter is reported with, changed or not.
class Watch : public QObject {
    Q_OBJECT
public:
    Watch(IMemAPI* api, const QString& address, int channel)
    {
        notifier = new CSimpleNotifier(this, nullptr);
        notifier->setAlwaysUpdate(true);
        CSimpleNotifier::Create(*api, this, address, channel, SLOT(seen(int)), notifier, nullptr);
    }
    int value() const { return notifier->getValue(); }
    // A change made elsewhere, reported to every observer.
    void set(int v) { notifier->memAPI()->MAPI_setValue(notifier->high(), notifier->low(), notifier->middle(), v, 0, 1); }

    CSimpleNotifier* notifier;
    QList<int> values;

public slots:
    void seen(int v) { values << v; }
};

class LFORig {
public:
    LFORig() : lib(QString::fromLatin1(kAddOn))
    {
        if (core.ready() && lib.plugin())
            lib->initialise(core.memAPI(), &core.services);
    }
    ~LFORig()
    {
        // The windows go before the add-on and the core they are bound to.
        for (auto& w : windows)
            w.reset();
        watches.clear();
    }

    bool ready() const { return core.ready() && lib.plugin(); }

    // Editor `number`, created, bound and shown as the server does it.
    QWidget* open(int number)
    {
        HRESULT hr = E_FAIL;
        TEditorDescriptor* d = lib->editorDescriptor(number, &hr);
        if (!d)
            return nullptr;
        lib->freeEditorDescriptor(d);
        QWidget* w = lib->createEditor(number, &hr);
        if (!w)
            return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        windows.emplace_back(w);
        if (IEditorExtensions* x = lib->editorExtensions(w, &hr))
            x->setMemAPI(core.memAPI());
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        pump();
        return w;
    }

    Watch* watch(const QString& address, int channel = 0)
    {
        watches.push_back(std::make_unique<Watch>(core.memAPI(), address, channel));
        return watches.back().get();
    }
    // Sets a parameter as the instrument or another window would and waits
    // until `done` holds.
    bool setAndWait(const QString& address, int channel, int value, const std::function<bool()>& done)
    {
        Watch* w = watch(address, channel);
        w->set(value);
        pumpUntil(done, 5000);
        return done();
    }

    testsupport::CoreRig core;
    testsupport::AddOnLibrary lib;
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<std::unique_ptr<Watch>> watches;
};

template <class T = QWidget>
T* child(QWidget* w, const char* name)
{
    return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// The widget Tab moves to from `w`: the next one in the focus chain that
// takes focus by Tab.
inline QWidget* nextTabStop(QWidget* w)
{
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && n->isEnabled() && !n->isWindow())
            return n;
    return nullptr;
}

// The names of the descendants of `w` that are disabled.
inline QSet<QString> disabledNames(QWidget* w)
{
    QSet<QString> names;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (!c->isEnabled() && !c->objectName().isEmpty())
            names << c->objectName();
    return names;
}

inline bool checked(QWidget* window, const QString& name)
{
    auto* b = window ? window->findChild<QAbstractButton*>(name) : nullptr;
    return b && b->isChecked();
}

} // namespace lfotest
