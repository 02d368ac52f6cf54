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
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <memory>
#include <ostream>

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

// A group box's title and the box whose top line it stands on, in the
// page's coordinates.
struct GroupTitle {
    int page;
    const char* title;
    int x, y, w, h; // the title
    int boxTop;     // y of the box's top line
};

// Pixels of the box's light top line that show inside its title's span:
// the title is meant to cover the line, so none should. The line's colour
// is taken beyond the title's right end, where the line runs free; -1
// when no line lighter than the page is found there.
inline int boxLineInTitle(QWidget* page, const GroupTitle& t)
{
    const QImage picture = page->grab().toImage();
    int lightest = -1;
    QColor line;
    for (int y = t.boxTop; y <= t.boxTop + 1; ++y) {
        const QColor c = picture.pixelColor(t.x + t.w + 4, y);
        if (c.lightness() > lightest) {
            lightest = c.lightness();
            line = c;
        }
    }
    // No light line beyond the title: nothing to look for (-1).
    if (lightest <= QColor(192, 192, 192).lightness())
        return -1;
    int shown = 0;
    for (int y = t.boxTop; y <= t.boxTop + 1; ++y)
        for (int x = t.x; x < t.x + t.w; ++x)
            if (picture.pixelColor(x, y) == line)
                ++shown;
    return shown;
}

// Opens window `editor` on a voice of `kind`, shows the title's page and
// measures it with boxLineInTitle; -2 when the window or the title is not
// there as the table places it.
inline int boxLineInTitle(int editor, const char* kind, const GroupTitle& t)
{
    Rig rig;
    if (!rig.ready() || !rig.loadVoiceOfKind(kind))
        return -2;
    QWidget* w = rig.open(editor);
    auto* tabs = child<QTabWidget>(w, QStringLiteral("tabWidget2"));
    if (!tabs)
        return -2;
    tabs->setCurrentIndex(t.page);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return -2;
    Rig::settle(150);
    QWidget* page = tabs->widget(t.page);
    auto* title = child<QLabel>(page, QString::fromLatin1(t.title));
    if (!title || title->geometry() != QRect(t.x, t.y, t.w, t.h))
        return -2;
    return boxLineInTitle(page, t);
}

inline void PrintTo(const GroupTitle& t, std::ostream* os)
{
    *os << t.title;
}

} // namespace detailtest
