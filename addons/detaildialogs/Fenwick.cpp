/*
 * Describes the seven boards in one array and gives each dialog class its entry by index. The
 * shared form sizes itself and creates its pages from that entry, then goes back to the same entry
 * whenever the language changes. Once a memory interface is bound, it only signals for
 * initialisation and then for a tab update. Adding or moving a board means keeping the array, the
 * index list at the end and the array's declared size in step.
 */
#include "Fenwick.h"

#include "FenwickTables.h"

#include <FormBuilder.h>
#include <IMemAPI.h>

#include <QCoreApplication>

namespace FenwickBoards {

namespace {
// Taking the table as an array reference lets the compiler deduce N, so the item count follows the
// table when rows are added or removed. For kFenwickRK it is 50: the tab widget, one page and the
// items numbered 0 to 47. A plain pointer would lose that length.
template <std::size_t N>
constexpr FenwickBoard board(const char* className, const char* caption, const FormTable::Item (&items)[N],
                             int width)
{
    // The height is the same for every board and equals the height of the tab widget in each
    // table. A change here needs the same change in those rows, or the dialog and its tab widget
    // no longer match.
    return {className, caption, items, N, width, 339};
}
} // namespace

// The position is what binds an entry to its class: FenwickTZ is built with index 3 and so must
// stay fourth. The width repeats the width of the table's tab widget, 487 for three columns of
// controls and 647 for the four of SW and UV. Everything here is a constant expression, so the
// array is ready before any dynamic initialisation runs. The extern declaration in the header
// gives this const array external linkage.
const FenwickBoard kAll[7] = {
    board("FenwickQM", "Fenwick-QM Native Parameter", FenwickTables::kFenwickQM, 487),
    board("FenwickRK", "Fenwick-RK Native Parameter", FenwickTables::kFenwickRK, 487),
    board("FenwickSW", "Fenwick-SW Native Parameter", FenwickTables::kFenwickSW, 647),
    board("FenwickTZ", "Fenwick-TZ Native Parameter", FenwickTables::kFenwickTZ, 487),
    board("FenwickUV", "Fenwick-UV Native Parameter", FenwickTables::kFenwickUV, 647),
    board("FenwickWB", "Fenwick-WB Native Parameter", FenwickTables::kFenwickWB, 487),
    board("FenwickXJ", "Fenwick-XJ Native Parameter", FenwickTables::kFenwickXJ, 487),
};

} // namespace FenwickBoards

// The form keeps a reference to the board, not a copy, so the entry must live as long as the
// dialog. The entries of kAll do, as they have static storage; a temporary passed here would leave
// m_board dangling for the next language change. The base is given the class name through the
// parameter because m_board is bound only after the base is constructed.
FenwickForm::FenwickForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags,
                         const FenwickBoard& board)
    : DetailForm(parent, name, modal, flags, board.className), m_board(board)
{
    fixSize(board.width, board.height);
    buildForm(board.items, board.count, 1);
    finishForm(board.width, board.height);
}

// Uses the very table the form was built from, so the items and their texts cannot drift apart.
// The class name is the translation context for the caption as well as the items.
void FenwickForm::languageChange()
{
    setWindowTitle(QCoreApplication::translate(m_board.className, m_board.caption));
    FormBuilder::applyTexts(this, m_board.items, m_board.count, m_board.className);
}

// Does nothing until a memory interface is there. Unlike EffectForm it registers no address, since
// a board has no type parameter that renames its controls. Initialisation is signalled first, so
// with direct connections the tab update sees pages that are already set up.
void FenwickForm::connectMemAPI()
{
    if (!memAPI())
        return;
    emit signalInitialise();
    emit signalUpdateTabs();
}

// Defines just the constructor; the class itself, with its Q_OBJECT and default arguments, has to
// be declared in the header. The index is not checked against the class name, so a wrong number
// compiles and opens another board's dialog. It must stay within 0 to 6, the bounds of kAll.
#define CORLISS_FENWICK_FORM(Class, index)                                                                             \
    Class::Class(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)                                 \
        : FenwickForm(parent, name, modal, flags, FenwickBoards::kAll[index])                                          \
    {                                                                                                                  \
    }

// Each index has to name the entry of the same class in kAll: FenwickQM takes 0 and gets the
// "FenwickQM" board, FenwickXJ takes 6 and gets the last one.
CORLISS_FENWICK_FORM(FenwickQM, 0)
CORLISS_FENWICK_FORM(FenwickRK, 1)
CORLISS_FENWICK_FORM(FenwickSW, 2)
CORLISS_FENWICK_FORM(FenwickTZ, 3)
CORLISS_FENWICK_FORM(FenwickUV, 4)
CORLISS_FENWICK_FORM(FenwickWB, 5)
CORLISS_FENWICK_FORM(FenwickXJ, 6)
#undef CORLISS_FENWICK_FORM
