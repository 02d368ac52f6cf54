/*
 * Declares a label that is also a parameter proxy, together with the menu it opens. Entries are
 * addressed by menu id in the slots and the signal, while the parameter counts places in the list
 * as given; the two maps join these numberings. A combined image with a width above zero switches
 * the control from text to image frames, and several methods behave differently in the two modes.
 * The sorted flag has to be set before the list it should apply to.
 */
#pragma once

// Shows a parameter's current entry, as text or as an image frame, and drops
// down the list of entries on a click. The list starts at the parameter's
// lowest value: entry i means lowest value + i.

#include <TMemProxy.h>
#include <corliss_export.h>

#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPixmap>
#include <QStringList>

#include <memory>

class CPullDownMenu;

// The pull-down menu of a CPullDownMenu.
class CMenuObject : public QMenu {
    Q_OBJECT
public:
    explicit CMenuObject(CPullDownMenu* parent);
    // The owner is not owned by the menu; it only receives a mouse release each time the menu
    // hides.
    void setOwner(QWidget* owner) { m_owner = owner; }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QWidget* m_owner = nullptr;
};

class CORLISS_EXPORT CPullDownMenu : public QLabel, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImageValue WRITE setCombinedImage)
    Q_PROPERTY(QString menuItemList READ menuItemList WRITE setMenuItemList)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(bool enableFocusRect READ focusRectEnabled WRITE setEnableFocusRect)
    Q_PROPERTY(bool sorted READ sorted WRITE setSorted)
    Q_PROPERTY(bool wantCheck READ wantCheck WRITE setWantCheck)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)

public:
    explicit CPullDownMenu(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPullDownMenu() override;

    QObject* qObject() { return this; }

    const QPixmap* combinedImage() const { return &m_combinedImage; }
    QPixmap combinedImageValue() const { return m_combinedImage; }
    // Joins the stored pieces again, so empty pieces of the string once set do not come back.
    QString menuItemList() const { return m_items.join(QLatin1Char(';')); }
    const QStringList& items() const { return m_items; }
    int nSubImages() const { return m_nSubImages; }
    bool focusRectEnabled() const { return m_focusRect; }
    bool sorted() const { return m_sorted; }
    bool wantCheck() const { return m_wantCheck; }
    int selectedItem() const { return m_selected; }
    int currentImage() const { return m_currentImage; }
    // The parameter's minimum, as read when the list was last filled while connected; 0 until
    // then.
    int valueOffset() const { return m_offset; }
    QMenu* menu() const { return m_menu; }
    // The menu's entry with that id, or null.
    QAction* menuAction(int id) const;

    void popup();

    void process(const quint8* data, int operation, quint32 extra) override;
    void connectMemAPI() override;

public slots:
    void setNamedAddress(const QString& address) override { TMemProxy::setNamedAddress(address); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setCombinedImage(const QPixmap& image);
    void setMenuItemList(const QString& list);
    void setnSubImages(int n);
    void setEnableFocusRect(bool on);
    void setCurrentImage(int index);
    void toggleImage();
    void indexChanged(int index);
    // Only stores the flag. setMenuItemList reads it while building ids and maps, and returns
    // early for an unchanged list, so setting the flag later does not reorder the ids.
    void setSorted(bool on) { m_sorted = on; }
    void setWantCheck(bool on);
    void incMenu();
    void decMenu();
    void changedTheMenu(int id);

signals:
    void valueChanged(int index);

protected:
    void updateDimensions();
    void adjustParams() { setCurrentImage(0); }
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int menuToMemapi(int id) const;
    int memapiToMenu(int position) const;
    bool imageMode() const { return m_combinedImage.width() > 0; }
    void resetChecks(int id);
    void writeIndex(int index);
    // The parameter's value names no entry.
    void clearChoice();

    QPixmap m_combinedImage;
    QStringList m_items;
    // The numbers of the list in ascending order, indexed by menu id; empty while the list was
    // built unsorted.
    QStringList m_sortedItems;
    // The frame shown in image mode, the chosen id in text mode, where -1 means that the value
    // names no entry.
    int m_currentImage = 0;
    // The chosen menu id, or -1 for none. setCurrentImage changes it only in text mode.
    int m_selected = -1;
    CMenuObject* m_menu = nullptr;
    int m_nSubImages = 1;
    bool m_focusRect = false;
    int m_offset = 0;
    bool m_sorted = false;
    bool m_wantCheck = true;
    // From menu id to place in the list; m_valueToMenu is the reverse, and both are refilled
    // together.
    QMap<int, int> m_menuToValue;
    QMap<int, int> m_valueToMenu;
};
