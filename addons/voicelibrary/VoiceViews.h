#pragma once

// The views of one bank's voices (a detailed list and an icon view), their
// items, the interface through which the library window, the add-on object
// and the import dialog treat both alike, and the drag and drop of voices.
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

// What every voice item has besides its toolkit item.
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

// What every voice view has besides its toolkit view.
class IVoiceList {
public:
    virtual ~IVoiceList() = default;
    virtual void clearSelection() = 0;
    // Lowest and highest selected voice number; 0x7FFFFFFF and -1 when
    // nothing is selected.
    virtual void selectedRange(int& first, int& last) = 0;
    // A walk over every item in view order.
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
    // Renames a voice of the owner's document (the ASCII rule included).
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

// The 40-byte drag record.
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
    // Exactly 40 bytes give the record; any other size an invalid one.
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

class VListView : public QTreeWidget, public IVoiceList {
    Q_OBJECT
public:
    // A bank view of the library window: renames and accepts drops.
    VListView(VoiceLibrary* owner, short bank, QWidget* parent = nullptr, const char* name = nullptr);
    // A view without owner (the import dialog): a drag source only.
    explicit VListView(QWidget* parent, const char* name = nullptr);
    ~VListView() override;

    void clearSelection() override;
    void selectedRange(int& first, int& last) override;
    VVoiceItem* firstVoiceItem() override;
    VVoiceItem* nextVoiceItem() override;
    QWidget* listWidget() override { return this; }

    // Point in the view's own coordinates; (0, 0) stops the scrolling.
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
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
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
    int m_walk = -1;
    QPersistentModelIndex m_editing;
};

class VIconView : public QListWidget, public IVoiceList {
    Q_OBJECT
public:
    VIconView(VoiceLibrary* owner, short bank, QWidget* parent = nullptr, const char* name = nullptr);

    void clearSelection() override;
    void selectedRange(int& first, int& last) override;
    VVoiceItem* firstVoiceItem() override;
    VVoiceItem* nextVoiceItem() override;
    QWidget* listWidget() override { return this; }

public slots:
    void OnItemRenamed(QListWidgetItem* item, const QString& text);

signals:
    void signalPossibleSelectionChange();
    void clicked(QListWidgetItem* item);
    void itemRenamed(QListWidgetItem* item, const QString& text);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    int m_walk = -1;
    QPersistentModelIndex m_editing;
};

// What a drop does to the document; shared by both views.
namespace VoiceDrop {
struct Result {
    bool sameDocument = false;
    bool done = false;
};
// Applies `record` from `source` at (target bank, target number) of the
// owner's document; `copy` selects a copy within the document (list view).
Result apply(VoiceLibrary* owner, const VoiceDragData& record, const VoiceDragSource& source, short targetBank,
             int targetNumber, int voicesInView, bool copy);
} // namespace VoiceDrop
