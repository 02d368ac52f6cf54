// What each kind of bound control shows for the value its parameter holds:
// the parameter's text for a value in its range, and for a byte outside it
// (a damaged voice) no text at all, the same in every kind, never the name
// of the nearest value or of an earlier choice.

#include "CDial.h"
#include "CFader.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "CPullDownMenu.h"
#include "CTextSlider.h"
#include "Widgets2Core.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const char* const kName = "00Blk/kMode";
const QStringList kTexts{"Off", "On", "Auto"};

QString textOf(int value)
{
    return value >= 0 && value < kTexts.size() ? kTexts.at(value) : QString::number(value);
}

// One control of a kind, bound to the parameter, and what it shows.
struct Shown {
    std::unique_ptr<QWidget> widget;
    std::function<QString()> text;
    QString emitted; // the last text a dial or fader gave its label
};

using Make = std::function<void(Widgets2Core&, Shown&)>;

void makePopup(Widgets2Core& core, Shown& s)
{
    auto* p = new CPopup;
    s.widget.reset(p);
    p->setLabels(kTexts.join(QLatin1Char(';')));
    core.bind(*p, kName);
    p->process(nullptr, 0, 0);
    s.text = [p] { return p->text(); };
}

void makePullDown(Widgets2Core& core, Shown& s)
{
    auto* m = new CPullDownMenu;
    s.widget.reset(m);
    core.bind(*m, kName);
    m->setMenuItemList(kTexts.join(QLatin1Char(';')));
    s.text = [m] {
        const int i = m->selectedItem();
        return i >= 0 && i < m->items().size() ? m->items().at(i) : QString();
    };
}

void makeTextSlider(Widgets2Core& core, Shown& s)
{
    auto* t = new CTextSlider(nullptr, nullptr, {});
    s.widget.reset(t);
    t->setUseTableId(true);
    t->setTableId(0);
    core.bind(*t, kName);
    t->forceUpdate();
    s.text = [t] { return t->valueText(); };
}

void makeDial(Widgets2Core& core, Shown& s)
{
    auto* d = new CDial(nullptr, "dial");
    s.widget.reset(d);
    QObject::connect(d, &CDial::textualValueChange, [&s](const QString& t) { s.emitted = t; });
    core.bind(*d, kName);
    d->process(nullptr, 0, 1);
    s.text = [&s] { return s.emitted; };
}

void makeFader(Widgets2Core& core, Shown& s)
{
    auto* f = new CFader(nullptr, "fader");
    s.widget.reset(f);
    f->setTableId(0);
    QObject::connect(f, &CFader::textualValueChange, [&s](const QString& t) { s.emitted = t; });
    core.bind(*f, kName);
    f->process(nullptr, 0, 0);
    f->emit_textualValueChange(); // the value it starts with stands
    s.text = [&s] { return s.emitted; };
}

TEST(HeldValues, EveryControlKindShowsAValueOutsideItsRangeAsNoText)
{
    struct Kind {
        const char* name;
        Make make;
    };
    const Kind kinds[] = {
        {"popup", makePopup},         {"pull-down menu", makePullDown}, {"text slider", makeTextSlider},
        {"dial", makeDial},           {"fader", makeFader},
    };
    // Values received one after another, and the text each must show.
    struct Step {
        int value;
        const char* shown;
    };
    const Step steps[] = {
        {1, "On"},
        {9, ""},     // above the range: not the text of the highest value
        {2, "Auto"}, // the highest value itself, which the control already stood at
        {-3, ""},    // below the range
        {0, "Off"},
        {1, "On"},
        {127, ""},   // nor the choice made before
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Widgets2Core core;
        core.add(kName, 1, 3, 0, 2, 0);
        core.setTextFunction([](int, int, int value, QPixmap*) { return textOf(value); });
        Shown s;
        k.make(core, s);
        EXPECT_EQ(s.text(), "Off");
        for (const Step& step : steps) {
            core.receive(kName, step.value);
            EXPECT_EQ(s.text(), QString::fromLatin1(step.shown)) << "value " << step.value;
        }
        // Showing a value writes nothing back.
        EXPECT_EQ(core.asked(), 0);
        EXPECT_EQ(core.value(kName), 127);
    }
}

TEST(HeldValues, APopupEnabledAgainShowsNoLabelForAValueOutsideItsList)
{
    // Compare mode disables a window's controls and enables them again;
    // a value outside the list must not come back as the first label.
    Widgets2Core core;
    core.add(kName, 1, 3, 0, 2, 0);
    Shown s;
    makePopup(core, s);
    core.receive(kName, 9);
    s.widget->setEnabled(false);
    EXPECT_EQ(s.text(), "---");
    s.widget->setEnabled(true);
    EXPECT_EQ(s.text(), "");
    core.receive(kName, 2);
    EXPECT_EQ(s.text(), "Auto");
}

} // namespace
