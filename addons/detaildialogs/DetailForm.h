#pragma once

// What every detail-dialog form offers its adapter: the label map, the
// memory-API accessor the adapter answers, and the slots it drives. Each
// form declares the signals of its own; the adapter connects those it has.

#include "DetailDialogsIds.h"

#include <FormTable.h>

#include <QColor>
#include <QDialog>
#include <QMap>
#include <QString>

#include <vector>

class CSimpleNotifier;
class IMemAPI;
class QWidget;

// Colours of the detail dialogs.
namespace DetailLook {
QColor valueText();
QColor valueBack();
QColor focus();
QColor page();
QColor compareText();
// The add-on's own image by file name.
QPixmap image(const char* fileName);
// Palette helpers in the old toolkit's terms.
void setForeground(QWidget* w, const QColor& c);
void setBackground(QWidget* w, const QColor& c);
// A tab page: filled grey, and the text of what compare mode disables on it
// drawn in the compare grey, which reads on the page.
void paintPage(QWidget* page);
// Has the tab pages of a dialog fill their background from the dialog's
// palette: the pane the style draws under a page would hide it.
void showDialogBackground(QWidget* dialog);
} // namespace DetailLook

class DetailForm : public QDialog {
    Q_OBJECT
public:
    DetailForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, const char* defaultName);
    ~DetailForm() override;

    // Which parameter each label names, keyed by the label's object name.
    QMap<QString, QString> labelAddressMap;

    // Null in the form itself; the adapter answers the attached memory API.
    virtual IMemAPI* memAPI() { return nullptr; }

public slots:
    // Runs the dialog modally while it has a memory API, then lets it go.
    // The component server runs none of these dialogs so: they are windows
    // of its workspace.
    virtual void execute();
    virtual void connectMemAPI() {}

protected slots:
    virtual void languageChange() {}

protected:
    // Ends a modal run of execute(): the memory API it edits is gone.
    void endModalRun();
    // Fixed size; the tab widget fills the dialog.
    void fixSize(int w, int h);
    // Builds the form's widgets from its table with the look every detail
    // dialog shares; pop-ups get `popupColumns` columns and `popupText` as
    // their palette's text (what they draw is their cyan button text).
    void buildForm(const FormTable::Item* items, std::size_t count, int popupColumns,
                   const QColor& popupText = DetailLook::valueText());
    // The same for a form written as several tables (a frame, then one per
    // page), built in order by one builder.
    struct FormPart {
        const FormTable::Item* items;
        std::size_t count;
    };
    void buildForm(const std::vector<FormPart>& parts, int popupColumns,
                   const QColor& popupText = DetailLook::valueText());
    // Finishes construction as a generated form does: texts, size, polish.
    void finishForm(int w, int h);
    // Maps every "StaticText" placeholder label of the table to the address
    // of the text slider standing 16 pixels below it; entries kept.
    void mapPlaceholderLabels(const FormTable::Item* items, std::size_t count);
    // The title of page `index` of tabWidget2.
    void setPageTitle(int index, const QString& text);

private:
    bool m_modalRun = false;
};

// Wave names as the element and drum key dialogs show them.
namespace DetailWaves {
// "User 1" to "User 256" for the user waves 8192 to 8447; empty for any
// other number.
QString userWaveName(int wave);
// What to call the wave the observer's value stands for: presets read their
// names from the data, user waves are numbered, other values get no name;
// so does an unbound observer or a missing memory API.
QString waveName(IMemAPI* memAPI, const CSimpleNotifier* notifier);
} // namespace DetailWaves

