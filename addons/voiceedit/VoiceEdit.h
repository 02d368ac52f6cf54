/*
 * Declares the common half of the window: its form, its controls and the slots that react to them,
 * while a derived class supplies the memory API. Clicks that call for another window leave as
 * signals, so this class does not decide which add-on answers them. What differs by voice type is
 * kept in arrays of three, one entry per type. The derived class stores its memory API first and
 * then calls connectMemAPI(), because memAPI() is the way back to that pointer.
 */
#pragma once

// The main voice edit window: three pages (normal, drum and plug-in voice)
// built from the tables of VoiceEditTables.h, following the voice in the
// document's edit buffer. The window adapter derives from it and answers
// memAPI() and toolbar(); other editors open through the form's signals.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

// Nothing below needs the size or the members of these types, so forward declarations are enough;
// code that calls them must include their headers.
class CHotspotLabel;
class CKeyboard;
class CNameEditor;
class COnOffButton;
class CPixmapSwitcher;
class CPopup;
class CRadioButton;
class CSimpleNotifier;
class FormBuilder;
class IHalvarVoiceData;
class IMemAPI;
class QStackedWidget;
class QToolBar;

class VoiceEdit : public QWidget {
    Q_OBJECT
public:
    VoiceEdit(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    // Has to be defined where FormBuilder is a complete type, because m_builder deletes one.
    // Defaulting it here would break code that only sees the forward declaration.
    ~VoiceEdit() override;

    virtual void init();
    virtual void destroy() {}
    // May return null: the adapter starts without a memory API and can be given a null one later.
    // It must not be called while the VoiceEdit constructor runs, since the override does not
    // exist yet at that point.
    virtual IMemAPI* memAPI() = 0;
    virtual void connectMemAPI();
    virtual void updateWindowState();
    virtual QToolBar* toolbar() { return nullptr; }
    virtual void refreshPluginVoiceName();
    virtual void replaceYenSign(CNameEditor* editor, const QString& text);

    void fillPageLabels(int page);

    int voiceType() const { return m_voiceType; }
    bool pluginNaming() const { return m_pluginNaming; }
    // Types 0 to 2 index the stored names; another value, such as -1 or 3, gives an empty string
    // instead of reading outside the array.
    QString acceptedName(int type) const { return type >= 0 && type < 3 ? m_acceptedNames[type] : QString(); }

signals:
    // The adapter connects these signals by their text with SIGNAL(). A renamed signal or a
    // changed argument type still compiles there, but the connection then fails at run time, so
    // change both places together.
    void openArpeggioSelect();
    void openDrumKeyEditor();
    void openPhraseListNormal();
    void openPhraseListDrum();
    void openPhraseListPlugin();
    // The adapter passes element on unchanged as the editor number to open, so its numbering must
    // match that of the normal element add-on.
    void detailClick(int element);
    void pluginDetailClick();
    void clickDrumCtrlSet();
    void clickPluginCtrlSet();
    void launchStoreDialog();
    void normalDetailPortaClick();
    void normalDetailArpegClick();
    void normalDetailInsEffAClick();
    void normalDetailInsEffBClick();
    void normalDetailReverbClick();
    void normalDetailChorusClick();
    void normalDetailCtrlSetClick();
    void pluginDetailArpegClick();
    void pluginDetailInsEffAClick();
    void pluginDetailInsEffBClick();
    void pluginDetailReverbClick();
    void pluginDetailChorusClick();
    void pluginDetailCtrlSetClick();
    void pluginNativeParamClick(QString name, int board);
    void pluginBoardChanged(QString name, int board);
    void drumDetailArpegClick();
    void drumDetailInsEffAClick();
    void drumDetailInsEffBClick();
    void drumDetailReverbClick();
    void drumDetailChorusClick();
    void drumDetailCtrlSetClick();

public slots:
    virtual void languageChange();

    void slotEmpty(int);
    void OnEnterCompareMode(bool on);
    void OnEditBufferLoaded(short bank, short number);
    void voiceCategoryChangedNormal(int value);
    void voiceCategoryChangedDrum(int value);
    void voiceCategoryChangedPlugin(int value);
    void microTuningScaleChanged(int);
    void OnEditVoiceNameChanged(const QString& name, int type);
    void arpChangedNormal(int);
    void arpChangedDrum(int);
    void arpChangedPlugin(int);
    void phraseChangedNormal(int) {}
    void phraseChangedDrum(int) {}
    void phraseChangedPlugin(int) {}
    void OnARPBankChangedNormal(int) {}
    void OnARPBankChangedDrum(int) {}
    void OnARPBankChangedPlugin(int) {}
    void cNameEditor_abortChanged();
    void cNameEditor_textChanged();
    void OnNameEditorNormalTextChanged(const QString& text);
    void OnNameEditorDrumTextChanged(const QString& text);
    void OnNameEditorPluginTextChanged(const QString& text);
    void routingSelectNormal_valueChanged(int v);
    void routingSelectDrum_valueChanged(int v);
    void routingSelectPlugin_valueChanged(int v);
    void cHotspotLabelArpeggioBankType_hotspotClicked();
    void cHotspotLabelAuditionPhraseNormal_hotspotClicked();
    void cHotspotLabelAuditionPhraseDrum_hotspotClicked();
    void cHotspotLabelAuditionPhrasePlugin_hotspotClicked();
    void butt_normal_elt_1_clicked();
    void butt_normal_elt_2_clicked();
    void butt_normal_elt_3_clicked();
    void butt_normal_elt_4_clicked();
    void butt_plugin_details_clicked();
    void butt_native_param_clicked();
    void PlugBoardChanged(int value);
    void PlugVoiceChanged(int value);
    void PlugMSBChanged(int);
    void PlugLSBChanged(int);
    void cOnOffButtonKeyDrum_clicked();
    void cOnOffButtonCtrlDrum_clicked();
    void cOnOffButtonCtrlPlugin_clicked();
    void kbdOn(int note);
    void kbdOff(int note);
    void OnDirty(bool);
    void OnVoiceStored(int, int);

    virtual void updateCaption();
    virtual void updateArpTypeLabel(CSimpleNotifier* notifier, CHotspotLabel* label);

protected:
    void showEvent(QShowEvent* e) override;

    // The body is not in this header, so a source file can use it only with a type for which it
    // also sees the definition.
    template <class T>
    T* child(const char* name) const;
    IHalvarVoiceData* document();
    CNameEditor* nameEditor(int type) const;
    QString valueTextOf(const QObject* control, int value);

private:
    void buildForm();
    void lampClicked(CRadioButton* radio, COnOffButton* lamp);
    void sendNote(int status, int note);

    std::unique_ptr<FormBuilder> m_builder;
    QStackedWidget* m_stack = nullptr;

    CSimpleNotifier* m_mainCategory[3] = {};
    CSimpleNotifier* m_arpType[3] = {};
    CSimpleNotifier* m_microTuningScale = nullptr;
    CSimpleNotifier* m_subCategory[3] = {};
    CSimpleNotifier* m_microTuningRoot = nullptr;
    CSimpleNotifier* m_boardType = nullptr;

    int m_voiceType = 0;
    bool m_boardSelectionStale = true;
    int m_boardSelection = -1;
    bool m_pluginNaming = true;
    bool m_nameBusy = false;
    QString m_acceptedNames[3];
};
