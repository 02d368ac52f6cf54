/*
 * Keeps an integer inside a range whose minimum never exceeds its maximum, and calls virtual hooks
 * after changes. Steps and direct sets end in setValue, which calls valueChange only for a real
 * difference; the range setters end in setRange, which may have to pull the value in as well.
 */
#include "CRangeControl.h"

#include <QStyle>

#include <algorithm>
#include <climits>
#include <cstdlib>

CRangeControl::CRangeControl() = default;

CRangeControl::CRangeControl(int minValue, int maxValue, int lineStep, int pageStep, int value)
    : m_min(minValue), m_max(std::max(minValue, maxValue)), m_line(lineStep), m_page(pageStep)
{
    // Assigned directly and not through setValue, because a hook called during construction would
    // not reach the subclass.
    m_value = bound(value);
    m_prev = m_value;
}

CRangeControl::~CRangeControl() = default;

int CRangeControl::bound(int value) const
{
    return std::clamp(value, m_min, m_max);
}

void CRangeControl::directSetValue(int value)
{
    m_prev = m_value;
    m_value = bound(value);
}

void CRangeControl::setValue(int value)
{
    directSetValue(value);
    if (m_prev != m_value)
        valueChange();
}

// Steps are added in 64 bits so that a large step at the end of the range
// cannot wrap around to the other end.
static int addClamped(int value, int step)
{
    const long long v = static_cast<long long>(value) + step;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

void CRangeControl::addPage()
{
    setValue(addClamped(m_value, m_page));
}

void CRangeControl::subtractPage()
{
    setValue(addClamped(m_value, -m_page));
}

void CRangeControl::addLine()
{
    setValue(addClamped(m_value, m_line));
}

void CRangeControl::subtractLine()
{
    setValue(addClamped(m_value, -m_line));
}

void CRangeControl::setMinValue(int minValue)
{
    // A minimum above the maximum takes the maximum along: 120 on 0..99 gives 120..120.
    setRange(minValue, std::max(minValue, m_max));
}

void CRangeControl::setMaxValue(int maxValue)
{
    setRange(std::min(maxValue, m_min), maxValue);
}

void CRangeControl::setRange(int minValue, int maxValue)
{
    if (maxValue < minValue)
        maxValue = minValue;
    if (minValue == m_min && maxValue == m_max)
        return;
    m_min = minValue;
    m_max = maxValue;
    const int bounded = bound(m_value);
    // Runs while the old value is still stored. With 80 on 0..99, setRange(0, 50) calls
    // rangeChange with value() at 80, then stores 50 and calls valueChange.
    rangeChange();
    if (bounded != m_value) {
        m_prev = m_value;
        m_value = bounded;
        valueChange();
    }
}

void CRangeControl::setSteps(int lineStep, int pageStep)
{
    if (lineStep == m_line && pageStep == m_page)
        return;
    // Signs are dropped because the add and subtract methods supply the direction.
    m_line = std::abs(lineStep);
    m_page = std::abs(pageStep);
    stepChange();
}

int CRangeControl::positionFromValue(int value, int span) const
{
    return QStyle::sliderPositionFromValue(m_min, m_max, value, span, false);
}

int CRangeControl::valueFromPosition(int position, int span) const
{
    return QStyle::sliderValueFromPosition(m_min, m_max, position, span, false);
}

void CRangeControl::valueChange() {}
void CRangeControl::rangeChange() {}
void CRangeControl::stepChange() {}
