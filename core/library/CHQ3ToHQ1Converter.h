#pragma once

#include "CHalvarFileConverter.h"

// hq3 images into the library image; sources of the other hq3-layout kinds
// (hq6, hq4, hq2) are first made into a temporary hq3 image.
class CORLISS_EXPORT CHQ3ToHQ1Converter : public CHalvarFileConverter {
public:
    static CHQ3ToHQ1Converter& instance();
    bool convert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize) override;
    int bankSize(int bank) override;

private:
    CHQ3ToHQ1Converter();
    void readSource(const uint8_t* src);
    void adaptWaves();
    void writeImage(uint8_t* dst) const;

    // Work record: records in their hq3 field order, elements already 161
    // bytes wide, and a 14-byte directory entry per voice.
    std::vector<uint8_t> m_normal, m_drum, m_plugin, m_directory;
};

// hq2 files into the hq3 layout.
class CORLISS_EXPORT CHQ2ToHQ3Converter : public CHalvarFileConverter {
public:
    static CHQ2ToHQ3Converter& instance();
    bool convert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize) override;
    int bankSize(int bank) override;

private:
    CHQ2ToHQ3Converter();
    void readSource(const uint8_t* src);
    void adaptRecords();
    void writeImage(uint8_t* dst) const;
    std::vector<uint8_t> m_normal, m_drum, m_plugin;
};

// hq4 files into the hq3 layout.
class CORLISS_EXPORT CHQ4ToHQ3Converter : public CHalvarFileConverter {
public:
    static CHQ4ToHQ3Converter& instance();
    bool convert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize) override;
    int bankSize(int bank) override;

private:
    CHQ4ToHQ3Converter();
    void readSource(const uint8_t* src);
    void rebuildCommon();
    void adaptPluginVoices();
    void convertSelect();
    void convertEffectsAndElements();
    void writeImage(uint8_t* dst) const;
    std::vector<uint8_t> m_normal, m_drum, m_plugin;
};
