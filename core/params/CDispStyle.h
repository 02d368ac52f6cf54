#pragma once

// Display styles: the text a control shows for a parameter's value. Styles
// below 100 are built-in numeric formats, styles from 100 up tables of the
// definition file that map value codes to texts; from 500 up the selected
// plug-in board's own tables.

#include <corliss_export.h>

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CEditorBlk;
class CPlugInBoardBlk;

// One table style. The key of a value is its bytes as upper-case hex; szPrm
// not 0 keeps only the key's last 2 * szPrm characters.
struct DSOBJ {
    std::string name;
    uint8_t szPrm = 0;
    std::map<std::string, QString> texts;
};

class CORLISS_EXPORT CDispStyle {
public:
    CDispStyle() = default;
    virtual ~CDispStyle();
    CDispStyle(const CDispStyle&) = delete;
    CDispStyle& operator=(const CDispStyle&) = delete;

    bool load(const QString& path, const CPlugInBoardBlk* boards);

    // The text of a value of size bytes (most significant first); false,
    // out untouched, for a style without a format or a value without a
    // text. memory reaches the selected board's tables; it may be null.
    bool text(int16_t style, const uint8_t* value, int size, QString& out,
              const CEditorBlk* memory) const;

    int count() const { return static_cast<int>(m_tables.size()); }
    const DSOBJ* entry(int i) const;
    // The list index of the last board-name or board-voice-file table, -1
    // when the list has neither.
    int boardStyleIndex() const { return m_boardStyleIndex; }

    static bool builtInText(int16_t style, const uint8_t* value, int size, QString& out);
    static bool tableText(const DSOBJ& table, const uint8_t* value, int size, QString& out);

private:
    std::vector<DSOBJ> m_tables;
    int m_boardStyleIndex = -1;
};
