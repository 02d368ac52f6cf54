#pragma once

// Line edit for voice names. Characters the instrument cannot store never
// get in, the given text can be trimmed, and each edit ends with one signal
// (taken or given up) before the focus goes back to the parent.

#include <corliss_export.h>

#include <QLineEdit>

class QRegularExpressionValidator;

class CORLISS_EXPORT CNameEditor : public QLineEdit {
    Q_OBJECT
public:
    enum TrancateMode { NoTrim = 0, TrimLeading = 1, TrimTrailing = 2, TrimBoth = 3 };
    Q_ENUM(TrancateMode)

private:
    Q_PROPERTY(TrancateMode trancateMode READ trancateMode WRITE setTrancateMode)

public:
    explicit CNameEditor(QWidget* parent = nullptr, const char* name = nullptr);
    ~CNameEditor() override;

    QObject* qObject() { return this; }
    TrancateMode trancateMode() const { return m_mode; }
    bool isEditing() const { return m_editing; }
    // The expression of the characters a name may hold.
    static QString namePattern();

public slots:
    void forceAbort();
    void finishEditing();
    void setText(const QString& text);
    void setTrancateMode(CNameEditor::TrancateMode mode) { m_mode = mode; }

signals:
    void abortEdit();
    void acceptEdit();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void endEdit(bool accept);

    TrancateMode m_mode = NoTrim;
    bool m_editing = false;
    QRegularExpressionValidator* m_validator = nullptr;
};
