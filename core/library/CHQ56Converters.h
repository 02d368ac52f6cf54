#pragma once

#include "CHalvarFileConverter.h"

// hq6 and hq5 files share one layout and one set of rules; the hq6
// converter writes the hq3 layout, the hq5 converter the library image.
class CORLISS_EXPORT CHQ56Converter : public CHalvarFileConverter {
public:
    bool convert(const uint8_t* src, uint32_t srcSize, uint8_t* dst, uint32_t dstSize) override;
    int bankSize(int bank) override;

protected:
    CHQ56Converter(const char* productCode, bool toLibrary);

private:
    void readSource(const uint8_t* src);
    void convertEffects();
    void convertPluginEffects();
    void convertSelect();
    void convertElements();
    void writeImage(uint8_t* dst) const;

    const char* m_code;
    bool m_toLibrary;
    std::vector<uint8_t> m_normal, m_drum, m_plugin;
};

class CORLISS_EXPORT CHQ6ToHQ3Converter : public CHQ56Converter {
public:
    static CHQ6ToHQ3Converter& instance();

private:
    CHQ6ToHQ3Converter() : CHQ56Converter("Q7301", false) {}
};

class CORLISS_EXPORT CHQ5ToHQ1Converter : public CHQ56Converter {
public:
    static CHQ5ToHQ1Converter& instance();

private:
    CHQ5ToHQ1Converter() : CHQ56Converter("Q7302", true) {}
};
