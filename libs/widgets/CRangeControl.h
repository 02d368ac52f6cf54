#pragma once

// A bounded integer value with line and page steps, the model under the
// slider engine. A subclass hears of changes through `valueChange` and
// `rangeChange` and maps values to pixel positions along its groove.

#include <corliss_export.h>

class CORLISS_EXPORT CRangeControl {
public:
    CRangeControl();
    CRangeControl(int minValue, int maxValue, int lineStep, int pageStep, int value);
    virtual ~CRangeControl();

    int value() const { return m_value; }
    // Bounds the value; `valueChange` follows when it differs from before.
    void setValue(int value);
    void addPage();
    void subtractPage();
    void addLine();
    void subtractLine();

    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    void setMinValue(int minValue);
    void setMaxValue(int maxValue);
    // A maximum below the minimum becomes the minimum. `rangeChange`, and
    // `valueChange` when the value had to be bounded.
    void setRange(int minValue, int maxValue);

    int lineStep() const { return m_line; }
    int pageStep() const { return m_page; }
    void setSteps(int lineStep, int pageStep);

    // The value before the last change.
    int prevValue() const { return m_prev; }
    int bound(int value) const;

protected:
    // Pixel position of a value along a groove of `span` pixels, and back.
    int positionFromValue(int value, int span) const;
    int valueFromPosition(int position, int span) const;
    // Sets the value without telling the subclass.
    void directSetValue(int value);

    virtual void valueChange();
    virtual void rangeChange();
    virtual void stepChange();

private:
    int m_min = 0;
    int m_max = 99;
    int m_line = 1;
    int m_page = 10;
    int m_value = 0;
    int m_prev = 0;
};
