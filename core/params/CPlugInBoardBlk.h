#pragma once

// The plug-in boards the instrument can hold, one definition file each in
// the "PlugIn" folder beside the main definition file: for every board its
// identification, its memory blocks, its display-style tables, its assign
// styles (kept, unused) and the names of its voices by bank. The current
// board's blocks take the place of main blocks of the same name in the
// parameter lookups, and its tables answer display styles from 500 up.

#include "CAsgnStyle.h"
#include "CDispStyle.h"
#include "CEditorBlk.h"

#include <corliss_export.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class CIniFileJob;

// One bank of a board: exactly 128 voice names, "Silence" until named.
struct PLUG_VOICE_LSB {
    int lsb = 0;
    std::vector<QString> names;
};

// One bank-select MSB of a board's voices.
struct PLUG_VOICE_MSB {
    int msb = 0;
    std::vector<PLUG_VOICE_LSB> banks;
};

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
    std::vector<PLUG_VOICE_MSB> voices;

    // The code by which the instrument's board-selection parameter names it.
    int code() const { return msb << 16 | lsb << 8 | productNo; }
};

class CORLISS_EXPORT CPlugInBoardBlk {
public:
    // Type-0 sections of a voice file nest at most this deep; a deeper one
    // (sections that name each other in a cycle, for one) fails the file.
    enum { kMaxVoiceListDepth = 8, kVoicesPerBank = 128 };

    CPlugInBoardBlk() = default;
    virtual ~CPlugInBoardBlk();
    CPlugInBoardBlk(const CPlugInBoardBlk&) = delete;
    CPlugInBoardBlk& operator=(const CPlugInBoardBlk&) = delete;

    // Reads every "*.tpm" of dataFolder + "PlugIn" (dataFolder ends in a
    // slash) in the order of the size-sorted listing; a board file that
    // fails in any way is left out. Always true, also for a missing folder.
    // blocks gives the address length of a MIDI type.
    bool load(const QString& dataFolder, const CEditorBlk* blocks);

    // Keeps a board that was read successfully, after the others.
    void appendBoard(std::unique_ptr<PLUGIN_BOARD_DATA> board);
    void clear();

    int boardCount() const { return static_cast<int>(m_boards.size()); }
    PLUGIN_BOARD_DATA* boardData(int i) const;
    // Copies board i's identity (name, codes, path, voice file) into out,
    // without its tables; false when there is no board i.
    bool boardInfo(int i, PLUGIN_BOARD_DATA& out) const;
    // The block table of board i, or null.
    std::vector<BLK>* boardBlocks(int i) const;
    // 1 + the index of the first board with that code; 0 when none has it.
    int boardIndexOfCode(int code) const;

    // -1 for none; a number that names no board selects none.
    void setCurrentBoard(int i) { m_current = boardData(i) ? i : -1; }
    int currentBoard() const { return m_current; }

    // The current board's first block of the same name as blk, or null.
    BLK* findBlockByName(const BLK& blk) const;
    // Display style i of the current board, or null.
    const DSOBJ* currentDispStyle(int i) const;

    // The voice lists; msb and lsb are bank-select values, b a board index.
    int msbCount(int b) const;
    int msbValue(int b, int j) const;
    int msbIndexOf(int b, int msb) const;
    int lsbCount(int b, int msb) const;
    int lsbValue(int b, int msb, int k) const;
    int lsbIndexOf(int b, int msb, int lsb) const;
    // "Silent" for a board, msb, lsb or voice number that does not exist.
    QString voiceName(int b, int msb, int lsb, int voice) const;

    // The current images of every block of every board, boards in order.
    int voiceStateSize() const;
    bool getVoiceState(QByteArray& out) const;
    bool setVoiceState(const QByteArray& in);

    const QString& folder() const { return m_folder; }
    // The board files of the last load that could not be read (left out).
    const QStringList& failedFiles() const { return m_failed; }

private:
    PLUGIN_BOARD_DATA* current() const { return boardData(m_current); }
    const PLUG_VOICE_MSB* msbEntry(int b, int msb) const;
    bool readBoard(const QString& path, PLUGIN_BOARD_DATA* board) const;
    bool readVoiceFile(const QString& path, std::vector<PLUG_VOICE_MSB>* voices) const;
    bool readVoiceSection(CIniFileJob& ini, const std::string& name, std::vector<PLUG_VOICE_LSB>* banks,
                          int from, int to, int depth, int& budget) const;

    int m_current = -1;
    const CEditorBlk* m_memory = nullptr;
    std::vector<std::unique_ptr<PLUGIN_BOARD_DATA>> m_boards;
    QString m_folder;
    QStringList m_failed;
};
