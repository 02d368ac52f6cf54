#pragma once

// One per open detail dialog. The forms are drawn for normal voices; this
// object makes one serve plug-in and drum voices too, renaming the
// controls' addresses before they are bound. It names the labels after the
// parameters the memory API reports, ties each label to the control under
// it so the two show and hide together, fills the pop-ups, greys the pages
// in compare mode, and does it again whenever a watched parameter, the
// edit buffer or the compare mode changes. It sees only the pages of the
// dialog's tab widgets and their direct children.

#include "DetailDialogsIds.h"

#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>

class CSimpleNotifier;
class IMemAPI;
class QLabel;
class QTabWidget;
class QWidget;

class DetailDialogsPopulationHelper : public QObject {
    Q_OBJECT
public:
    explicit DetailDialogsPopulationHelper(QWidget* dialog);
    ~DetailDialogsPopulationHelper() override;

    void setLabelMap(QMap<QString, QString>* map) { m_labelAddresses = map; }
    void setVoiceKind(int kind);
    int voiceKind() const { return m_voiceKind; }
    int editChannel() const { return m_editChannel; }
    bool initialised() const { return m_initialised; }

    // Written by the adapter before it sets the voice kind.
    IMemAPI* memAPI = nullptr;

    // The address as the voice kind names it.
    QString rewriteAddress(const QString& address) const;
    // The label paired with a control (a label is its own pair); null
    // when the control has none.
    QWidget* labelOf(QWidget* control) const;
    // How many notifiers the helper has made.
    int notifierCount() const { return int(m_notifiers.size()); }
    // The channel an address stands for, given the index it resolved to:
    // the current drum key for a drum key address, the edit channel for
    // the current instance (FE), else the index itself.
    int channelFor(const QString& address, int resolvedIndex) const;

    // The value texts of a control's whole range, each followed by ";";
    // empty when its highest value is below its lowest.
    static QString valueTextList(IMemAPI* memAPI, QWidget* control);

public slots:
    void slotUpdateTabs();
    void slotInitialise();
    void slotRegisterNotifier(QString sAddr, bool bCanFlush);
    void slotEnterCompareMode(bool bCompare);
    void slotSetEditChannel(int channel);
    void slotOnEditBufferLoaded(short bank, short voice);

private:
    // Keys order by the page's address, then by the child's. Of two labels
    // equally near a control the one first in that order is taken; the
    // forms place no two labels so.
    struct Key {
        QWidget* page;
        QWidget* child;
        bool operator<(const Key& o) const
        {
            const std::less<QWidget*> before;
            return page != o.page ? before(page, o.page) : before(child, o.child);
        }
    };
    struct LabelRecord {
        QWidget* page;
        QLabel* label;
        QString address; // as the form wrote it; empty for a fixed label
        bool fromMemory;
    };
    struct Pair {
        QWidget* page;
        QWidget* control;
        QWidget* label;
    };

    QList<QTabWidget*> tabWidgets() const;
    QList<QWidget*> pages() const;
    static QList<QWidget*> childrenLastToFirst(QWidget* parent);
    static Key keyOf(QWidget* page, QWidget* child) { return {page, child}; }

    void rewriteChildAddresses(QWidget* parent);
    void fillValueLists(QWidget* page);
    void collectLabels(QWidget* page);
    bool lookupLabelAddress(const QString& name, QString& address) const;
    void pairControlsWithLabels(QWidget* page);
    void refreshLabelTexts(QWidget* page);
    void refreshVisibility(QWidget* page);
    void updatePages();

    QPointer<QWidget> m_dialog;
    bool m_initialised = false;
    std::map<Key, LabelRecord> m_labelRecords;
    std::map<Key, Pair> m_labelOfControl;
    int m_voiceKind = kVoiceKindNone;
    QMap<QString, QString>* m_labelAddresses = nullptr;
    int m_updateDepth = 0;
    QPixmap m_faderPixmap;
    int m_editChannel = 0;
    QList<QPointer<CSimpleNotifier>> m_notifiers;
};
