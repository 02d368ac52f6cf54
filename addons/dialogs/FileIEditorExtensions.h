#pragma once

// The File commands: each is a short-lived object that asks for a file
// name where it needs one, hands the request to the document for exactly
// one emission of a signal, and deletes itself.

#include <IEditorExtensions.h>

#include <QObject>
#include <QString>

class IGenericEditorPluginInterface;
class IMemAPI;

enum TFileCommandMode : int {
    ModeOpenLibrary = 0,
    ModeOpenVoiceFile = 1,
    ModeSave = 2,
    ModeSaveAs = 3,
    ModeNew = 4,
};

class FileIEditorExtensions : public QObject, public IEditorExtensions {
    Q_OBJECT
public:
    FileIEditorExtensions(TFileCommandMode mode, IGenericEditorPluginInterface* addOn, QObject* parent);

    HRESULT getPrivateData(QVariant*) override { return S_OK; }
    HRESULT setPrivateData(const QVariant&) override { return S_OK; }
    HRESULT setMemAPI(IMemAPI* memAPI) override
    {
        m_memAPI = memAPI;
        return S_OK;
    }
    HRESULT execute() override;
    HRESULT plugin(IGenericEditorPluginInterface** out) override;

    // The file a save-as writes for the name chosen in the dialog: ".hq1"
    // added to a name without extension; null for a name without a base.
    static QString saveFileName(const QString& chosen);

signals:
    void fileNew();
    void fileOpen(const QString& name, const bool voiceFile);
    void fileSave(const QString& name);

public slots:
    void EX_execute() { execute(); }

private:
    void openFile(bool voiceFile);
    void save();
    void saveAs();
    QString askSaveFileName();
    void saveTo(const QString& path, bool askOverwrite);
    QWidget* parentWindow() const;

    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_addOn;
    TFileCommandMode m_mode;
};
