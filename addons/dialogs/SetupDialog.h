#pragma once

// Setup: which ports reach the instrument, its channel and device number,
// the pause between dump messages and the dial mode. Every choice is kept
// twice, as a host preference (the project's) and as an application
// setting (the machine's); a preference of 0 or none falls back to the
// setting.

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

    // Writes the port picked in `combo` to both stores and answers its
    // identity: null for "Not Assigned" and for a remembered port that is
    // gone.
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
