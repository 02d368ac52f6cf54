/*
 * Shows the voices of a bank as a table or as icons, and lets the user rename them in place and
 * drag them within a bank, between banks or in from an import file. A drag carries only a small
 * record with a token; the real source stays in a process-wide registry, entered before the drag
 * loop starts and removed when it ends. Enter, move and drop events decode the record and look it
 * up there, and a drop then runs VoiceDrop::apply on the document. Both views share this logic
 * through VoiceViewBase and IVoiceList, and after a rename or a successful drop they call the
 * owner's OnLibraryChanged.
 */
#include "VoiceViews.h"

#include "VoiceLibrary.h"

#include <AddOnSupport.h>
#include <IMemAPI.h>

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QMutex>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstring>

const char* const VoiceDragData::kMimeType = "application/x-velmor-CORLISS_TLM";

// --- the drag record ---

QByteArray VoiceDragData::encode() const
{
    // The buffer starts as zeros, so the bytes between the fields (1 to 7 and 28 to 31) have a
    // fixed value. The last field ends at byte 40, so kSize must not be smaller. The offsets and
    // the byte order have to match decode.
    QByteArray bytes(kSize, '\0');
    auto* p = reinterpret_cast<uchar*>(bytes.data());
    p[0] = valid ? 1 : 0;
    qToLittleEndian<quint64>(token, p + 8);
    qToLittleEndian<qint32>(bank, p + 16);
    qToLittleEndian<qint32>(first, p + 20);
    qToLittleEndian<qint32>(last, p + 24);
    qToLittleEndian<quint64>(nonce, p + 32);
    return bytes;
}

// Gives back a default record when there is no mime data or the size is not exactly kSize, so no
// field is read from a short buffer. The caller still has to pass the record to
// VoiceDragRegistry::find before using its numbers.
VoiceDragData VoiceDragData::decode(const QMimeData* mime)
{
    VoiceDragData d;
    if (!mime)
        return d;
    const QByteArray bytes = mime->data(QString::fromLatin1(kMimeType));
    if (bytes.size() != kSize)
        return d;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    d.valid = p[0] == 1;
    d.token = qFromLittleEndian<quint64>(p + 8);
    d.bank = qFromLittleEndian<qint32>(p + 16);
    d.first = qFromLittleEndian<qint32>(p + 20);
    d.last = qFromLittleEndian<qint32>(p + 24);
    d.nonce = qFromLittleEndian<quint64>(p + 32);
    return d;
}

// --- the registry of running drags ---

namespace {

// The mutex guards both the entries and the nonce. A nonce of 0 means that none has been drawn
// yet.
struct Registry {
    QMutex mutex;
    QHash<quint64, VoiceDragSource> entries;
    quint64 nonce = 0;
};

Registry& registry()
{
    // Built on first use, which C++ makes safe between threads, so the registry does not depend on
    // the order of static initialisation.
    static Registry r;
    return r;
}

} // namespace

namespace VoiceDragRegistry {

// Draws the number once and returns the same one for the rest of the process, which lets find tell
// its own records from those of another process. It takes the lock itself and the mutex is not
// recursive, so it must not be called with the lock held.
quint64 nonce()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    while (r.nonce == 0)
        r.nonce = QRandomGenerator::system()->generate64();
    return r.nonce;
}

quint64 add(const VoiceDragSource& source)
{
    nonce();
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    quint64 token = 0;
    // Zero is never handed out, and a token still in use is drawn again, so an entry cannot
    // replace that of another running drag.
    while (token == 0 || r.entries.contains(token))
        token = QRandomGenerator::system()->generate64();
    r.entries.insert(token, source);
    return token;
}

void remove(quint64 token)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.entries.remove(token);
}

// Answers whether the record belongs to a drag now running from dropSource, and copies the entry
// to out only if every check holds. On failure out is left as it was. Qt reports no source widget
// for a drag from another application, so such drags end at the first test.
bool find(const VoiceDragData& record, QObject* dropSource, VoiceDragSource* out)
{
    if (!record.valid || !dropSource || record.nonce != nonce())
        return false;
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.entries.constFind(record.token);
    if (it == r.entries.constEnd())
        return false;
    const VoiceDragSource& s = it.value();
    // The drag system's source must be the view the entry was made for,
    // and that view must still show the same import file.
    if (!s.view || s.view.data() != dropSource || !s.document)
        return false;
    // The list is the same object as the view, so it may be read only after the view has been
    // found alive. The serial has to agree as well as the handle: an equal handle value alone does
    // not prove that it is the same import.
    if (s.list->importFile != s.importFile || s.list->importSerial != s.importSerial)
        return false;
    // VoiceDrop::apply works from the numbers in the record, so they have to equal those
    // registered when the drag began.
    if (s.bank != record.bank || s.first != record.first || s.last != record.last)
        return false;
    if (out)
        *out = s;
    return true;
}

bool dragRunningFrom(const QWidget* window)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // An entry exists just while its drag loop runs, so a match means that code further up the
    // stack is still inside a drag from this window or one of its children. A null window matches
    // nothing.
    for (const VoiceDragSource& s : std::as_const(r.entries))
        if (s.view && window && (s.view == window || window->isAncestorOf(s.view)))
            return true;
    return false;
}

} // namespace VoiceDragRegistry

// --- IVoiceList ---

void IVoiceList::renameVoice(int bank, int number, const QString& text)
{
    QString stripped = text;
    stripped.remove(QLatin1Char(' '));
    // A name made only of spaces counts as empty: both "" and "   " are stored as the translated
    // "Untitled".
    const bool untitled = text.isEmpty() || stripped.isEmpty();
    if (!owner)
        return;
    // The warning below can run an event loop in which the window is closed, so the owner is
    // checked again before it is used after it.
    QPointer<VoiceLibrary> window(owner);
    if (IHalvarVoiceData* vd = owner->voiceData()) {
        QString category;
        const QString current = vd->voiceNameCategory(short(bank), short(number), category);
        // The editor showed the stored name: what the musician left as it
        // was keeps its bytes, and a name left alone is not written at all.
        const NS_AddOn::EditedVoiceName edit =
            untitled ? NS_AddOn::EditedVoiceName{QCoreApplication::translate("QObject", "Untitled")}
                     : NS_AddOn::editedVoiceName(text, current);
        if (!edit.ascii) {
            NS_AddOn::warnAsciiOnly(owner);
            if (!window)
                return;
        } else if (!edit.unchanged) {
            vd->setVoiceName(short(bank), short(number), edit.name);
        }
    }
    owner->OnLibraryChanged(bank, number);
}

// Runs a whole drag and returns only when it has ended. Both views call it from startDrag, which
// replaces the toolkit's own drag with its item data.
void IVoiceList::startVoiceDrag(QWidget* view, Qt::DropActions actions)
{
    selectedRange(dragFirst, dragLast);
    // Nothing selected: there is nothing to drag.
    if (voiceCount(dragFirst, dragLast) == 0)
        return;
    VoiceDragSource source;
    source.view = view;
    source.list = this;
    source.importFile = importFile;
    source.importSerial = importSerial;
    // A view without an owner takes its document from importDocument. That document is what apply
    // later compares with the target's, since an import handle is bound to it.
    source.document = owner ? owner->documentObject() : importDocument.data();
    source.bank = bank;
    source.first = dragFirst;
    source.last = dragLast;
    if (!source.document)
        return;

    VoiceDragData record;
    record.valid = true;
    record.bank = bank;
    record.first = dragFirst;
    record.last = dragLast;
    record.nonce = VoiceDragRegistry::nonce();
    // Entered before exec, because the enter and move events that arrive inside it already look
    // the token up.
    record.token = VoiceDragRegistry::add(source);

    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(VoiceDragData::kMimeType), record.encode());
    // Qt deletes the drag object after the drag, and the mime data with it, so neither is deleted
    // here. The result of exec is not needed: the drop itself changes the document, and the source
    // removes nothing.
    auto* drag = new QDrag(view);
    drag->setMimeData(mime);
    drag->exec(actions, Qt::MoveAction);
    // The view may be gone by now; only the registry is touched.
    VoiceDragRegistry::remove(record.token);
}

// Decides for enter, move and drop alike whether this view can take the drag. The registry is
// asked each time, so a source that closes or changes its import file in mid-drag is refused from
// then on. The target bank must be editable and of the same type as the source bank, though its
// number may differ.
bool IVoiceList::acceptsDrag(const QMimeData* mime, QObject* source, bool firstFormatOnly)
{
    if (!owner || !mime)
        return false;
    const QString type = QString::fromLatin1(VoiceDragData::kMimeType);
    // With no formats at all, value(0) is an empty string and the drag is refused.
    if (firstFormatOnly ? mime->formats().value(0) != type : !mime->hasFormat(type))
        return false;
    IHalvarVoiceData* vd = owner->voiceData();
    if (!vd)
        return false;
    const VoiceDragData record = VoiceDragData::decode(mime);
    VoiceDragSource src;
    if (!VoiceDragRegistry::find(record, source, &src))
        return false;
    if (!vd->isBankEditable(bank))
        return false;
    return vd->importBankType(src.importFile, short(record.bank)) == vd->bankType(bank);
}

// --- what a drop does ---

namespace {

QString trDefault(const char* text)
{
    return QCoreApplication::translate("@default", text);
}

// A move the document refused, and why as far as the view can tell: the
// document keeps a moved block within the bank from the target on.
QString moveRefusal(qint64 count, int targetNumber, int voicesInView)
{
    QString text = trDefault("The voices were not moved.");
    // Numbers are counted from 0 here but from 1 in the text. Moving 3 voices to 126 in a bank of
    // 128 gives 129 > 128, and the message says there is no room from voice 127 on and that the
    // bank ends at voice 128.
    if (targetNumber + count > voicesInView)
        text += QLatin1Char(' ') +
                trDefault("There is no room for %1 voices from voice %2 on: the bank ends at voice %3.")
                    .arg(count)
                    .arg(targetNumber + 1)
                    .arg(voicesInView);
    return text;
}

} // namespace

namespace VoiceDrop {

// Takes one of three ways: voice by voice from an import file, a move inside one bank, or a block
// copy between banks or documents. The caller must have checked the record against the registry.
// With no document or an empty range nothing is done, and the result carries no refusal text.
Result apply(VoiceLibrary* owner, const VoiceDragData& record, const VoiceDragSource& source, short targetBank,
             int targetNumber, int voicesInView, bool copy)
{
    Result r;
    IHalvarVoiceData* vd = owner ? owner->voiceData() : nullptr;
    QObject* document = owner ? owner->documentObject() : nullptr;
    const qint64 count = voiceCount(record.first, record.last);
    if (!vd || !document || count == 0)
        return r;
    const short b = short(record.bank);
    const short first = short(record.first);
    const short last = short(record.last);
    if (source.importFile) {
        // A handle means something only to the document that opened it.
        if (source.document.data() != document) {
            r.refusal = trDefault("The voices were not copied: their file is open for another library.");
            return r;
        }
        int copied = 0;
        if (vd->importBankType(source.importFile, b) == vd->bankType(targetBank)) {
            // Voices that would fall behind the end of the bank are left out: 10 voices dropped on
            // 120 of 128 give 8 copies. The drop counts as taken as soon as one of them succeeds.
            for (qint64 k = 0; record.first + k <= record.last && targetNumber + k < voicesInView; ++k)
                if (vd->copyToMainVoices(source.importFile, b, short(record.first + k), targetBank,
                                         short(targetNumber + k), true))
                    ++copied;
        }
        r.taken = copied > 0;
        if (!r.taken)
            r.refusal = trDefault("The voices were not copied: the library refused them.");
        return r;
    }
    r.sameDocument = source.document.data() == document;
    // Within its own bank a drag moves the voices, unless it copies. A
    // bank keeps all its places, so onto another bank, as from another
    // document, they are copied and the source keeps them.
    if (r.sameDocument && !copy && b == targetBank) {
        r.moved = true;
        r.taken = vd->moveVoices(b, first, last, short(targetNumber));
        if (!r.taken)
            r.refusal = moveRefusal(count, targetNumber, voicesInView);
        return r;
    }
    // The cast gives null when the source document has gone. The block is read whole before any of
    // it is written, so a copy onto an overlapping range of the same bank still gets the old
    // voices.
    auto* from = qobject_cast<IHalvarVoiceData*>(source.document.data());
    QByteArray data;
    if (!from || !from->getVoiceData(b, first, last, data)) {
        r.refusal = trDefault("The voices were not copied: they could not be read.");
        return r;
    }
    r.taken = vd->setVoiceData(targetBank, short(targetNumber), data);
    if (!r.taken)
        r.refusal = trDefault("The voices were not copied: the library refused them.");
    return r;
}

} // namespace VoiceDrop

// --- items ---

VListViewItem::VListViewItem(QTreeWidget* view, const QString& name, const QString& numberText,
                             const QString& category, quint16 bank, quint16 number)
    : QTreeWidgetItem(view), VVoiceItem(bank, number, dynamic_cast<IVoiceList*>(view))
{
    QTreeWidgetItem::setText(0, name);
    QTreeWidgetItem::setText(1, numberText);
    QTreeWidgetItem::setText(2, category);
    // Items can be dragged from the start, but renamed only after setRenameEnabled(true).
    setFlags((flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsEditable);
}

VListViewItem::VListViewItem(QTreeWidget* view, const QString& text0, const QString& text1, quint16 bank,
                             quint16 number)
    : QTreeWidgetItem(view), VVoiceItem(bank, number, dynamic_cast<IVoiceList*>(view))
{
    QTreeWidgetItem::setText(0, text0);
    QTreeWidgetItem::setText(1, text1);
    setFlags((flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsEditable);
}

void VListViewItem::setRenameEnabled(bool on)
{
    setFlags(on ? flags() | Qt::ItemIsEditable : flags() & ~Qt::ItemIsEditable);
}

VIconViewItem::VIconViewItem(QListWidget* view, const QString& text, quint16 bank, quint16 number)
    : QListWidgetItem(text, view), VVoiceItem(bank, number, dynamic_cast<IVoiceList*>(view))
{
    // Dropping starts off too: the view takes a drop only on items for which setDropEnabled(true)
    // was called.
    setFlags((flags() | Qt::ItemIsDragEnabled) & ~(Qt::ItemIsEditable | Qt::ItemIsDropEnabled));
}

void VIconViewItem::setRenameEnabled(bool on)
{
    setFlags(on ? flags() | Qt::ItemIsEditable : flags() & ~Qt::ItemIsEditable);
}

void VIconViewItem::setDropEnabled(bool on)
{
    setFlags(on ? flags() | Qt::ItemIsDropEnabled : flags() & ~Qt::ItemIsDropEnabled);
}

// --- what both views share ---

namespace {

// The in-place editor of a name: no longer than a name can be. The views
// hand the text to the document themselves, once the editor has closed.
class NameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setMaxLength(NS_AddOn::kVoiceNameLength);
        return editor;
    }
    // Left empty so that the row keeps its old name while the document decides. A write here would
    // show a name that may then be refused.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
};

// These overloads give the tree and the list the same row functions, so that VoiceViewBase can be
// written once for both.
int rowsOf(const QTreeWidget* v)
{
    return v->topLevelItemCount();
}
QTreeWidgetItem* rowOf(const QTreeWidget* v, int row)
{
    return v->topLevelItem(row);
}
int rowIndex(const QTreeWidget* v, QTreeWidgetItem* item)
{
    return v->indexOfTopLevelItem(item);
}
int rowsOf(const QListWidget* v)
{
    return v->count();
}
QListWidgetItem* rowOf(const QListWidget* v, int row)
{
    return v->item(row);
}
int rowIndex(const QListWidget* v, QListWidgetItem* item)
{
    return v->row(item);
}
QString nameText(const QTreeWidgetItem* item)
{
    return item->text(0);
}
QString nameText(const QListWidgetItem* item)
{
    return item->text();
}

} // namespace

template <class View, class Item>
int VoiceViewBase<View, Item>::rowCount() const
{
    return rowsOf(this);
}

// Null for a row outside the view or an item of another class; the loops over rows skip it.
template <class View, class Item>
Item* VoiceViewBase<View, Item>::itemAtRow(int row) const
{
    return dynamic_cast<Item*>(rowOf(this, row));
}

// Spans from the lowest to the highest selected voice number, so any gap counts as part of it: 4
// and 6 selected give 4 to 6. With nothing selected first stays 0x7FFFFFFF and last -1, which
// startVoiceDrag takes as an empty range.
template <class View, class Item>
void VoiceViewBase<View, Item>::selectedRange(int& first, int& last)
{
    first = 0x7FFFFFFF;
    last = -1;
    for (int i = 0; i < rowCount(); ++i) {
        Item* item = itemAtRow(i);
        if (!item || !item->isSelected())
            continue;
        first = std::min<int>(first, item->number);
        last = std::max<int>(last, item->number);
    }
}

// Starts a walk over the items that nextVoiceItem continues. The position is kept in the view, so
// two walks at once would disturb each other.
template <class View, class Item>
VVoiceItem* VoiceViewBase<View, Item>::firstVoiceItem()
{
    m_walk = 0;
    return nextVoiceItem();
}

template <class View, class Item>
VVoiceItem* VoiceViewBase<View, Item>::nextVoiceItem()
{
    if (m_walk < 0)
        return nullptr;
    while (m_walk < rowCount()) {
        if (Item* item = itemAtRow(m_walk++))
            return item;
    }
    // Once the end is reached, further calls give null until firstVoiceItem starts again, even if
    // rows are added meanwhile.
    m_walk = -1;
    return nullptr;
}

template <class View, class Item>
bool VoiceViewBase<View, Item>::edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger,
                                     QEvent* event)
{
    // Only the name is renamed in place.
    if (index.column() != 0)
        return false;
    const bool started = View::edit(index, trigger, event);
    // Kept because commitData is given only the editor widget and not the row it belongs to.
    if (started)
        m_editing = index;
    return started;
}

template <class View, class Item>
VoiceViewBase<View, Item>::VoiceViewBase(QWidget* parent) : View(parent)
{
    // A view does not own its delegate; the parent is what gets it deleted.
    this->setItemDelegate(new NameDelegate(this));
}

template <class View, class Item>
void VoiceViewBase<View, Item>::commitData(QWidget* editor)
{
    // Taken and cleared at once, so a second commit of the same editor does nothing. The
    // persistent index follows its row when others are inserted or removed, and turns invalid if
    // the row itself goes.
    const QPersistentModelIndex index = m_editing;
    m_editing = QPersistentModelIndex();
    if (!index.isValid())
        return;
    auto* line = qobject_cast<QLineEdit*>(editor);
    auto* item = dynamic_cast<Item*>(this->itemFromIndex(index));
    if (!item)
        return;
    const QString text = line ? line->text() : nameText(item);
    // The rename may warn in a modal box, whose loop would close and
    // delete the editor that the view is still committing: it runs once
    // the view is done with the editor.
    QMetaObject::invokeMethod(
        this,
        [this, index, text] {
            // The row is looked up again, as it may have been removed before the queued call runs.
            // If the view itself is destroyed first, Qt drops the call.
            if (auto* renamed = dynamic_cast<Item*>(this->itemFromIndex(index)))
                emitRenamed(renamed, text);
        },
        Qt::QueuedConnection);
}

template <class View, class Item>
void VoiceViewBase<View, Item>::mousePressEvent(QMouseEvent* e)
{
    // A Control click would leave gaps in the selection, which commands
    // take as one span: such clicks are swallowed.
    if (e->modifiers() & Qt::ControlModifier) {
        e->accept();
        return;
    }
    View::mousePressEvent(e);
}

template <class View, class Item>
void VoiceViewBase<View, Item>::mouseReleaseEvent(QMouseEvent* e)
{
    // Swallowed like the press, so a click with Control held throughout reaches the base class as
    // neither of the two.
    if (e->modifiers() & Qt::ControlModifier) {
        e->accept();
    } else {
        View::mouseReleaseEvent(e);
        emitClicked(e->position().toPoint());
    }
    emitPossibleSelectionChange();
}

template <class View, class Item>
void VoiceViewBase<View, Item>::keyReleaseEvent(QKeyEvent* e)
{
    View::keyReleaseEvent(e);
    emitPossibleSelectionChange();
}

template <class View, class Item>
void VoiceViewBase<View, Item>::dropOnto(QDropEvent* e, Item* target, bool firstFormatOnly, bool copy)
{
    // Refused until the document has taken the voices, so each early return leaves the event
    // ignored.
    e->ignore();
    if (!owner || !target || !acceptsDrag(e->mimeData(), e->source(), firstFormatOnly))
        return;
    const VoiceDragData record = VoiceDragData::decode(e->mimeData());
    VoiceDragSource source;
    if (!VoiceDragRegistry::find(record, e->source(), &source))
        return;
    // Copied out before apply runs, because a change to the document may rebuild the rows and
    // delete the target item.
    const short targetBank = short(target->bank);
    const int targetNumber = target->number;
    const int targetRow = rowIndex(this, target);
    QPointer<QWidget> self(this);
    QPointer<VoiceLibrary> window(owner);
    const VoiceDrop::Result r =
        VoiceDrop::apply(owner, record, source, targetBank, targetNumber, rowCount(), copy);
    if (!self || !window)
        return;
    if (!r.taken) {
        // The drag learns the drop was refused; the library stays as it
        // was, selection and modified mark included.
        e->setDropAction(Qt::IgnoreAction);
        if (!r.refusal.isEmpty())
            window->reportRefusal(r.refusal);
        return;
    }
    e->setDropAction(r.moved ? Qt::MoveAction : Qt::CopyAction);
    e->accept();
    // Voices from an import file or another document leave the selection as it is. The selection
    // is set before the window is told of the change.
    if (r.sameDocument) {
        this->clearSelection();
        selectDropped(targetRow, record, targetNumber, r.moved);
    }
    window->OnLibraryChanged(targetBank, -1);
}

// The template's members are defined in this source file, so both views need their instantiation
// here. A further view type would need a line of its own and its own set of row functions.
template class VoiceViewBase<QTreeWidget, VListViewItem>;
template class VoiceViewBase<QListWidget, VIconViewItem>;

// --- the list view ---

VListView::VListView(VoiceLibrary* owner_, short bank_, QWidget* parent, const char* name) : VoiceViewBase(parent)
{
    owner = owner_;
    bank = bank_;
    if (name)
        setObjectName(QString::fromLatin1(name));
    setUp();
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    header()->setAcceptDrops(true);
    // The header is a widget of its own and gets the drag events above the rows; the filter passes
    // their position to the list's scrolling.
    header()->installEventFilter(this);
    connect(this, &VListView::itemRenamed, this, &VListView::OnItemRenamed);
}

// A list without an owner is a source only: acceptsDrag refuses every drag, and renames are not
// connected.
VListView::VListView(QWidget* parent, const char* name) : VoiceViewBase(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setUp();
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
}

VListView::~VListView() = default;

void VListView::setUp()
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAllColumnsShowFocus(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setDragEnabled(true);
    // The toolkit's scrolling is off because updateAutoScroll does it with a timer of its own.
    setAutoScroll(false);
    // Makes the scroll bar count in pixels, which the step in scrollTimerDone relies on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setColumnCount(0);
}

void VListView::OnItemRenamed(QTreeWidgetItem* item, int, const QString& text)
{
    if (auto* v = dynamic_cast<VListViewItem*>(item))
        renameVoice(v->bank, v->number, text);
}

void VListView::startDrag(Qt::DropActions actions)
{
    // Both actions are offered because dropEvent tells a copy from a move by the action chosen.
    startVoiceDrag(this, actions | Qt::CopyAction | Qt::MoveAction);
}

void VListView::dragEnterEvent(QDragEnterEvent* e)
{
    stopAutoScroll();
    if (acceptsDrag(e->mimeData(), e->source(), true))
        e->acceptProposedAction();
    else
        e->ignore();
}

void VListView::dragMoveEvent(QDragMoveEvent* e)
{
    // The event's position is relative to the viewport, while updateAutoScroll compares it with
    // the viewport's geometry inside the list, so it is mapped first.
    updateAutoScroll(viewport()->mapTo(this, e->position().toPoint()));
    if (acceptsDrag(e->mimeData(), e->source(), true))
        e->acceptProposedAction();
    else
        e->ignore();
}

void VListView::dragLeaveEvent(QDragLeaveEvent* e)
{
    stopAutoScroll();
    e->accept();
}

bool VListView::eventFilter(QObject* watched, QEvent* event)
{
    // Over the column header a drag only scrolls the list up.
    if (watched == header()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            updateAutoScroll(header()->mapTo(this, e->position().toPoint()));
            // Accepted although a drop here is refused: Qt sends no move events to a widget that
            // ignored the enter, and the scrolling needs them.
            if (owner)
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::DragLeave:
            stopAutoScroll();
            return true;
        case QEvent::Drop:
            stopAutoScroll();
            static_cast<QDropEvent*>(event)->ignore();
            return true;
        default:
            break;
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

void VListView::dropEvent(QDropEvent* e)
{
    // A drop is not followed by a leave event, so the timer has to be stopped here as well.
    stopAutoScroll();
    dropOnto(e, dynamic_cast<VListViewItem*>(itemAt(e->position().toPoint())), true,
             e->dropAction() == Qt::CopyAction);
}

void VListView::selectDropped(int targetRow, const VoiceDragData& record, int targetNumber, bool moved)
{
    // A move towards the end closes up before the target: the block ends
    // just above it. A copy, or a move towards the start, begins there.
    const qint64 count = voiceCount(record.first, record.last);
    int row = targetRow;
    // Moving 2 to 4 onto 10 takes min(3, 8) = 3 off the row, so 7, 8 and 9 are selected. Onto 3,
    // inside the block, only min(3, 1) = 1 comes off and the selection starts at 2. This relies on
    // the rows being in the order of the voice numbers.
    if (moved && record.first < targetNumber)
        row -= int(std::min<qint64>(count, targetNumber - std::min(record.first, record.last)));
    row = std::max(row, 0);
    if (QTreeWidgetItem* current = topLevelItem(row)) {
        // Only the current item is set here. With NoUpdate the selection is left to the loop
        // below, which stops at the last row.
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        for (qint64 k = 0; k < count && row + k < topLevelItemCount(); ++k)
            topLevelItem(int(row + k))->setSelected(true);
    }
}

// Scrolls up in a band of 15 pixels above the viewport, where the header is, and down in one just
// inside its lower edge. With the top at 20 and the bottom at 219, y from 6 to 19 scrolls up and
// from 205 to 218 down. The point (0, 0) stands for no position and stops the timer.
void VListView::updateAutoScroll(const QPoint& point)
{
    m_scrollUp = m_scrollDown = false;
    if (point != QPoint(0, 0)) {
        const QRect r = viewport()->geometry();
        if (r.left() < point.x() && point.x() < r.right()) {
            if (point.y() < r.top() && point.y() > r.top() - 15)
                m_scrollUp = true;
            else if (point.y() > r.bottom() - 15 && point.y() < r.bottom())
                m_scrollDown = true;
        }
    }
    if (!m_scrollUp && !m_scrollDown) {
        if (m_scrollTimer && m_scrollTimer->isActive())
            m_scrollTimer->stop();
        return;
    }
    if (!m_scrollTimer) {
        m_scrollTimer = new QTimer(this);
        connect(m_scrollTimer, &QTimer::timeout, this, &VListView::scrollTimerDone);
    }
    // A running timer is left alone; restarting it on each move event would keep putting off the
    // next step while the mouse moves.
    if (!m_scrollTimer->isActive())
        m_scrollTimer->start(100);
}

bool VListView::isAutoScrolling() const
{
    return m_scrollTimer && m_scrollTimer->isActive();
}

void VListView::scrollTimerDone()
{
    // At one step each 100 ms this makes about 400 pixels a second. The scroll bar keeps the value
    // within its range, so the ends need no check.
    QScrollBar* bar = verticalScrollBar();
    if (m_scrollUp)
        bar->setValue(bar->value() - 40);
    else if (m_scrollDown)
        bar->setValue(bar->value() + 40);
}

// --- the icon view ---

VIconView::VIconView(VoiceLibrary* owner_, short bank_, QWidget* parent, const char* name) : VoiceViewBase(parent)
{
    owner = owner_;
    bank = bank_;
    if (name)
        setObjectName(QString::fromLatin1(name));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Has to come after setViewMode and setMovement: static movement switches off both dragging
    // and drops on the viewport, and these calls turn them on again.
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setAutoScroll(true);
    setGridSize(QSize(100, fontMetrics().height() * 2 + 8));
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    connect(this, &VIconView::itemRenamed, this, &VIconView::OnItemRenamed);
}

void VIconView::OnItemRenamed(QListWidgetItem* item, const QString& text)
{
    if (auto* v = dynamic_cast<VIconViewItem*>(item))
        renameVoice(v->bank, v->number, text);
}

void VIconView::startDrag(Qt::DropActions actions)
{
    startVoiceDrag(this, actions | Qt::MoveAction);
}

void VIconView::dragEnterEvent(QDragEnterEvent* e)
{
    if (acceptsDrag(e->mimeData(), e->source(), false))
        e->acceptProposedAction();
    else
        e->ignore();
}

void VIconView::dragMoveEvent(QDragMoveEvent* e)
{
    // The toolkit's own handling scrolls near the edges; whether the drop
    // is taken is decided per item.
    QListWidget::dragMoveEvent(e);
    QListWidgetItem* under = itemAt(e->position().toPoint());
    // This answer replaces the one the base class gave. Empty space and items without the drop
    // flag are refused.
    if (under && (under->flags() & Qt::ItemIsDropEnabled) && acceptsDrag(e->mimeData(), e->source(), false))
        e->acceptProposedAction();
    else
        e->ignore();
}

void VIconView::dropEvent(QDropEvent* e)
{
    auto* target = dynamic_cast<VIconViewItem*>(itemAt(e->position().toPoint()));
    // A null target makes dropOnto ignore the event, just as for a drop beside the icons.
    if (target && !(target->flags() & Qt::ItemIsDropEnabled))
        target = nullptr;
    // Icons always move within a bank.
    dropOnto(e, target, false, false);
}

void VIconView::selectDropped(int targetRow, const VoiceDragData& record, int targetNumber, bool moved)
{
    // One voice is selected: where the moved block now ends before the
    // target, or the target itself.
    const int at = (moved && record.first < targetNumber) ? targetRow - 1 : targetRow;
    if (QListWidgetItem* current = item(std::max(at, 0))) {
        setCurrentItem(current);
        current->setSelected(true);
    }
}
