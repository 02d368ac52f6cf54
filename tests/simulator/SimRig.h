#pragma once

// The editor's parameter controller and the simulated instrument, both
// loaded from the shipped definition file and wired back to back in the
// test's thread: what the editor sends reaches the instrument at once, and
// the instrument's answers wait in a queue until pump() hands them to the
// editor's bulk engine one by one (as the MIDI input would, without
// recursion).

#include <CPrmCtrl.h>
#include <CSimInstrument.h>
#include <TMIDIProxyInOut.h>

#include <QByteArray>
#include <QList>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>

inline QString shippedDefinition()
{
    return qEnvironmentVariable("CORLISS_BIN_DIR") + QStringLiteral("/HTEDITOR/CORLISS/TLMCORLISS.tpm");
}

// The editor's port 0: records what is sent and passes it to the instrument.
class WirePort : public TMIDIProxyInOut {
public:
    explicit WirePort(CSimInstrument* sim) : m_sim(sim) {}
    bool outputData(int length, const unsigned char* bytes) override
    {
        if (offered++ == refuseAt)
            return false; // the output did not take it
        sent.append(QByteArray(reinterpret_cast<const char*>(bytes), length));
        if (m_sim)
            m_sim->receive(bytes, length);
        return true;
    }
    int read(int length, const unsigned char*, bool, bool) override { return length; }
    // An output is chosen: a refusal loses a message.
    QUuid portDescriptor(int which) override { return which == 1 ? kOutputId : QUuid(); }
    int setPortDescriptors(const QUuid*, unsigned int) override { return 0; }
    void setPortFlag(int) override {}
    bool portFlag() override { return false; }

    inline static const QUuid kOutputId{QStringLiteral("{3f6b2a9e-8d41-4e7c-b2a0-5c9e1d7f4a63}")};
    QList<QByteArray> sent;
    int offered = 0;
    int refuseAt = -1; // the number of the message to refuse (from 0)

private:
    CSimInstrument* m_sim;
};

class SimRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.load(shippedDefinition()));
        sim.setOutput([this](const QByteArray& m) { answers.push_back(m); });
        editor = std::make_unique<CPrmCtrl>(nullptr);
        ASSERT_EQ(editor->load(shippedDefinition()), 1);
        editor->setPort(&port, 0);
        bulk().connect(&bulk(), &CBulk::bulkRcvProgressChanged, [this](int p) { rcvProgress.append(p); });
        bulk().connect(&bulk(), &CBulk::bulkRcvErrorOccurred, [this](int e) { errors.append(e); });
        bulk().connect(&bulk(), &CBulk::bulkSendProgressChanged,
                       [this](int p, int s) { sendProgress.append({p, s}); });
    }

    CBulk& bulk() { return editor->bulk(); }

    // Hands every waiting answer to the editor; answers that arrive on the
    // way are handed on too. Answers the number handed over.
    int pump(int limit = 1000000)
    {
        int n = 0;
        while (!answers.empty() && n < limit) {
            const QByteArray m = answers.front();
            answers.pop_front();
            bulk().receiveMIDI(reinterpret_cast<const unsigned char*>(m.constData()), static_cast<int>(m.size()));
            ++n;
        }
        return n;
    }
    // Runs the send steps to the end, as the bulk timer would.
    int sendAll()
    {
        int steps = 0;
        while (bulk().sendQueuedMessages())
            ++steps;
        return steps;
    }

    QByteArray editorVoice(int category, int voice)
    {
        uint32_t size = 0;
        uint8_t* p = editor->vceMem().voicePointer(category, voice, &size);
        return p ? QByteArray(reinterpret_cast<const char*>(p), static_cast<int>(size)) : QByteArray();
    }
    // Every stored voice of a category, one after another.
    QByteArray editorBank(int category)
    {
        QByteArray all;
        const VCEMEM_INFO* c = editor->vceMem().category(category);
        for (int v = 0; c && v < static_cast<int>(c->voices.size()); ++v)
            all += editorVoice(category, v);
        return all;
    }
    QByteArray simBank(int category)
    {
        QByteArray all;
        const VCEMEM_INFO* c = editor->vceMem().category(category);
        for (int v = 0; c && v < static_cast<int>(c->voices.size()); ++v)
            all += sim.voice(category, v);
        return all;
    }
    // Fills the editor's stored voices with a seeded sequence of 7-bit bytes.
    void fillEditorVoices(uint32_t seed)
    {
        uint32_t x = seed;
        CVceMem& mem = editor->vceMem();
        for (int c = 0; c < mem.categoryCount(); ++c) {
            for (int v = 0; v < static_cast<int>(mem.category(c)->voices.size()); ++v) {
                uint32_t size = 0;
                if (uint8_t* p = mem.voicePointer(c, v, &size)) {
                    for (uint32_t i = 0; i < size; ++i) {
                        x = x * 1103515245u + 12345u;
                        p[i] = static_cast<uint8_t>((x >> 16) & 0x7F);
                    }
                }
            }
        }
    }
    // The edit buffer's image of one voice layout (the blocks of a category).
    QByteArray imageOf(CPrmCtrl& ctrl, int category)
    {
        QByteArray out;
        ctrl.vceMem().getVoiceData(category, out);
        return out;
    }
    QByteArray simImageOf(int category)
    {
        QByteArray out;
        sim.withMemory([&](CPrmCtrl& c) { c.vceMem().getVoiceData(category, out); });
        return out;
    }

    CSimInstrument sim;
    std::deque<QByteArray> answers;
    WirePort port{&sim};
    std::unique_ptr<CPrmCtrl> editor;
    QList<int> rcvProgress;
    QList<int> errors;
    QList<std::pair<int, int>> sendProgress;
};
