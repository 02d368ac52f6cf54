// The adapters that make a dialog form an editor window, on stand-in forms:
// what they answer the server and the form, and what they own.

#include <DialogsAdapters.h>

#include <RecordingServices.h>

#include <QDialog>

#include <gtest/gtest.h>

namespace {

// A form as the add-on's forms are built: a dialog with the four
// constructor arguments, an execute() and its own memAPI() answering null.
class StandInForm : public QDialog {
public:
    // Takes the arguments in the order the adapters' base form expects; a null name falls back to
    // a fixed one.
    StandInForm(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags)
    {
        setObjectName(QLatin1String(name ? name : "StandInForm"));
        setModal(modal);
    }
    virtual IMemAPI* memAPI() { return nullptr; }
    virtual QString listAddress() { return QString(); }
    virtual bool rangeFromParameter() { return false; }
    virtual QString listCaption() { return QString(); }
    void execute() { ++executed; }
    int executed = 0;
};

// A transmitting form: transmit() runs the hook once.
class StandInTransmitting : public StandInForm {
public:
    using StandInForm::StandInForm;
    virtual void startTransmit() {}
    void transmit()
    {
        // Cleared before the hook runs, because an override may call transmissionNotStarted() from
        // inside it and that answer must survive.
        notStarted = false;
        startTransmit();
    }
    void transmissionNotStarted() { notStarted = true; }
    bool notStarted = false;
};

// Counts its deletion in an int owned by the test, since the action itself is gone by the time the
// count is read. The flag given at construction is what perform() answers.
struct CountingAction : ITransmitAction {
    CountingAction(int* deleted, bool sends) : m_deleted(deleted), m_sends(sends) {}
    ~CountingAction() override { ++*m_deleted; }
    bool perform(IMemAPI* memAPI) override
    {
        ++performed;
        seen = memAPI;
        return m_sends;
    }
    int performed = 0;
    IMemAPI* seen = nullptr;

private:
    int* m_deleted;
    bool m_sends;
};

// Makes distinct pointers for comparing, such as 0x1000 for 1 and 0x3000 for 3. No object lies
// behind them, so nothing may be called through them.
IMemAPI* fakeMemAPI(int n)
{
    return reinterpret_cast<IMemAPI*>(static_cast<quintptr>(0x1000 * n));
}

} // namespace

TEST(DialogAdapters, TheFormIsAModalDialogWithATitleBarAndItsName)
{
    DialogsIEditorExtensions<StandInForm> w(nullptr, nullptr, nullptr, "named");
    EXPECT_EQ(w.objectName(), QStringLiteral("named"));
    EXPECT_TRUE(w.isModal());
    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_TRUE(f & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowContextHelpButtonHint);
}

TEST(DialogAdapters, TheMemoryApiIsHeldAndReplaced)
{
    DialogsIEditorExtensions<StandInForm> w(nullptr, nullptr, nullptr, nullptr);
    // Looked at through the base class, so the virtual memAPI() answers as it would to the form's
    // own code.
    StandInForm& form = w;
    EXPECT_EQ(form.memAPI(), nullptr);
    EXPECT_EQ(w.setMemAPI(fakeMemAPI(1)), S_OK);
    EXPECT_EQ(form.memAPI(), fakeMemAPI(1));
    // Setting the pointer already held is accepted and changes nothing; a different one then takes
    // its place.
    EXPECT_EQ(w.setMemAPI(fakeMemAPI(1)), S_OK);
    EXPECT_EQ(form.memAPI(), fakeMemAPI(1));
    w.setMemAPI(fakeMemAPI(2));
    EXPECT_EQ(form.memAPI(), fakeMemAPI(2));
}

TEST(DialogAdapters, PluginPrivateDataAndExecute)
{
    auto* addOn = reinterpret_cast<IGenericEditorPluginInterface*>(0x4000);
    DialogsIEditorExtensions<StandInForm> with(addOn, nullptr, nullptr, nullptr);
    DialogsIEditorExtensions<StandInForm> without(nullptr, nullptr, nullptr, nullptr);
    // Starts as a junk value, so that finding the add-on in it later proves the call wrote it.
    IGenericEditorPluginInterface* out = reinterpret_cast<IGenericEditorPluginInterface*>(1);
    EXPECT_EQ(with.plugin(nullptr), E_FAIL);
    EXPECT_EQ(with.plugin(&out), S_OK);
    EXPECT_EQ(out, addOn);
    // The variable still holds the add-on from the call before, so the null checked next shows
    // that a failing call clears its output.
    EXPECT_EQ(without.plugin(&out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    // The read reports success yet leaves the caller's variant alone: 42 goes in and 42 is still
    // there.
    QVariant data(42);
    EXPECT_EQ(with.getPrivateData(&data), S_OK);
    EXPECT_EQ(data, QVariant(42));
    EXPECT_EQ(with.setPrivateData(QVariant(7)), S_OK);
    // The cast picks the interface's execute(), which returns a code, over the form's void method
    // of the same name. The count of 1 shows that the call reaches the form.
    EXPECT_EQ(static_cast<IEditorExtensions&>(with).execute(), S_OK);
    EXPECT_EQ(with.executed, 1);
}

TEST(DialogAdapters, TheSetupDialogIsAskedForThroughTheServices)
{
    testsupport::RecordingServices services;
    DialogsIEditorExtensions<StandInForm> w(nullptr, &services, nullptr, nullptr);
    w.setupDialog();
    ASSERT_EQ(services.opened.size(), 1);
    // The request carries the add-on's own id and editor number 5, the number under which the
    // command table lists the setup dialog.
    EXPECT_EQ(services.opened.first(), (testsupport::RecordingServices::Opened{GUID_DialogsAddOn.toQUuid(), 5, true}));
    DialogsIEditorExtensions<StandInForm> alone(nullptr, nullptr, nullptr, nullptr);
    alone.setupDialog();  // nothing to ask, nothing happens
}

TEST(DialogAdapters, TheSelectionAdaptersAnswerTheirAddressRangeAndCaption)
{
    // Address, range flag and caption are handed over at construction and come back through the
    // form's virtual methods, which the plain form answers with empty or false.
    ListSelectIEditorExtensionsOf<StandInForm> phrase(nullptr, nullptr,
                                                      QStringLiteral("00kNormalAudition/kNrmAudPhraseNumber"), true,
                                                      nullptr, nullptr, QStringLiteral("Audition Phrase List"));
    StandInForm& p = phrase;
    EXPECT_EQ(p.listAddress(), QStringLiteral("00kNormalAudition/kNrmAudPhraseNumber"));
    EXPECT_TRUE(p.rangeFromParameter());
    EXPECT_EQ(p.listCaption(), QStringLiteral("Audition Phrase List"));
    // An empty address and a false flag are valid too; the caption does not depend on them.
    ListSelectIEditorExtensionsOf<StandInForm> arp(nullptr, nullptr, QString(), false, nullptr, nullptr,
                                                   QStringLiteral("Arp Select Dialog"));
    StandInForm& a = arp;
    EXPECT_FALSE(a.rangeFromParameter());
    EXPECT_EQ(a.listCaption(), QStringLiteral("Arp Select Dialog"));
    // The wave adapter is given an address but neither range flag nor caption.
    WaveListIEditorExtensionsOf<StandInForm> wave(nullptr, nullptr, QStringLiteral("FEkDrumKey/kDrmKeyWaveNumber"),
                                                  nullptr, nullptr);
    StandInForm& w = wave;
    EXPECT_EQ(w.listAddress(), QStringLiteral("FEkDrumKey/kDrmKeyWaveNumber"));
    // The control case: without an adapter the address is empty, so the answers above come from
    // the overrides.
    StandInForm bare(nullptr, nullptr, false, {});
    EXPECT_EQ(bare.listAddress(), QString());
}

TEST(DialogAdapters, TheTransmitAdapterRunsItsActionAndOwnsIt)
{
    // Shared by both windows below: 1 after the first is destroyed, 2 after the second. A leaked
    // action would leave it short and a double delete would push it over.
    int deleted = 0;
    {
        auto* action = new CountingAction(&deleted, true);
        TransmitProgressIEditorExtensionsOf<StandInTransmitting> w(nullptr, nullptr, action, nullptr, nullptr);
        // Set after construction, so the action must be given the pointer the window holds when it
        // is executed.
        w.setMemAPI(fakeMemAPI(3));
        EXPECT_EQ(static_cast<IEditorExtensions&>(w).execute(), S_OK);
        EXPECT_EQ(action->performed, 1);
        EXPECT_EQ(action->seen, fakeMemAPI(3));
        EXPECT_FALSE(w.notStarted);
        EXPECT_EQ(w.executed, 0);  // transmit(), not the form's execute()
    }
    // The inner block has ended, so the window is destroyed and must have taken its action along.
    EXPECT_EQ(deleted, 1);
    {
        // Nothing to send: the form is told, so its run ends at once.
        TransmitProgressIEditorExtensionsOf<StandInTransmitting> w(nullptr, nullptr,
                                                                   new CountingAction(&deleted, false), nullptr,
                                                                   nullptr);
        static_cast<IEditorExtensions&>(w).execute();
        EXPECT_TRUE(w.notStarted);
    }
    EXPECT_EQ(deleted, 2);
}

TEST(DialogAdapters, TheMonitorActionsSendNothingWithoutADocument)
{
    // A null memory API means there is no document to take a voice from. The answer must be false,
    // the same one that makes the transmit adapter above tell its form that nothing was started.
    MonitorEditVoiceAction edit;
    MonitorVoiceAction stored;
    EXPECT_FALSE(edit.perform(nullptr));
    EXPECT_FALSE(stored.perform(nullptr));
}
