#pragma once

// The drum key add-on's real library on a real core, driven as the
// component server drives it: descriptor, window, its window interface,
// memory API. Parameters of one drum key are read and written through
// observers of the test's own, bound as the window binds its controls
// (connection = the key).

#include <AddOnRig.h>
#include <EventPump.h>

#include <CKeyboard.h>
#include <CSimpleNotifier.h>
#include <IEditorExtensions.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>
#include <SharedSettings.h>
#include <TMemProxy.h>

#include <QFont>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace drumkeytest {

inline const QString kLibrary = QStringLiteral("corliss_tlm21_editor_voicedrumkey_addon");
// The preference that holds the instrument's MIDI channel.
constexpr int kMidiChannel = 519;

inline bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    pumpUntil(done, ms);
    return done();
}

// One parameter of one drum key (0 to 72).
class KeyParam {
public:
    KeyParam(IMemAPI* api, const QString& address, int key)
    {
        CSimpleNotifier::Create(*api, nullptr, address, key, nullptr, &m_notifier, nullptr);
    }
    KeyParam(IMemAPI* api, const char* address, int key) : KeyParam(api, QString::fromLatin1(address), key) {}
    int get() const { return m_notifier.getValue(); }
    void set(int v) { m_notifier.setValue(v); }
    bool bound() const { return m_notifier.isConnected(); }
    const CSimpleNotifier& notifier() const { return m_notifier; }

private:
    CSimpleNotifier m_notifier;
};

// The same parameter as the proxy's, with both bound: high, middle and low
// parts alike.
inline bool sameParameter(const TMemProxy& a, const TMemProxy& b)
{
    return a.high() == b.high() && a.middle() == b.middle() && a.low() == b.low();
}

class DrumKeyRig {
public:
    DrumKeyRig() : lib(kLibrary)
    {
        if (lib.plugin() && core.ready())
            lib->initialise(core.memAPI(), &core.services);
    }
    bool ready() const { return lib.plugin() && core.ready(); }
    IHalvarVoiceData* data() const { return core.voiceData(); }

    // A drum voice of the document's drum bank in the edit buffer.
    bool loadDrumVoice(short voice = 0)
    {
        for (short b = 0; b < 64; ++b) {
            const QString name = data()->bankName(b);
            if (name.contains(QLatin1String("Drum")) && !name.contains(QLatin1String("Current")))
                return data()->loadToEditBuffer(b, voice, false);
        }
        return false;
    }

    // The window as the server makes it: created, bound, closing hides it
    // (KeepOnClose), in the server's font; shown when asked.
    QWidget* open(bool show = true)
    {
        HRESULT hr = 1;
        TEditorDescriptor* d = lib->editorDescriptor(1, &hr);
        if (!d || hr != 0)
            return nullptr;
        lib->freeEditorDescriptor(d);
        QWidget* w = lib->createEditor(1, &hr);
        if (!w)
            return nullptr;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->setFont(QFont(QStringLiteral("Arial"), 8));
        windows.emplace_back(w);
        if (IEditorExtensions* ext = lib->editorExtensions(w, nullptr))
            ext->setMemAPI(core.memAPI());
        if (show) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        pump();
        return w;
    }
    std::unique_ptr<KeyParam> param(const char* address, int key)
    {
        return std::make_unique<KeyParam>(core.memAPI(), address, key);
    }

    // The three-byte note messages sent, oldest first.
    QList<QByteArray> notes() const
    {
        QList<QByteArray> out;
        for (const QByteArray& m : core.port.sent())
            if (m.size() == 3 && ((quint8(m[0]) & 0xE0) == 0x80))
                out.append(m);
        return out;
    }

    testsupport::CoreRig core;
    testsupport::AddOnLibrary lib;
    // Closed before the core goes.
    std::vector<std::unique_ptr<QWidget>> windows;
};

inline CKeyboard* keyboardOf(QWidget* w)
{
    return w->findChild<CKeyboard*>();
}

// Where to press the keyboard for `note`: the middle of its lower part
// (white) or of the black key.
inline QPoint keyPoint(int note)
{
    return CKeyboard::keyRects(note).first.center();
}

} // namespace drumkeytest
