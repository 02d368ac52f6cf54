/*
 * Sets name and window flags after construction, as QTabWidget's constructor takes neither.
 */
#include "CTabWidget.h"

CTabWidget::CTabWidget(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QTabWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (f)
        setWindowFlags(f);
}
