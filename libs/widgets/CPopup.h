/*
 * Declares a button that holds one choice out of a list, together with the settings of the grid it
 * opens. A choice is a position in the labels, and the value map and offset turn it into the
 * parameter value. Sorting is switched on before the labels are given; after that setSelection
 * changes the choice and writes it, while setSelectText merely shows it. The settings live in a
 * Private object of each popup, apart from the base class data that buttons may share.
 */
#pragma once

// A button showing its parameter's current choice; pressing it opens a grid
// of every choice. Choices are a ";" list of labels or a memory-API string
// table, and a label's index turns into a value through an offset and an
// optional map.

#include "COnOffButton.h"

#include <corliss_export.h>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <memory>

class CPopup;
class CPopupItem;

namespace NS_Utilities {
// Asked before a popup changes its choice; 0 lets the change go ahead.
class CORLISS_EXPORT IConfirmUserAction {
public:
    // With a value map the two indexes are mapped values, otherwise plain positions.
    // setSelectionConfirm does not make the call when either of them comes out as -1.
    virtual int confirmChange(CPopup* popup, int oldIndex, int newIndex) = 0;

protected:
    // Protected and not virtual, so a confirm object cannot be deleted through this interface by
    // outside code.
    ~IConfirmUserAction() = default;
};
} // namespace NS_Utilities

class CORLISS_EXPORT CPopup : public COnOffButton {
    Q_OBJECT
    Q_PROPERTY(QString labels READ labels WRITE setLabels)
    Q_PROPERTY(int columnsCount READ columnsCount WRITE setColumnsCount)
    Q_PROPERTY(QSize labelSize READ labelSize WRITE setLabelSize)
    Q_PROPERTY(int cellMargin READ cellMargin WRITE setCellMargin)
    Q_PROPERTY(int cellSpacing READ cellSpacing WRITE setCellSpacing)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(QColor buttonTextColor READ buttonTextColor WRITE setButtonTextColor)
    Q_PROPERTY(bool grouping READ grouping WRITE setGrouping)
    Q_PROPERTY(bool labelSizeToContents READ labelSizeToContents WRITE setLabelSizeToContents)
    Q_PROPERTY(QString groupOverride READ groupOverride WRITE setGroupOverride)
    Q_PROPERTY(int groupMatchCnt READ groupMatchCnt WRITE setgroupMatchCnt)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool enableFocusRect READ focusRectEnabled WRITE setEnableFocusRect)

public:
    // Room added around the text when label sizes follow the contents.
    static const QSize smallBorder;

    explicit CPopup(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPopup() override;

    QObject* qObject() { return this; }

    QString labels() const;
    const QStringList& labelList() const { return p->labels; }
    int columnsCount() const { return p->columnsCount; }
    QSize labelSize() const { return p->labelSize; }
    int cellMargin() const { return p->cellMargin; }
    int cellSpacing() const { return p->cellSpacing; }
    int tableId() const { return p->tableId; }
    QColor buttonTextColor() const { return p->buttonTextColor; }
    bool grouping() const { return p->grouping; }
    bool labelSizeToContents() const { return p->labelSizeToContents; }
    QString groupOverride() const { return p->groupOverrideText; }
    const QVector<ushort>& getGroupOverride() const { return p->groupSizes; }
    int groupMatchCnt() const { return p->groupMatchCnt; }
    // Hides the base class getter: this colour lives in the popup's own data and starts out
    // invalid, which turns the focus tint off.
    QColor focusColor() const { return p->focusColor; }
    bool focusRectEnabled() const { return p->focusRect; }
    int alignment() const { return p->alignment; }
    bool isGreyOnDisable() const { return p->greyOnDisable; }
    bool sorted() const { return p->sorted; }
    unsigned int refCon() const { return p->refCon; }
    int currentSelection() const { return p->selection; }
    int valueOffset() const { return p->valueOffset; }
    // The value mapping, or null when there is none.
    const QList<int>* valueMapping() const { return p->mapping.get(); }
    // A text popup draws its label; an image popup its pictures.
    bool isImagePopup() const { return nSubImages() >= 1; }

    // Has to come before setLabels, which does the sorting; labels already set stay as they are.
    void setSorted(bool on) { p->sorted = on; }
    void setRefCon(unsigned int refCon) { p->refCon = refCon; }
    // The pointer is kept without ownership, so the object must live as long as it is set here.
    // Null lets setSelectionConfirm change the choice without asking.
    void setUserConfirmAction(NS_Utilities::IConfirmUserAction* confirm) { p->confirm = confirm; }

    int calculateValueFromIndex(int index) const;
    CPopupItem* PopupItem() const { return p->window.data(); }
    // Closes an open popup window; false when none was open.
    bool cancel();
    // Without a map, a position is again its own value before the offset is added.
    void mappingsDelete() { p->mapping.reset(); }
    void removeMenuRange(int first, int last);

    void updateErasePixmap(QPixmap* pixmap = nullptr) override;
    void repaintScreenPrimitive(QPainter& painter) override;
    void drawAll(QPainter* painter);

    void process(const quint8* data, int operation, quint32 extra) override;

public slots:
    void setAlignment(int alignment) { p->alignment = alignment; }
    void setFocusColor(const QColor& colour);
    void setLabels(const QString& text);
    void setColumnsCount(int count) { p->columnsCount = count; }
    void setLabelSize(const QSize& size) { p->labelSize = size; }
    void setCellMargin(int margin) { p->cellMargin = margin; }
    void setCellSpacing(int spacing) { p->cellSpacing = spacing; }
    // Writes the parameter when bound and not silent, and emits both selectionChanged signals. An
    // index outside the labels or equal to the present choice does neither.
    void setSelection(int index);
    void setSelectionConfirm(int index);
    // Here index counts as a mapped value when a map exists.
    void setSelectText(int index) { setSelectText(index, true); }
    void setSelectText(int index, bool useMapping);
    void updateErasePixmapBridge();
    // A positive id is loaded by the next call that needs the labels; 0 means no table, and a
    // negative value marks a table already loaded.
    void setTableId(int id) { p->tableId = id; }
    void setButtonTextColor(const QColor& colour);
    void setGrouping(bool on) { p->grouping = on; }
    void setLabelSizeToContents(bool on);
    void setGroupOverride(const QString& text);
    void setgroupMatchCnt(int count) { p->groupMatchCnt = count; }
    void dynamicPopup();
    void forceDynamicListRecreation(int ignored = 0);
    void setEnableFocusRect(bool on);
    void setGreyOnDisable(bool on) { p->greyOnDisable = on; }

signals:
    void selectionChanged(int index);
    void selectionChanged(int index, CPopup* popup);
    // Sent ahead of the test for a table to load, so a directly connected slot can still answer
    // with setTableId. The id is negative once the table is loaded.
    void updateTableId(int id);
    void closePopup();
    void dynamicListCreated(CPopup* popup);

protected:
    void polish() override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void enabledChange(bool wasEnabled) override;
    void drawButton(QPainter& painter) override;

    void createDynamicStringList();
    void updateLabelSize();
    void removeMenuEntry(int index);
    // The label position that stands for a parameter value.
    int positionOfValue(int value) const;
    // With greyOnDisable a disabled popup still takes new choices and shows their labels; without
    // it, setSelection leaves choice and text alone while disabled.
    bool canSelect() const { return isEnabled() || p->greyOnDisable; }
    void showLabel(int index);
    // The parameter's value names no label: no choice and no text.
    void clearSelection();

private:
    struct Private {
        // A QPointer, as the window can be deleted elsewhere, through deleteLater for one, and
        // this then reads null.
        QPointer<CPopupItem> window;
        QStringList labels;
        QColor buttonTextColor{165, 207, 211};
        // Gives the value of a position before the offset; null means that the two are equal.
        // Entries run parallel to labels, so removeMenuEntry cuts both.
        std::unique_ptr<QList<int>> mapping;
        int columnsCount = 12;
        QSize labelSize{37, 16};
        int cellMargin = 3;
        int cellSpacing = 1;
        int tableId = 0;
        int selection = -1;
        unsigned int refCon = 0;
        QColor focusColor;
        bool focusRect = false;
        NS_Utilities::IConfirmUserAction* confirm = nullptr;
        int alignment = 0x44;
        // The parameter's minimum, taken over by process; 0 until then.
        int valueOffset = 0;
        bool grouping = true;
        bool labelSizeToContents = false;
        int groupMatchCnt = 1;
        QString groupOverrideText;
        QVector<ushort> groupSizes;
        bool greyOnDisable = false;
        bool sorted = false;
    };
    std::unique_ptr<Private> p;
};
