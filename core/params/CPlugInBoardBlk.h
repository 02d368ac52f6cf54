#pragma once

// The plug-in boards the instrument can hold: for every board its
// identification, its memory blocks and its display-style tables. The
// current board's blocks take the place of main blocks of the same name in
// the parameter lookups, and its tables answer display styles from 500 up.

#include "CAsgnStyle.h"
#include "CDispStyle.h"
#include "CEditorBlk.h"

#include <corliss_export.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct PLUGIN_BOARD_DATA {
    QString name;
    uint8_t msb = 0;
    uint8_t lsb = 0;
    uint8_t productNo = 0;
    QString path;
    QString voiceFile;
    std::vector<BLK> blocks;
    std::vector<DSOBJ> dispStyles;
    std::vector<AS_INFO> asList;
    std::vector<AS_DATA> asData;

    // The code by which the instrument's board-selection parameter names it.
    int code() const { return msb << 16 | lsb << 8 | productNo; }
};

class CORLISS_EXPORT CPlugInBoardBlk {
public:
    CPlugInBoardBlk() = default;
    virtual ~CPlugInBoardBlk();
    CPlugInBoardBlk(const CPlugInBoardBlk&) = delete;
    CPlugInBoardBlk& operator=(const CPlugInBoardBlk&) = delete;

    // Keeps a board that was read successfully, after the others.
    void appendBoard(std::unique_ptr<PLUGIN_BOARD_DATA> board);
    void clear();

    int boardCount() const { return static_cast<int>(m_boards.size()); }
    PLUGIN_BOARD_DATA* boardData(int i) const;
    // Name, MSB, LSB, product number, path and voice file of board i.
    bool boardInfo(int i, PLUGIN_BOARD_DATA& out) const;

    // -1 for none; a number that names no board selects none.
    void setCurrentBoard(int i) { m_current = i; }
    int currentBoard() const { return m_current; }

    // The current board's first block of the same name as blk, or null.
    BLK* findBlockByName(const BLK& blk) const;
    // Display style i of the current board, or null.
    const DSOBJ* currentDispStyle(int i) const;

private:
    PLUGIN_BOARD_DATA* current() const { return boardData(m_current); }

    int m_current = -1;
    std::vector<std::unique_ptr<PLUGIN_BOARD_DATA>> m_boards;
};
