/*
 * Gives each test a running memory API with its document, and helpers that read and write voices
 * as raw bytes through CVceMem, so results can be checked apart from the document's own calls.
 * SetUp opens the API on the fixture's port, preferences and services and then connects the log;
 * TearDown drops the log and releases the API while those members still exist. The static helpers
 * take an API pointer so that a test can run a second API beside the fixture's. The clipboard and
 * the message box hook reach beyond one fixture, so both are reset around each test.
 */
#pragma once

// The voice document of a real core for tests: the port pair captured, the
// preferences in a map, the component server's services recorded, the
// document's signals logged in the order they arrive and its message boxes
// answered from a script.

#include "MemAPITestSupport.h"

#include <CPrmCtrl.h>
#include <CSynthMemory.h>
#include <CVceMem.h>
#include <CapturingMIDIPort.h>
#include <HalvarIMemAPI.h>
#include <HalvarIMemAPIQObject.h>
#include <IClientServices.h>
#include <RecordingServices.h>
#include <SharedSettings.h>
#include <TestPrefsQuery.h>
#include <winui/winui.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace doctest {

// Must equal the format name the document uses, since the helpers below find its clipboard data by
// this name alone.
inline const char* const kClipboardType = "application/x-velmor-halvar-editor-2";

using testsupport::RecordingServices;

inline RecordingServices::Opened dialogsEditor(int number) { return {GUID_DialogsAddOn.toQUuid(), number, true}; }

// Every box the document shows, answered in turn from the script (Ok when
// the script has run out).
class BoxScript {
public:
    struct Box {
        QMessageBox::Icon icon;
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
    };
    BoxScript()
    {
        // The hook captures this, so it must be gone before the object is. The destructor clears
        // it without restoring an earlier hook, so keep one script alive at a time.
        WinUI::setMessageBoxHook([this](QWidget*, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons) {
            shown.append({icon, caption, text, buttons});
            // Each answer is used up: with {No, Yes} the third box gets Ok, even if its buttons do
            // not offer Ok.
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    ~BoxScript() { WinUI::setMessageBoxHook(nullptr); }
    QStringList texts() const
    {
        QStringList t;
        for (const Box& b : shown)
            t << b.caption + QStringLiteral(": ") + b.text;
        return t;
    }

    QList<QMessageBox::StandardButton> answers;
    QList<Box> shown;
};

// The document's signals as text, in arrival order, with the thread each
// arrived on.
class SignalLog : public QObject {
public:
    explicit SignalLog(HalvarIMemAPIQObject* d)
    {
        using D = HalvarIMemAPIQObject;
        // With this as context and the default connection type, a signal emitted on another thread
        // is queued and logged only when the log's own thread runs its event loop.
        connect(d, &D::editBufferLoaded, this,
                [this](short b, short v) { add(QStringLiteral("editBufferLoaded(%1,%2)").arg(b).arg(v)); });
        connect(d, &D::enterCompareMode, this,
                [this](bool on) { add(QStringLiteral("enterCompareMode(%1)").arg(on ? "true" : "false")); });
        connect(d, &D::onDirty, this,
                [this](bool on) { add(QStringLiteral("onDirty(%1)").arg(on ? "true" : "false")); });
        connect(d, &D::voiceStored, this,
                [this](int b, int v) { add(QStringLiteral("voiceStored(%1,%2)").arg(b).arg(v)); });
        connect(d, &D::editVoiceNameChanged, this,
                [this](const QString& n, int k) { add(QStringLiteral("editVoiceNameChanged(%1,%2)").arg(n).arg(k)); });
        connect(d, &D::currentFileNameChanged, this,
                [this](const QString& n) { add(QStringLiteral("currentFileNameChanged(%1)").arg(n)); });
        connect(d, &D::newDoc, this, [this] { add(QStringLiteral("newDoc")); });
        connect(d, &D::voiceLibraryOpened, this, [this] { add(QStringLiteral("voiceLibraryOpened")); });
        connect(d, &D::voiceLibrarySaved, this, [this] { add(QStringLiteral("voiceLibrarySaved")); });
        connect(d, &D::voiceLibraryModified, this, [this] { add(QStringLiteral("voiceLibraryModified")); });
    }
    int count(const QString& entry) const { return static_cast<int>(entries.count(entry)); }
    bool contains(const QString& entry) const { return entries.contains(entry); }
    // Whether the entries occur in this order (others may lie between).
    bool inOrder(const QStringList& wanted) const
    {
        // One greedy pass in which an entry satisfies at most one wanted item. Entries A, B, A, C
        // with wanted A, C move at to 1 on the first A and to 2 on C, so the answer is true. An
        // empty list is always in order.
        int at = 0;
        for (const QString& e : entries)
            if (at < wanted.size() && e == wanted[at])
                ++at;
        return at == wanted.size();
    }
    void clear()
    {
        entries.clear();
        threads.clear();
    }

    QStringList entries;
    // Parallel to entries: threads[i] belongs to entries[i], which is why add() and clear() change
    // both.
    QList<QThread*> threads;

private:
    void add(const QString& e)
    {
        entries << e;
        threads << QThread::currentThread();
    }
};

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QGuiApplication::clipboard()->clear();
        api = open(port, prefs, services);
        ASSERT_NE(api, nullptr);
        doc = api->document();
        ASSERT_NE(doc, nullptr);
        log = std::make_unique<SignalLog>(doc);
        ASSERT_TRUE(tmp.isValid());
    }
    void TearDown() override
    {
        // Signals sent while the API shuts down are not logged.
        log.reset();
        QGuiApplication::clipboard()->clear();
        // TearDown also runs after a failed SetUp, when api may be null.
        if (api) {
            // A count other than zero means something still holds a reference to the API.
            EXPECT_EQ(api->Release(), 0u);
        }
    }

    // A memory API of its own, attached to the given port and services.
    static HalvarIMemAPI* open(CapturingMIDIPort& p, TestPrefsQuery& pr, RecordingServices& s)
    {
        // The caller owns the result and ends it with Release(). A failed start releases it here
        // and gives nullptr.
        auto* a = new HalvarIMemAPI;
        a->createCore();
        if (!a->synth() || !a->synth()->isReady() || a->MAPI_attachMIDIPorts(&p, &pr, 0, &s) != S_OK) {
            a->Release();
            return nullptr;
        }
        return a;
    }

    static CVceMem& vm(HalvarIMemAPI* a) { return a->synth()->controller()->vceMem(); }
    CVceMem& vm() { return vm(api); }
    CPrmCtrl* ctrl() { return api->synth()->controller(); }

    static QByteArray voiceBytes(HalvarIMemAPI* a, int bank, int voice)
    {
        uint32_t size = 0;
        const uint8_t* p = vm(a).voicePointer(bank, voice, &size);
        // Copies the record, so a snapshot keeps its value when the voice memory changes later. A
        // voice without a pointer gives an empty array.
        return p ? QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size)) : QByteArray();
    }
    QByteArray voiceBytes(int bank, int voice) { return voiceBytes(api, bank, voice); }
    QByteArray bankBytes(int bank)
    {
        // Voices lie end to end without separators: with 956-byte voices, voice 10 starts at
        // offset 9560.
        QByteArray all;
        const int n = vm().categoryInfo(bank).voiceCount;
        for (int v = 0; v < n; ++v)
            all += voiceBytes(bank, v);
        return all;
    }
    QByteArray libraryBytes()
    {
        QByteArray all;
        for (int b = 0; b < 6; ++b)
            all += bankBytes(b);
        return all;
    }
    // The edit buffer as one voice record of its bank's layout.
    QByteArray editBytes()
    {
        QByteArray b;
        vm().saveEditBuffer(&b, false);
        return b;
    }

    // A stored voice of a repeatable 7-bit pattern under a name no other
    // voice has (pasting keeps names unique within a bank).
    static void fillVoice(HalvarIMemAPI* a, int bank, int voice, uint32_t seed, const QString& name)
    {
        uint32_t size = 0;
        uint8_t* p = vm(a).voicePointer(bank, voice, &size);
        ASSERT_NE(p, nullptr);
        // Unsigned arithmetic wraps, so a seed gives the same bytes on every run. Seed 0 starts x
        // at 11, the first step makes it 1032213998, and its top byte gives 61.
        uint32_t x = seed * 2654435761u + 11;
        for (uint32_t i = 0; i < size; ++i) {
            x = x * 1664525u + 1013904223u;
            p[i] = static_cast<uint8_t>((x >> 24) & 0x7F);
        }
        // Named last, because the pattern has overwritten the whole record, name included. A
        // failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(vm(a).setVoiceName(bank, voice, name));
    }
    void fillVoice(int bank, int voice, uint32_t seed, const QString& name) { fillVoice(api, bank, voice, seed, name); }

    // The voice's name alone (voiceName also numbers it).
    static QString nameOf(IHalvarVoiceData* d, short bank, short voice)
    {
        QString category;
        return d->voiceNameCategory(bank, voice, category);
    }

    QByteArray clipboardBytes() const
    {
        const QMimeData* m = QGuiApplication::clipboard()->mimeData();
        // Empty both when the format is absent and when its data is empty.
        return m ? m->data(QString::fromLatin1(kClipboardType)) : QByteArray();
    }
    static void setClipboardBytes(const QByteArray& bytes)
    {
        auto* m = new QMimeData;
        m->setData(QString::fromLatin1(kClipboardType), bytes);
        // The clipboard takes ownership of m, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(m);
    }

    QString tmpPath(const QString& name) const { return tmp.filePath(name); }
    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // Replaces an existing file, and a partial write counts as failure. The file is closed on
        // return, so the caller can read it at once.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    static bool writeFile(const QString& path, const std::vector<uint8_t>& bytes)
    {
        return writeFile(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
    }

    CapturingMIDIPort port;
    TestPrefsQuery prefs;
    RecordingServices services;
    // Installed at construction, before SetUp, so boxes shown while the API opens are caught too.
    BoxScript boxes;
    HalvarIMemAPI* api = nullptr;
    HalvarIMemAPIQObject* doc = nullptr;
    std::unique_ptr<SignalLog> log;
    QTemporaryDir tmp;
};

} // namespace doctest
