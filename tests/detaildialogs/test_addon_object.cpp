// The add-on object: its descriptors, the windows it makes for every
// number, and the dial mode it takes from the settings.

#include "DetailRig.h"

#include <CDial.h>
#include <TEditorDescriptor.h>

#include <QDialog>
#include <QKeySequence>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using detailtest::kAddOn;

namespace {

// A row with a null title ends its test before subOrder is read, so the 0 in such rows is never
// compared.
struct DescriptorCase {
    int number;
    const char* title; // null: no descriptor
    int subOrder;
};

// GoogleTest finds this overload through the argument's namespace and uses it to name the failing
// case. It must stay in the same namespace as the struct, or failures print the raw bytes.
void PrintTo(const DescriptorCase& c, std::ostream* os)
{
    *os << "editor " << c.number;
}

class Descriptors : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(Descriptors, TitleOrderAndFlags)
{
    // Each case loads the add-on anew, so no descriptor or setting made for one number reaches the
    // next. The assert ends the case before any call is made through a plug-in that did not load.
    testsupport::AddOnLibrary lib(QString::fromLatin1(kAddOn));
    ASSERT_NE(lib.plugin(), nullptr) << lib.error().toStdString();
    const DescriptorCase& c = GetParam();
    // 12345 is neither S_OK nor E_INVALIDARG, so the checks on hr pass only if the call really
    // wrote its result.
    HRESULT hr = 12345;
    TEditorDescriptor* d = lib->editorDescriptor(c.number, &hr);
    // A number outside 1 to 35 must give both a null descriptor and an error code. The return is
    // needed because everything below dereferences d.
    if (!c.title) {
        EXPECT_EQ(d, nullptr);
        EXPECT_EQ(hr, E_INVALIDARG);
        return;
    }
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(*d->title, QString::fromLatin1(c.title));
    EXPECT_EQ(QUuid(GUID_DetailDialogsAddOn.toQUuid()), guidToQUuid(d->addOnId));
    EXPECT_EQ(d->handler, nullptr);
    EXPECT_EQ(d->userData, 0u);
    EXPECT_EQ(d->order, 100);
    EXPECT_EQ(d->subOrder, c.subOrder);
    EXPECT_EQ(d->flags, 0x101);
    ASSERT_NE(d->menuPath, nullptr);
    EXPECT_TRUE(d->menuPath->isEmpty());
    ASSERT_NE(d->accelerator, nullptr);
    EXPECT_TRUE(d->accelerator->isEmpty());
    // The descriptor does not carry the number it was asked for: editorNumber is 0 for 28 just as
    // for 1, and both menu ids stay at -1.
    EXPECT_EQ(d->editorNumber, 0);
    EXPECT_EQ(d->menuId, -1);
    EXPECT_EQ(d->itemId, -1);
    EXPECT_EQ(d->windowControlName[0], 0);

    // The null second argument shows that the result code is optional here. The alternate is
    // handed back separately from d, and neither may be read after it has been freed.
    TEditorDescriptor* alt = lib->alternateEditorDescriptor(c.number, nullptr);
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(*alt->title, *d->title);
    EXPECT_EQ(alt->flags, d->flags);
    EXPECT_EQ(lib->freeEditorDescriptor(alt), S_OK);
    EXPECT_EQ(lib->freeEditorDescriptor(d), S_OK);
}

// 1 and 35 are the ends of the valid range, with 0, 36 and -1 just outside it. Only the element
// rows count their subOrder up with the number; the other titled rows have 1.
INSTANTIATE_TEST_SUITE_P(Table, Descriptors,
                         ::testing::Values(DescriptorCase{0, nullptr, 0}, DescriptorCase{1, "Element 1 detail", 1},
                                           DescriptorCase{3, "Element 3 detail", 3},
                                           DescriptorCase{4, "Element 4 detail", 4},
                                           DescriptorCase{5, "Normal Insertion Effect 1", 1},
                                           DescriptorCase{6, "Normal Insertion Effect 2", 1},
                                           DescriptorCase{12, "Normal Portamento", 1},
                                           DescriptorCase{13, "Plugin Insertion Effect 1", 1},
                                           DescriptorCase{14, "Plugin Insertion Effect 2", 1},
                                           DescriptorCase{20, "Plugin Plugin Element", 1},
                                           DescriptorCase{21, "Drum Insertion Effect 1", 1},
                                           DescriptorCase{22, "Drum Insertion Effect 2", 1},
                                           DescriptorCase{27, "Drum Controller Set Common LFO", 1},
                                           DescriptorCase{28, "Drum Drum Key", 1},
                                           DescriptorCase{29, "Plugin Native Parameter", 1},
                                           DescriptorCase{35, "Plugin Native Parameter", 1},
                                           DescriptorCase{36, nullptr, 0}, DescriptorCase{-1, nullptr, 0}));

struct WindowCase {
    int number;
    const char* className; // null: no window
    const char* objectName;
    int width, height;
    // Expected detailVoiceKind property. It tells apart windows of one class: InsertionEFA appears
    // as number 5, 13 and 21 with kinds 1, 2 and 3. Rows without a window keep the default, which
    // is not compared.
    int kind = 0;
};

void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << "editor " << c.number;
}

class Windows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(Windows, ClassNameAndSize)
{
    testsupport::AddOnLibrary lib(QString::fromLatin1(kAddOn));
    ASSERT_NE(lib.plugin(), nullptr);
    const WindowCase& c = GetParam();
    HRESULT hr = 12345;
    // The window is declared after lib, so it is destroyed first, while the add-on that made it is
    // still loaded. Nothing closes it here, so WA_DeleteOnClose cannot delete it a second time.
    std::unique_ptr<QWidget> w(lib->createEditor(c.number, &hr));
    if (!c.className) {
        EXPECT_EQ(w, nullptr);
        EXPECT_EQ(hr, S_OK) << "the server tests the window, not the code";
        return;
    }
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(hr, S_OK);
    // The add-on wraps each form in a class template, for which Qt generates no meta-object, so
    // the name reported is still that of the form itself.
    EXPECT_STREQ(w->metaObject()->className(), c.className);
    EXPECT_EQ(w->objectName(), QString::fromLatin1(c.objectName));
    EXPECT_EQ(w->property("detailVoiceKind").toInt(), c.kind);
    EXPECT_TRUE(w->isWindow());
    EXPECT_NE(qobject_cast<QDialog*>(w.get()), nullptr);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose)) << "the server clears it for KeepOnClose";
    // The element rows give 0 for the width, which leaves their size unchecked. For the others, an
    // equal minimum and maximum means that the user cannot resize the window.
    if (c.width) {
        EXPECT_EQ(w->minimumSize(), QSize(c.width, c.height));
        EXPECT_EQ(w->maximumSize(), QSize(c.width, c.height));
        EXPECT_EQ(w->size(), QSize(c.width, c.height));
    }
    IEditorExtensions* ext = lib->editorExtensions(w.get(), nullptr);
    ASSERT_NE(ext, nullptr);
    IGenericEditorPluginInterface* owner = nullptr;
    EXPECT_EQ(ext->plugin(&owner), S_OK);
    EXPECT_EQ(owner, lib.plugin());
    // A null out pointer is refused with E_FAIL, not ignored.
    EXPECT_EQ(ext->plugin(nullptr), E_FAIL);
    QVariant v;
    EXPECT_EQ(ext->getPrivateData(&v), S_OK);
    EXPECT_EQ(ext->setPrivateData(v), S_OK);
    EXPECT_EQ(ext->setMemAPI(nullptr), S_OK) << "null while none is attached changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Windows,
    ::testing::Values(WindowCase{0, nullptr, nullptr, 0, 0}, WindowCase{1, "ELDetail", "Element 1 detail", 0, 0, 1},
                      WindowCase{2, "ELDetail", "Element 2 detail", 0, 0, 1},
                      WindowCase{4, "ELDetail", "Element 4 detail", 0, 0, 1},
                      WindowCase{5, "InsertionEFA", "Insertion Effect 1", 367, 349, 1},
                      WindowCase{6, "InsertionEFB", "Insertion Effect 2", 367, 349, 1},
                      WindowCase{7, "Reverb", "Reverb", 367, 349, 1}, WindowCase{8, "Arpeggio", "Arpeggio", 327, 350, 1},
                      WindowCase{9, "Chorus", "Chorus", 367, 349, 1},
                      WindowCase{10, "CtrlSet", "Controller Set", 565, 300, 1},
                      WindowCase{11, "CtrlSetComLFO", "Controller Set Common LFO", 585, 450, 1},
                      WindowCase{12, "PortamentoDetail", "Portamento", 327, 244, 1},
                      WindowCase{13, "InsertionEFA", "Insertion Effect 1", 367, 349, 2},
                      WindowCase{20, "PluginElementDetail", "Plugin Element", 487, 339, 2},
                      WindowCase{21, "InsertionEFA", "Insertion Effect 1", 367, 349, 3},
                      WindowCase{22, "InsertionEFB", "Insertion Effect 2", 367, 349, 3},
                      WindowCase{24, "Arpeggio", "Arpeggio", 327, 350, 3},
                      WindowCase{28, "DrumKeyDetail", "Drum Key", 487, 339, 3},
                      WindowCase{29, "FenwickQM", "Fenwick-QM Native Parameter", 487, 339, 4},
                      WindowCase{31, "FenwickSW", "Fenwick-SW Native Parameter", 647, 339, 4},
                      WindowCase{35, "FenwickXJ", "Fenwick-XJ Native Parameter", 487, 339, 4},
                      WindowCase{36, nullptr, nullptr, 0, 0}, WindowCase{-5, nullptr, nullptr, 0, 0}));

TEST(DetailDialogsAddOn, EveryNumberFromOneTo35GivesAWindow)
{
    testsupport::AddOnLibrary lib(QString::fromLatin1(kAddOn));
    ASSERT_NE(lib.plugin(), nullptr);
    HRESULT hr = 1;
    EXPECT_EQ(lib->editorCount(&hr), 35);
    EXPECT_EQ(hr, S_OK);
    // Walking the whole range reaches numbers that the table above leaves out, such as 3, 16 and
    // 34.
    for (int n = 1; n <= 35; ++n) {
        HRESULT out = 1;
        std::unique_ptr<QWidget> w(lib->createEditor(n, &out));
        EXPECT_NE(w, nullptr) << n;
        EXPECT_EQ(out, S_OK) << n;
        EXPECT_NE(lib->editorExtensions(w.get(), nullptr), nullptr) << n;
    }
    EXPECT_EQ(lib->notify(0), S_OK);
    EXPECT_EQ(lib->notify(7), S_OK);
    EXPECT_EQ(lib->reserved(), 0);
    EXPECT_EQ(lib->editorOpened(nullptr, 0), E_NOTIMPL);
    EXPECT_EQ(lib->freeEditorDescriptor(nullptr), E_FAIL);
}

// "VerticalDials" 1 makes dials linear; 0, 2 and a missing entry rotary.
TEST(DetailDialogsAddOn, DialModeFromTheSettings)
{
    // The settings are redirected to a temporary folder before any QSettings object is made here,
    // because setPath does not affect objects that already exist.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    testsupport::AddOnLibrary lib(QString::fromLatin1(kAddOn));
    ASSERT_NE(lib.plugin(), nullptr);
    struct Case {
        int value; // -1: no entry
        bool vertical;
    };
    // A 1 goes before each of the other values, so 0, 2 and the removed entry each have to
    // overturn a stored linear mode.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{1, true}, Case{2, false}, Case{1, true}, Case{-1, false}}) {
        {
            // The inner block destroys this object before initialise runs; its destructor writes
            // pending changes out, so the add-on reads the new value.
            QSettings settings(QSettings::UserScope, kSettingsOrganisation, kSettingsApplication);
            if (c.value < 0)
                settings.remove(kSettingsVerticalDials);
            else
                settings.setValue(kSettingsVerticalDials, c.value);
        }
        // The mode is first set to the opposite of what is expected. For the value 0 it starts as
        // true and must end as false, so an initialise that left it alone would fail.
        CDial::setVerticalMode(!c.vertical);
        EXPECT_EQ(lib->initialise(nullptr, nullptr), S_OK);
        EXPECT_EQ(CDial::verticalMode(), c.vertical) << "VerticalDials " << c.value;
    }
}

} // namespace
