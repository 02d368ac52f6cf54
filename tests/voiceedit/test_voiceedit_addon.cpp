// The add-on's plug-in object as the component server drives it: one
// editor, its descriptor, window creation and the interface queries.

#include "VoiceEditRig.h"

#include <IGenericEditorPluginInterface.h>
#include <IMemAPI.h>
#include <SharedSettings.h>
#include <TEditorDescriptor.h>

#include <QKeySequence>
#include <QLabel>

using voiceedit_test::library;

TEST(VoiceEditAddOn, OffersOneEditorWithItsDescriptor)
{
    ASSERT_NE(library().plugin(), nullptr) << library().error().toStdString();
    IGenericEditorPluginInterface* addOn = library().plugin();
    HRESULT hr = E_FAIL;
    EXPECT_EQ(addOn->editorCount(&hr), 1);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(addOn->reserved(), 0);
    EXPECT_EQ(addOn->notify(0), S_OK);
    EXPECT_EQ(addOn->notify(2), S_OK);

    // Descriptor numbers start at 1, so 0, 2 and -1 all lie outside the single editor. hr is
    // preset to S_OK to prove that the call itself writes E_FAIL.
    for (int number : {0, 2, -1}) {
        hr = S_OK;
        EXPECT_EQ(addOn->editorDescriptor(number, &hr), nullptr) << number;
        EXPECT_EQ(hr, E_FAIL) << number;
    }

    // Both getters must fill the descriptor alike, so one set of checks serves the two.
    for (bool alternate : {false, true}) {
        hr = E_FAIL;
        TEditorDescriptor* d = alternate ? addOn->alternateEditorDescriptor(1, &hr) : addOn->editorDescriptor(1, &hr);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(guidToQUuid(d->addOnId), QUuid(GUID_VoiceEditAddOn));
        // Spelled out as text besides the constant, so a change to the constant itself is noticed.
        EXPECT_EQ(guidToQUuid(d->addOnId), QUuid(QStringLiteral("{B40856E5-71F8-40A5-8B70-9191DD69D0DC}")));
        ASSERT_NE(d->title, nullptr);
        EXPECT_EQ(*d->title, QStringLiteral("Edit"));
        EXPECT_EQ(d->menuPath, nullptr);
        EXPECT_EQ(d->accelerator, nullptr);
        EXPECT_EQ(d->handler, nullptr);
        EXPECT_EQ(d->order, 2100);
        EXPECT_EQ(d->subOrder, 2100);
        EXPECT_EQ(d->flags, 0x101);
        EXPECT_EQ(d->menuId, -1);
        EXPECT_EQ(d->itemId, -1);
        // The descriptor asked for as number 1 carries 0 in this field.
        EXPECT_EQ(d->editorNumber, 0);
        EXPECT_EQ(d->userData, 0u);
        EXPECT_EQ(d->windowControlName[0], '\0');
        // The add-on frees what it handed out; null is refused with E_FAIL rather than ignored.
        EXPECT_EQ(addOn->freeEditorDescriptor(d), S_OK);
    }
    EXPECT_EQ(addOn->freeEditorDescriptor(nullptr), E_FAIL);
}

TEST(VoiceEditAddOn, QueriesAndReferenceCount)
{
    IGenericEditorPluginInterface* addOn = library().plugin();
    ASSERT_NE(addOn, nullptr);
    // A non-null start value shows that a refused query clears the pointer.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(addOn->QueryInterface(IID_IMemAPI, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    // before already includes this reference, so the count at rest is before - 1, and each block
    // below must end there.
    const ULONG before = addOn->AddRef();
    EXPECT_EQ(addOn->Release(), before - 1);
    EXPECT_EQ(addOn->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(addOn));
    // The query brought the count to before, this AddRef makes it before + 1, and the two releases
    // return both references.
    EXPECT_EQ(addOn->AddRef(), before + 1) << "the query took one reference";
    EXPECT_EQ(addOn->Release(), before);
    EXPECT_EQ(addOn->Release(), before - 1);
    EXPECT_EQ(addOn->QueryInterface(IID_IGenericEditorPluginInterface, &out), S_OK);
    EXPECT_EQ(addOn->Release(), before - 1);
}

TEST(VoiceEditAddOn, AFreshObjectHasOneReferenceAndDiesWithIt)
{
    // A second object from the same library's factory, as another server
    // would make it.
    testsupport::AddOnLibrary other(QStringLiteral("corliss_tlm21_editor_voicedit_addon"));
    ASSERT_NE(other.plugin(), nullptr);
    // take() hands over the object with its single reference, so the last Release ends it and
    // addOn must not be used afterwards.
    IGenericEditorPluginInterface* addOn = other.take();
    EXPECT_EQ(addOn->AddRef(), 2u);
    EXPECT_EQ(addOn->Release(), 1u);
    EXPECT_EQ(addOn->Release(), 0u);
}

TEST(VoiceEditAddOn, EveryNumberCreatesAVoiceEditWindow)
{
    (void)CAppServer::Instance();
    IGenericEditorPluginInterface* addOn = library().plugin();
    ASSERT_NE(addOn, nullptr);
    testsupport::RecordingServices services;
    // A null memory API is enough here, as windows are created but never bound.
    ASSERT_EQ(addOn->initialise(nullptr, &services), S_OK);
    // Number 5 is beyond the editor count of 1 and still yields the same window.
    for (int number : {1, 5}) {
        HRESULT hr = E_FAIL;
        QWidget* w = addOn->createEditor(number, &hr);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(w->objectName(), QStringLiteral("VoiceEdit"));
        EXPECT_EQ(w->parentWidget(), nullptr);
        EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_EQ(w->size(), QSize(653, 416));
        hr = E_FAIL;
        IEditorExtensions* ext = addOn->editorExtensions(w, &hr);
        ASSERT_NE(ext, nullptr);
        EXPECT_EQ(hr, S_OK);
        IGenericEditorPluginInterface* owner = nullptr;
        EXPECT_EQ(ext->plugin(&owner), S_OK);
        EXPECT_EQ(owner, addOn);
        EXPECT_EQ(ext->plugin(nullptr), E_FAIL);
        EXPECT_EQ(ext->execute(), E_NOTIMPL);
        // The preset 42 must survive: the call succeeds but leaves the variant alone.
        QVariant data(42);
        EXPECT_EQ(ext->getPrivateData(&data), S_OK);
        EXPECT_EQ(data, QVariant(42)) << "no private data";
        EXPECT_EQ(ext->setPrivateData(QVariant(1)), S_OK);
        EXPECT_EQ(addOn->editorOpened(w, 1), E_NOTIMPL);
        // The window has no parent to delete it, so the test does.
        delete w;
    }
    QLabel other;
    HRESULT hr = E_FAIL;
    // A widget that is not one of the add-on's windows gives a null result with S_OK, so callers
    // have to test the pointer and not just hr. The error pointer may itself be null, as the last
    // check shows.
    EXPECT_EQ(addOn->editorExtensions(&other, &hr), nullptr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(addOn->editorExtensions(nullptr, nullptr), nullptr);
}
