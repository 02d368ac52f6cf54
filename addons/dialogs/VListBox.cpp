/*
 * A list that reports each valid row that becomes current and leaves Return and Enter to its
 * parent.
 */
#include "VListBox.h"

#include <QKeyEvent>

VListBox::VListBox(QWidget* parent, const char* name) : QListWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // Qt reports row -1 when the list is emptied; that is not passed on.
        if (row >= 0)
            emit highlighted(row);
    });
}

void VListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key event travels on to the parent widget.
        event->ignore();
        return;
    }
    QListWidget::keyPressEvent(event);
}
