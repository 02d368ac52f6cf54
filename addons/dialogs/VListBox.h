#pragma once

// The list of the selection dialogs: Return and Enter are left to the
// dialog, so they reach its default button instead of the list.

#include <QListWidget>

class VListBox : public QListWidget {
    Q_OBJECT
public:
    explicit VListBox(QWidget* parent = nullptr, const char* name = nullptr);

signals:
    // The current row changed (also when the dialog itself sets it).
    void highlighted(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
