#pragma once

// Block copy rules: one record per voice-memory category, read from the
// numbered sections "PrmCopyInfo0", "PrmCopyInfo1", ... . Only the memory
// offset of a category is used (voice-header numbers); the rest is kept.

#include "PrmAddress.h"

#include <corliss_export.h>

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CMidiFormat;
class CPrmCtrl;

// One line of four addresses and a number; unset when its key is absent.
struct COPY_BLKADRINFO {
    bool set = false;
    std::array<AdrsBytes, 4> adrs;
    int value = 0;
};

struct COPY_BLK_ADRS {
    int trigger = 0;
    std::vector<PRM_ADDRESS> blocks; // MIDI type and block address
};

struct COPY_BLK_INFO {
    bool hasEmptyVoice = false;
    std::array<uint8_t, 3> emptyVoice{};
    COPY_BLKADRINFO voiceMsb, voiceLsb, voicePc, trigger;
    std::vector<COPY_BLK_ADRS> triggers;
    int memoryMaxSize = 0;
    int memoryOffsetSize = 0;
    COPY_BLKADRINFO memoryCheckAddress, memoryAddress;
    uint16_t memoryBlockType = 0;
    AdrsBytes memoryBlock;
    int paramUpdate = 0;
};

class CORLISS_EXPORT CCopyBlkInfo {
public:
    CCopyBlkInfo() = default;
    virtual ~CCopyBlkInfo();
    CCopyBlkInfo(const CCopyBlkInfo&) = delete;
    CCopyBlkInfo& operator=(const CCopyBlkInfo&) = delete;

    void setContext(const CMidiFormat* formats, CPrmCtrl* ctrl);
    // Reads the numbered sections up to the first one that is missing or
    // not accepted; always true.
    bool load(const QString& path);

    int count() const { return static_cast<int>(m_records.size()); }
    // Null past the last record.
    const COPY_BLK_INFO* record(int n) const;
    // 0 for a record that does not exist.
    int memoryOffsetSize(int n) const;

private:
    bool readSection(class CIniFileJob& ini, int n, COPY_BLK_INFO* out) const;

    const CMidiFormat* m_formats = nullptr;
    CPrmCtrl* m_ctrl = nullptr;
    QString m_path;
    std::vector<COPY_BLK_INFO> m_records;
};
