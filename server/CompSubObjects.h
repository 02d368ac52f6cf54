#pragma once

// The component's sub-objects the host reaches by query: the notification
// sink, the list of property pages, the project stream and the services.

#include "CompSubObject.h"

#include <MPHostInterfaces.h>
#include <com/ole.h>
#include <com/stream.h>

#include <QByteArray>
#include <QObject>

class CORLISS_EXPORT CompIMPNotificationSink final : public CompSubObject<IMPNotificationSink> {
public:
    explicit CompIMPNotificationSink(CompIMPInitialise* owner);
    // The port-change event reconnects the ports on the GUI thread (posted
    // when it arrives elsewhere, answering S_FALSE at once); every other
    // event goes to the memory API.
    HRESULT notify(const GUID* event) override;
};

// Runs a posted port reconnection on the GUI thread; holds a reference to
// the component until then so the component cannot go away first.
class CORLISS_EXPORT TObjWrapper : public QObject {
    Q_OBJECT
public:
    explicit TObjWrapper(CompIMPNotificationSink* sink);
    ~TObjWrapper() override;
    void run();

private:
    CompIMPNotificationSink* m_sink;
};

class CORLISS_EXPORT CompISpecifyPropertyPages final : public CompSubObject<ISpecifyPropertyPages> {
public:
    explicit CompISpecifyPropertyPages(CompIMPInitialise* owner);
    HRESULT GetPages(CAUUID* pages) override;
};

// The project stream: the core writes and reads the whole session; when it
// cannot work on the host's stream itself, the session is framed here as a
// big-endian 32-bit length followed by the core's data-stream payload.
class CORLISS_EXPORT CompIPersistStream final : public CompSubObject<IPersistStream> {
public:
    explicit CompIPersistStream(CompIMPInitialise* owner);
    HRESULT GetClassID(CLSID* out) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, BOOL clearDirty) override;
    HRESULT GetSizeMax(uint64_t* size) override;

    // The largest stream the component writes or reads.
    static constexpr uint64_t kSizeMax = 0x1000000;
    // Reads one framed payload: the length, checked against kSizeMax before
    // anything else is read, then exactly that many bytes.
    static HRESULT readFrame(IStream* stream, QByteArray* payload);};

class CORLISS_EXPORT CompIMPServices final : public CompSubObject<IMPServices> {
public:
    explicit CompIMPServices(CompIMPInitialise* owner);
    HRESULT startRecall(unsigned char kind, void* progress, unsigned int item) override;
    HRESULT recallItemName(unsigned int n, BSTR* out) override;
    HRESULT cancelRecall() override;
    HRESULT statusIcons(BSTR* off, BSTR* on) override;
    HRESULT recallItems(int* count, BSTR* names, int* a, bool* offline, int* b) override;
};
