#pragma once

// The native-parameter dialogs of the seven Fenwick boards. They share one
// frame: a fixed-size dialog whose tab widget holds the board's pages, built
// from the board's table; the population helper does the rest once bound.

#include "DetailForm.h"

#include <cstddef>

// What sets one board's dialog apart from the others.
struct FenwickBoard {
    const char* className; // names an unnamed dialog and keys its translations
    const char* caption;
    const FormTable::Item* items;
    std::size_t count;
    int width;
    int height;
};

class FenwickForm : public DetailForm {
    Q_OBJECT
public:
    FenwickForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, const FenwickBoard& board);

public slots:
    void connectMemAPI() override;

signals:
    void signalInitialise();
    void signalUpdateTabs();

protected slots:
    void languageChange() override;

private:
    const FenwickBoard& m_board;
};

class FenwickQM : public FenwickForm {
    Q_OBJECT
public:
    FenwickQM(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
signals:
    // Declared for its adapter connection; nothing emits it.
    void signalRegisterNotifier(QString address, bool canFlush);
};

class FenwickRK : public FenwickForm {
    Q_OBJECT
public:
    FenwickRK(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};

// SW and UV are the two drum-kit boards: one form, told the board.
class FenwickSW : public FenwickForm {
    Q_OBJECT
public:
    FenwickSW(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};

class FenwickTZ : public FenwickForm {
    Q_OBJECT
public:
    FenwickTZ(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};

class FenwickUV : public FenwickForm {
    Q_OBJECT
public:
    FenwickUV(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};

class FenwickWB : public FenwickForm {
    Q_OBJECT
public:
    FenwickWB(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};

class FenwickXJ : public FenwickForm {
    Q_OBJECT
public:
    FenwickXJ(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
};

namespace FenwickBoards {
// The seven boards in the order of their editor numbers (QM first).
extern const FenwickBoard kAll[7];
} // namespace FenwickBoards
