#pragma once

// The "bank_block_adrs_list" section: for each list, the blocks (address and
// MIDI type) that one voice of a bank consists of.

#include <corliss_export.h>

#include <QString>

#include <cstdint>
#include <vector>

class CMidiFormat;

struct LIBVCEDATA_ADRS {
    unsigned char* adrs; // the type's address length of bytes, owned by CBlkAdrs
    int16_t midiType;
};

struct LIBVCEDATA {
    LIBVCEDATA_ADRS* list;
    int count;
};

class CORLISS_EXPORT CBlkAdrs {
public:
    CBlkAdrs() = default;
    virtual ~CBlkAdrs();
    CBlkAdrs(const CBlkAdrs&) = delete;
    CBlkAdrs& operator=(const CBlkAdrs&) = delete;

    // The formats give the address length of each row's MIDI type.
    void setMidiFormat(const CMidiFormat* format) { m_midiFormat = format; }
    int load(const QString& path);

    int listCount() const { return static_cast<int>(m_lists.size()); }
    // The list index is taken modulo 2^29; 0 for a list that does not exist.
    int adrsCount(unsigned int list) const;
    // Copies a record (its bytes stay owned here); false out of range.
    bool adrs(LIBVCEDATA_ADRS* out, unsigned int list, int position) const;

private:
    void clear();

    std::vector<LIBVCEDATA> m_lists;
    QString m_path;
    const CMidiFormat* m_midiFormat = nullptr;
};
