#pragma once

// The library window shows each bank in one of two views, a detailed list
// or icons; the import window uses the list for a file's voices. Both share
// the item and view interfaces below, so the window, the add-on's Copy and
// the import window never ask which kind they hold. Voices leave a view by
// dragging and arrive by a drop, from the same library, an import file or
// another document's window.
//
// A drag record carries no address: it names a registry entry of this
// process, made when the drag starts, that holds guarded pointers to the
// source view and its document. A drop takes the source from the
// drag-and-drop system, not from the bytes, and refuses whatever it cannot
// match with a live entry.

#include "DragRange.h"

#include <IHalvarVoiceData.h>

#include <QByteArray>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>

#include <cstdint>

class IMemAPI;
class IVoiceList;
class QMimeData;
class QTimer;
class VoiceLibrary;

// A row of a bank view: which voice it stands for and the view it is in.
class VVoiceItem {
public:
    VVoiceItem(quint16 bank, quint16 number, IVoiceList* list) : bank(bank), number(number), list(list) {}
    virtual ~VVoiceItem() = default;
    virtual void setText(int column, const QString& text) = 0;
    virtual IVoiceList* voiceList() { return list; }

    quint16 bank;
    quint16 number;
    IVoiceList* list;
};

// What the window, the add-on and the import window ask of a view,
// whichever kind it is.
class IVoiceList {
public:
    virtual ~IVoiceList() = default;
    virtual void clearSelection() = 0;
    // The selection's span by voice number. With nothing selected first
    // stays above last (0x7FFFFFFF and -1), which callers test for.
    virtual void selectedRange(int& first, int& last) = 0;
    // Every item, selected or not, in the order shown; a new walk starts
    // over.
    virtual VVoiceItem* firstVoiceItem() = 0;
    virtual VVoiceItem* nextVoiceItem() = 0;
    // The view as a widget, to guard pointers to it.
    virtual QWidget* listWidget() = 0;

    void setBank(short b) { bank = b; }
    // Every file handed over counts as a new one, even when the document
    // gives a later file the handle of a closed one.
    void setImportFile(IHalvarVoiceData::ImportFile f)
    {
        importFile = f;
        ++importSerial;
    }
    // Gives a voice of the owner's document a new name; names outside
    // ASCII are refused with a warning.
    void renameVoice(int bank, int number, const QString& text);

    IHalvarVoiceData::ImportFile importFile = nullptr;
    quint64 importSerial = 0;
    VoiceLibrary* owner = nullptr;
    // The document whose import file a view without owner shows.
    QPointer<QObject> importDocument;
    int dragFirst = 0x7FFFFFFF;
    int dragLast = -1;
    short bank = 0;

protected:
    // Starts a drag of the selected range from `view`; nothing without a
    // selection.
    void startVoiceDrag(QWidget* view, Qt::DropActions actions);
    // Whether a drag may be dropped on this view's bank.
    bool acceptsDrag(const QMimeData* mime, QObject* source, bool firstFormatOnly);
};

// The bytes a voice drag carries (40, little-endian): a valid mark, the
// registry token, the source bank and the voice range, and this process's
// mark. Readers take exactly that size and nothing else.
struct VoiceDragData {
    static constexpr int kSize = 40;
    static const char* const kMimeType;

    bool valid = false;
    quint64 token = 0;
    qint32 bank = 0;
    qint32 first = 0;
    qint32 last = 0;
    quint64 nonce = 0;

    QByteArray encode() const;
    // An invalid record unless the data is kSize bytes long.
    static VoiceDragData decode(const QMimeData* mime);
};

// Where a drag came from, found by the record's token while the drag
// runs. Entries are made when a drag starts and removed when it ends.
struct VoiceDragSource {
    QPointer<QWidget> view;
    IVoiceList* list = nullptr;
    IHalvarVoiceData::ImportFile importFile = nullptr;
    quint64 importSerial = 0;
    // The source document; its voice data are used only while it lives.
    QPointer<QObject> document;
    qint32 bank = 0;
    qint32 first = 0;
    qint32 last = -1;
};

namespace VoiceDragRegistry {
// A new entry; its token.
quint64 add(const VoiceDragSource& source);
void remove(quint64 token);
// The live source of a record dropped with `dropSource` as the drag
// system's source widget; false when the record is not ours, its source
// view or document is gone, or its import file was closed or replaced.
bool find(const VoiceDragData& record, QObject* dropSource, VoiceDragSource* out);
// This process's mark in every record it writes.
quint64 nonce();
// Whether a drag runs whose source view lies within `window`; such a view
// must not be deleted before the drag ends (the drag object is its child).
bool dragRunningFrom(const QWidget* window);
} // namespace VoiceDragRegistry

class VListViewItem : public QTreeWidgetItem, public VVoiceItem {
public:
    VListViewItem(QTreeWidget* view, const QString& name, const QString& numberText, const QString& category,
                  quint16 bank, quint16 number);
    VListViewItem(QTreeWidget* view, const QString& text0, const QString& text1, quint16 bank, quint16 number);
    void setText(int column, const QString& text) override { QTreeWidgetItem::setText(column, text); }
    void setRenameEnabled(bool on);
};

class VIconViewItem : public QListWidgetItem, public VVoiceItem {
public:
    VIconViewItem(QListWidget* view, const QString& text, quint16 bank, quint16 number);
    void setText(int column, const QString& text) override
    {
        if (column == 0)
            QListWidgetItem::setText(text);
    }
    void setRenameEnabled(bool on);
    void setDropEnabled(bool on);
};

// The handling the list and the icon view have in common (the mouse, the
// rename editor, the walk over the items, the drop), written once over the
// toolkit view each is built on and the item class it holds. The concrete
// views add their own signals and what differs: which drags they take and
// where the selection goes after a drop.
template <class View, class Item>
class VoiceViewBase : public View, public IVoiceList {
public:
    explicit VoiceViewBase(QWidget* parent);

    void clearSelection() override { View::clearSelection(); }
    void selectedRange(int& first, int& last) override;
    VVoiceItem* firstVoiceItem() override;
    VVoiceItem* nextVoiceItem() override;
    QWidget* listWidget() override { return this; }

    int rowCount() const;
    Item* itemAtRow(int row) const;

protected:
    // The concrete view's signals.
    virtual void emitClicked(const QPoint& pos) = 0;
    virtual void emitPossibleSelectionChange() = 0;
    virtual void emitRenamed(Item* item, const QString& text) = 0;
    // Where the selection goes once voices landed from `targetRow` on:
    // `moved` when they were moved within their bank (a move towards the
    // end closes up before the target).
    virtual void selectDropped(int targetRow, const VoiceDragData& record, int targetNumber, bool moved) = 0;

    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // Takes a drop onto `target` (null: nothing under the point). A drop
    // the document refuses is refused to the drag as well, changes neither
    // the selection nor the modified mark, and the window says why.
    void dropOnto(QDropEvent* e, Item* target, bool firstFormatOnly, bool copy);

private:
    int m_walk = -1;
    QPersistentModelIndex m_editing;
};

// Both instances are made once, beside the views.
extern template class VoiceViewBase<QTreeWidget, VListViewItem>;
extern template class VoiceViewBase<QListWidget, VIconViewItem>;

class VListView : public VoiceViewBase<QTreeWidget, VListViewItem> {
    Q_OBJECT
public:
    // A bank view of the library window: renames and accepts drops.
    VListView(VoiceLibrary* owner, short bank, QWidget* parent = nullptr, const char* name = nullptr);
    // The import window's list: voices are only dragged out of it.
    explicit VListView(QWidget* parent, const char* name = nullptr);
    ~VListView() override;

    // Scrolls while a drag hovers over the header or the bottom rows;
    // `point` is in the view's coordinates, and (0, 0) stops it.
    Q_INVOKABLE void updateAutoScroll(const QPoint& point);
    Q_INVOKABLE bool isAutoScrolling() const;

public slots:
    void OnItemRenamed(QTreeWidgetItem* item, int column, const QString& text);
    void scrollTimerDone();

signals:
    void signalPossibleSelectionChange();
    // A click, with the item under it or null on empty space.
    void clicked(QTreeWidgetItem* item);
    void itemRenamed(QTreeWidgetItem* item, int column, const QString& text);

protected:
    void emitClicked(const QPoint& pos) override { emit clicked(itemAt(pos)); }
    void emitPossibleSelectionChange() override { emit signalPossibleSelectionChange(); }
    void emitRenamed(VListViewItem* item, const QString& text) override { emit itemRenamed(item, 0, text); }
    void selectDropped(int targetRow, const VoiceDragData& record, int targetNumber, bool moved) override;

    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp();
    void stopAutoScroll() { updateAutoScroll(QPoint(0, 0)); }

    bool m_scrollUp = false;
    bool m_scrollDown = false;
    QTimer* m_scrollTimer = nullptr;
};

class VIconView : public VoiceViewBase<QListWidget, VIconViewItem> {
    Q_OBJECT
public:
    VIconView(VoiceLibrary* owner, short bank, QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void OnItemRenamed(QListWidgetItem* item, const QString& text);

signals:
    void signalPossibleSelectionChange();
    void clicked(QListWidgetItem* item);
    void itemRenamed(QListWidgetItem* item, const QString& text);

protected:
    void emitClicked(const QPoint& pos) override { emit clicked(itemAt(pos)); }
    void emitPossibleSelectionChange() override { emit signalPossibleSelectionChange(); }
    void emitRenamed(VIconViewItem* item, const QString& text) override { emit itemRenamed(item, text); }
    void selectDropped(int targetRow, const VoiceDragData& record, int targetNumber, bool moved) override;

    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

// What a drop does to the document, whichever view it lands on.
namespace VoiceDrop {
struct Result {
    // The document took the voices.
    bool taken = false;
    // They moved within their own bank; otherwise they were copied.
    bool moved = false;
    // They came from this document: the view selects where they went.
    bool sameDocument = false;
    // Why a drop was not taken, for the musician; empty to say nothing.
    QString refusal;
};
// Applies `record` from `source` at (target bank, target number) of the
// owner's document. Within a bank a drop moves, or copies with `copy`;
// onto another bank, from an import file or from another document it
// copies.
Result apply(VoiceLibrary* owner, const VoiceDragData& record, const VoiceDragSource& source, short targetBank,
             int targetNumber, int voicesInView, bool copy);
} // namespace VoiceDrop
