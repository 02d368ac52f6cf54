#pragma once

// The GUID value in which the system spells its add-on ids, class ids and
// interface ids. It is a GUID wherever one is expected.

#include <com/com.h>

#include <QUuid>

struct V_GUID : public GUID {
    constexpr V_GUID() : GUID{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}} {}
    constexpr V_GUID(uint32_t d1, uint16_t d2, uint16_t d3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                     uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7)
        : GUID{d1, d2, d3, {b0, b1, b2, b3, b4, b5, b6, b7}}
    {
    }
    constexpr V_GUID(const GUID& g) : GUID(g) {}
    V_GUID(const QUuid& u) : GUID(guidFromQUuid(u)) {}

    V_GUID& operator=(const GUID& g)
    {
        static_cast<GUID&>(*this) = g;
        return *this;
    }

    operator QUuid() const { return guidToQUuid(*this); }
    QUuid toQUuid() const { return guidToQUuid(*this); }
    QString toString() const { return guidToString(*this); }
};
static_assert(sizeof(V_GUID) == 16, "V_GUID keeps the 16-byte layout");
