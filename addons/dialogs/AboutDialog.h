#pragma once

// The about box: the application's icon, name and version, copyright and
// the trademark lines of the integration technologies with their logos.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                Qt::WindowFlags flags = {});

    // The version shown after the product name; never translated.
    static constexpr const char* kVersion = "2.2.2";

public slots:
    void execute();

protected slots:
    virtual void languageChange();

private:
    QLabel* m_icon;
    QLabel* m_version;
    QLabel* m_copyright;
    QPushButton* m_ok;
    QLabel* m_zulText;
    QLabel* m_tq;
    QLabel* m_tessalineText;
};
