#pragma once

// Everything a document shares about its files (file dialogs, the questions
// before a file is replaced or changes are dropped, the dirty and saved
// marks, the formats it registers), so that a document only has to stream
// its own contents.

#include <corliss_export.h>

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDataStream;
class QFile;
class QVariant;
class QWidget;

namespace NS_Utilities {

// The dialogs the protocol shows. The built-in ones are the toolkit's file
// dialogs and the shared message boxes; tests and embedders put their own in.
class CORLISS_EXPORT TDocuDialogs
{
public:
    virtual ~TDocuDialogs();
    virtual QString getSaveFileName(QWidget* parent, const QString& startWith, const QString& filter,
                                    const QString& caption, QString* selectedFilter);
    virtual QString getOpenFileName(QWidget* parent, const QString& directory, const QString& filter,
                                    const QString& caption, QString* selectedFilter);
    // Answers the button pressed.
    virtual QMessageBox::StandardButton question(QWidget* parent, const QString& caption, const QString& text,
                                                 QMessageBox::StandardButtons buttons);
    virtual void critical(QWidget* parent, const QString& caption, const QString& text);
};

class CORLISS_EXPORT TDocuSaveLoad
{
public:
    TDocuSaveLoad();
    virtual ~TDocuSaveLoad();

    virtual QString DSL_moduleName() const = 0;
    virtual void DSL_newSession() = 0;
    virtual long DSL_save(QWidget* w, int n);
    virtual long DSL_okToLoad(QWidget* w, int n, QFile& file);
    virtual long DSL_load(QWidget* w, int n);
    virtual long DSL_saveAs(QWidget* w, int n);
    virtual bool DSL_documentDirty() const;

protected:
    virtual bool DSL_documentSaved() const;
    virtual long DSL_saveViaStream(QDataStream& stream, int format) = 0;
    virtual long DSL_loadViaStream(QDataStream& stream, int format) = 0;
    // Non-zero refuses the file before the document is touched.
    virtual long DSL_loadTest(QDataStream& stream, int format);
    virtual void DSL_eraseCurrentDocument(int format) = 0;
    // Called with the file after a successful save or load in the default
    // format: the place to mark the document clean and saved.
    virtual void DSL_updateDocumentStatus(QString& fileName) = 0;

public:
    virtual const char* DSL_hostAppName() const = 0;

protected:
    virtual QString DSL_documentKind() const;

public:
    void DSL_setDocumentDirty(bool dirty);
    // A descriptor "a;version;b;kind;...": its kind field, or the integer
    // part of its version field, against the given one.
    bool DSL_checkFileFormat(const QString& kind, const QVariant& descriptor) const;
    bool DSL_checkFileFormat(const float& version, const QVariant& descriptor) const;

    // The dialogs to show; null puts the built-in ones back. Not owned.
    void DSL_setDialogs(TDocuDialogs* dialogs);

protected:
    void DSL_setDocumentSaved(bool saved);
    QString DSL_documentName() const;
    long DSL_discardCurrentDocument(QWidget* w, int n);
    void DSL_registerExtension(const QString& ext, const QString& description);
    void DSL_replaceExtension(int i, const QString& ext);

private:
    QString DSL_prompt() const;
    QString DSL_defaultExt() const;
    int DSL_appendExt(QString& name, const QString& selectedFilter) const;

    TDocuDialogs& dialogs();
    QString caption(QWidget* w, const QString& fallback) const;
    QWidget* widgetOrSelf(QWidget* w);
    void rememberFile(const QString& fileName);

    bool m_documentDirty = false;
    bool m_documentSaved = false;
    mutable QString m_documentName;
    QStringList m_extensions;
    QStringList m_descriptions;
    mutable int m_untitledCounter = 1;
    // The file of the last successful save or load in the default format,
    // where a document that has a file of its own is saved again.
    QString m_documentFile;
    TDocuDialogs* m_dialogs = nullptr;
};

} // namespace NS_Utilities
