#pragma once

// What makes a detail form a window of the server: the form plus
// IEditorExtensions. On construction it notes which labels carry a named
// address and gives the form its two helpers (one for labels and
// refreshes, one for the selection windows); the first memory API renames
// the addresses for the voice kind before anything is bound.

#include "DetailDialogsIds.h"
#include "DetailForm.h"
#include "DetailDialogsPopulationHelper.h"
#include "DetailDialogsSlotHelper.h"

#include <AddOnSupport.h>
#include <IEditorExtensions.h>
#include <IGenericEditorPluginInterface.h>
#include <IHalvarVoiceData.h>
#include <IMemAPI.h>

#include <QCloseEvent>
#include <QLabel>
#include <QMetaObject>
#include <QRegularExpression>

namespace DetailAdapter {

// The nine connections by signature: form signal, receiver (0 the
// population helper, 1 the launcher), slot.
struct Connection {
    const char* signal;
    int receiver;
    const char* slot;
};
inline constexpr Connection kConnections[] = {
    {"signalInitialise()", 0, "slotInitialise()"},
    {"signalRegisterNotifier(QString,bool)", 0, "slotRegisterNotifier(QString,bool)"},
    {"signalSetEditChannel(int)", 0, "slotSetEditChannel(int)"},
    {"signalUpdateTabs()", 0, "slotUpdateTabs()"},
    {"signalArpTypeSelect()", 1, "slotArpTypeSelect()"},
    {"signalArpSFAssignTypeSelect(int)", 1, "slotArpSFAssignTypeSelect(int)"},
    {"signalWaveTypeSelect(int)", 1, "slotWaveTypeSelect(int)"},
    {"signalDrumWaveTypeSelect()", 1, "slotDrumWaveTypeSelect()"},
    {"signalDrumVoiceSelect()", 1, "slotDrumVoiceSelect()"},
};

// Connects those of the nine that the form declares; the number made.
int connectForm(QObject* form, QObject* population, QObject* launcher);

// Every label below the dialog whose text is a named address, entered
// under its object name; entries already there are kept.
void scanLabels(QObject* dialog, QMap<QString, QString>& map);

// The board of a native-parameter dialog: its object name up to the first
// blank. The add-on names every such dialog after its caption; one named
// otherwise (after its class) is a dialog the registry never holds, and its
// close must not clear the slot of the board's registered dialog.
QString boardName(const QObject* dialog);

// The window interface with its execute under a name of its own: the forms
// have an execute() slot of their own, which the interface's runs.
class Extensions : public IEditorExtensions {
public:
    HRESULT execute() final { return executeForm(); }

protected:
    virtual HRESULT executeForm() = 0;
    ~Extensions() = default;
};

} // namespace DetailAdapter

template <class T>
class DetailDialogsIEditorExtensions : public T, public DetailAdapter::Extensions {
public:
    DetailDialogsIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services,
                                   TDetailDialogsVoiceKind kind, QWidget* parent, const char* name)
        : T(parent, name, false, Qt::WindowFlags()), m_addOn(addOn), m_services(services), m_kind(kind)
    {
        this->setAttribute(Qt::WA_DeleteOnClose, true);
        // Readable from outside the add-on, whose classes are hidden.
        this->setProperty("detailVoiceKind", int(kind));
        DetailAdapter::scanLabels(this, this->labelAddressMap);
        m_launcher = new DetailDialogsSlotHelper(m_services);
        m_population = new DetailDialogsPopulationHelper(this);
        m_population->setLabelMap(&this->labelAddressMap);
        m_connections = DetailAdapter::connectForm(this, m_population, m_launcher);
    }

    ~DetailDialogsIEditorExtensions() override
    {
        delete m_population;
        m_population = nullptr;
        delete m_launcher;
        m_launcher = nullptr;
    }

    // IPersistPrivateData
    HRESULT getPrivateData(QVariant*) override { return 0; }
    HRESULT setPrivateData(const QVariant&) override { return 0; }

    // IEditorExtensions
    HRESULT setMemAPI(IMemAPI* m) override
    {
        if (m == memAPI())
            return 0;
        m_memAPI = m;
        if (!m) {
            // Nothing left to edit: a modal run of execute() ends.
            this->endModalRun();
            return 0;
        }
        m_population->memAPI = m;
        m_population->setVoiceKind(m_kind);
        memAPI()->MAPI_connectEditor(this, 0);
        this->connectMemAPI();
        this->setBackgroundRole(QPalette::Window);
        DetailLook::setBackground(this, DetailLook::page());
        this->setAutoFillBackground(true);
        DetailLook::showDialogBackground(this);
        memAPI()->MAPI_signalSlot("2editBufferLoaded(short, short)", m_population,
                                  "1slotOnEditBufferLoaded(short, short)", 1);
        return 0;
    }
    HRESULT executeForm() override
    {
        this->T::execute();
        return 0;
    }
    HRESULT plugin(IGenericEditorPluginInterface** out) override
    {
        if (!out)
            return E_FAIL;
        *out = m_addOn;
        return m_addOn ? 0 : E_FAIL;
    }

    // The form's virtual operations.
    IMemAPI* memAPI() override { return m_memAPI; }

    DetailDialogsPopulationHelper* populationHelper() const { return m_population; }
    DetailDialogsSlotHelper* launcher() const { return m_launcher; }
    int connectionCount() const { return m_connections; }
    TDetailDialogsVoiceKind voiceKind() const { return m_kind; }

protected:
    void languageChange() override {}

    void closeEvent(QCloseEvent* event) override
    {
        if (m_kind == kVoiceKindNative && memAPI())
            if (IHalvarVoiceData* data = NS_AddOn::voiceData(memAPI()))
                data->NP_editorClosing(DetailAdapter::boardName(this));
        event->accept();
    }

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_addOn;
    IClientServices* m_services;
    DetailDialogsPopulationHelper* m_population = nullptr;
    DetailDialogsSlotHelper* m_launcher = nullptr;
    TDetailDialogsVoiceKind m_kind;
    int m_connections = 0;
};
