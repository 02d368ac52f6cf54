#pragma once

// Initial-data links: parameters whose value decides what other parameters
// mean. A link maps the selector's new value to a data set, which gives each
// target parameter a new definition (size, range, styles, name) and maybe a
// new value.

#include <corliss_export.h>

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CEditorBlk;
class CIniFileJob;
class CMidiFormat;

struct INITLINK {
    uint16_t targetList = 0;
    uint16_t valueMap = 0;
};

// One target address, made from a source address s byte for byte as
// (s[i] & mask[i]) | bits[i].
struct INITADRS_DATA {
    uint16_t midiType = 0;
    std::vector<uint8_t> orBits;
    std::vector<uint8_t> andMask;
};

struct INITADRS {
    std::vector<INITADRS_DATA> targets;
};

// The new definition of one target. A value whose first byte is 0xFF keeps
// the target's current value.
struct INITDATAITEM {
    uint8_t size = 0;
    uint16_t assignStyle = 0;
    uint16_t dispStyle = 0;
    QString name;
    std::vector<uint8_t> minimum;
    std::vector<uint8_t> maximum;
    std::vector<uint8_t> value;
};

constexpr uint8_t kKeepValue = 0xFF;

struct INITDATA {
    int transmit = 0;
    std::vector<INITDATAITEM> items; // item k belongs to target k
};

class CORLISS_EXPORT CinitLink {
public:
    CinitLink() = default;
    virtual ~CinitLink();
    CinitLink(const CinitLink&) = delete;
    CinitLink& operator=(const CinitLink&) = delete;

    // Reads "InitLinkList", "Init adrs", "Init data" and "InitDataMapList";
    // false at the first missing section or key and for a table that does
    // not fit together.
    bool load(const QString& path, const CMidiFormat* formats);

    // The target list and the data set that a source parameter's new data
    // select through its link; false when no link applies.
    bool lookup(const CEditorBlk& blocks, uint16_t midiType, const uint8_t* adrs,
                const uint8_t* data, int size, uint16_t link, const INITADRS** targets,
                const INITDATA** dataSet) const;
    bool findDataIndex(const uint8_t* data, int length, int map, int* dataSet) const;

    int linkCount() const { return static_cast<int>(m_links.size()); }
    int targetListCount() const { return static_cast<int>(m_targets.size()); }
    int dataSetCount() const { return static_cast<int>(m_data.size()); }
    int mapCount() const { return static_cast<int>(m_maps.size()); }
    const INITLINK* link(int i) const;
    const INITADRS* targetList(int i) const;
    const INITDATA* dataSet(int i) const;

    // The key under which a value is looked up: two upper-case hex digits
    // per byte.
    static std::string valueKey(const uint8_t* data, int length);

private:
    bool loadLinks(CIniFileJob& ini);
    bool loadTargets(CIniFileJob& ini);
    bool loadDataSets(CIniFileJob& ini);
    bool loadMaps(CIniFileJob& ini);
    void clear();

    QString m_path;
    const CMidiFormat* m_formats = nullptr;
    std::vector<INITLINK> m_links;
    std::vector<INITADRS> m_targets;
    std::vector<INITDATA> m_data;
    std::vector<std::map<std::string, int>> m_maps;
};
