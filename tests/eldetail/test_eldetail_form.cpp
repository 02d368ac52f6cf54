// The element detail dialog with its form linked in: the form as drawn (a
// bare dialog), its behaviour through the adapter on a small map memory API
// (wave names at every boundary, numbers that name no element), and on the
// real core (the order of its signals, a later element).

#include <DetailDialogsIEditorExtensions.h>
#include <DetailDialogsPopulationHelper.h>
#include <ELDetail.h>

#include <AddOnRig.h>
#include <MapMemAPI.h>

#include <CFader.h>
#include <CHotspotLabel.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CSimpleNotifier.h>
#include <CTextSlider.h>

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Dialog = DetailDialogsIEditorExtensions<ELDetail>;

// The search goes down through all descendants, so a widget on a tab page is found from the dialog
// itself. The result is null when the name is missing or when the widget of that name is not a W.
template <class W = QWidget>
W* child(QWidget* w, const QString& name)
{
    return w->findChild<W*>(name);
}

QString labelText(QWidget* w, const QString& name)
{
    auto* l = child<QLabel>(w, name);
    return l ? l->text() : QStringLiteral("<none>");
}

// Widgets of exactly one class on the pages.
int countOf(QWidget* dialog, const char* className)
{
    // findChildren also returns subclasses, and in Qt a QLabel is itself a QFrame. Comparing the
    // class name exactly keeps the labels out of the QFrame count, and the dialog itself is not
    // among its own children.
    int n = 0;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (QLatin1String(w->metaObject()->className()) == QLatin1String(className))
            ++n;
    return n;
}

// Both bounds are numbers of value displays; the fader takes the next number, hence the step of 2.
// range(456, 492) gives 19 pairs, 38 names, from cTextSlider456 to cFader493.
QStringList range(int first, int last)
{
    QStringList out;
    for (int n = first; n <= last; n += 2)
        out << QStringLiteral("cTextSlider%1").arg(n) << QStringLiteral("cFader%1").arg(n + 1);
    return out;
}

} // namespace

TEST(ELDetailForm, DrawnAsSevenFixedPagesOfValuePairs)
{
    // No memory API is set in this test, so everything checked below comes from construction
    // alone.
    ELDetail d;
    EXPECT_EQ(d.objectName(), QStringLiteral("ELDetail"));
    // Equal minimum and maximum sizes are what make the dialog fixed; size() alone would not show
    // that.
    EXPECT_EQ(d.minimumSize(), QSize(500, 350));
    EXPECT_EQ(d.maximumSize(), QSize(500, 350));
    EXPECT_EQ(d.size(), QSize(500, 350));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Element Detail"));
    EXPECT_EQ(d.element(), 0);

    auto* tabs = child<QTabWidget>(&d, QStringLiteral("tabWidget2"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->geometry(), QRect(0, 0, 500, 350));
    const QStringList titles{"OSC", "PITCH", "FILTER EG", "FILTER SCALE", "AMP EG", "AMP SCALE", "LFO"};
    const QStringList pages{"tab0", "tab0_2", "tab0_3", "tab0_4", "tab0_5", "tab0_6", "tab0_7"};
    // This has to stop the test: with fewer pages, widget(i) in the loop would return null and be
    // dereferenced.
    ASSERT_EQ(tabs->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(tabs->tabText(i), titles[i]);
        EXPECT_EQ(tabs->widget(i)->objectName(), pages[i]);
    }

    // The 110 displays and 110 faders are the same 110 pairs that the tab order test lists by
    // number.
    EXPECT_EQ(countOf(&d, "CTextSlider"), 110);
    EXPECT_EQ(countOf(&d, "CFader"), 110);
    EXPECT_EQ(countOf(&d, "QLabel"), 122);
    EXPECT_EQ(countOf(&d, "QFrame"), 8);
    EXPECT_EQ(countOf(&d, "CPopup"), 3);
    EXPECT_EQ(countOf(&d, "CHotspotLabel"), 1);

    // Every value display has its fader 70 pixels right on its line (the
    // one exception one pixel higher), both on one address.
    for (auto* slider : d.findChildren<CTextSlider*>()) {
        // "cTextSlider" has 11 characters, so mid(11) leaves the number: cTextSlider476 gives 476,
        // and its fader must be cFader477.
        const int n = slider->objectName().mid(11).toInt();
        auto* fader = child<CFader>(&d, QStringLiteral("cFader%1").arg(n + 1));
        ASSERT_NE(fader, nullptr) << n;
        // Positions are relative to the parent, so the offsets below mean something only when both
        // controls sit on the same page.
        EXPECT_EQ(fader->parentWidget(), slider->parentWidget()) << n;
        EXPECT_EQ(fader->x(), slider->x() + 70) << n;
        EXPECT_EQ(fader->y(), slider->y() - (n == 476 ? 1 : 0)) << n;
        EXPECT_EQ(slider->size(), QSize(60, 16));
        EXPECT_EQ(fader->size(), QSize(55, 16));
        EXPECT_TRUE(slider->namedAddress().startsWith(QLatin1String("FEk"))) << n;
        EXPECT_EQ(fader->namedAddress(), slider->namedAddress()) << n;
        EXPECT_EQ(slider->palette().color(QPalette::WindowText), QColor(0, 255, 255)) << n;
    }

    // Before a memory API: placeholders, empty buttons, no wave name.
    for (const char* name : {"textLabel499", "textLabel500", "textLabel501", "textLabel504", "textLabel505",
                             "textLabel506", "textLabel507", "textLabel508"})
        EXPECT_EQ(labelText(&d, QString::fromLatin1(name)), QStringLiteral("StaticText")) << name;
    EXPECT_TRUE(child<CPopup>(&d, QStringLiteral("cPullDownMenu455"))->text().isEmpty());
    EXPECT_TRUE(child<CHotspotLabel>(&d, QStringLiteral("cWaveLabel453"))->text().isEmpty());
    // The pull-downs are black on black and draw their text in cyan.
    for (CPopup* p : d.findChildren<CPopup*>()) {
        EXPECT_EQ(p->palette().color(QPalette::WindowText), QColor(0, 0, 0)) << p->objectName().toStdString();
        EXPECT_EQ(p->palette().color(QPalette::Window), QColor(0, 0, 0)) << p->objectName().toStdString();
        EXPECT_EQ(p->buttonTextColor(), QColor(0, 255, 255)) << p->objectName().toStdString();
    }
    EXPECT_EQ(labelText(&d, QStringLiteral("textLabel638")), QStringLiteral("FEkNormalElementFilter/kNrmElmFilterGain"));
    EXPECT_EQ(labelText(&d, QStringLiteral("textLabel793")), QStringLiteral("Key On Reset"));
    EXPECT_EQ(child<QWidget>(&d, QStringLiteral("cPullDownMenu592"))->geometry(), QRect(20, 46, 75, 16));
    EXPECT_EQ(child<QWidget>(&d, QStringLiteral("cWaveLabel453"))->geometry(), QRect(20, 66, 125, 16));
    // The hot spot is in the label's own coordinates and as large as the label, so a click
    // anywhere on the name counts.
    EXPECT_EQ(child<CHotspotLabel>(&d, QStringLiteral("cWaveLabel453"))->hotSpot(), QRect(0, 0, 125, 16));
    EXPECT_EQ(child<CHotspotLabel>(&d, QStringLiteral("cWaveLabel453"))->hotButtons(), 0x03);
    for (QFrame* f : d.findChildren<QFrame*>()) {
        // The search by QFrame also returns the labels, which derive from it. Without this exact
        // class check they would be held to the sunken shadow as well.
        if (QLatin1String(f->metaObject()->className()) == QLatin1String("QFrame")) {
            EXPECT_EQ(f->frameShadow(), QFrame::Sunken) << f->objectName().toStdString();
        }
    }

    // The spellings as the parameter model has them.
    EXPECT_EQ(child<CTextSlider>(&d, QStringLiteral("cTextSlider778"))->namedAddress(),
              QStringLiteral("FEkNormalElementLFO/kNrmElmLFOKeyOnSync"));
    EXPECT_EQ(child<CTextSlider>(&d, QStringLiteral("cTextSlider706"))->namedAddress(),
              QStringLiteral("FEkNormalElementAmplitude/kNrmElmLevelSensVoloCurve"));
    EXPECT_EQ(child<CTextSlider>(&d, QStringLiteral("cTextSlider759"))->namedAddress(),
              QStringLiteral("FEkNormalElementAmplitude/kNrmElmAEGTimeKeyFollowCenterNotes"));
    EXPECT_EQ(child<CTextSlider>(&d, QStringLiteral("cTextSlider683"))->namedAddress(),
              QStringLiteral("FEkNormalElementFilter/kNrmElmFEGTimeKeyFollowCenterNote"));
    EXPECT_EQ(child<CTextSlider>(&d, QStringLiteral("cTextSlider802"))->namedAddress(),
              QStringLiteral("FEkNormalElement/kNrmElmHalfDamperSw"));
}

TEST(ELDetailForm, LabelMapHoldsTheEightPlaceholdersAfterConstruction)
{
    ELDetail d;
    const QMap<QString, QString> expected{
        {"textLabel504", "FEkNormalElementEQ/kNrmElmEQ1Freq"},
        {"textLabel505", "FEkNormalElementEQ/kNrmElmEQ1Gain"},
        {"textLabel506", "FEkNormalElementEQ/kNrmElmEQ2Freq"},
        {"textLabel507", "FEkNormalElementEQ/kNrmElmEQ2Gain"},
        {"textLabel508", "FEkNormalElementEQ/kNrmElmEQResonance"},
        {"textLabel499", "FEkNormalElement/kNrmElmKeyOnDelay"},
        {"textLabel500", "FEkNormalElement/kNrmElmKeyOnDelayTempoSync"},
        {"textLabel501", "FEkNormalElement/kNrmElmKeyOnDelayTempo"},
    };
    // The whole map is compared, so an extra entry fails just like a missing or altered one. QMap
    // sorts by key, so the order of the list above does not matter.
    EXPECT_EQ(d.labelAddressMap, expected);

    // The adapter adds the eight labels that show an address.
    Dialog a(nullptr, nullptr, kVoiceKindNormal, nullptr, "Element 1 detail");
    // Eight entries from construction plus eight from the adapter make 16; a total of 16 also
    // means that the adapter's names do not overlap the first eight.
    EXPECT_EQ(a.labelAddressMap.size(), 16);
    for (const char* name : {"textLabel638", "textLabel639", "textLabel640", "textLabel641", "textLabel642",
                             "textLabel643", "textLabel660", "textLabel689"})
        EXPECT_EQ(a.labelAddressMap.value(QString::fromLatin1(name)), labelText(&a, QString::fromLatin1(name)))
            << name;
    EXPECT_EQ(a.connectionCount(), 5);
}

// "AMP EG" as the finishing step leaves it: on the three-column grid.
TEST(ELDetailForm, AmpEgStandsOnTheGridAfterConstruction)
{
    ELDetail d;
    EXPECT_EQ(child<QFrame>(&d, QStringLiteral("line701"))->geometry(), QRect(6, 16, 460, 282));
    // The columns start at x = 15, 170 and 325, 155 pixels apart, and the rows are 32 pixels apart
    // from y = 30 to y = 254. A control that is added or moved has to keep to these steps.
    struct Place {
        int label, slider;
        int labelX, labelY;
    };
    // Label at (labelX, labelY); value display 5 right and 16 below; fader 70 further.
    const Place places[] = {
        {727, 702, 15, 30},   {728, 704, 15, 62},   {734, 716, 15, 94},   {729, 706, 15, 126},
        {735, 718, 325, 94},  {736, 720, 325, 126}, {737, 722, 325, 158}, {738, 724, 325, 190},
        {730, 708, 170, 126}, {731, 710, 170, 158}, {732, 712, 170, 190}, {804, 800, 170, 222},
        {805, 802, 325, 222}, {733, 714, 170, 254},
    };
    for (const Place& p : places) {
        // The first entry traced: textLabel727 at (15, 30) puts cTextSlider702 at (20, 46) and
        // cFader703 at (90, 46).
        auto* label = child<QLabel>(&d, QStringLiteral("textLabel%1").arg(p.label));
        auto* slider = child<QWidget>(&d, QStringLiteral("cTextSlider%1").arg(p.slider));
        auto* fader = child<QWidget>(&d, QStringLiteral("cFader%1").arg(p.slider + 1));
        ASSERT_TRUE(label && slider && fader) << p.label;
        EXPECT_EQ(label->pos(), QPoint(p.labelX, p.labelY)) << p.label;
        EXPECT_EQ(slider->geometry(), QRect(p.labelX + 5, p.labelY + 16, 60, 16)) << p.slider;
        EXPECT_EQ(fader->geometry(), QRect(p.labelX + 75, p.labelY + 16, 55, 16)) << p.slider;
    }
    // Sizes stay; the title stays.
    EXPECT_EQ(child<QLabel>(&d, QStringLiteral("textLabel727"))->size(), QSize(144, 16));
    // Label widths differ, 144 here against 100 above or the reverse, so the grid step may move
    // the labels but must not give them one common size.
    EXPECT_EQ(child<QLabel>(&d, QStringLiteral("textLabel729"))->size(), QSize(100, 16));
    EXPECT_EQ(child<QLabel>(&d, QStringLiteral("textLabel726"))->geometry(), QRect(170, 7, 76, 20));
}

TEST(ELDetailForm, TabOrderRunsThroughEveryPairByPage)
{
    ELDetail d;
    // These names come first because they are not slider and fader pairs; the numbered runs follow
    // in page order.
    QStringList expected{"tabWidget2", "waveSelect", "cWaveLabel453", "cPullDownMenu455"};
    expected << range(456, 492) << range(518, 564) << QStringLiteral("cPullDownMenu592") << range(593, 635)
             << range(663, 685);
    // This page cannot use range(), because its order follows the grid and not the numbers: down
    // the left column (702, 704, 716, 706), then the middle one (708 to 712, 800, 714), then the
    // right one (718 to 724, 802).
    expected << QStringList{"cTextSlider702", "cFader703", "cTextSlider704", "cFader705", "cTextSlider716",
                            "cFader717",      "cTextSlider706", "cFader707", "cTextSlider708", "cFader709",
                            "cTextSlider710", "cFader711",      "cTextSlider712", "cFader713", "cTextSlider800",
                            "cFader801",      "cTextSlider714", "cFader715",      "cTextSlider718", "cFader719",
                            "cTextSlider720", "cFader721",      "cTextSlider722", "cFader723", "cTextSlider724",
                            "cFader725",      "cTextSlider802", "cFader803"};
    expected << range(741, 761) << range(776, 790);
    // A check on the list itself: 110 pairs give 220 names, and tabWidget2, waveSelect,
    // cWaveLabel453, cPullDownMenu455 and cPullDownMenu592 make 225. It must hold before the walk,
    // whose end depends on the size of this list.
    ASSERT_EQ(expected.size(), 221 + 4);

    // The focus chain also holds widgets that are of no interest here, such as plain labels and
    // pages. The set picks out the names to compare, so those others may stand anywhere between
    // them.
    const QSet<QString> wanted(expected.begin(), expected.end());
    QStringList chain;
    QWidget* start = child<QTabWidget>(&d, QStringLiteral("tabWidget2"));
    QWidget* w = start;
    // The chain is a ring, so the walk ends when it is back at the start or when all the names
    // have been collected. The body runs before the test because w equals start at first, and this
    // also records tabWidget2 as the first name.
    do {
        if (wanted.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != start && chain.size() < expected.size());
    EXPECT_EQ(chain, expected);
}

namespace {

// A map memory API that records the channels of every editor binding.
class WaveMemAPI : public MapMemAPI {
public:
    WaveMemAPI()
    {
        // The bounds -5 and 9000 take in the -1 and 8448 that the boundary test sets. The final 1
        // is the value that the dialog first shows as "Wave 1".
        addParameter(QStringLiteral("FEkNormalElement/kNrmElmWaveNumber"), 0x41, 0, 0x03, -5, 9000, 1);
        // A name is given for any number in table 0, even 1936, so an empty label in the boundary
        // test is the dialog's own decision. A question with another table would show "name" and
        // fail the comparison.
        setTextFunction([](int, int table, int value, QPixmap*) {
            return table == 0 ? QStringLiteral("Wave %1").arg(value) : QStringLiteral("name");
        });
    }
    HRESULT MAPI_connectEditor(QObject* editor, int channel) override
    {
        // The channel is noted before the base class handles it, so channels such as -1 are
        // recorded whatever the base class makes of them.
        channels << channel;
        return MapMemAPI::MAPI_connectEditor(editor, channel);
    }
    // The third argument is the channel, fixed at 0 here, so only a dialog on element 1 sees the
    // change.
    void setWave(int v) { MAPI_setValue(0x41, 0x03, 0, v, 0, 1); }
    QList<int> channels;
};

// What connectMemAPI emits, in order, with the helper's channel.
QStringList connectingSignals(int channel)
{
    // The texts must match what SignalLog writes, character for character. The channel is the
    // element number less one, so element 3 expects "channel 2" first.
    return {
        QStringLiteral("channel %1").arg(channel),
        "watch FEkNormalElementEQ/kNrmElmEQType 0",
        "watch FEkNormalElementFilter/kNrmElmFilterType 0",
        "watch FEkNormalElement/kNrmElmKeyOnDelayTempoSync 1",
        "watch FEkNormalElement/kNrmElmWaveNumber 1",
        "watch FEkNormalElement/kNrmElmHalfDamperSw 1",
        "initialise",
        "update",
    };
}

// The connections hold the address of this object, so a log must not be copied or moved once it
// follows a dialog. follow() has to come before setMemAPI(), since the signals go out during that
// call.
struct SignalLog {
    QStringList entries;
    void follow(ELDetail* d)
    {
        QObject::connect(d, &ELDetail::signalSetEditChannel,
                         [this](int c) { entries << QStringLiteral("channel %1").arg(c); });
        QObject::connect(d, &ELDetail::signalRegisterNotifier, [this](const QString& a, bool keep) {
            // The bool is written as 0 or 1, which is the last figure of the "watch" lines in
            // connectingSignals().
            entries << QStringLiteral("watch %1 %2").arg(a).arg(keep);
        });
        QObject::connect(d, &ELDetail::signalInitialise, [this] { entries << QStringLiteral("initialise"); });
        QObject::connect(d, &ELDetail::signalUpdateTabs, [this] { entries << QStringLiteral("update"); });
    }
};

} // namespace

TEST(ELDetailWave, NamesEveryRangeAtItsBoundaries)
{
    WaveMemAPI api;
    Dialog d(nullptr, nullptr, kVoiceKindNormal, nullptr, "Element 1 detail");
    // The element is set before the memory API because caption, wave notifier and helper channel
    // are settled when the API is connected; a later setElement() leaves them alone.
    d.setElement(1);
    d.setMemAPI(&api);
    auto* label = child<CHotspotLabel>(&d, QStringLiteral("cWaveLabel453"));
    // Read once when bound: the notifier itself reports changes only.
    EXPECT_EQ(label->text(), QStringLiteral("Wave 1"));
    // Numbers 0 to 1935 take the memory API's name, 8192 to 8447 become "User" with the number
    // less 8191 (8447 gives 256), and the rest leave the label empty. The 1000 after an empty
    // result shows that a name comes back.
    const std::pair<int, QString> cases[] = {
        {0, QStringLiteral("Wave 0")},       {1935, QStringLiteral("Wave 1935")},  {1936, QString()},
        {8191, QString()},                   {8192, QStringLiteral("User 1")},     {8447, QStringLiteral("User 256")},
        {8448, QString()},                   {1000, QStringLiteral("Wave 1000")},  {-1, QString()},
    };
    for (const auto& [value, text] : cases) {
        // The notifier reports changes only, so each case must differ from the one before it. The
        // first is 0 because the bound value is already 1.
        api.setWave(value);
        EXPECT_EQ(label->text(), text) << value;
    }
}

TEST(ELDetailWave, AClickOnTheNameAsksForTheElementsWaveList)
{
    WaveMemAPI api;
    Dialog d(nullptr, nullptr, kVoiceKindNormal, nullptr, "Element 4 detail");
    d.setElement(4);
    d.setMemAPI(&api);
    QSignalSpy asked(&d, &ELDetail::signalWaveTypeSelect);
    auto* label = child<CHotspotLabel>(&d, QStringLiteral("cWaveLabel453"));
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, 8));
    // The second point lies near the right edge of the 125 pixel wide label, so this click checks
    // the width of the hot spot as well as the right button.
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(120, 8));
    QTest::mouseClick(label, Qt::MiddleButton, {}, QPoint(10, 8));
    // The middle button adds nothing, so three clicks give two requests. The assertion also
    // protects the at(1) below, and each request carries the element number 4, not its channel 3.
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.at(0).at(0).toInt(), 4);
    EXPECT_EQ(asked.at(1).at(0).toInt(), 4);
}

// A number that names no element is kept as given. Connecting then makes
// no wave notifier, keeps the design caption and binds nothing beyond the
// adapter's channel 0, yet still tells the helper the number's channel and
// sets the pages up.
TEST(ELDetailElement, AnElementOutsideOneToFourBindsNoElementButSetsUpThePages)
{
    for (int element : {0, 5, -3}) {
        WaveMemAPI api;
        Dialog d(nullptr, nullptr, kVoiceKindNormal, nullptr, "Element detail");
        d.setElement(element);
        EXPECT_EQ(d.element(), element);
        SignalLog log;
        log.follow(&d);
        d.setMemAPI(&api);
        // One single entry means that the element's own channel was not bound: for 5 there is no 4
        // in the list, although the helper is told channel 4.
        EXPECT_EQ(api.channels, QList<int>{0}) << element;
        EXPECT_EQ(log.entries, connectingSignals(element - 1)) << element;
        EXPECT_EQ(d.populationHelper()->editChannel(), element - 1);
        EXPECT_EQ(d.waveNotifier(), nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Element Detail"));
    }
}

// setElement on a bound dialog rebinds the controls and nothing else.
TEST(ELDetailElement, ALaterElementOnlyRebindsTheControls)
{
    WaveMemAPI api;
    Dialog d(nullptr, nullptr, kVoiceKindNormal, nullptr, "Element 2 detail");
    d.setElement(2);
    d.setMemAPI(&api);
    CSimpleNotifier* notifier = d.waveNotifier();
    ASSERT_NE(notifier, nullptr);
    SignalLog log;
    log.follow(&d);
    // The channels recorded while connecting are dropped, so the list checked below holds only
    // what the later setElement() calls bind.
    api.channels.clear();
    for (int element : {3, 0, 5}) {
        d.setElement(element);
        EXPECT_EQ(d.element(), element);
    }
    // Once the dialog is bound, 0 and 5 are passed on as channels -1 and 4, unlike at connecting,
    // where such a number binds no element.
    EXPECT_EQ(api.channels, (QList<int>{2, -1, 4}));
    EXPECT_TRUE(log.entries.isEmpty()) << log.entries.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Element 2 Detail"));
    EXPECT_EQ(d.waveNotifier(), notifier);
    EXPECT_EQ(d.populationHelper()->editChannel(), 1);
}

// ---- on the real core

namespace {

// Each test gets its own core, since the framework builds a new fixture object for every test.
// Dialogs are local to the test bodies and so are destroyed before the core member they use.
class OnCore : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a core that did not come up.
    void SetUp() override { ASSERT_TRUE(core.ready()); }

    // The dialog is returned with its element set but no memory API, so that a test can attach a
    // SignalLog before it connects.
    std::unique_ptr<Dialog> make(int element)
    {
        auto d = std::make_unique<Dialog>(nullptr, &core.services, kVoiceKindNormal, nullptr,
                                          QStringLiteral("Element %1 detail").arg(element).toLatin1().constData());
        d->setElement(element);
        return d;
    }
    QString waveText(int element)
    {
        // The channel is the third argument here but the first in MAPI_valueText below, where the
        // address pair comes last instead.
        const int wave = core.memAPI()->MAPI_getValue(0x41, 0x03, element - 1, 0, nullptr);
        QString text;
        core.memAPI()->MAPI_valueText(short(element - 1), 0, &text, nullptr, wave, 0, 0x41, 0x03);
        return text;
    }

    testsupport::CoreRig core;
};

} // namespace

TEST_F(OnCore, ConnectingSignalsInOrderOnTheElementsChannel)
{
    auto d = make(3);
    SignalLog log;
    log.follow(d.get());
    d->setMemAPI(core.memAPI());
    EXPECT_EQ(log.entries, connectingSignals(2));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Element 3 Detail"));
    EXPECT_EQ(d->populationHelper()->editChannel(), 2);
    ASSERT_NE(d->waveNotifier(), nullptr);
    EXPECT_EQ(d->waveNotifier()->middle(), 2);
    // The dialog is not shown in this test, so isVisible() would be false for all its children.
    // isHidden() tells a control that was hidden on purpose from one whose window is merely not
    // open.
    EXPECT_TRUE(child<CPopup>(d.get(), QStringLiteral("waveSelect"))->isHidden());
    EXPECT_TRUE(child<QLabel>(d.get(), QStringLiteral("textLabel495_2"))->isHidden());
    EXPECT_EQ(child<CHotspotLabel>(d.get(), QStringLiteral("cWaveLabel453"))->text(), waveText(3));
    // Without this, the comparison above would also pass with two empty texts.
    EXPECT_FALSE(waveText(3).isEmpty());
}

// On the real core: the controls and every observer below the dialog
// follow a later element; the caption, the wave notifier and the helper's
// channel stay those of the first.
TEST_F(OnCore, ALaterElementRebindsTheControlsOnly)
{
    auto d = make(1);
    d->setMemAPI(core.memAPI());
    ASSERT_EQ(d->windowTitle(), QStringLiteral("Element 1 Detail"));
    CSimpleNotifier* notifier = d->waveNotifier();

    d->setElement(2);
    EXPECT_EQ(d->element(), 2);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Element 1 Detail"));
    EXPECT_EQ(d->waveNotifier(), notifier);
    EXPECT_EQ(d->populationHelper()->editChannel(), 0);
    int bound = 0;
    for (auto* slider : d->findChildren<CTextSlider*>()) {
        // Displays that are not connected are left out of the channel check, so the count below is
        // needed: with nothing bound the loop would pass without checking anything.
        if (slider->isConnected()) {
            ++bound;
            EXPECT_EQ(slider->middle(), 1) << slider->objectName().toStdString();
        }
    }
    EXPECT_GT(bound, 100);
}

// Another document's memory API: one wave notifier, on that memory API and
// the element's channel; a wave change there names the wave and refreshes
// the pages once.
TEST_F(OnCore, ANewMemoryApiReplacesTheWaveNotifier)
{
    testsupport::CoreRig other;
    ASSERT_TRUE(other.ready());
    auto d = make(2);
    d->setMemAPI(core.memAPI());
    // A QPointer turns null when its object is destroyed. The check after the second setMemAPI()
    // therefore shows that the old notifier is gone by the time the call returns, not just
    // replaced.
    QPointer<CSimpleNotifier> first = d->waveNotifier();
    ASSERT_FALSE(first.isNull());
    d->setMemAPI(other.memAPI());
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(d->waveNotifier(), nullptr);
    EXPECT_EQ(d->waveNotifier()->memAPI(), other.memAPI());
    EXPECT_EQ(d->waveNotifier()->middle(), 1);

    const int was = other.memAPI()->MAPI_getValue(0x41, 0x03, 1, 0, nullptr);
    // The value must differ from the present one, or no change would be reported: a present 1
    // becomes 2, and anything else becomes 1.
    const int wave = was == 1 ? 2 : 1;
    QString name;
    other.memAPI()->MAPI_valueText(1, 0, &name, nullptr, wave, 0, 0x41, 0x03);
    ASSERT_FALSE(name.isEmpty());
    auto* label = child<CHotspotLabel>(d.get(), QStringLiteral("cWaveLabel453"));
    // The spy starts after both setMemAPI() calls, so the updates sent while connecting are not
    // counted.
    QSignalSpy updates(d.get(), SIGNAL(signalUpdateTabs()));
    other.memAPI()->MAPI_setValue(0x41, 0x03, 1, wave, 0, 1);
    // The wait keeps the event loop running and ends as soon as the name appears, or fails after
    // three seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == name; }, 3000)) << label->text().toStdString();
    // A further 50 ms gives a second refresh time to arrive, so that the count of one below is not
    // taken too early.
    QTest::qWait(50);
    EXPECT_EQ(updates.count(), 1);
    // Unbound before the other core goes.
    d.reset();
}

// Numbers that name no element reach the real core's binding and label
// texts on channels -1 and 4: nothing breaks, nothing is written.
TEST_F(OnCore, AnElementOutsideOneToFourIsHarmlessOnTheCore)
{
    for (int element : {0, 5}) {
        auto d = make(element);
        d->setMemAPI(core.memAPI());
        EXPECT_EQ(d->populationHelper()->editChannel(), element - 1);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Element Detail"));
        // Connecting does not bind a number outside 1 to 4, but setElement() on a bound dialog
        // does, so the same number is set again to take channels -1 and 4 to the core.
        d->setElement(element);
        // The slot is called directly so that the helper sets up the pages once more with its
        // channel outside the elements.
        d->populationHelper()->slotUpdateTabs();
    }
    // The check follows both rounds on the same core, so a write by either of them would show
    // here.
    EXPECT_FALSE(core.voiceData()->isEditBufferDirty());
}
