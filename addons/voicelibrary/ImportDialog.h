#pragma once

// The import window: opens a voice file of this editor or of a sibling
// editor through the document, lists its banks and voices, auditions a
// voice when Monitor is on, and hands the open file to its voice list so
// that a drag or a Copy takes voices from it.

#include <IHalvarVoiceData.h>

#include <QPointer>
#include <QWidget>

class IMemAPI;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class VListView;
class VoiceLibraryAddOn;

class ImportDialog : public QWidget {
    Q_OBJECT
public:
    explicit ImportDialog(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~ImportDialog() override;

    virtual IHalvarVoiceData* voiceData();
    virtual IMemAPI* memAPI() { return nullptr; }
    virtual VoiceLibraryAddOn* addOn() { return nullptr; }

    IHalvarVoiceData::ImportFile importFile() const { return m_importFile; }
    // Whether the open file's waves and envelope times came through an
    // approximate conversion (the sibling kinds whose tables are only
    // partly known). The document is asked by name, as the add-on reaches
    // the core elsewhere; one that cannot tell has nothing to report.
    virtual bool conversionIsApproximate();

public slots:
    virtual void monitorChanged(int state);
    virtual void updateLists();
    virtual void openFile();
    // Opens `path` as the file dialog's choice would.
    virtual void openPath(const QString& path);
    virtual void bankChanged(int index);
    virtual void setMonitorVoice(int bank, int number, IHalvarVoiceData::ImportFile file);
    virtual void voiceChanged();
    virtual void languageChange();
    // The Close button: closes the window the form is shown in.
    void closeWindow();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void init();
    void closeFile();

    QVBoxLayout* ImportDialogLayout;
    QHBoxLayout* layout23;
    QLabel* textLabel1;
    QLabel* FilenameLabel;
    QPushButton* OpenButton;
    QHBoxLayout* layout12;
    QLabel* textLabel2;
    QComboBox* ImportBankList;
    VListView* ImportVoicesList = nullptr;
    // One line under the voices for a file converted approximately.
    QLabel* ConversionNoteLabel;
    QHBoxLayout* layout3;
    QCheckBox* MonitorCheck;
    QPushButton* CloseButton;

private:
    IHalvarVoiceData::ImportFile m_importFile = nullptr;
    // The document that opened the file; it closes the file.
    QPointer<QObject> m_fileDocument;
    // While the list is refilled its passing selection changes are not the
    // user's choice and audition nothing.
    bool m_filling = false;
};
