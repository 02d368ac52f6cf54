// The value-label lists and the form builder, on a memory API of named
// parameters.

#include "Widgets2Core.h"

#include <FillValueLabels.h>
#include <FormBuilder.h>

#include <CDial.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPullDownMenu.h>
#include <CRadioButton.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using FormTable::Item;
using FormTable::Kind;

// One range of values and the list it has to give. The text function of the test spells value v as
// the letter v places after A, and every value adds its text and a ";", the last one too.
struct LabelCase {
    const char* name;
    int min;
    int max;
    const char* expected;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in place of its
// raw bytes.
void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.name;
}

class ValueLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ValueLabels, ListTheWholeRangeAndKeepTheValue)
{
    const LabelCase c = GetParam();
    Widgets2Core core;
    // The parameter starts at the bottom of its range, which is why the selection expected below
    // is 0 in every row: in "shifted" the value 2 belongs to C, the first item of its list.
    core.add(QStringLiteral("00kTest/kParam"), 0x10, 0x02, c.min, c.max, c.min);
    // B's text is empty, so a range over it shows two ";" in a row.
    core.setTextFunction([](short, int, int v, QPixmap*) {
        // For the range 0 to 2 this gives "A", "" and "C", so the list reads "A;;C;". The empty
        // text must keep its place, or C would move to the index of value 1.
        return v == 1 ? QString() : QString(QChar('A' + v));
    });
    QString given;
    CPopup popup;
    core.bind(popup, QStringLiteral("00kTest/kParam"));
    // The setter is a callback, so the test can note the exact string before the popup takes it
    // apart into items.
    fillValueLabels(&core, &popup, [&](CPopup* p, const QString& list) {
        given = list;
        p->setLabels(list);
    });
    EXPECT_EQ(given, QString::fromLatin1(c.expected));
    // The popup shows its value's label from the new list.
    EXPECT_EQ(popup.currentSelection(), 0);

    CPullDownMenu menu;
    core.bind(menu, QStringLiteral("00kTest/kParam"));
    // Emptied so that the popup's list, which is the same string, cannot satisfy the check of the
    // menu.
    given.clear();
    fillValueLabels(&core, &menu, [&](CPullDownMenu* m, const QString& list) {
        given = list;
        m->setMenuItemList(list);
    });
    EXPECT_EQ(given, QString::fromLatin1(c.expected));
}

// The name of each row becomes the suffix of its test, so the names have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ranges, ValueLabels,
                         ::testing::Values(LabelCase{"three", 0, 2, "A;;C;"}, LabelCase{"one", 2, 2, "C;"},
                                           LabelCase{"shifted", 2, 4, "C;D;E;"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValueLabelsUnbound, AnUnboundControlGetsAnEmptyList)
{
    Widgets2Core core;
    CPopup popup;
    popup.setLabels(QStringLiteral("X;Y;"));
    // No parameter was added and the popup was never bound. The old labels "X;Y;" are there so
    // that an empty list afterwards shows the setter was really called.
    fillValueLabels(&core, &popup, &CPopup::setLabels);
    EXPECT_TRUE(popup.labels().isEmpty());
    // Without a memory API nothing is asked and nothing changes.
    popup.setLabels(QStringLiteral("X;Y;"));
    // The cast gives the null pointer its interface type. Unlike the unbound case above, the
    // setter must not be called here, so the labels just set have to survive.
    fillValueLabels(static_cast<IMemAPI*>(nullptr), &popup, &CPopup::setLabels);
    EXPECT_FALSE(popup.labels().isEmpty());
}

// Each row gives its kind, its own name, its parent's name and its geometry within that parent;
// every parent stands above its children. The field after the geometry depends on the kind: an
// address for the dial and the radio buttons, the text itself for the label. The last string holds
// options separated by ";", some with a value and some, like "hidden", without.
const Item kForm[] = {
    {Kind::Frame, "frame0", nullptr, 0, 0, 200, 100, nullptr, nullptr, nullptr, "frame=styled"},
    {Kind::Caption, "capEnv", "frame0", 4, 2, 80, 10, nullptr, nullptr, "ENVELOPE"},
    {Kind::Dial, "AttackDial", "frame0", 10, 20, 26, 26, "00kTest/kParam", nullptr, "ATTACK", "nSubImages=29"},
    {Kind::ButtonGroup, "group1", "frame0", 50, 20, 40, 40},
    {Kind::RadioButton, "radioA", "group1", 0, 0, 20, 13, "00kTest/kSwitch", nullptr, nullptr, "onValue=1"},
    {Kind::RadioButton, "radioB", "group1", 0, 13, 20, 13, "00kTest/kSwitch", nullptr, nullptr, "onValue=2"},
    {Kind::Label, "label1", "frame0", 100, 20, 60, 12, "Level", nullptr, nullptr, "tip=The level;hidden"},
};

TEST(FormBuilderTable, BuildsTheTreeAndGivesTextsAndAddresses)
{
    QWidget root;
    FormBuilder builder(&root, QStringLiteral("/none"));
    int defaults = 0;
    // The hook is offered the table row along with the widget. Counting dials only makes the
    // expected number 1, since the table has a single Dial row.
    builder.setClassDefaults([&](const Item& item, QWidget*) {
        if (item.kind == Kind::Dial)
            ++defaults;
    });
    builder.build(kForm);
    // A second step after build(), because it works on widgets that already exist. It is static
    // and gets the root and the same table again, so it does not depend on the builder object.
    FormBuilder::applyTexts(&root, kForm, "Test");

    auto* dial = builder.get<CDial>(QStringLiteral("AttackDial"));
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(dial->parentWidget()->objectName(), QStringLiteral("frame0"));
    EXPECT_EQ(dial->geometry(), QRect(10, 20, 26, 26));
    EXPECT_EQ(dial->nSubImages(), 29);
    EXPECT_EQ(dial->namedAddress(), QStringLiteral("00kTest/kParam"));
    // The caption has a row in the table but no widget to be found under its name.
    EXPECT_EQ(builder.widget(QStringLiteral("capEnv")), nullptr);

    auto* a = builder.get<CRadioButton>(QStringLiteral("radioA"));
    auto* b = builder.get<CRadioButton>(QStringLiteral("radioB"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->onValue(), 1);
    EXPECT_EQ(b->onValue(), 2);
    // The group's row gives a QButtonGroup under its name. The two radio buttons belong to it
    // because their rows name "group1" as parent; being exclusive, it lets one of them be checked
    // at a time.
    QButtonGroup* group = builder.group(QStringLiteral("group1"));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->exclusive());
    EXPECT_EQ(group->buttons().size(), 2);

    auto* label = root.findChild<QLabel*>(QStringLiteral("label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Level"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("The level"));
    EXPECT_TRUE(label->isHidden());
}

// A translator of the test's own: one table of source to translation in
// the context "Test".
class TableTranslator : public QTranslator {
public:
    explicit TableTranslator(QHash<QString, QString> table) : m_table(std::move(table)) {}
    // QTranslator counts as empty while no translation file is loaded, and installTranslator()
    // returns false for an empty translator, so without this override the assertion in the test
    // below would fail.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        // A null string means "no translation here", and Qt then falls back to the source text.
        // The same happens for a source the table lacks, since value() returns a null string for
        // it.
        if (qstrcmp(context, "Test") != 0)
            return {};
        return m_table.value(QString::fromUtf8(source));
    }

private:
    QHash<QString, QString> m_table;
};

// Every string of the table goes through the translator in the form's
// context: the named addresses as much as the texts and tool tips.
TEST(FormBuilderTable, AddressesTextsAndTipsGoThroughTheTranslator)
{
    TableTranslator translator({{QStringLiteral("00kTest/kParam"), QStringLiteral("00kTest/kOther")},
                                {QStringLiteral("Level"), QStringLiteral("Pegel")},
                                {QStringLiteral("The level"), QStringLiteral("Der Pegel")}});
    QWidget root;
    FormBuilder builder(&root, QStringLiteral("/none"));
    // Built before the translator is installed, so the translated strings checked below can only
    // come from applyTexts().
    builder.build(kForm);
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    FormBuilder::applyTexts(&root, kForm, "Test");
    // Taken out again before the checks: the widgets hold the strings they were given, and tests
    // that run later must not see this table.
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(builder.get<CDial>(QStringLiteral("AttackDial"))->namedAddress(), QStringLiteral("00kTest/kOther"));
    // Not in the table: as written.
    EXPECT_EQ(builder.get<CRadioButton>(QStringLiteral("radioA"))->namedAddress(), QStringLiteral("00kTest/kSwitch"));
    auto* label = root.findChild<QLabel*>(QStringLiteral("label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Pegel"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Der Pegel"));
}


// Pages of a tab widget and of a stacked widget, each with a dial on it.
const Item kPages[] = {
    {Kind::TabWidget, "tabs", nullptr, 0, 0, 200, 100},
    {Kind::Page, "tabA", "tabs", 0, 0, 0, 0, "A"},
    {Kind::Dial, "dialA", "tabA", 10, 10, 26, 26},
    {Kind::Page, "tabB", "tabs", 0, 0, 0, 0, "B"},
    {Kind::Dial, "dialB", "tabB", 10, 10, 26, 26},
    {Kind::Custom, "stack", nullptr, 0, 100, 200, 100},
    {Kind::Page, "page0", "stack", 0, 0, 200, 100},
    {Kind::Dial, "dial0", "page0", 10, 10, 26, 26},
    {Kind::Page, "page1", "stack", 0, 0, 200, 100},
    {Kind::Dial, "dial1", "page1", 10, 10, 26, 26},
    {Kind::Page, "page2", "stack", 0, 0, 200, 100},
    {Kind::Dial, "dial2", "page2", 10, 10, 26, 26, nullptr, nullptr, nullptr, "hidden"},
};

// Only a container's current page is shown, so the controls of the other
// pages neither paint nor count as visible; raising a page shows it and
// hides the one before, and a control hidden by its table stays hidden.
TEST(FormBuilderTable, OnlyTheCurrentPageOfATabWidgetOrStackIsShown)
{
    QWidget root;
    FormBuilder builder(&root, QStringLiteral("/none"));
    // Called for rows of kind Custom. The table has one, "stack", so the factory can return a
    // stacked widget without looking at the row.
    builder.setCustomFactory([](const Item&, QWidget* parent) -> QWidget* { return new QStackedWidget(parent); });
    builder.build(kPages);
    auto* tabs = builder.get<QTabWidget>(QStringLiteral("tabs"));
    auto* stack = builder.get<QStackedWidget>(QStringLiteral("stack"));
    ASSERT_TRUE(tabs && stack);
    ASSERT_EQ(tabs->count(), 2);
    ASSERT_EQ(stack->count(), 3);

    // isVisibleTo() tells whether a widget would show if the root did, so the rows can be checked
    // while the root itself is still hidden; isVisible() would be false for everything here.
    auto shown = [&](const char* name) { return builder.widget(QString::fromLatin1(name))->isVisibleTo(&root); };
    // The second row names page2 as visible but dial2 as hidden: its page is the current one, yet
    // the "hidden" option of the table must win. The third row goes back to the first tab, so a
    // page that was hidden once has to show its dial again.
    const struct {
        int tab, page;
        const char* visible[2];
        const char* hidden[6];
    } rows[] = {
        {0, 0, {"dialA", "dial0"}, {"tabB", "dialB", "page1", "dial1", "page2", "dial2"}},
        {1, 2, {"dialB", "page2"}, {"tabA", "dialA", "page0", "dial0", "page1", "dial2"}},
        {0, 1, {"dialA", "dial1"}, {"tabB", "dialB", "page0", "dial0", "page2", "dial2"}},
    };
    for (const auto& r : rows) {
        tabs->setCurrentIndex(r.tab);
        stack->setCurrentIndex(r.page);
        for (const char* name : r.visible)
            EXPECT_TRUE(shown(name)) << name << " on tab " << r.tab << ", page " << r.page;
        for (const char* name : r.hidden)
            EXPECT_FALSE(shown(name)) << name << " on tab " << r.tab << ", page " << r.page;
    }
    // What the window system sees once the form is up.
    root.show();
    // The last row left the first tab and page 1 current, which is why dial1 is the one expected
    // to be visible, and dial0 and dialB are not.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    EXPECT_TRUE(builder.widget(QStringLiteral("dial1"))->isVisible());
    EXPECT_FALSE(builder.widget(QStringLiteral("dial0"))->isVisible());
    EXPECT_FALSE(builder.widget(QStringLiteral("dialB"))->isVisible());
}

} // namespace
