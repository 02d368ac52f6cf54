#include "CNameEditor.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

QString CNameEditor::namePattern()
{
    // Letters, digits, white space and the punctuation a name may hold; the
    // braces, the vertical bar, the tilde and all other non-ASCII are refused.
    return QStringLiteral("([A-Z]|[a-z]|[0-9]|\\s|[/!$%&*+-.,:;<=>?@^_'`]|\\(|\\)|\\[|\\]|\\x{22}|\\x{23}|\\x{5C})*");
}

CNameEditor::CNameEditor(QWidget* parent, const char* name)
    : QLineEdit(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Unicode rules only widen the white space class: the letters and digits
    // are written out as ASCII ranges.
    m_validator = new QRegularExpressionValidator(
        QRegularExpression(namePattern(), QRegularExpression::UseUnicodePropertiesOption), this);
    setValidator(m_validator);
}

CNameEditor::~CNameEditor()
{
    setValidator(nullptr);
    delete m_validator;
}

void CNameEditor::setText(const QString& text)
{
    QString t = text;
    static const QRegularExpression nonWhite(QStringLiteral("\\S"));
    switch (m_mode) {
    case TrimLeading: {
        const qsizetype first = t.indexOf(nonWhite);
        if (first > 0)
            t.remove(0, first);
        break;
    }
    case TrimTrailing: {
        const qsizetype last = t.lastIndexOf(nonWhite);
        if (last >= 0)
            t.truncate(last + 1);
        break;
    }
    case TrimBoth:
        t = t.trimmed();
        break;
    default:
        break;
    }
    QLineEdit::setText(t);
}

void CNameEditor::forceAbort()
{
    m_editing = false;
    emit abortEdit();
}

void CNameEditor::finishEditing()
{
    m_editing = false;
    emit acceptEdit();
}

void CNameEditor::endEdit(bool accept)
{
    // Cleared before the focus goes, so the focus loss adds no signal.
    m_editing = false;
    if (accept)
        emit acceptEdit();
    else
        emit abortEdit();
    clearFocus();
    if (QWidget* parent = parentWidget())
        parent->setFocus();
}

void CNameEditor::keyPressEvent(QKeyEvent* e)
{
    if (m_editing) {
        if (e->key() == Qt::Key_Escape)
            endEdit(false);
        else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            endEdit(true);
    }
    QLineEdit::keyPressEvent(e);
}

void CNameEditor::focusInEvent(QFocusEvent* e)
{
    m_editing = true;
    QLineEdit::focusInEvent(e);
}

void CNameEditor::focusOutEvent(QFocusEvent* e)
{
    if (m_editing) {
        m_editing = false;
        emit acceptEdit();
    }
    QLineEdit::focusOutEvent(e);
}
