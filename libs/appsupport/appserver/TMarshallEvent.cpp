#include "TMarshallEvent.h"

#include <QObject>
#include <QString>

IWithoutProtection::~IWithoutProtection() = default;

TMarshallEvent::TMarshallEvent(QObject* target, Callback callback)
    : QEvent(static_cast<QEvent::Type>(kNoArgument))
{
    keepTarget(target);
    m_callback.none = callback;
}

TMarshallEvent::TMarshallEvent(QObject* target, IntCallback callback, int value)
    : QEvent(static_cast<QEvent::Type>(kInt))
    , m_a(value)
{
    keepTarget(target);
    m_callback.i = callback;
}

TMarshallEvent::TMarshallEvent(QObject* target, UnsignedCallback callback, unsigned int value)
    : QEvent(static_cast<QEvent::Type>(kUnsigned))
    , m_unsigned(value)
{
    keepTarget(target);
    m_callback.u = callback;
}

TMarshallEvent::TMarshallEvent(QObject* target, ObjectCallback callback, QObject* other)
    : QEvent(static_cast<QEvent::Type>(kObject))
    , m_other(new QPointer<QObject>(other))
{
    keepTarget(target);
    m_callback.object = callback;
}

TMarshallEvent::TMarshallEvent(QObject* target, ThreeIntCallback callback, int a, int b, int c)
    : QEvent(static_cast<QEvent::Type>(kThreeInts))
    , m_a(a)
    , m_b(b)
    , m_c(c)
{
    keepTarget(target);
    m_callback.three = callback;
}

TMarshallEvent::TMarshallEvent(QObject* target, StringCallback callback, QString* text)
    : QEvent(static_cast<QEvent::Type>(kString))
    , m_text(text)
{
    keepTarget(target);
    m_callback.string = callback;
}

TMarshallEvent::~TMarshallEvent()
{
    delete m_other;
    delete m_text;
}

void TMarshallEvent::keepTarget(QObject* target)
{
    // The cast is made now, while the target is certainly alive.
    if (target && dynamic_cast<IWithoutProtection*>(target))
        m_plain = target;
    else
        m_guard = target;
}

void TMarshallEvent::process()
{
    QObject* target = m_plain ? m_plain : m_guard.data();
    switch (static_cast<int>(type())) {
    case kNoArgument:
        if (m_callback.none)
            m_callback.none(target);
        break;
    case kInt:
        if (m_callback.i)
            m_callback.i(target, m_a);
        break;
    case kUnsigned:
        if (m_callback.u)
            m_callback.u(target, m_unsigned);
        break;
    case kObject:
        if (m_callback.object)
            m_callback.object(target, m_other ? m_other->data() : nullptr);
        break;
    case kThreeInts:
        if (m_callback.three)
            m_callback.three(target, m_a, m_b, m_c);
        break;
    case kString:
        if (m_callback.string)
            m_callback.string(target, m_text);
        break;
    default:
        break;
    }
}
