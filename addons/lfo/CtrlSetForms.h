#pragma once

// The controller-set windows of drum and plug-in voices: rows of ten source
// buttons, a depth field and knob and a destination pop-up per controller
// set, and (plug-in) the grid of its element's controller depths. Their
// behaviour is one: fill the pop-ups, follow compare mode.

#include <FormTable.h>

#include <QWidget>

#include <cstddef>

class IMemAPI;

// The behaviour both windows share.
class CtrlSetWindow : public QWidget {
    Q_OBJECT
public:
    // The memory API the window works with; none in the bare form.
    virtual IMemAPI* memAPI();

protected:
    CtrlSetWindow(QWidget* parent, const char* name, Qt::WindowFlags flags, const char* defaultName, QSize size,
                  const char* background);
    // Builds the table with the rows' style (and the window's exceptions).
    void build(const FormTable::Item* items, std::size_t count,
               void (*exceptions)(const FormTable::Item&, QWidget*));
    void applyTexts(const FormTable::Item* items, std::size_t count, const char* context);

    void enterCompareMode(bool on);
    void fillPopups();
    void connectToDocument();
};

class Drum_CtrlSet : public CtrlSetWindow {
    Q_OBJECT
public:
    explicit Drum_CtrlSet(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~Drum_CtrlSet() override;

public slots:
    virtual void OnEnterCompareMode(bool on);
    virtual void connectMemAPI();
    virtual void initComboBoxesFromMemAPI();
    virtual void languageChange();
};

class Plugin_CtrlSet : public CtrlSetWindow {
    Q_OBJECT
public:
    explicit Plugin_CtrlSet(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~Plugin_CtrlSet() override;

public slots:
    virtual void connectMemAPI();
    virtual void OnEnterCompareMode(bool on);
    virtual void initComboBoxesFromMemAPI();
    virtual void languageChange();
};
