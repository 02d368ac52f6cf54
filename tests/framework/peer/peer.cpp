// Built as its own shared library: its classes are hidden, only the
// framework's bases are shared with the test program.

#include <CSimpleNotifier.h>
#include <StdIMemAPI.h>

#include <corliss_export.h>

namespace {

class PeerMemAPI : public StdIMemAPI {
public:
    int MAPI_sampleRate(int* err) override
    {
        if (err)
            *err = 0;
        return 48000;
    }
};

class PeerControl : public QObject, public TMemProxy {
public:
    explicit PeerControl(QObject* parent) : QObject(parent) {}
    void process(const quint8*, int, quint32) override {}
};

} // namespace

CORLISS_EXTERN_C IMemAPI* peer_createMemAPI()
{
    return new PeerMemAPI;
}

CORLISS_EXTERN_C QObject* peer_createControl(QObject* parent)
{
    return new PeerControl(parent);
}

CORLISS_EXTERN_C QObject* peer_createNotifier(QObject* parent)
{
    return new CSimpleNotifier(parent);
}
