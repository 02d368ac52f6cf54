// The drum key add-on as the component server sees it: one editor with its
// descriptor, the window interface, a window that cannot be made, binding
// once per memory API, and the editors the window asks for.

#include "DrumKeyRig.h"

#include "DrumKeyAddOn.h"

#include <CHotspotLabel.h>
#include <COnOffButton.h>
#include <CPopup.h>
#include <CPopupItem.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace drumkeytest;
using testsupport::RecordingServices;

namespace {

// Checks the add-on from both sides: the fixture's tests load the real library through DrumKeyRig,
// while the DrumKeyAddOnObject tests construct the add-on class directly to reach cases the rig
// doesn't set up. Each fixture test gets its own core and library, and a failed assertion in SetUp
// keeps the test body from running. Result codes are usually preset to a value other than the
// expected one, so a call that leaves its code unwritten fails the check.
class DrumKeyAddOnTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.ready()) << rig.lib.error().toStdString(); }
    DrumKeyRig rig;
};

TEST_F(DrumKeyAddOnTest, OneEditorWithItsDescriptor)
{
    HRESULT hr = 1;
    EXPECT_EQ(rig.lib->editorCount(&hr), 1);
    EXPECT_EQ(hr, 0);
    EXPECT_EQ(rig.lib->editorCount(nullptr), 1);
    // Editor numbers start at 1, so with one editor both neighbours and a negative number must be
    // refused. The alternate call is given no code pointer here and must cope with that.
    for (int n : {0, 2, -1}) {
        hr = 0;
        EXPECT_EQ(rig.lib->editorDescriptor(n, &hr), nullptr) << n;
        EXPECT_EQ(hr, E_FAIL) << n;
        EXPECT_EQ(rig.lib->alternateEditorDescriptor(n, nullptr), nullptr) << n;
    }
    // Both descriptor calls must describe the editor identically. Each pass gets its own
    // descriptor and hands it back to the library at the end.
    for (bool alternate : {false, true}) {
        hr = 1;
        TEditorDescriptor* d =
            alternate ? rig.lib->alternateEditorDescriptor(1, &hr) : rig.lib->editorDescriptor(1, &hr);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(hr, 0);
        EXPECT_EQ(V_GUID(d->addOnId), GUID_DrumKeyAddOn);
        EXPECT_EQ(d->handler, nullptr);
        EXPECT_EQ(d->userData, 0u);
        ASSERT_NE(d->title, nullptr);
        EXPECT_EQ(*d->title, QStringLiteral("Drum Key Editor"));
        EXPECT_EQ(d->accelerator, nullptr);
        EXPECT_EQ(d->menuPath, nullptr);
        EXPECT_EQ(d->order, 2100);
        EXPECT_EQ(d->subOrder, 2100);
        EXPECT_EQ(d->flags, 0x101);
        EXPECT_EQ(d->windowControlName[0], 0);
        EXPECT_EQ(d->windowControlId, 0);
        EXPECT_EQ(d->editorNumber, 0);
        EXPECT_EQ(d->menuId, -1);
        EXPECT_EQ(d->itemId, -1);
        EXPECT_EQ(rig.lib->freeEditorDescriptor(d), 0);
    }
    EXPECT_EQ(rig.lib->freeEditorDescriptor(nullptr), E_FAIL);
    EXPECT_EQ(rig.lib->notify(0), 0);
    EXPECT_EQ(rig.lib->notify(7), 0);
    EXPECT_EQ(rig.lib->reserved(), 0);
    EXPECT_EQ(rig.lib->editorOpened(nullptr, 1), E_NOTIMPL);
}

TEST_F(DrumKeyAddOnTest, TheWindowAndItsInterface)
{
    HRESULT hr = 1;
    // The number is not looked at.
    std::unique_ptr<QWidget> w(rig.lib->createEditor(5, &hr));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(hr, 0);
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("DrumKey"));
    // The window starts out deleting itself on close. Here the unique_ptr owns it, so it must not
    // be closed in this test; DrumKeyRig::open clears the attribute for the windows it keeps.
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Drum Key Editor"));

    hr = 1;
    IEditorExtensions* ext = rig.lib->editorExtensions(w.get(), &hr);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(hr, 0);
    // A widget the add-on did not make gives a null interface but still code 0, so callers have to
    // test the pointer, not the code.
    QWidget foreign;
    hr = 1;
    EXPECT_EQ(rig.lib->editorExtensions(&foreign, &hr), nullptr);
    EXPECT_EQ(hr, 0);

    // The call succeeds without touching the variant: the 42 put in beforehand must still be
    // there.
    QVariant data(42);
    EXPECT_EQ(ext->getPrivateData(&data), 0);
    EXPECT_EQ(data, QVariant(42));
    EXPECT_EQ(ext->setPrivateData(QVariant(7)), 0);
    EXPECT_EQ(ext->execute(), E_NOTIMPL);
    EXPECT_EQ(ext->plugin(nullptr), E_FAIL);
    // AddRef returns the new count, so an AddRef and Release pair reads it without changing it.
    // With a count of 1, before is 2; if plugin() added a reference, after would be 3. Equal
    // values show that the caller gets a borrowed pointer and must not release it.
    const ULONG before = rig.lib->AddRef();
    rig.lib->Release();
    IGenericEditorPluginInterface* owner = nullptr;
    EXPECT_EQ(ext->plugin(&owner), 0);
    EXPECT_EQ(owner, rig.lib.plugin());
    const ULONG after = rig.lib->AddRef();
    rig.lib->Release();
    EXPECT_EQ(after, before);
}

// A window that cannot be made: no window, and the code stays 0 (the server
// tests the window).
class FailingAddOn : public DrumKeyAddOn {
protected:
    DrumKeyIEditorExtensions* makeWindow() override { return nullptr; }
};

TEST(DrumKeyAddOnObject, NoWindowAnswersNullWithCodeZero)
{
    FailingAddOn addOn;
    HRESULT hr = E_FAIL;
    EXPECT_EQ(addOn.createEditor(1, &hr), nullptr);
    EXPECT_EQ(hr, 0);
    EXPECT_EQ(addOn.createEditor(1, nullptr), nullptr);
}

TEST_F(DrumKeyAddOnTest, TheSameMemoryAPIBindsOnceAnotherOneAgain)
{
    QWidget* w = rig.open(false);
    ASSERT_NE(w, nullptr);
    // Direct children only, so that observers nested deeper, inside the window's controls, are not
    // counted.
    auto notifiers = [w] { return w->findChildren<CSimpleNotifier*>(QString(), Qt::FindDirectChildrenOnly); };
    EXPECT_EQ(notifiers().size(), 7);
    ASSERT_NE(keyboardOf(w), nullptr);
    IEditorExtensions* ext = rig.lib->editorExtensions(w, nullptr);
    // rig.open has already bound the window once. The second call with the same memory API must
    // leave the very same observer objects in place, which comparing the pointers shows.
    const auto first = notifiers();
    EXPECT_EQ(ext->setMemAPI(rig.core.memAPI()), 0);
    EXPECT_EQ(notifiers(), first);

    // A memory API of another document: the window is bound to that one,
    // with one keyboard and seven observers still, and its lists filled.
    testsupport::CoreRig other;
    ASSERT_TRUE(other.ready());
    auto* output = w->findChild<CPopup*>(QStringLiteral("CPullDownMenuDrumKeyOutput"));
    ASSERT_NE(output, nullptr);
    // Emptied first, so that labels found after the rebinding can only have come from it.
    output->setLabels(QString());
    // Set before the binding, so the window has to read the current key while it binds. Key 5 is
    // note 29, as notes start 24 above the keys; note 24, key 0, must not be held.
    other.voiceData()->setCurrDrumKeyChannel(5);
    EXPECT_EQ(ext->setMemAPI(other.memAPI()), 0);
    EXPECT_EQ(notifiers().size(), 7);
    for (CSimpleNotifier* n : notifiers())
        EXPECT_EQ(n->memAPI(), other.memAPI());
    ASSERT_EQ(w->findChildren<CKeyboard*>().size(), 1);
    // The keyboard marks the other document's key, and only that one.
    EXPECT_EQ(keyboardOf(w)->pressedKey(), 29);
    EXPECT_EQ(keyboardOf(w)->holdCount(24), 0);
    EXPECT_FALSE(output->labels().isEmpty());
    EXPECT_EQ(output->memAPI(), other.memAPI());
    // Unbound before the other core goes.
    rig.windows.clear();
}

TEST_F(DrumKeyAddOnTest, ClicksAskForTheWaveListTheVoiceListAndTheDetailDialog)
{
    QWidget* w = rig.open();
    ASSERT_NE(w, nullptr);
    auto* wave = w->findChild<CHotspotLabel*>(QStringLiteral("cHotspotLabelDrumKeyWave"));
    auto* voice = w->findChild<CHotspotLabel*>(QStringLiteral("cHotspotLabelDrumKeyVoiceType"));
    auto* detail = w->findChild<COnOffButton*>(QStringLiteral("cOnOffButtonDrumKeyDetail"));
    ASSERT_TRUE(wave && voice && detail);
    const QUuid dialogs = GUID_DialogsAddOn.toQUuid();
    const QUuid details = GUID_DetailDialogsAddOn.toQUuid();

    // Drops whatever was requested while the window opened, leaving only the clicks below.
    rig.core.services.opened.clear();
    // Either name answers the left and the right button.
    wave->show();
    QTest::mouseClick(wave, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(wave, Qt::RightButton, {}, QPoint(5, 5));
    voice->show();
    // Qt gives no mouse clicks to a disabled widget, so the label is shown and enabled by hand,
    // whatever state the current key left it in.
    voice->setEnabled(true);
    QTest::mouseClick(voice, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(detail, Qt::LeftButton);
    // Compared in click order: the wave label's two buttons give the two equal entries at the
    // front. Number 28 is the drum key detail, the same number the drumdetail tests open.
    const QList<RecordingServices::Opened> expected{
        {dialogs, 38, true}, {dialogs, 38, true}, {dialogs, 17, true}, {details, 28, true}};
    EXPECT_EQ(rig.core.services.opened, expected);
}

TEST(DrumKeyAddOnObject, WithoutServicesNothingIsOpened)
{
    DrumKeyAddOn addOn;
    ASSERT_EQ(addOn.initialise(nullptr, nullptr), 0);
    std::unique_ptr<QWidget> w(addOn.createEditor(1, nullptr));
    ASSERT_NE(w, nullptr);
    // The window widget is itself the interface object, so the cast allows its click handlers to
    // be called without showing it.
    auto* window = dynamic_cast<DrumKeyIEditorExtensions*>(w.get());
    ASSERT_NE(window, nullptr);
    // Must not crash: there is no server to ask.
    window->OnOpenWaveSelect();
    window->OnOpenVoiceSelect();
    window->OnDetailButtonClicked();
    // No memory API was ever set, so the handlers above also ran on an unbound window.
    EXPECT_EQ(window->memAPI(), nullptr);
}

} // namespace
