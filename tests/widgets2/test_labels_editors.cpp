// CHotspotLabel and EditorOpener, CNameEditor and CTabWidget.

#include "CHotspotLabel.h"
#include "CNameEditor.h"
#include "CTabWidget.h"
#include "Widgets2Core.h"

#include <NS_Utilities.h>
#include <winui/winui.h>

#include <QValidator>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <IClientServices.h>

#include <gtest/gtest.h>

namespace {

// Checks the hot-spot label's clicks and keys, the opener that turns a double click on it into a
// request for an editor window, the name editor's trimming, validation and end of editing, and the
// tab widget's bar. In the opener tests the request goes through the memory API of the bound proxy
// to the recording services, which note the arguments and hand out a window that in turn notes its
// channel when shown. Where focus matters the tests activate the window and wait for the focus,
// since it may arrive later than the call.
TEST(HotspotLabel, PressAndDoubleClickStrictlyInsideTheHotSpot)
{
    QWidget window;
    auto* label = new CHotspotLabel(&window);
    label->setGeometry(0, 0, 40, 30);
    window.show();
    QSignalSpy clicked(label, SIGNAL(hotspotClicked()));
    QSignalSpy doubled(label, SIGNAL(hotspotDoubleClicked()));
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(clicked.count(), 0); // no hot spot yet

    // A QRect made from two points includes both, so x 10 is the edge itself. A press there does
    // not count, and one at 11 does.
    label->setHotSpot(QRect(QPoint(10, 10), QPoint(20, 20)));
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, 15));
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(11, 15));
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(11, 15));
    EXPECT_EQ(clicked.count(), 1);

    // The bits are those of Qt's left and right buttons. They widen the single click; a double
    // click with the right button still reports nothing.
    label->setHotButtons(0x01 | 0x02);
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(11, 15));
    EXPECT_EQ(clicked.count(), 2);
    QTest::mouseDClick(label, Qt::RightButton, {}, QPoint(11, 15));
    EXPECT_EQ(doubled.count(), 0);
    QTest::mouseDClick(label, Qt::LeftButton, {}, QPoint(11, 15));
    EXPECT_EQ(doubled.count(), 1);
}

TEST(HotspotLabel, SpaceAndReturnNeedFocusColourAndFocus)
{
    QWidget window;
    auto* label = new CHotspotLabel(&window);
    window.show();
    QSignalSpy clicked(label, SIGNAL(hotspotClicked()));
    // The key is sent straight to the label, which has no focus colour yet and must ignore it.
    QTest::keyClick(label, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 0);
    label->setFocusColor(QColor(255, 0, 0));
    window.activateWindow();
    label->setFocus();
    ASSERT_TRUE(waitUntil([&] { return label->hasFocus(); }, 1000));
    QTest::keyClick(label, Qt::Key_Return);
    QTest::keyClick(label, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 2);
    // A key event starts out accepted, so the label has to refuse it for the key to travel on to
    // its parent.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &other);
    EXPECT_FALSE(other.isAccepted());
}

// Records what an editor asks the component server for.
class RecordingServices : public IClientServices {
public:
    int opened = 0;
    QUuid lastId;
    int lastNumber = 0;
    // Starts as true, so that finding false proves the opener passed it.
    bool lastShow = true;
    // What openEditor returns; a test sets a failure here to refuse the request.
    HRESULT result = S_OK;
    // Handed out on success and not owned here; null stands for a server that succeeds without
    // giving a window.
    QWidget* window = nullptr;
    // Stays invalid until the editor window is shown.
    QVariant channelWhenShown;

    HRESULT workspace(QWidget**) override { return E_NOTIMPL; }
    HRESULT addOnDirectory(IGenericEditorPluginInterface*, QString*) override { return E_NOTIMPL; }
    HRESULT findAddOn(const QUuid*, IGenericEditorPluginInterface**) override { return E_NOTIMPL; }
    HRESULT findEditorWindow(const QUuid*, int, QWidget**) override { return E_NOTIMPL; }
    HRESULT reparentEditor(QWidget*, QWidget*, const QPoint*, bool) override { return E_NOTIMPL; }
    HRESULT openEditor(const QUuid* id, int number, QWidget** out, const QRect*, bool show) override
    {
        // Noted before the result is looked at, so a refused request is counted too.
        ++opened;
        lastId = id ? *id : QUuid();
        lastNumber = number;
        lastShow = show;
        if (out)
            *out = result == S_OK ? window : nullptr;
        return result;
    }
    HRESULT closeEditorWindow(QWidget*) override { return E_NOTIMPL; }
    HRESULT reopenSavedEditorWindows(bool) override { return E_NOTIMPL; }
    HRESULT menuByName(const QString&, QMenu**) override { return E_NOTIMPL; }
    HRESULT menuById(int, QMenu**) override { return E_NOTIMPL; }
    HRESULT activeEditorWindow(QWidget**) override { return E_NOTIMPL; }
    HRESULT refreshMIDIPorts() override { return E_NOTIMPL; }
    HRESULT closeMainWindow() override { return E_NOTIMPL; }
    HRESULT showHelp(const QString&) override { return E_NOTIMPL; }
    HRESULT saveEditorWindows(QDataStream&) override { return E_NOTIMPL; }
    HRESULT restoreEditorWindows(QDataStream&) override { return E_NOTIMPL; }
    void* server() override { return nullptr; }
};

// A window that notes its channel when it is shown.
class EditorWindow : public QWidget {
public:
    explicit EditorWindow(RecordingServices& s) : m_services(s) {}

protected:
    // Reads the property at the moment of showing; a channel set after that would not be seen.
    void showEvent(QShowEvent*) override { m_services.channelWhenShown = property("channel"); }

private:
    RecordingServices& m_services;
};

// A double click as the window system delivers it: the left button held,
// with the given modifiers.
void doubleClick(QWidget* w, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Sent without the press and release that come before it in real use, so that the double click
    // alone is tested. The point (5, 5) lies inside the fixture's hot spot.
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                  Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(w, &e);
}

class EditorOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core.addParameter("03Blk/kElement", 6, 3, 1, 0, 127, 0);
        // No ports or preferences are needed. The call is there to give the core the services that
        // the opener asks for an editor.
        core.MAPI_attachMIDIPorts(nullptr, nullptr, 0, &services);
        core.bind(proxy, "03Blk/kElement");
        services.window = &editor;
        label = new CHotspotLabel(&window);
        label->setGeometry(0, 0, 40, 30);
        label->setHotSpot(QRect(0, 0, 40, 30));
        window.show();
    }
    void TearDown() override { WinUI::setKeyboardModifierHook(nullptr); }

    struct Proxy : TMemProxy {
        // Leaves the memory API while the object is still a whole Proxy, since process is virtual.
        ~Proxy() override { disconnectMemAPI(); }
        // The openers need the proxy's address and API, not its updates.
        void process(const quint8*, int, quint32) override {}
    };
    // The order of the members matters: the proxy is destroyed before the core it is bound to, and
    // the editor is built after the services it refers to.
    Widgets2Core core;
    RecordingServices services;
    EditorWindow editor{services};
    Proxy proxy;
    QWidget window;
    CHotspotLabel* label = nullptr;
    const V_GUID addOn{0x12345678, 0x1234, 0x5678, 1, 2, 3, 4, 5, 6, 7, 8};
};

TEST_F(EditorOpenerTest, OpensTheEditorAndTellsItsChannelBeforeShowing)
{
    // Window number 2, -1 for any modifier state, and 4 to be added to the channel.
    new EditorOpener(label, &proxy, addOn, 2, -1, 4);
    doubleClick(label);
    ASSERT_EQ(services.opened, 1);
    EXPECT_EQ(services.lastId, addOn.toQUuid());
    EXPECT_EQ(services.lastNumber, 2);
    // The window is asked for hidden, which leaves time to set its channel before it is shown.
    EXPECT_FALSE(services.lastShow);
    EXPECT_EQ(services.channelWhenShown.toInt(), 7); // middle part 3 + offset 4
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(EditorOpenerTest, ModifierStateMustMatchUnlessAny)
{
    // With a modifier named, the plain double click must not open anything; the one with Control
    // held must.
    new EditorOpener(label, &proxy, addOn, 1, NS_Utilities::ControlButton, 0);
    doubleClick(label);
    EXPECT_EQ(services.opened, 0);
    doubleClick(label, Qt::ControlModifier);
    EXPECT_EQ(services.opened, 1);
}

TEST_F(EditorOpenerTest, RefusedOpenSetsNothingAndShowsNothing)
{
    new EditorOpener(label, &proxy, addOn, 1, -1, 0);
    services.result = E_FAIL;
    doubleClick(label);
    EXPECT_EQ(services.opened, 1);
    EXPECT_FALSE(editor.property("channel").isValid());
    EXPECT_FALSE(editor.isVisible());
    // Now the call succeeds but gives no window. The opener has to cope with the null pointer, and
    // the count of 2 shows that it did ask.
    services.result = S_OK;
    services.window = nullptr;
    doubleClick(label);
    EXPECT_EQ(services.opened, 2);
}

TEST_F(EditorOpenerTest, OpenerWithoutMemoryApiDoesNothing)
{
    Proxy unbound;
    auto* opener = new EditorOpener(label, &unbound, addOn, 1, -1, 0);
    // Called directly, without a double click, so that neither the hot spot nor the modifiers can
    // be the reason nothing opens.
    opener->openAnEditor(0);
    EXPECT_EQ(services.opened, 0);
}

TEST(NameEditor, TrimmingModes)
{
    struct Case {
        CNameEditor::TrancateMode mode;
        const char* shown;
    } cases[] = {{CNameEditor::NoTrim, "  Pad 1  "},
                 {CNameEditor::TrimLeading, "Pad 1  "},
                 {CNameEditor::TrimTrailing, "  Pad 1"},
                 {CNameEditor::TrimBoth, "Pad 1"}};
    for (const Case& c : cases) {
        CNameEditor e;
        // The mode is set before the text, so that it is in force when the text arrives. The space
        // inside "Pad 1" stays in all modes.
        e.setTrancateMode(c.mode);
        e.setText("  Pad 1  ");
        EXPECT_EQ(e.text(), QString::fromLatin1(c.shown)) << c.mode;
    }
    // A name of nothing but spaces is a special case: trimming the end leaves it whole, while
    // trimming both ends empties it.
    CNameEditor blank;
    blank.setTrancateMode(CNameEditor::TrimTrailing);
    blank.setText("   ");
    EXPECT_EQ(blank.text(), "   ");
    blank.setTrancateMode(CNameEditor::TrimBoth);
    blank.setText("   ");
    EXPECT_EQ(blank.text(), "");
}

TEST(NameEditor, OnlyTheNameCharactersAreAccepted)
{
    CNameEditor e;
    const QValidator* v = e.validator();
    ASSERT_NE(v, nullptr);
    auto accepts = [&](const QString& text) {
        // validate may change its arguments, so it gets a copy. An intermediate result counts as
        // refused.
        QString t = text;
        int pos = 0;
        return v->validate(t, pos) == QValidator::Acceptable;
    };
    for (const char* ok : {"Warm Pad", "A-1/2 (x) [y]", "\"#\\", "a!$%&*+,-.:;<=>?@^_'`", ""})
        EXPECT_TRUE(accepts(QString::fromLatin1(ok))) << ok;
    // These four are the printable ASCII characters after the small letters.
    for (const char* bad : {"~", "{", "}", "|"})
        EXPECT_FALSE(accepts(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(accepts(QString::fromUtf8("Caf\u00e9")));
    // White space counts as white space beyond ASCII too (a no-break space);
    // the name's own check then asks for ASCII.
    EXPECT_TRUE(accepts(QString::fromUtf8("Warm\u00a0Pad")));
}

TEST(NameEditor, AnEditEndsWithExactlyOneSignal)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* e = new CNameEditor(&window);
    window.show();
    window.activateWindow();
    // Both signals are watched through the whole test, so that an edit ending in the wrong one, or
    // in both, shows up in the counts.
    QSignalSpy accepted(e, SIGNAL(acceptEdit()));
    QSignalSpy aborted(e, SIGNAL(abortEdit()));

    e->setFocus();
    ASSERT_TRUE(waitUntil([&] { return e->hasFocus(); }, 1000));
    EXPECT_TRUE(e->isEditing());
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(e->hasFocus());
    // Return has already given up the focus. Moving it on must not accept the same edit a second
    // time.
    other->setFocus();
    EXPECT_EQ(accepted.count(), 1);

    e->setFocus();
    ASSERT_TRUE(waitUntil([&] { return e->hasFocus(); }, 1000));
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(aborted.count(), 1);
    // Escape hands the focus to the window, and losing it this way must not count as accepting.
    EXPECT_TRUE(window.hasFocus());
    other->setFocus();
    EXPECT_EQ(accepted.count(), 1);

    // Focus elsewhere accepts.
    e->setFocus();
    ASSERT_TRUE(waitUntil([&] { return e->hasFocus(); }, 1000));
    other->setFocus();
    // The accept comes from losing the focus, so the counts are read once the other field has it.
    ASSERT_TRUE(waitUntil([&] { return other->hasFocus(); }, 1000));
    EXPECT_EQ(accepted.count(), 2);
    EXPECT_EQ(aborted.count(), 1);
}

TEST(TabWidget, TabBarIsReachable)
{
    CTabWidget tabs;
    // The tab widget takes over the pages, so they need no owner here.
    tabs.addTab(new QWidget, "One");
    tabs.addTab(new QWidget, "Two");
    ASSERT_NE(tabs.getTabBar(), nullptr);
    EXPECT_EQ(tabs.getTabBar()->count(), 2);
    EXPECT_EQ(tabs.qObject(), &tabs);
}

} // namespace
