#pragma once

// The setup dialog: the MIDI ports to the instrument, its MIDI channel and
// device number, the interval between the messages of a bulk transmission
// and how the dials follow the mouse. Each value lives in the host's
// preferences and in the application settings; a preference that holds a
// value wins, the settings stand in for one that is absent.

#include <QDialog>
#include <QUuid>

class IMemAPI;
class IPrefsQuery;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QSettings;
class TMIDIProxyInOut;

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                         Qt::WindowFlags flags = {});
    ~SetupDialog() override;

    virtual IMemAPI* memAPI() { return nullptr; }

    // The bulk intervals offered, in milliseconds.
    static constexpr int kIntervals[] = {0, 5, 10, 15, 20, 30, 50, 100};

    // Stores the choice of one port combo box and answers the chosen port's
    // identity (null for "Not Assigned" and for a port that is not there).
    virtual QUuid StoreMidiComboBox(IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* port, bool output,
                                    int nameKey, int idKey, const QString& nameSettingsKey,
                                    const QString& idSettingsKey, QComboBox* combo);

public slots:
    void execute();
    virtual void SetupMidiComboBox(IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* port, bool output,
                                   int nameKey, int idKey, const QString& nameSettingsKey,
                                   const QString& idSettingsKey, QComboBox* combo);

protected slots:
    virtual void languageChange();

private:
    void storeSettings(IMemAPI* api, IPrefsQuery* prefs, QSettings& settings, TMIDIProxyInOut* port);

    QGroupBox* m_group;
    QGridLayout* m_grid;
    QLabel* m_inRemoteLabel;
    QComboBox* m_inRemoteCombo;
    QLabel* m_outRemoteLabel;
    QComboBox* m_outRemoteCombo;
    QLabel* m_inLabel;
    QComboBox* m_inCombo;
    QLabel* m_outLabel;
    QComboBox* m_outCombo;
    QLabel* m_channelLabel = nullptr;
    QComboBox* m_channelCombo = nullptr;
    QLabel* m_deviceLabel;
    QComboBox* m_deviceCombo;
    QLabel* m_intervalLabel;
    QComboBox* m_intervalCombo;
    QLabel* m_dialLabel;
    QComboBox* m_dialCombo;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
