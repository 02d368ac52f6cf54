#pragma once

// An event that carries a call to the GUI thread: a target object, a plain
// function and up to three arguments. Any thread creates one with new and
// posts it to CAppServer::MS(); the dispatcher runs the function there, in
// posting order, and Qt deletes the event afterwards. The target must be
// alive while the event is made; it may die before the call runs.

#include <corliss_export.h>

#include <QEvent>
#include <QPointer>

class QObject;
class QString;

// Marker for targets that are handed to the callback as they were posted,
// without a guard: such a target gets its own pointer even after it died.
class CORLISS_EXPORT IWithoutProtection
{
public:
    virtual ~IWithoutProtection();
};

class CORLISS_EXPORT TMarshallEvent : public QEvent
{
public:
    // The event types, one per payload.
    enum Kind {
        kNoArgument = 1256,
        kInt = 1257,
        kUnsigned = 1258,
        kObject = 1259,
        kThreeInts = 1260,
        kString = 1261
    };

    typedef void (*Callback)(QObject* target);
    typedef void (*IntCallback)(QObject* target, int value);
    typedef void (*UnsignedCallback)(QObject* target, unsigned int value);
    typedef void (*ObjectCallback)(QObject* target, QObject* other);
    typedef void (*ThreeIntCallback)(QObject* target, int a, int b, int c);
    typedef void (*StringCallback)(QObject* target, QString* text);

    TMarshallEvent(QObject* target, Callback callback);
    TMarshallEvent(QObject* target, IntCallback callback, int value);
    TMarshallEvent(QObject* target, UnsignedCallback callback, unsigned int value);
    TMarshallEvent(QObject* target, ObjectCallback callback, QObject* other);
    TMarshallEvent(QObject* target, ThreeIntCallback callback, int a, int b, int c);
    // The event owns `text` from here on and deletes it with itself.
    TMarshallEvent(QObject* target, StringCallback callback, QString* text);
    ~TMarshallEvent() override;

    TMarshallEvent(const TMarshallEvent&) = delete;
    TMarshallEvent& operator=(const TMarshallEvent&) = delete;

    static bool isMarshallType(int type) { return type >= kNoArgument && type <= kString; }

    // Calls the callback; a guarded target that died meanwhile arrives as null.
    void process();

private:
    void keepTarget(QObject* target);

    QPointer<QObject> m_guard;
    QObject* m_plain = nullptr;
    union {
        Callback none;
        IntCallback i;
        UnsignedCallback u;
        ObjectCallback object;
        ThreeIntCallback three;
        StringCallback string;
    } m_callback;
    int m_a = 0;
    int m_b = 0;
    int m_c = 0;
    unsigned int m_unsigned = 0;
    QPointer<QObject>* m_other = nullptr;
    QString* m_text = nullptr;
};
