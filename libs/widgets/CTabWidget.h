#pragma once

// A QTabWidget whose tab bar is public, for windows that restyle their tabs
// or follow them.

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
