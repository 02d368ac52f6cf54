#pragma once

// A tab widget whose tab bar is reachable from outside, so that a window
// can restyle or watch the tabs.

#include <corliss_export.h>

#include <QTabBar>
#include <QTabWidget>

class CORLISS_EXPORT CTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit CTabWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags f = {});

    QObject* qObject() { return this; }
    QTabBar* getTabBar() const { return tabBar(); }
};
