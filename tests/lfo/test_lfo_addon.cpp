// The LFO add-on's plug-in object and the shape of its four windows, from
// the real library, before any memory API is attached.

#include "LFOTestSupport.h"

#include <CDial.h>
#include <COnOffButton.h>
#include <CPopup.h>
#include <CPopupItem.h>

#include <QButtonGroup>
#include <QFrame>
#include <QMap>
#include <QScrollArea>

using namespace lfotest;

namespace {

// Loads the add-on's library, asks its plug-in object for descriptors, windows and per-window
// extensions, and compares the answers with fixed expectations. The fixture gives each test a
// newly initialised plug-in, and create() hands a window over to the test, which owns it. No
// memory API is set on a window here, so sizes, palettes, addresses, captions and dial values are
// those a window has from its construction. The parameterised LFOWindowShapes test runs once per
// row of kShapes, while the tests after it follow the tab order and a few properties by control
// name.
class LFOAddOnObject : public ::testing::Test {
protected:
    // The null check must come first, since initialise is called through the plug-in pointer. A
    // fatal failure in SetUp also makes GoogleTest skip the test body, so the tests need not check
    // the plug-in again.
    void SetUp() override
    {
        ASSERT_NE(lib.plugin(), nullptr) << lib.error().toStdString();
        lib->initialise(nullptr, &services);
    }
    // The caller owns the result. The code in hr is dropped because it is S_OK even when no window
    // was made, so callers have to test the pointer instead.
    std::unique_ptr<QWidget> create(int number)
    {
        HRESULT hr = E_FAIL;
        return std::unique_ptr<QWidget>(lib->createEditor(number, &hr));
    }

    // Windows are locals of a test body and are destroyed before this member, so the library
    // object outlives the widgets it made.
    testsupport::AddOnLibrary lib{QString::fromLatin1(kAddOn)};
    // The plug-in receives the address of this object in SetUp, so it is a fixture member and
    // lasts for the whole test body.
    testsupport::RecordingServices services;
};

TEST_F(LFOAddOnObject, FourEditorsWithoutMenuItemsKeptWhenClosed)
{
    // Starts as a failure code, so that S_OK afterwards proves the call wrote it. The same reset
    // comes before the later calls.
    HRESULT hr = E_FAIL;
    EXPECT_EQ(lib->editorCount(&hr), 4);
    EXPECT_EQ(hr, S_OK);
    // The result code is optional: with a null pointer the count is still answered.
    EXPECT_EQ(lib->editorCount(nullptr), 4);
    const char* titles[] = {"Common LFO", "Drum Control Set", "Plugin Control Set", "User LFO"};
    for (int n = 1; n <= 4; ++n) {
        // Both descriptor queries must give the same fields for the same number, so one set of
        // checks serves them.
        for (bool alternate : {false, true}) {
            hr = E_FAIL;
            TEditorDescriptor* d = alternate ? lib->alternateEditorDescriptor(n, &hr) : lib->editorDescriptor(n, &hr);
            // Fatal, because the lines below read through d. The checks of title and menuPath are
            // fatal for the same reason.
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(hr, S_OK);
            EXPECT_EQ(QUuid(V_GUID(d->addOnId).toQUuid()), GUID_LFOAddOn.toQUuid());
            EXPECT_EQ(d->handler, nullptr);
            ASSERT_NE(d->title, nullptr);
            EXPECT_EQ(*d->title, QString::fromLatin1(titles[n - 1]));
            ASSERT_NE(d->menuPath, nullptr);
            EXPECT_TRUE(d->menuPath->isEmpty());
            EXPECT_EQ(d->accelerator, nullptr);
            EXPECT_EQ(d->flags, 0x101);
            EXPECT_EQ(d->order, 0);
            EXPECT_EQ(d->subOrder, 0);
            // Stays 0 for all four editors, so a descriptor does not tell which number it was
            // requested with. Only the title differs between them.
            EXPECT_EQ(d->editorNumber, 0);
            EXPECT_EQ(d->menuId, -1);
            EXPECT_EQ(d->itemId, -1);
            // A descriptor goes back to the plug-in that made it and is not deleted here. After
            // this call d must not be read again.
            EXPECT_EQ(lib->freeEditorDescriptor(d), S_OK);
        }
    }
    // The numbers just outside the range 1 to 4. Here hr starts as S_OK, because this time the
    // failure code is what the call has to write.
    for (int n : {0, 5}) {
        hr = S_OK;
        EXPECT_EQ(lib->editorDescriptor(n, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
    }
    EXPECT_EQ(lib->freeEditorDescriptor(nullptr), E_FAIL);
    EXPECT_EQ(lib->editorOpened(nullptr, 0), E_NOTIMPL);
}

// The code is 0 whatever is made: the server tests the window.
TEST_F(LFOAddOnObject, CreatingNothingAnswersNoWindowWithCodeZero)
{
    for (int n : {0, 5, -1}) {
        HRESULT hr = E_FAIL;
        EXPECT_EQ(lib->createEditor(n, &hr), nullptr);
        EXPECT_EQ(hr, S_OK) << n;
    }
    HRESULT hr = E_FAIL;
    std::unique_ptr<QWidget> w(lib->createEditor(1, &hr));
    EXPECT_EQ(hr, S_OK);
}

// Both windows are alive together, so different addresses prove that the second request did not
// return the first window. The extension object is then looked up from the window and must lead
// back to the plug-in that made it.
TEST_F(LFOAddOnObject, EachRequestMakesAWindowThatKnowsItsAddOn)
{
    auto first = create(3);
    auto second = create(3);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    HRESULT hr = E_FAIL;
    IEditorExtensions* x = lib->editorExtensions(second.get(), &hr);
    ASSERT_NE(x, nullptr);
    IGenericEditorPluginInterface* owner = nullptr;
    EXPECT_EQ(x->plugin(&owner), S_OK);
    EXPECT_EQ(owner, lib.plugin());
    EXPECT_EQ(x->plugin(nullptr), E_FAIL);
    // Filled with 7 beforehand to show that getPrivateData answers S_OK yet leaves the caller's
    // value alone.
    QVariant data(7);
    EXPECT_EQ(x->getPrivateData(&data), S_OK);
    EXPECT_EQ(data.toInt(), 7);
    EXPECT_EQ(x->setPrivateData(QVariant()), S_OK);
    EXPECT_EQ(x->execute(), E_NOTIMPL);

    // Neither this scroll area nor the plain widget below came from the plug-in. Both get a null
    // extension together with S_OK, so the pointer has to be tested, not the code.
    QScrollArea empty;
    hr = E_FAIL;
    EXPECT_EQ(lib->editorExtensions(&empty, &hr), nullptr);
    EXPECT_EQ(hr, S_OK);
    QWidget plain;
    hr = E_FAIL;
    EXPECT_EQ(lib->editorExtensions(&plain, &hr), nullptr);
    EXPECT_EQ(hr, S_OK);
}

struct Shape {
    int number;
    const char* name;
    QSize size;
    // Only classes listed here are counted. A class expected at zero cannot be written as an entry
    // with 0, since a class that is not found never enters the counted map and the two maps would
    // differ.
    QMap<QString, int> classes;
    int tabStops;
    const char* firstTab;
};

// LFOAddOnObject already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class LFOWindowShapes : public LFOAddOnObject, public ::testing::WithParamInterface<Shape> {};

// Equal minimum, maximum and current sizes mean that the user cannot resize the window.
TEST_P(LFOWindowShapes, SizeNamesControlsAndBackground)
{
    const Shape s = GetParam();
    auto w = create(s.number);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QString::fromLatin1(s.name));
    EXPECT_EQ(w->minimumSize(), s.size);
    EXPECT_EQ(w->maximumSize(), s.size);
    EXPECT_EQ(w->size(), s.size);
    QMap<QString, int> classes;
    // The search is recursive, so radio buttons inside the group frames are counted as well.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // This is the exact class of the object: a subclass with its own meta-object would be
        // counted under its own name, not under its base.
        const QString cls = QString::fromLatin1(c->metaObject()->className());
        if (s.classes.contains(cls))
            ++classes[cls];
        // No control reaches beyond the window.
        if (c->objectName().isEmpty())
            continue;
        // A nested control's position is relative to its parent, so it is mapped to window
        // coordinates before the comparison. Touching the window's edge is allowed.
        const QRect r(c->mapTo(w.get(), QPoint(0, 0)), c->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), s.size).contains(r))
            << c->objectName().toStdString() << " " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
    EXPECT_EQ(classes, s.classes);
    // A brush texture smaller than the window would be repeated across it, hence the exact size. A
    // palette without a texture gives a pixmap of size 0 by 0 and fails here too.
    const QPixmap bg = w->palette().brush(QPalette::Window).texture();
    EXPECT_EQ(bg.size(), s.size);

    // The tab chain: from its first stop through every stop once.
    QSet<QWidget*> seen;
    QWidget* at = child(w.get(), s.firstTab);
    ASSERT_NE(at, nullptr);
    // Ends at a null stop or at the first stop met twice, so a chain that closes into a ring
    // cannot loop for ever.
    while (at && !seen.contains(at)) {
        seen << at;
        at = nextTabStop(at);
    }
    EXPECT_EQ(seen.size(), s.tabStops);
}

// The tab stops equal the sum of the class counts without QFrame: for the first row 9 + 24 + 17 +
// 37 + 60 = 147. Adding a control to a window therefore changes both its class count and its tab
// stops. The radio buttons come in rows of ten, one row per frame.
const Shape kShapes[] = {
    {1, "CtrlSet_ComLFO", QSize(585, 419),
     {{"CDial", 9}, {"CTextSlider", 24}, {"CPopup", 17}, {"COnOffButton", 37}, {"CRadioButton", 60}, {"QFrame", 6}},
     147, "CSetFS_1"},
    {4, "userLFO", QSize(376, 465), {{"CDial", 16}, {"CTextSlider", 17}, {"CPopup", 2}, {"COnOffButton", 1}}, 36,
     "TotSteps"},
    {2, "Drum_CtrlSet", QSize(431, 223),
     {{"CDial", 6}, {"CTextSlider", 6}, {"CPopup", 6}, {"CRadioButton", 60}, {"QFrame", 6}}, 78, "CSetFS_1"},
    {3, "Plugin_CtrlSet", QSize(565, 249),
     {{"CDial", 15}, {"CTextSlider", 15}, {"CPopup", 3}, {"CRadioButton", 20}, {"QFrame", 2}}, 53, "CSetFS_1"},
};
// The window's object name becomes the end of the test name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, LFOWindowShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the joints where one run of controls hands over to the next, not each link. The last pair
// closes the ring back to the first stop.
TEST_F(LFOAddOnObject, ComLFOTabChainRunsRowsThenTheLFOColumnThenTheDestinations)
{
    auto w = create(1);
    const char* pairs[][2] = {{"CSetAS2_1", "CCtrlDepth"},
                              {"CCtrlDepth", "cDial1"},
                              {"cPullDownMenu1", "CSetEl1"},
                              {"CSetEl4", "CSetFS_2"},
                              {"CSetEl4_6", "cPullDownMenu1_7_4"},
                              {"CCtrlDepth_LFORandomSpeedDepth", "cOnOffButton1"},
                              {"cOnOffButton1", "cPullDownMenu_LFOPhaseOffset_1"},
                              {"cPullDownMenu_LFOPhaseOffset_4", "CCtrlDepth_7"},
                              {"CLFOEl4", "CCtrlDepth_LFODepth1_1"},
                              {"CCtrlDepth_LFODepth1_4", "CCtrlDepth_7_2"},
                              {"CCtrlDepth_LFODepth3_4", "CSetFS_1"}};
    for (const auto& p : pairs)
        EXPECT_EQ(nextTabStop(child(w.get(), p[0])), child(w.get(), p[1])) << p[0];
}

TEST_F(LFOAddOnObject, ComLFOPalettesAndFocus)
{
    auto w = create(1);
    for (int n = 1; n <= 6; ++n) {
        // The temporary byte array lives until the end of the full expression, so the pointer from
        // constData() stays valid during the call to child().
        auto* g = child(w.get(), QStringLiteral("buttonGroupCSet%1").arg(n).toLatin1().constData());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->palette().color(QPalette::Window), n == 4 ? QColor(167, 165, 191) : QColor(158, 164, 191));
        // The buttons in position order, numbered from 0.
        auto* group = g->findChild<QButtonGroup*>();
        ASSERT_NE(group, nullptr);
        // These ids are places in the row, not the values written to the parameter: FS has id 0
        // here but stands for source value 5.
        EXPECT_EQ(group->id(child<QAbstractButton>(g, QStringLiteral("CSetFS_%1").arg(n).toLatin1().constData())), 0);
        EXPECT_EQ(group->id(child<QAbstractButton>(g, QStringLiteral("CSetAS2_%1").arg(n).toLatin1().constData())), 9);
    }
    for (QWidget* c : w->findChildren<QWidget*>())
        if (QByteArray(c->metaObject()->className()) == "CPopup") {
            EXPECT_EQ(c->focusPolicy(), Qt::StrongFocus) << c->objectName().toStdString();
        }
    // An invalid colour means that this button has no focus colour, unlike the element switches.
    EXPECT_FALSE(child<COnOffButton>(w.get(), "cOnOffButton1")->focusColor().isValid());
    EXPECT_TRUE(child<COnOffButton>(w.get(), "cOnOffButton1")->invertedLogic());
    EXPECT_EQ(child<COnOffButton>(w.get(), "CSetEl2_3")->focusColor(), QColor(212, 255, 254));
    EXPECT_EQ(child<CDial>(w.get(), "cDial1_5")->nSubImages(), 29);
    EXPECT_EQ(child<CPopup>(w.get(), "cPullDownMenu1_4")->columnsCount(), 7);
    EXPECT_EQ(child<CPopup>(w.get(), "cPullDownMenu1_7_2")->columnsCount(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Voice Editor for Halvar Nimbus - Normal -Init Voice - CtrlSet/Common LFO"));
    // Before binding a switch only toggles itself.
    auto* sw = child<QAbstractButton>(w.get(), "CSetEl3_5");
    const bool was = sw->isChecked();
    sw->click();
    EXPECT_NE(sw->isChecked(), was);
}

// Lists 3 fields and 16 pairs, 35 of the window's 36 tab stops. The one left out is its single
// COnOffButton.
TEST_F(LFOAddOnObject, UserLFOTabsThroughTheFieldsThenEachStepsDialAndValue)
{
    auto w = create(4);
    QStringList expected{"TotSteps", "SlopeComboBox", "templateComboBox"};
    // The first value field carries no number: step 1 has stepVal, step 2 has stepVal_2, and so on
    // up to stepVal_16.
    for (int n = 1; n <= 16; ++n)
        expected << QStringLiteral("m_Step%1").arg(n) << (n == 1 ? QStringLiteral("stepVal") : QStringLiteral("stepVal_%1").arg(n));
    QStringList chain;
    QWidget* at = child(w.get(), "TotSteps");
    // Stopping at a null pointer turns a broken chain into a shorter list, which then fails the
    // comparison with a readable difference.
    for (int i = 0; i < expected.size() && at; ++i, at = nextTabStop(at))
        chain << at->objectName();
    EXPECT_EQ(chain, expected);
}

TEST_F(LFOAddOnObject, UserLFOStepsStartAtSeventyFiveAndNamedWithoutAMemoryAPI)
{
    auto w = create(4);
    for (int n = 1; n <= 16; ++n) {
        auto* d = child<CDial>(w.get(), QStringLiteral("m_Step%1").arg(n).toLatin1().constData());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->value(), 75);
        // The address belongs to the dial from construction, so it can be read although nothing is
        // bound yet.
        EXPECT_EQ(d->namedAddress(), QStringLiteral("FEkNormalCommonLFO/kNrmComUserWaveStepValue%1").arg(n));
        EXPECT_EQ(d->disableAutoHide(), n == 8 || n == 16);
    }
    EXPECT_EQ(child<CPopup>(w.get(), "templateComboBox")->nSubImages(), 8);
}

} // namespace
