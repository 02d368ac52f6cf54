#pragma once

// The library header templates (section "LibHdrTplList"): per template the
// items of a voice header, each saying where in a voice's memory its value
// or text is found.

#include <corliss_export.h>

#include <QString>

#include <cstdint>
#include <vector>

struct LIBHDRDATA {
    uint32_t kind;           // 0 a number item, otherwise a text item
    int16_t adrsLen;         // 0: not read from voice memory
    uint16_t midiType;
    unsigned char* adrs;     // adrsLen bytes, owned by CHdr (null for 0)
    unsigned char* adrs2;    // read and kept
    uint16_t size;
    uint16_t further;        // read and kept
    char* text;              // owned by CHdr
};

struct LIBHDRINFO {
    LIBHDRDATA* data;
    int count;
};

class CORLISS_EXPORT CHdr {
public:
    CHdr() = default;
    virtual ~CHdr();
    CHdr(const CHdr&) = delete;
    CHdr& operator=(const CHdr&) = delete;

    // 1 on success, 0 at the first failure; what was read stays.
    int load(const QString& path);

    int templateCount() const { return static_cast<int>(m_templates.size()); }
    // 0 for a template index at or beyond the number of templates.
    int dataCount(int tpl) const;
    // Copies an item; the byte strings and the text stay owned here. False
    // for an index out of range.
    bool data(LIBHDRDATA* out, int tpl, int item) const;

private:
    void clear();

    std::vector<LIBHDRINFO> m_templates;
    QString m_path;
};
