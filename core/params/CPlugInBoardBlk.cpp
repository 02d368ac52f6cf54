#include "CPlugInBoardBlk.h"

CPlugInBoardBlk::~CPlugInBoardBlk() = default;

void CPlugInBoardBlk::appendBoard(std::unique_ptr<PLUGIN_BOARD_DATA> board)
{
    if (board)
        m_boards.push_back(std::move(board));
}

void CPlugInBoardBlk::clear()
{
    m_boards.clear();
    m_current = -1;
}

PLUGIN_BOARD_DATA* CPlugInBoardBlk::boardData(int i) const
{
    return i >= 0 && i < boardCount() ? m_boards[i].get() : nullptr;
}

bool CPlugInBoardBlk::boardInfo(int i, PLUGIN_BOARD_DATA& out) const
{
    const PLUGIN_BOARD_DATA* b = boardData(i);
    if (!b)
        return false;
    out.name = b->name;
    out.msb = b->msb;
    out.lsb = b->lsb;
    out.productNo = b->productNo;
    out.path = b->path;
    out.voiceFile = b->voiceFile;
    return true;
}

BLK* CPlugInBoardBlk::findBlockByName(const BLK& blk) const
{
    PLUGIN_BOARD_DATA* b = current();
    if (!b)
        return nullptr;
    for (BLK& candidate : b->blocks) {
        if (candidate.name == blk.name)
            return &candidate;
    }
    return nullptr;
}

const DSOBJ* CPlugInBoardBlk::currentDispStyle(int i) const
{
    const PLUGIN_BOARD_DATA* b = current();
    if (!b || i < 0 || i >= static_cast<int>(b->dispStyles.size()))
        return nullptr;
    return &b->dispStyles[i];
}
