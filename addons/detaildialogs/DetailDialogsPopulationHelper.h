#pragma once

// Adapts one detail dialog, drawn for normal voices, to the voice kind it
// was opened for and keeps it up to date: rewrites the controls' named
// addresses, fills the pop-ups' value lists, names the parameter labels,
// pairs each control with the label above it and shows the label only
// while its control is shown, paints the pages grey and follows compare
// mode, edit-buffer loads and the parameters a form asks to watch.
// It looks at one level only: the dialog's tab widgets, their pages and
// the pages' direct children.

#include "DetailDialogsIds.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>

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
    // Keys order by the page's place in the walk and then by the child's
    // place among the page's children, that is by creation order, so the
    // pairing is the same in every run.
    struct Key {
        int page;
        int child;
        bool operator<(const Key& o) const { return page != o.page ? page < o.page : child < o.child; }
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
    Key keyOf(QWidget* page, QWidget* child);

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
    QHash<QWidget*, int> m_pageOrder;
    QSet<QString> m_watched;
    QList<QPointer<CSimpleNotifier>> m_notifiers;
};
