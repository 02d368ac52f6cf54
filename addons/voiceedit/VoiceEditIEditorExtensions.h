#pragma once

// VoiceEdit as the server drives it (IEditorExtensions). The first memory
// API binds it; later ones change nothing. Each button that wants another
// window (details, controller sets, lists, the drum key) is passed to the
// server as a request, and the native dialog follows the chosen board: a
// new board's dialog replaces the old one's.

#include "VoiceEdit.h"

#include <IEditorExtensions.h>

class IClientServices;
class VoiceEditAddOn;

class VoiceEditIEditorExtensions : public VoiceEdit, public IEditorExtensions {
    Q_OBJECT
public:
    VoiceEditIEditorExtensions(VoiceEditAddOn* addOn, IClientServices* services, QWidget* parent, const char* name,
                               Qt::WindowFlags flags);

    HRESULT getPrivateData(QVariant* out) override;
    HRESULT setPrivateData(const QVariant& data) override;
    HRESULT setMemAPI(IMemAPI* memAPI) override;
    HRESULT execute() override;
    HRESULT plugin(IGenericEditorPluginInterface** out) override;

    IMemAPI* memAPI() override { return m_memAPI; }
    QToolBar* toolbar() override;

    void openNativeParamsDialog(const QString& name);

public slots:
    // Texts and addresses stay as the constructor set them.
    void languageChange() override {}

    void OnOpenArpDialog();
    void OnOpenDrumKeyEditor();
    void OnOpenPhraseListNormal();
    void OnOpenPhraseListDrum();
    void OnOpenPhraseListPlugin();
    void OnElementDetails(int element);
    void OnPluginElementDetails();
    void OnClickCtrlSetDrum();
    void OnClickCtrlSetPlugin();
    void OnCtrlSetNormalDetails();
    void OnLaunchStoreDialog();
    void OnInsEffANormalDetails();
    void OnInsEffBNormalDetails();
    void OnReverbNormalDetails();
    void OnArpegNormalDetails();
    void OnChorusNormalDetails();
    void OnPortaNormalDetails();
    void OnInsEffAPluginDetails();
    void OnInsEffBPluginDetails();
    void OnReverbPluginDetails();
    void OnArpegPluginDetails();
    void OnChorusPluginDetails();
    void OnInsEffADrumDetails();
    void OnInsEffBDrumDetails();
    void OnReverbDrumDetails();
    void OnArpegDrumDetails();
    void OnChorusDrumDetails();
    void OnPluginNativeParam(QString name, int board);
    void OnPluginBoardChanged(QString name, int board);

private:
    void open(const QUuid& addOn, int number);
    void followBoard(const QString& name, bool onlyWhenOpen);

    IMemAPI* m_memAPI = nullptr;
    VoiceEditAddOn* m_addOn = nullptr;
    IClientServices* m_services = nullptr;
};
