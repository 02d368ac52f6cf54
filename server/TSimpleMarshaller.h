#pragma once

// Host calls that touch the user interface are repeated on the GUI thread:
// a marshaller carries the call's target and arguments there as a posted
// TMarshallEvent, runs it, and keeps its result for a caller that waits.

#include <com/com.h>
#include <com/ole.h>
#include <com/stream.h>
#include <corliss_export.h>

#include <QMutex>
#include <QObject>

#include <atomic>

class CORLISS_EXPORT TSimpleMarshaller : public QObject {
    Q_OBJECT
public:
    // With holdReference the target is kept alive until the marshaller goes.
    TSimpleMarshaller(IUnknown* target, bool holdReference);
    ~TSimpleMarshaller() override;

    // Posts the call to the GUI thread. Without waiting, the marshaller
    // deletes itself once the call has run and S_OK is answered. Waiting
    // (never on the GUI thread: E_FAIL there) polls until the call has run
    // or `timeoutMs` have passed; it answers the call's result, or E_FAIL
    // when the time ran out (the marshaller then cleans up after itself
    // when the call finally runs).
    HRESULT marshal(bool wait, int timeoutMs = kDefaultTimeoutMs);

    static constexpr int kDefaultTimeoutMs = 60000;

    IUnknown* target() const { return m_target; }
    int doneCount() const { return m_done; }

protected:
    // The call itself, on the GUI thread.
    virtual HRESULT call() = 0;

private:
    static void dispatch(QObject* target);

    IUnknown* m_target;
    bool m_holdsReference;
    std::atomic<HRESULT> m_result{0};
    std::atomic<int> m_done{0};
    // Decides, between the GUI thread and the caller, who deletes.
    QMutex m_ownerLock;
    bool m_abandoned = false;
};

class CompIPropertyPage;

class CORLISS_EXPORT IPersistStream_Load_params final : public TSimpleMarshaller {
    Q_OBJECT
public:
    IPersistStream_Load_params(IPersistStream* target, IStream* stream);
    ~IPersistStream_Load_params() override;

protected:
    HRESULT call() override;

private:
    IStream* m_stream;
};

class CORLISS_EXPORT IPropertyPage_Activate_params final : public TSimpleMarshaller {
    Q_OBJECT
public:
    IPropertyPage_Activate_params(IPropertyPage* target, HWND parent, const RECT& rect, BOOL modal);

protected:
    HRESULT call() override;

private:
    HWND m_parent;
    RECT m_rect;
    BOOL m_modal;
};

class CORLISS_EXPORT IPropertyPage_Show_params final : public TSimpleMarshaller {
    Q_OBJECT
public:
    IPropertyPage_Show_params(IPropertyPage* target, uint32_t command);

protected:
    HRESULT call() override;

private:
    uint32_t m_command;
};

class CORLISS_EXPORT IPropertyPage_Move_params final : public TSimpleMarshaller {
    Q_OBJECT
public:
    IPropertyPage_Move_params(IPropertyPage* target, const RECT& rect);

protected:
    HRESULT call() override;

private:
    RECT m_rect;
};

// Takes the page's interface down on the GUI thread. The caller waits, but
// only so long: the call holds a reference, so that a call the GUI thread
// gets to after the caller gave up still finds its page.
class CORLISS_EXPORT IPropertyPage_removeUI_params final : public TSimpleMarshaller {
    Q_OBJECT
public:
    explicit IPropertyPage_removeUI_params(CompIPropertyPage* page);

protected:
    HRESULT call() override;

private:
    CompIPropertyPage* m_page;
};
