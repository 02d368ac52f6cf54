#pragma once

// The remote-control manager: the model of the instrument's remote-control
// surface (buttons with LEDs, motor faders, eight encoders, a two-line
// display) and the logic that keeps it in step with the editor on the remote
// port pair. It belongs to the parameter controller, which reaches the
// remote output port (its port 1) and the parameter memory for it.
//
// The tables and the members marked "config" are filled by a surface
// configuration; nothing in the manager assigns those.

#include "RemotePrmAccess.h"

#include <corliss_export.h>

#include <QByteArray>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CPrmCtrl;
class QTimerEvent;

// A route through the window tree: child indices, the first into the top
// level, ended by 0xFF.
using REMOTE_ROUTE = std::array<uint8_t, 16>;

struct KEY_INFO {
    uint32_t reserved = 0;
    uint8_t note = 0;        // sent by the button, lights its LED
    uint8_t pressValue = 0;  // velocity of the last Note-On
    uint8_t ledState = 0;    // LED value last sent
    uint8_t spare = 0;
};

struct ENCODER_INFO {
    uint32_t reserved = 0;
    uint32_t number = 0;  // low 8 bits: encoder 0 to 7
    int32_t value = 0;    // steps since the last reset, positive upwards
};

struct CONST_STR_INFO {
    uint32_t bank = 0xFFFFFFFF;  // 0xFFFFFFFF: every bank
    uint32_t slot = 0;
    QByteArray text;             // null: no text
    int32_t length = 0;
};

struct VARIA_STR_INFO {
    uint32_t bank = 0xFFFFFFFF;
    uint32_t knob = 0;  // index into m_knobCombInfo
    uint32_t reserved = 0;
    uint32_t slot = 0;
    uint32_t width = 1;  // in slots
    uint16_t midiType = 0;
    QByteArray address;
    uint32_t special = 0;           // kind in the high 16 bits, data in the low
    int32_t bitMask = -1;           // index into m_bitMask, -1 none
    uint32_t dispStyle = 0xFFFFFFFF;  // index into m_dispStyleInfo
    uint8_t kind = 0;               // 1: fixed text
    QByteArray text;
    int32_t length = 0;
};

struct PARAM_STR_INFO {
    uint32_t knob = 0;
    uint32_t reserved = 0;
    uint32_t slot = 0;
    uint32_t width = 1;
    uint16_t midiType = 0;
    QByteArray address;
    uint32_t special = 0;
    int32_t bitMask = -1;
    uint32_t dispStyle = 0xFFFFFFFF;
    uint8_t kind = 0;
    QByteArray text;
    int32_t length = 0;
};

struct REMOTE_FIELD_SET {
    QVector<CONST_STR_INFO> constStr;
    QVector<VARIA_STR_INFO> variaStr;
};

// Kind 0: a parameter page with two field sets (A, and B for the alternate
// select behaviour).
struct REMOTE_PARAM_PAGE {
    uint32_t reserved = 0;
    QStringList enterMessages;
    QStringList leaveMessages;
    REMOTE_FIELD_SET setA;
    REMOTE_FIELD_SET setB;
};

// Kind 1: a list page with a title and parameter fields.
struct REMOTE_LIST_PAGE {
    uint32_t reserved = 0;
    QStringList enterMessages;
    QStringList leaveMessages;
    uint32_t titleSlot = 0;
    QString title;
    QVector<PARAM_STR_INFO> params;
};

struct WINDOW_INFO {
    QString name;
    uint32_t reserved[3] = {0, 0, 0};
    uint32_t kind = 0;  // 0 parameter page, 1 list page
    std::shared_ptr<REMOTE_PARAM_PAGE> paramPage;
    std::shared_ptr<REMOTE_LIST_PAGE> listPage;
};

struct WIND_FORM_INFO {
    uint64_t reserved = 0;
    REMOTE_ROUTE route{};  // the route last used in the form
};

struct LCD_ADDR_LIST {
    uint8_t addr1 = 0;  // display address on line 1
    uint8_t addr2 = 0;  // display address on line 2
    int32_t maxWidth1 = 0;
    int32_t maxWidth2 = 0;
};

struct FADER_ADDR_INFO {
    QByteArray first;   // address for part p
    QByteArray second;  // address for part p + 8
};

struct windowTreeStruct {
    std::vector<windowTreeStruct> children;  // empty: a leaf
    uint32_t windowId = 0xFFFFFFFF;          // 0xFFFFFFFF: no window of its own
    uint32_t displayId = 0;
};

struct TOP_WINDOW_TREE {
    std::shared_ptr<std::vector<windowTreeStruct>> root;  // null: no subtree
    uint32_t form = 0;
    uint32_t shift = 0;               // 0 shift off, 1 shift on
    uint32_t channel = 0xFFFFFFFF;    // 0..7, 8 master, 0xFFFFFFFE/F any
    uint32_t bank = 0xFFFFFFFF;       // 0xFFFFFFFE/F any
    uint32_t windowId = 0;
    QString name;
    int8_t guiWindow = 0;
};

struct PART_INFO {
    uint8_t solo = 0;        // 127 soloed
    uint8_t sounding = 127;  // 127 not muted (also the mute LED)
    uint32_t faderPos = 0;   // 0 to 1023
    uint8_t faderMoved = 0;
};

struct KEY_ON_JUMP_INFO {
    uint32_t shift = 0xFFFFFFFF;  // 0xFFFFFFFF any
    uint32_t button = 0;
    uint32_t hold = 0xFFFFFFFF;   // 0xFFFFFFFE/F none
    uint32_t reserved = 0;
    REMOTE_ROUTE target{};
};

struct KNOB_COMB_INFO {
    uint32_t first = 0;   // push button index
    uint32_t second = 0;  // encoder number
};

struct DISP_STYLE {
    QByteArray number;  // the value in decimal
    QByteArray text;
    uint64_t reserved = 0;
};

struct DISP_STYLE_INFO {
    QString name;
    uint64_t reserved = 0;
    QVector<DISP_STYLE> values;
};

struct BIT_MASK {
    QByteArray reserved;
    uint32_t reserved2 = 0;
    uint32_t mask = 0;
};

struct PARAM_SELECT_CATEGORY_DATA {
    char name[50] = {};
    char shortName[30] = {};
    int32_t first = 0;
    int32_t last = 0;
    int16_t dispStyle = 0;
};

struct PRM_REQUEST {
    uint16_t midiType = 0;
    const uint8_t* address = nullptr;
    uint16_t specialData = 0;
    uint16_t specialKind = 0;
    int32_t value = 0;
    uint64_t reserved1 = 0;
    uint64_t reserved2 = 0;
    uint8_t valid = 0;
};

class CORLISS_EXPORT CRemoteCtrlMng : public QObject {
    Q_OBJECT
public:
    explicit CRemoteCtrlMng(CPrmCtrl* owner);
    ~CRemoteCtrlMng() override;

    // --- entry and update cycle ---
    // One short message of the surface; answers the address (three bytes)
    // of the parameter it changed, or null. The pointer stays valid until
    // the next message.
    const uint8_t* receiveMIDI(uint8_t status, uint8_t data1, uint8_t data2, bool fromRemotePort,
                               const uint8_t** focusOut = nullptr);
    void update(unsigned int flags);
    void setVoiceBanks(IRemoteVoiceBanks* banks) { m_pVoiceBanks = banks; }
    IRemoteVoiceBanks* voiceBanks() const { return m_pVoiceBanks; }
    // Starts the manager's own timer that counts deferred updates down; one
    // tick is `intervalMs` (the delay is counted in tenths of a second).
    void startUpdateTimer(int intervalMs = 100);

    // Largest display message: header, address, separator, 55 characters.
    static constexpr int kMaxFieldMessage = 64;
    static constexpr int kLineMessage = 63;
    static constexpr int kLineWidth = 55;

public slots:
    void OnTimer();

signals:
    void openGuiWindow(int window, int subIndex, int previous);

protected:
    void timerEvent(QTimerEvent* event) override;

public:
    // --- surface model ---
    CPrmCtrl* m_pPrmCtrl;
    uint8_t m_bModeLedLit = 0;
    uint8_t m_bRemoteEnabled = 0;
    int32_t m_iRemoteMode = 0;
    QStringList m_startMessages;                         // config
    QVector<KEY_INFO> m_keyInfo;                         // config
    QVector<ENCODER_INFO> m_encoderInfo;                 // config
    QVector<WINDOW_INFO> m_windowInfo;                   // config
    QVector<WIND_FORM_INFO> m_windFormInfo;              // config
    QVector<LCD_ADDR_LIST> m_lcdAddrList;                // config
    QVector<FADER_ADDR_INFO> m_faderAddrInfo;            // config
    QByteArray m_pMasterFaderAdrs;                       // config
    uint16_t m_wFaderMidiType = 0;                       // config
    uint16_t m_wMasterMidiType = 0;                      // config
    QVector<TOP_WINDOW_TREE> m_topWindowTree;            // config
    int32_t m_iBankCount = 0;                            // config
    int32_t m_iCurrentBank = 0;
    int32_t m_iFaderBank = 0;
    int32_t m_iSelectedPart = 0;
    uint8_t m_bSoloMode = 0;
    QVector<PART_INFO> m_partInfo;                       // config (8 per bank)
    uint8_t m_cSoloIndicator = 0;
    uint8_t m_cMuteIndicator = 0;
    uint32_t m_uiMasterFader = 0;
    uint8_t m_bMasterFaderMoved = 0;
    char m_lcdLine[2][kLineWidth];                       // line 1, line 2
    int32_t m_iUpdateDelay = 0;                          // config
    REMOTE_ROUTE m_cTopTreeRoute{};                      // config
    REMOTE_ROUTE m_cCurrentTreeRoute{};
    int32_t m_bAltSelect = 0;
    QVector<KEY_ON_JUMP_INFO> m_keyOnJumpInfo;           // config
    QVector<KNOB_COMB_INFO> m_knobCombInfo;              // config
    uint8_t m_bWindowPending = 0;
    uint8_t m_bUseEmptyText = 0;                         // config
    char m_cFillChar = 0;                                // config
    QByteArray m_cEmptyText;                             // config
    QVector<std::shared_ptr<DISP_STYLE_INFO>> m_dispStyleInfo;  // config
    QVector<BIT_MASK> m_bitMask;                         // config
    const uint8_t* m_pReply = nullptr;
    uint8_t m_bShiftUsed = 0;
    uint8_t m_bFaderBankChanged = 0;
    uint8_t m_knobPressCount[8] = {};
    QVector<PARAM_SELECT_CATEGORY_DATA> m_paramSelectCategory[10];  // config
    uint32_t m_uiPendingFlags = 0;
    IRemoteVoiceBanks* m_pVoiceBanks = nullptr;
    int32_t m_iTimerId = 0;
    int32_t m_iCountdown = -1;
    // The instrument's manufacturer and model bytes of the display messages.
    uint8_t m_cMakerId = 0;                              // config
    uint8_t m_cModelId = 0;                              // config

    // --- input decoding ---
    int keyIndex(uint8_t note, uint8_t velocity);
    int setKeyLed(uint8_t note, uint8_t led);
    bool isLed26Off() const;
    void faderInput(unsigned channel, uint8_t data1, uint8_t data2);
    void encoderInput(uint8_t controller, uint8_t value);
    void stepEncoder(unsigned encoder, bool up, unsigned amount);
    void resetEncoders();
    int findKnobComb(uint32_t value, int which) const;
    void toggleChannel(int channel);
    bool categoryText(PRM_REQUEST& req, bool longName, QString* text, unsigned table, uint8_t* bytes, unsigned count);
    bool stepCategory(PRM_REQUEST& req, bool longName, QString* text, unsigned table, uint8_t* bytes, unsigned count,
                      int mode);

    // --- output ---
    void setLed(int button, uint8_t value);
    void refreshLeds();
    void clearSelectLeds();
    void showSelectLed();
    void showChannelLeds();
    void lightIndicator();
    void resetSurface();
    void sendFaders();
    void sendMessageText(const QString& text);
    bool sendStartMessages();
    bool sendEnterMessages(int window);
    bool sendLeaveMessages(int window);
    int slotColumn(int slot, int line, int length) const;
    int slotMaxWidth(int slot, int line) const;
    void raiseSlotMaxWidth(int slot, int line, int width);
    void resetSlotWidths();
    int lineMessage(uint8_t* out, int slot, int line, bool clear, const char* text, int length);
    int fieldMessage(uint8_t* out, int slot, int line, const char* text, int length);
    int textFieldMessage(uint8_t* out, int slot, int line, const QString& text, int width);
    bool placeTitle(char* image, const REMOTE_LIST_PAGE* page) const;
    bool placeParamName(char* image, const PARAM_STR_INFO* field) const;
    int windowAt(const REMOTE_ROUTE& route) const;
    int childCountAt(const REMOTE_ROUTE& route) const;
    int displayAt(const REMOTE_ROUTE& route) const;
    void sendShortMessage(uint8_t status, uint8_t data1, uint8_t data2);
    void sendBytes(int length, const uint8_t* bytes);

    // --- entry ---
    void checkModeKeys(uint8_t status, uint8_t note, uint8_t velocity);

    // --- update cycle ---
    void processInput();
    void enterRemoteMode();
    void redrawCurrentWindow();
    void requestDeferredUpdate();

    // --- display pages ---
    void SetCurrentDisp(int button);
    void ChangeLcdPage();
    void stepPage(int direction);
    bool drawWindow(int window);
    bool refreshWindowValues();
    void showFaderPage();
    void showFaderValue(int part);

    // --- parameter select and edit ---
    void keyPressed(int button);
    void toggleSoloMode();
    bool readParamText(PRM_REQUEST& req, QString* text, bool longText, int mode);
    bool writeParamValue(PRM_REQUEST& req, QString* text, bool longText, int mode);
    static uint32_t bytesToValue(unsigned count, const uint8_t* bytes);
    bool paramRange(PRM_REQUEST& req, uint32_t* minimum, uint32_t* maximum);
    bool specialText(PRM_REQUEST& req, QString* text, bool longText, uint8_t* bytes, const REMOTE_PRM_INFO& info);
    // What a special field's write came to: done, failed (nothing more is
    // written), or not special (the plain write follows).
    enum class SpecialWrite { Done, Failed, NotSpecial };
    SpecialWrite specialWrite(PRM_REQUEST& req, QString* text, bool longText, uint8_t* bytes, const REMOTE_PRM_INFO& info,
                      int mode);
    // False when the parameter k bytes on cannot be found or written.
    bool writeParamBytes(const PRM_REQUEST& req, unsigned offset, uint32_t value, const REMOTE_PRM_INFO& info,
                         bool copyRule);
    bool writeRawParam(const PRM_REQUEST& req, const uint8_t* bytes, unsigned count);
    void applyEncoderSteps(unsigned encoder, bool up, uint8_t amount);
    bool editKnobParam(unsigned encoder, int step, const QVector<VARIA_STR_INFO>* page,
                       const QVector<PARAM_STR_INFO>* list);
    void knobButtonPressed(int button);
    bool toggleKnobParam(int knob, const QVector<VARIA_STR_INFO>* page, const QVector<PARAM_STR_INFO>* list);
    bool resendKnobParam(int knob, const QVector<VARIA_STR_INFO>* page, const QVector<PARAM_STR_INFO>* list);
    void editAndShowParam(PRM_REQUEST& req, int slot, int width, uint32_t table, int mask);
    void resendAndShowParam(PRM_REQUEST& req, int slot, int width, uint32_t table, int mask);
    void toggleAndShowParam(PRM_REQUEST& req, int slot, int width, uint32_t table, int mask);
    void applyFaderToParam(uint8_t part, uint32_t position);
    void readFaderParams();

private:
    IRemotePrmAccess* prm() const;
    bool remotePortPresent() const;
    bool remoteModeRequested() const;
    bool isHeld(int button) const;     // pressValue not 0
    bool isPressed(int button) const;  // pressValue 127
    int shiftState() const;
    int routeLength(const REMOTE_ROUTE& route) const;
    // The root vector of the route's top entry; null for a bad route or a
    // top entry without one.
    const std::vector<windowTreeStruct>* rootAt(const REMOTE_ROUTE& route) const;
    int guiWindowOf(const REMOTE_ROUTE& route) const;
    void saveRouteToForm();
    void routeChangeNotice(int old, bool testChanged);
    void copyTopRoute();
    bool validMask(int mask) const { return mask >= 0 && mask < m_bitMask.size(); }
    bool fieldFor(int knob, const QVector<VARIA_STR_INFO>* page, const QVector<PARAM_STR_INFO>* list,
                  PRM_REQUEST* req, int* slot, int* width, uint32_t* table, int* mask) const;
    void showEditResult(PRM_REQUEST& req, QString& text, int slot, int width, uint32_t table, int mask);
    void drawValueField(char* line, const VARIA_STR_INFO& f);
    void drawParamField(char* line, const PARAM_STR_INFO& f);
    void drawFieldValue(char* line, int column, int n, uint16_t midiType, const QByteArray& address, uint32_t special,
                        bool longText, int mask, uint32_t table);
    static PRM_REQUEST fieldRequest(uint16_t midiType, const QByteArray& address, uint32_t special);
    bool describe(const PRM_REQUEST& req, REMOTE_PRM_INFO* info) const;
    bool storedValue(const PRM_REQUEST& req, const REMOTE_PRM_INFO& info, uint32_t* value);
    bool sendPageMessages(int window, bool enter);
    void drawAndEnterCurrentWindow();
    void fillEmpty(char* dest, int n) const;
    bool offsetValue(const PRM_REQUEST& req, unsigned k, unsigned size, uint32_t* value);
    bool applySwitchWrite(PRM_REQUEST& req, QString* text, int mode);
    void setReply(const uint8_t* address);
    char* lineImage(int line) { return m_lcdLine[line ? 0 : 1]; }

    uint8_t m_replyBytes[3] = {0, 0, 0};
    // Serialises the entries that may come from different threads.
    mutable QRecursiveMutex m_lock;
};

// Gate of the remote control: whether the synthesizer-memory facade passes
// anything on to the manager. Each helper stands for one of the facade's
// four remote-control actions and does nothing while the controller's gate
// query answers false.
namespace RemoteGate {
// Copies at most three bytes (missing bytes 0) and hands them to the manager;
// answers the address of the changed parameter, or null.
CORLISS_EXPORT const uint8_t* receiveRemoteMessage(CPrmCtrl* ctrl, const uint8_t* data, int length);
CORLISS_EXPORT bool connectOpenGuiWindow(CPrmCtrl* ctrl, QObject* receiver, const char* member);
CORLISS_EXPORT void refreshAfterLoad(CPrmCtrl* ctrl);
CORLISS_EXPORT void linkVoiceBanks(CPrmCtrl* ctrl, IRemoteVoiceBanks* banks);

// Whether the gate lets anything through. The shipped library answers
// false; the tests build the core once more with a switch behind this.
bool opened();
}  // namespace RemoteGate
