#include "CStrArray.h"

CStrArray::~CStrArray() = default;

QString CStrArray::at(int i) const
{
    return i >= 0 && i < count() ? m_items[i] : QString();
}

void CStrArray::set(int i, const QString& s)
{
    if (i >= 0 && i < count())
        m_items[i] = s;
    else
        m_items.push_back(s); // at the end, not at place i
}
