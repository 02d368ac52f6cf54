#include "CNumEdit.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace NS_Utilities {

CNumEdit::CNumEdit(QWidget* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

QLineEdit* CNumEdit::editBox()
{
    auto* owner = qobject_cast<QWidget*>(parent());
    if (!owner)
        return nullptr;
    if (auto* existing = owner->findChild<QLineEdit*>(QString::fromLatin1(kEditName), Qt::FindDirectChildrenOnly))
        return existing;

    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(kEditName));
    // Leaving the entry abandons it; Return proposes the number.
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::returnPressed, this, &CNumEdit::acceptInput);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, owner->palette().color(owner->foregroundRole()));
    pal.setColor(QPalette::Base, owner->palette().color(owner->backgroundRole()));
    edit->setPalette(pal);
    edit->setFrame(false);
    edit->setMaxLength(5);
    edit->setGeometry(owner->rect());
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setAlignment(Qt::AlignCenter);
    auto* validator = new QDoubleValidator(-99999.9, 99999.9, 5, this);
    validator->setLocale(QLocale::c());
    edit->setValidator(validator);
    edit->hide();
    return edit;
}

bool CNumEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && watched->objectName() == QLatin1String(kEditName)) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (edit->isVisible())
            abortInput();
    }
    return QObject::eventFilter(watched, e);
}

void CNumEdit::doEdit(const QString& text, const char* format)
{
    QLineEdit* edit = editBox();
    if (!edit)
        return;
    QString number = text;
    for (int i = 0; i < number.size(); ++i) {
        if (number.at(i).isLetter()) {
            number.truncate(i);
            break;
        }
    }
    if (!number.contains(QChar(0x20AC)))
        number = QString::asprintf(format, number.trimmed().toDouble());
    edit->setText(number);
    edit->selectAll();
    edit->show();
    edit->setFocus();
}

void CNumEdit::acceptInput()
{
    QLineEdit* edit = editBox();
    if (!edit)
        return;
    emit numberProposed(edit->text().trimmed().toDouble());
    edit->hide();
}

void CNumEdit::abortInput()
{
    QLineEdit* edit = editBox();
    if (!edit)
        return;
    edit->hide();
    if (auto* owner = qobject_cast<QWidget*>(parent()))
        owner->setFocus();
}

} // namespace NS_Utilities
