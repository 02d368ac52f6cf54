#pragma once

// The binding base of every parameter-bound control and observer.
//
// A proxy is given its named address by its form, bound by the memory API
// (`MAPI_connectProxy` resolves the address and picks the current record),
// and from then on registered as the observer of its parameter's key. The
// memory API may call `process` on any thread; a proxy that must act on the
// GUI thread hands the call over with `MAPI_postObserverEvent`.
//
// A class deriving from a proxy unregisters itself (`disconnectMemAPI`)
// in its own destructor: a notification running on another thread must
// never reach a half-destroyed object. The base forgets any registration
// left over, so no memory API keeps a dangling pointer.

#include "IMemAPI.h"

#include <corliss_export.h>

#include <QList>
#include <QString>

#include <memory>

class QDataStream;
class QMouseEvent;
class QWidget;
class StdIMemAPI;
struct TProxyLife;
class TMemProxyBasic;

// Re-delivers `process` (null, 0, 0) to the proxy on the GUI thread. A proxy
// has at most one such delivery waiting; further calls until it runs answer
// S_FALSE. A proxy destroyed meanwhile is not called.
CORLISS_EXPORT HRESULT MAPI_postObserverEvent(IMemAPI* memAPI, TMemProxyBasic* proxy);

class CORLISS_EXPORT TMemProxyBasic {
public:
    TMemProxyBasic();
    TMemProxyBasic(const TMemProxyBasic&) = delete;
    TMemProxyBasic& operator=(const TMemProxyBasic&) = delete;
    virtual ~TMemProxyBasic();

    // Null data with operation 0 asks for range and value again. operation:
    // 0 refresh, 1 default value, 2 read from a stream, 3 save to a stream,
    // 4 the other default. extra is `IMemAPI::kInternalChange` on a change
    // report.
    virtual void process(const quint8* data, int operation, quint32 extra) = 0;

private:
    friend class StdIMemAPI;
    friend HRESULT MAPI_postObserverEvent(IMemAPI* memAPI, TMemProxyBasic* proxy);

    std::shared_ptr<TProxyLife> m_life;
    QList<StdIMemAPI*> m_registrars; // one entry per registration
};

class CORLISS_EXPORT TMemProxy : public TMemProxyBasic, public IMemAPI::TSingleAddress {
public:
    TMemProxy();
    ~TMemProxy() override;

    virtual bool autoUndoDisabled();
    virtual TMemProxy* realMemoryProxy(QMouseEvent* event);
    // Registers the proxy at its key once it is bound.
    virtual void connectMemAPI();
    // Unregisters a bound proxy; always clears the connected mark.
    virtual void disconnectMemAPI();
    virtual HRESULT copyParameters(QDataStream& stream, quint32 flags);
    virtual HRESULT pasteParameters(const QDataStream& stream, quint32 flags);
    virtual HRESULT reset2defaults(quint32 flags);
    virtual HRESULT reset2AltDefaults(quint32 flags);
    // The value and, with range true on entry, the lowest and highest value
    // of the bound parameter; false (nothing written) while unbound.
    virtual bool getInformation(double& value, double& minimum, double& maximum, bool& range);
    virtual HRESULT setInformation(const double& value);
    // Called once the address is resolved; ends in `connectMemAPI`.
    virtual void applyConnection(int channel);
    virtual bool disableAutoHide();
    virtual QString namedAddress() const;
    // A different address drops the resolved list, so the next binding
    // resolves the new one.
    virtual void setNamedAddress(const QString& address);
    virtual bool isUndoEnable() const;
    virtual void setUndoEnable(bool enable);
    virtual int numDefaultKind() const;
    virtual void setNumDefaultKind(int kind);
    virtual bool disabledUI() const;
    virtual void setDisabledUI(bool disabled);

    // A memory API is attached and not closing down.
    bool memAPIReady() const;
    // Ready and connected to the parameter its address names for its
    // channel: only then may a control read or write through its address.
    bool isBound() const { return memAPIReady() && isConnected(); }
    // It names a parameter (a named address, or records given directly).
    // A proxy without one stands for no parameter and is never bound.
    bool hasAddress() const { return !m_namedAddress.isEmpty() || m_list.count > 0; }
    // Shows the widget while its parameter is available, hides it otherwise
    // (also when its address found no parameter for its channel);
    // `disableAutoHide` keeps it shown. A widget whose proxy has no address
    // is left as its window made it. Only on the GUI thread, and only with
    // a memory API attached.
    void setWidgetShowState(QWidget* widget);

    IMemAPI* memAPI() const { return m_memAPI; }
    void setMemAPI(IMemAPI* memAPI) { m_memAPI = memAPI; }
    bool isConnected() const { return m_connected != 0; }
    void setConnected(bool connected) { m_connected = connected ? 1 : 0; }
    bool wasSeen() const { return m_seen; }
    void markSeen() { m_seen = true; }
    // Raised while the binding or the control itself sets the widget.
    quint8& silentCounter() { return m_silent; }
    quint8 silentCount() const { return m_silent; }

    IMemAPI::TAddressList& addressList() { return m_list; }
    const IMemAPI::TAddressList& addressList() const { return m_list; }
    void clearAddressList();
    const IMemAPI::TSingleAddress& currentAddress() const { return *this; }
    void setCurrentAddress(const IMemAPI::TSingleAddress& address)
    {
        static_cast<IMemAPI::TSingleAddress&>(*this) = address;
    }

    // The address parts as the controls read them.
    int high() const { return block; }
    int middle() const { return index; }
    int low() const { return param; }
    int channelBase() const { return firstChannel; }
    // The key this proxy registers and unregisters under.
    quint32 observerKey() const { return IMemAPI::observerKey(block, param, index); }

private:
    IMemAPI* m_memAPI = nullptr;
    IMemAPI::TAddressList m_list;
    QString m_namedAddress;
    quint8 m_connected = 0;
    quint8 m_silent = 0;
    bool m_seen = false;
    bool m_undoEnable = true;
    bool m_disabledUI = false;
    int m_numDefaultKind = 0;
};

// Raises a silent counter for its lifetime.
class CORLISS_EXPORT TMemSilentHelper {
public:
    TMemSilentHelper(quint8& counter, int operation);
    ~TMemSilentHelper();
    TMemSilentHelper(const TMemSilentHelper&) = delete;
    TMemSilentHelper& operator=(const TMemSilentHelper&) = delete;
    int operation() const { return m_operation; }

private:
    quint8& m_counter;
    int m_operation;
};

// One parameter record in a stream: the middle address part (16 bits),
// then the value (32 bits).
class CORLISS_EXPORT TParamInfoReader {
public:
    explicit TParamInfoReader(QDataStream* stream);
    bool ok() const { return m_ok; }
    int middle() const { return m_middle; }
    int value() const { return m_value; }

private:
    bool m_ok = false;
    qint16 m_middle = 0;
    qint32 m_value = 0;
};

class CORLISS_EXPORT TParamInfoWriter {
public:
    // middle -1 writes the proxy's own middle part.
    TParamInfoWriter(TMemProxy& proxy, int value, QDataStream* stream, short middle);
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};
