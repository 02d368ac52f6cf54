#pragma once

// Assign styles turn a parameter's stored bytes (as memory and messages
// carry them) into the number a control reads, big-endian, and back. Below
// 100 a style is a built-in packing; from 100 on it is a table from the
// definition file.

#include <corliss_export.h>

#include <QString>

#include <cstdint>
#include <vector>

class CIniFileJob;
class CPlugInBoardBlk;

struct AS_INFO {
    int16_t min = 0;
    int16_t max = 0;
    int16_t dataIndex = 0;
};

struct AS_DATA {
    int16_t count = 0;
    uint8_t prmSize = 0;
    std::vector<uint8_t> data; // count entries of prmSize bytes
};

constexpr int16_t kFirstTableStyle = 100;

class CORLISS_EXPORT CAsgnStyle {
public:
    CAsgnStyle() = default;
    virtual ~CAsgnStyle();
    CAsgnStyle(const CAsgnStyle&) = delete;
    CAsgnStyle& operator=(const CAsgnStyle&) = delete;

    bool load(const QString& path, const CPlugInBoardBlk* boards);
    bool loadStyleList(const QString& path);
    bool loadStyleData(const QString& path, const CPlugInBoardBlk* boards);

    // Both buffers are size bytes long. The conversions fail for a table
    // style that names no table or entry, and for a built-in packing whose
    // bytes do not fit into size.
    bool decode(int16_t style, const uint8_t* data, uint8_t* value, int size) const;
    bool encode(int16_t style, const uint8_t* value, uint8_t* data, int size) const;
    bool minValue(int16_t style, const uint8_t* data, uint8_t* out, int size) const;
    bool maxValue(int16_t style, const uint8_t* data, uint8_t* out, int size) const;

    int infoCount() const { return static_cast<int>(m_info.size()); }
    int dataCount() const { return static_cast<int>(m_data.size()); }
    const AS_INFO* info(int i) const;
    const AS_DATA* table(int i) const;

    // The built-in packings (styles below 100).
    static bool decodeBuiltIn(int16_t style, const uint8_t* data, uint8_t* value, int size);
    static bool encodeBuiltIn(int16_t style, const uint8_t* value, uint8_t* data, int size);

private:
    const AS_DATA* tableOf(int16_t style, const AS_INFO** info) const;
    bool limit(int16_t style, const uint8_t* data, uint8_t* out, int size, bool max) const;

    std::vector<AS_INFO> m_info;
    std::vector<AS_DATA> m_data;
};
