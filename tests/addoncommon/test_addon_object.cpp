// The common plug-in object: reference counting, the interface query and
// the descriptor release every add-on shares.

#include <AddOnSupport.h>
#include <CAddOnObject.h>

#include <IMemAPI.h>

#include <QKeySequence>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts destructor calls, so a test can tell that the last Release() really deleted the object. A
// test that uses it sets it to 0 first, as other tests destroy add-ons too.
int g_destroyed = 0;

// The smallest add-on that can be created: it overrides what it must and leaves reference
// counting, interface queries and the release of descriptors to the base class, which is what the
// tests examine. Its result pointers may be null, so each is checked before it is written.
class TestAddOn final : public CAddOnObject {
public:
    ~TestAddOn() override { ++g_destroyed; }
    HRESULT initialise(IMemAPI*, IClientServices*) override { return S_OK; }
    HRESULT notify(int) override { return S_OK; }
    int editorCount(HRESULT* out) override
    {
        if (out)
            *out = S_OK;
        return 1;
    }
    TEditorDescriptor* editorDescriptor(int number, HRESULT* out) override
    {
        // Only number 1 has a descriptor, matching the count of one editor. Any other number gives
        // null with E_FAIL.
        TEditorDescriptor* d = number == 1 ? newEditorDescriptor(GUID_NULL) : nullptr;
        if (out)
            *out = d ? S_OK : E_FAIL;
        return d;
    }
    QWidget* createEditor(int, HRESULT* out) override
    {
        if (out)
            *out = E_FAIL;
        return nullptr;
    }
};

// {12345678-...}: an interface no add-on answers.
constexpr IID kForeign = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

TEST(AddOnObject, CountsAndQueries)
{
    g_destroyed = 0;
    // Created on the heap because the final Release() deletes it. A new object starts with one
    // reference, held by its creator.
    auto* addOn = new TestAddOn;
    EXPECT_EQ(addOn->referenceCount(), 1u);

    // Starts as a non-null dummy, so the checks prove that a refused query overwrites the pointer
    // with null and does not just leave it alone.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(addOn->QueryInterface(kForeign, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(addOn->QueryInterface(IID_IMemAPI, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    // Each successful query hands out a reference of its own, so the count goes from 1 to 2 here
    // and to 3 with the next query. The refused queries above added none.
    EXPECT_EQ(addOn->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IGenericEditorPluginInterface*>(addOn));
    EXPECT_EQ(addOn->referenceCount(), 2u);
    EXPECT_EQ(addOn->QueryInterface(IID_IGenericEditorPluginInterface, &out), S_OK);
    EXPECT_EQ(addOn->referenceCount(), 3u);

    // AddRef() and Release() return the count after the change. Four references are held now: the
    // creator's, two from the queries and this one, so it takes four releases to reach 0.
    EXPECT_EQ(addOn->AddRef(), 4u);
    EXPECT_EQ(addOn->Release(), 3u);
    EXPECT_EQ(addOn->Release(), 2u);
    EXPECT_EQ(addOn->Release(), 1u);
    // Checked with one reference left, so that a deletion one step too early is told apart from
    // the right one.
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(addOn->Release(), 0u);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(AddOnObject, DescriptorsStartFromTheServersValuesAndAreFreed)
{
    TestAddOn addOn;
    EXPECT_EQ(addOn.freeEditorDescriptor(nullptr), E_FAIL);

    HRESULT hr = S_OK;
    EXPECT_EQ(addOn.editorDescriptor(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    TEditorDescriptor* d = addOn.alternateEditorDescriptor(1, &hr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(d->order, 2100);
    EXPECT_EQ(d->subOrder, 2100);
    EXPECT_EQ(d->flags, TEditorDescriptor::SingleInstance);
    EXPECT_EQ(d->menuId, -1);
    EXPECT_EQ(d->itemId, -1);
    EXPECT_EQ(d->editorNumber, 0);
    EXPECT_EQ(d->userData, 0u);
    EXPECT_EQ(d->title, nullptr);
    // Title and accelerator start out null or are filled in later by the add-on; here they are
    // heap objects, so the descriptor is released with its pointers in use.
    d->title = new QString(QStringLiteral("Edit"));
    d->accelerator = new QKeySequence(QStringLiteral("Ctrl+E"));
    EXPECT_EQ(addOn.freeEditorDescriptor(d), S_OK);
    addOn.AddRef(); // the stack object is not released to zero
}

TEST(AddOnObject, ExtensionsOfAForeignWindowAreNullWithSuccess)
{
    TestAddOn addOn;
    QWidget plain;
    // Starts as a failure, so S_OK below shows that the call wrote its result. Null with success
    // means the window has no extensions, which is not an error.
    HRESULT hr = E_FAIL;
    EXPECT_EQ(addOn.editorExtensions(&plain, &hr), nullptr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(addOn.editorOpened(&plain, 0), E_NOTIMPL);
    EXPECT_EQ(addOn.reserved(), 0);
    addOn.AddRef();
}

TEST(AddOnSupport, VoiceNamesAreAscii)
{
    struct Case {
        QString typed;
        QString taken;
        bool ok;
    };
    // The yen sign is taken as a backslash and accepted. The accented e has no such replacement:
    // the name comes back unchanged and the flag says false. An empty name is accepted.
    const Case cases[] = {
        {QStringLiteral("MyPad"), QStringLiteral("MyPad"), true},
        {QString::fromUtf8("Yen\xC2\xA5"), QStringLiteral("Yen\\"), true},
        {QString::fromUtf8("Caf\xC3\xA9"), QString::fromUtf8("Caf\xC3\xA9"), false},
        {QString(), QString(), true},
    };
    for (const Case& c : cases) {
        // Set to the opposite of the expected answer, so a call that leaves the flag untouched
        // fails the test.
        bool ok = !c.ok;
        EXPECT_EQ(NS_AddOn::asciiVoiceName(c.typed, &ok), c.taken) << c.typed.toStdString();
        EXPECT_EQ(ok, c.ok) << c.typed.toStdString();
    }
}

// A stored name with bytes that have no glyph, as it is shown and as the
// text a musician leaves or edits stands for it: the bytes of what stays
// at the start and at the end are kept; a stand-in typed anew stays one,
// and the name rule refuses it.
TEST(AddOnSupport, ANameIsShownAndEditedByteForByte)
{
    const QChar dot(0x00B7);
    // The length 9 is needed because the name has a zero byte inside, where a plain C string would
    // end. The literal is split before the D because D is a hex digit and would otherwise be read
    // as part of \x7F.
    const QString stored = QString::fromLatin1(QByteArray("A\0B\nC\x7F" "D  ", 9));
    const QString shown = QStringLiteral("A") + dot + QStringLiteral("B") + dot + QStringLiteral("C") + dot +
                          QStringLiteral("D");
    EXPECT_EQ(NS_AddOn::shownVoiceName(stored), shown);
    // Bytes 0x1F, 0x80 and 0x9F become the dot, while 0xA0, just past that range, is shown as it
    // is.
    EXPECT_EQ(NS_AddOn::shownVoiceName(QString::fromLatin1("\x1F\x80\x9F\xA0")),
              QString(dot) + dot + dot + QChar(0xA0));
    EXPECT_EQ(NS_AddOn::shownVoiceName(QStringLiteral("   ")), QString());

    // The seven bytes up to the D, without the two trailing spaces that are not shown either.
    // Shown text and kept bytes therefore match position by position.
    const QString kept = stored.left(7);
    struct Case {
        const char* what;
        QString typed;
        QString taken;
    };
    // With the middle replaced, the first two characters and the last four still match what was
    // shown, so they give back their stored bytes and only the Z is new. In "Q" and a dot nothing
    // matches at either end, so the dot stays a dot and does not turn into a stored byte.
    const Case cases[] = {
        {"unchanged", shown, kept},
        {"a letter added", shown + QStringLiteral("E"), kept + QStringLiteral("E")},
        {"one put before", QStringLiteral("x") + shown, QStringLiteral("x") + kept},
        {"the middle replaced", QStringLiteral("A") + dot + QStringLiteral("Z") + dot + QStringLiteral("C") + dot +
                                    QStringLiteral("D"),
         kept.left(2) + QStringLiteral("Z") + kept.mid(3)},
        {"the last letter gone", shown.left(6), kept.left(6)},
        {"a stand-in typed", QStringLiteral("Q") + dot, QStringLiteral("Q") + dot},
        {"all gone", QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NS_AddOn::typedVoiceName(c.typed, stored), c.taken) << c.what;
    bool ok = true;
    NS_AddOn::asciiVoiceName(NS_AddOn::typedVoiceName(QStringLiteral("Q") + dot, stored), &ok);
    EXPECT_FALSE(ok);
}

TEST(AddOnSupport, NoDocumentWithoutAMemoryApi)
{
    EXPECT_EQ(NS_AddOn::voiceData(nullptr), nullptr);
    EXPECT_EQ(NS_AddOn::openEditor(nullptr, QUuid(), 1), nullptr);
    QWidget parent;
    auto* child = new QWidget(&parent);
    // Without a memory API the call must do nothing, so the child stays enabled although false is
    // passed.
    NS_AddOn::setChildrenEnabled(&parent, nullptr, QStringLiteral("QWidget"), false);
    EXPECT_TRUE(child->isEnabled());
}

} // namespace
