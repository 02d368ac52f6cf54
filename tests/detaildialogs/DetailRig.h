#pragma once

// What the detail dialogs' tests stand on: the add-on's real library, a
// real core on a capturing port, and windows opened as the component
// server opens them (create, bind, show).

#include "VoiceBanks.h"

#include <AddOnRig.h>
#include <IEditorExtensions.h>
#include <IHalvarVoiceData.h>
#include <SharedSettings.h>
#include <TMemProxy.h>

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

namespace detailtest {

inline const char* const kAddOn = "corliss_tlm21_editor_detail_dialogs_addon";


class Rig {
public:
    Rig() : lib(QString::fromLatin1(kAddOn))
    {
        if (lib.plugin())
            lib->initialise(core.memAPI(), &core.services);
    }

    bool ready() const { return core.ready() && lib.plugin(); }
    IHalvarVoiceData* data() const { return core.voiceData(); }

    // Puts the first voice of a bank of the kind into the edit buffer.
    bool loadVoiceOfKind(const char* kind)
    {
        const short bank = bankOfKind(data(), kind);
        return bank >= 0 && data()->loadToEditBuffer(bank, 0, false);
    }

    // Editor n as the server opens it: created, bound, shown.
    QWidget* open(int number)
    {
        QWidget* w = lib->createEditor(number, nullptr);
        if (!w)
            return nullptr;
        // As the server does: closing hides (KeepOnClose), its font.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setFont(QFont(QStringLiteral("Arial"), 8));
        if (IEditorExtensions* ext = lib->editorExtensions(w, nullptr))
            ext->setMemAPI(core.memAPI());
        w->show();
        windows.append(w);
        return w;
    }

    ~Rig()
    {
        for (const auto& w : windows)
            delete w.data();
    }

    // Lets the memory task's notifications reach the GUI thread.
    static void settle(int ms = 60) { QTest::qWait(ms); }

    testsupport::CoreRig core;
    testsupport::AddOnLibrary lib;
    QList<QPointer<QWidget>> windows;
};

template <class W = QWidget>
W* child(QWidget* w, const QString& name)
{
    return w ? w->findChild<W*>(name) : nullptr;
}

// Every parameter-bound object below the window: controls and observers.
inline QList<TMemProxy*> proxies(QWidget* w)
{
    QList<TMemProxy*> out;
    for (QObject* o : w->findChildren<QObject*>())
        if (auto* p = dynamic_cast<TMemProxy*>(o))
            out << p;
    return out;
}

// Widgets of exactly one class below the window.
inline int countOf(QWidget* w, const char* className)
{
    int n = 0;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (QLatin1String(c->metaObject()->className()) == QLatin1String(className))
            ++n;
    return n;
}

inline QString text(QWidget* w, const QString& name)
{
    auto* l = child<QLabel>(w, name);
    return l ? l->text() : QStringLiteral("<none>");
}

} // namespace detailtest
