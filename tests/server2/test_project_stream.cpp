// The component's state in the host's project: the framed session payload,
// the dirty flag, and loads that are cut, too long or arrive off the GUI
// thread.

#include "SiteFixture.h"

#include <CompSubObjects.h>

#include <com/stream.h>
#include <com/unknown_impl.h>

#include <thread>

namespace {

// A host stream whose writes fail, as a full disk would make them.
class FullStream final : public TUnknownImpl<IStream> {
public:
    FullStream() : TUnknownImpl(IID_IStream) {}
    HRESULT Read(void*, ULONG, ULONG* read) override
    {
        if (read)
            *read = 0;
        return S_FALSE;
    }
    HRESULT Write(const void*, ULONG, ULONG* written) override
    {
        if (written)
            *written = 0;
        // A distinct failure code, so the test can tell that Save hands back the stream's own
        // error and not a general E_FAIL.
        return STG_E_MEDIUMFULL;
    }
    HRESULT Seek(int64_t, DWORD, uint64_t*) override { return S_OK; }
    HRESULT SetSize(uint64_t) override { return S_OK; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
};

IUnknown* noCore()
{
    return nullptr;
}

class ProjectStreamTest : public SiteFixture {
protected:
    // The query adds a reference, so every caller must Release the pointer it gets.
    IPersistStream* persist()
    {
        IPersistStream* p = nullptr;
        EXPECT_EQ(site->component()->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&p)), S_OK);
        return p;
    }
    // Returns whatever reached the stream even when Save fails, so a test can check that a failed
    // save wrote nothing. The bytes are taken before the stream is released.
    QByteArray save(BOOL clearDirty, HRESULT* result = nullptr)
    {
        IPersistStream* p = persist();
        IStream* s = CreateMemoryStream();
        const HRESULT hr = p->Save(s, clearDirty);
        if (result)
            *result = hr;
        const QByteArray out = MemoryStreamBytes(s);
        s->Release();
        p->Release();
        return out;
    }
    HRESULT load(const QByteArray& bytes)
    {
        IPersistStream* p = persist();
        IStream* s = CreateMemoryStream(bytes);
        const HRESULT hr = p->Load(s);
        s->Release();
        p->Release();
        return hr;
    }
};

// The length is written as given and never checked against the payload, so a test can build a
// frame that lies about its size. For example, 0x1000001 becomes the bytes 01 00 00 01.
QByteArray framed(quint32 length, const QByteArray& payload)
{
    QByteArray out;
    out.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    return out + payload;
}

} // namespace

TEST_F(ProjectStreamTest, SaveFramesThePayloadWithABigEndianLengthAndLoadRestoresIt)
{
    ASSERT_TRUE(startSite());
    core->document.text = QStringLiteral("Grand Piano");
    core->document.DSL_setDocumentDirty(true);
    HRESULT hr = E_FAIL;
    const QByteArray project = save(FALSE, &hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_GT(project.size(), 4);
    // Each byte goes through quint8 first: where char is signed, a byte of 0x80 or more would
    // otherwise spread its sign over the higher bits.
    const quint32 n = (quint32(quint8(project[0])) << 24) | (quint32(quint8(project[1])) << 16) |
                      (quint32(quint8(project[2])) << 8) | quint32(quint8(project[3]));
    EXPECT_EQ(qsizetype(n) + 4, project.size());

    IPersistStream* p = persist();
    // Saved without clearing: still dirty.
    EXPECT_EQ(p->IsDirty(), S_OK);
    save(TRUE);
    // This component reports a clean document as E_FAIL and a dirty one as S_OK.
    EXPECT_EQ(p->IsDirty(), E_FAIL);
    p->Release();

    core->document.text = QStringLiteral("changed");
    EXPECT_EQ(load(project), S_OK);
    EXPECT_EQ(core->document.text, "Grand Piano");
}

TEST_F(ProjectStreamTest, DamagedStreamsFailAndLeaveTheDocumentAlone)
{
    ASSERT_TRUE(startSite());
    core->document.text = QStringLiteral("Strings");
    const QByteArray project = save(FALSE);
    const QByteArray payload = project.mid(4);
    core->document.text = QStringLiteral("kept");
    // The test core counts a load on entry, before it reads anything, so an unchanged count shows
    // that the frame was rejected before the payload was handed over.
    const int loadsBefore = core->loads;

    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut length", project.left(2)},
        {"cut payload", project.left(project.size() - 1)},
        {"length beyond the maximum", framed(0x1000001u, payload)},
        {"length of 4 GiB", framed(0xFFFFFFFFu, payload)},
    };
    for (const Case& c : cases) {
        const HRESULT hr = load(c.bytes);
        EXPECT_TRUE(FAILED(hr)) << c.what;
        EXPECT_EQ(core->document.text, "kept") << c.what;
    }
    // None of them reached the core.
    EXPECT_EQ(core->loads, loadsBefore);
}

TEST_F(ProjectStreamTest, TheCoresOwnStreamLayoutAndItsFailuresPassThrough)
{
    ASSERT_TRUE(startSite());
    // S_FALSE is a success code, so the core's answer is final and no frame is written. Being
    // different from S_OK, it also shows that the code comes back unchanged.
    core->comStream = S_FALSE;
    HRESULT hr = E_FAIL;
    EXPECT_TRUE(save(TRUE, &hr).isEmpty());
    EXPECT_EQ(hr, S_FALSE);
    // These bytes are no valid frame, yet the result is the core's: its own loader is asked first,
    // and the frame is read only if that is not implemented.
    EXPECT_EQ(load(QByteArray("anything")), S_FALSE);
    {
        // Saved by the core itself: asked to, the component keeps the
        // document dirty; asked otherwise, it is clean.
        IPersistStream* p = persist();
        core->document.DSL_setDocumentDirty(true);
        // The test core clears the flag whenever its own save succeeds, so a document still dirty
        // afterwards means the component put the flag back.
        save(FALSE, &hr);
        EXPECT_EQ(hr, S_FALSE);
        EXPECT_EQ(p->IsDirty(), S_OK);
        save(TRUE);
        EXPECT_EQ(p->IsDirty(), E_FAIL);
        // Keeping the flag means restoring its earlier state: a document that was clean must not
        // turn dirty.
        save(FALSE);
        EXPECT_EQ(p->IsDirty(), E_FAIL);
        p->Release();
    }

    // E_NOTIMPL sends the component back to the framed layout, where failSave makes the core fail
    // before it writes any payload.
    core->comStream = E_NOTIMPL;
    core->failSave = true;
    core->document.DSL_setDocumentDirty(true);
    EXPECT_TRUE(save(TRUE, &hr).isEmpty());
    EXPECT_EQ(hr, E_FAIL);
    IPersistStream* p = persist();
    // A failed save keeps the document dirty.
    EXPECT_EQ(p->IsDirty(), S_OK);
    EXPECT_EQ(p->Save(nullptr, TRUE), E_FAIL);

    // A stream the host cannot write: the failure comes back and the
    // document stays dirty.
    core->failSave = false;
    // With failSave off the core delivers its payload, so the failure can only come from writing
    // to the stream.
    auto* full = new FullStream;
    EXPECT_EQ(p->Save(full, TRUE), STG_E_MEDIUMFULL);
    EXPECT_EQ(p->IsDirty(), S_OK);
    full->Release();
    p->Release();
}

TEST_F(ProjectStreamTest, LoadWithoutCoreFailsOnAnyThreadInsteadOfReportingSuccess)
{
    ServerModule::setMemAPIFactory(noCore);
    // Starting may report failure when there is no core; the test goes on as long as a component
    // exists.
    ASSERT_TRUE(startSite() || component());
    ASSERT_NE(component(), nullptr);
    EXPECT_EQ(component()->memAPI(), nullptr);
    // Four zero bytes form a complete frame with an empty payload, so it is the missing core that
    // makes the load fail.
    EXPECT_EQ(load(framed(0, {})), E_FAIL);

    // Starts as success, so the check below fails unless Load really returned E_FAIL.
    HRESULT fromHost = S_OK;
    std::atomic<bool> done{false};
    IPersistStream* p = persist();
    IStream* s = CreateMemoryStream(framed(0, {}));
    std::thread hostThread([&] {
        fromHost = p->Load(s);
        done = true;
    });
    // Events are pumped until the load is done, because a Load from another thread may need this
    // one to answer; joining straight away could then block both. The result is read only after
    // the join, and the stream and interface are released after it, since the thread uses them.
    pumpUntil([&] { return done.load(); });
    hostThread.join();
    EXPECT_EQ(fromHost, E_FAIL);
    s->Release();
    p->Release();
}
