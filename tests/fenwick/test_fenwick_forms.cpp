// The seven board dialogs' forms: the frame they share, their pages and
// labels as drawn, every address bound on the real core and each board's
// native block covered once; the two drum-kit boards alike; and which
// slot of the document's registry a dialog's close clears.

#include <AddOnRig.h>
#include <DetailDialogsIEditorExtensions.h>
#include <Fenwick.h>
#include <NamedPrmTables.h>

#include <CFader.h>
#include <CTextSlider.h>
#include <TextFit.h>

#include <QFontMetricsF>

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Make = std::function<QWidget*(const char* name)>;

template <class T>
Make maker()
{
    return [](const char* name) -> QWidget* {
        return new DetailDialogsIEditorExtensions<T>(nullptr, nullptr, kVoiceKindNative, nullptr, name);
    };
}

struct Board {
    const char* letters;
    int index; // board index: editor number 29 + index
    Make make;
    int pairs;
    int width;
    const char* secondPage; // null: one page
};

void PrintTo(const Board& b, std::ostream* os) { *os << "Fenwick-" << b.letters; }

const Board kBoards[] = {
    {"QM", 0, maker<FenwickQM>(), 32, 487, "EG"},
    {"RK", 1, maker<FenwickRK>(), 16, 487, nullptr},
    {"SW", 2, maker<FenwickSW>(), 32, 647, "INSERTION EFFECT"},
    {"TZ", 3, maker<FenwickTZ>(), 20, 487, nullptr},
    {"UV", 4, maker<FenwickUV>(), 32, 647, "INSERTION EFFECT"},
    {"WB", 5, maker<FenwickWB>(), 24, 487, "EFFECT"},
    {"XJ", 6, maker<FenwickXJ>(), 22, 487, nullptr},
};

QString boardName(const Board& b) { return QStringLiteral("Fenwick-") + QLatin1String(b.letters); }
QString caption(const Board& b) { return boardName(b) + QStringLiteral(" Native Parameter"); }

std::unique_ptr<QWidget> make(const Board& b)
{
    return std::unique_ptr<QWidget>(b.make(caption(b).toLatin1().constData()));
}

IEditorExtensions* ext(QWidget* w) { return dynamic_cast<IEditorExtensions*>(w); }

QString addressOf(QWidget* w)
{
    auto* proxy = dynamic_cast<TMemProxy*>(w);
    return proxy ? proxy->namedAddress() : QString();
}

// The pages of the dialog's tab widget.
QList<QWidget*> pages(QWidget* dialog)
{
    QList<QWidget*> out;
    if (auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabWidget2"), Qt::FindDirectChildrenOnly))
        for (int i = 0; i < tabs->count(); ++i)
            out.append(tabs->widget(i));
    return out;
}

// The label standing 5 left of and 16 above a value display on its page.
QLabel* labelOf(QWidget* page, const QWidget* slider)
{
    // One label of the drum-kit boards stands a pixel higher.
    for (QLabel* l : page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->x() == slider->x() - 5 && (l->y() == slider->y() - 16 || l->y() == slider->y() - 17))
            return l;
    return nullptr;
}

// A label's place and size in the board's table.
QRect drawnGeometry(const Board& b, const QLabel* l)
{
    const FenwickBoard& board = FenwickBoards::kAll[b.index];
    for (std::size_t i = 0; i < board.count; ++i)
        if (QLatin1String(board.items[i].name) == l->objectName())
            return {board.items[i].x, board.items[i].y, board.items[i].w, board.items[i].h};
    return {};
}

class EveryBoard : public ::testing::TestWithParam<Board> {};

TEST_P(EveryBoard, HasTheSharedFrameAndPairsEveryParameter)
{
    const Board& b = GetParam();
    auto w = make(b);
    // The font the component server gives its windows.
    w->setFont(QFont(QStringLiteral("Arial"), 8));
    EXPECT_EQ(w->objectName(), caption(b));
    EXPECT_EQ(w->windowTitle(), caption(b));
    const QSize size(b.width, 339);
    EXPECT_EQ(w->size(), size);
    EXPECT_EQ(w->minimumSize(), size) << "cannot be resized";
    EXPECT_EQ(w->maximumSize(), size) << "cannot be resized";
    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("tabWidget2"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->geometry(), QRect(QPoint(0, 0), size));
    ASSERT_EQ(tabs->count(), b.secondPage ? 2 : 1);
    EXPECT_EQ(tabs->widget(0)->objectName(), QStringLiteral("tab0"));
    EXPECT_EQ(tabs->tabText(0), boardName(b) + QStringLiteral(" NATIVE PARAMETER"));
    if (b.secondPage) {
        EXPECT_EQ(tabs->widget(1)->objectName(), QStringLiteral("tab0_2"));
        EXPECT_EQ(tabs->tabText(1), QString::fromLatin1(b.secondPage));
    }

    const QString prefix = QStringLiteral("FEkPluginNative%1/kPlgNtv%1").arg(QLatin1String(b.letters));
    static const QRegularExpression sliderName(QStringLiteral("^cTextSlider(\\d+)$"));
    int pairs = 0;
    for (QWidget* page : pages(w.get())) {
        const auto sliders = page->findChildren<CTextSlider*>(Qt::FindDirectChildrenOnly);
        const auto faders = page->findChildren<CFader*>(Qt::FindDirectChildrenOnly);
        const auto labels = page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        EXPECT_EQ(faders.size(), sliders.size()) << page->objectName().toStdString();
        EXPECT_EQ(labels.size(), sliders.size()) << page->objectName().toStdString();
        for (CTextSlider* s : sliders) {
            ++pairs;
            const auto m = sliderName.match(s->objectName());
            ASSERT_TRUE(m.hasMatch()) << s->objectName().toStdString();
            const QString faderName = QStringLiteral("cFader%1").arg(m.captured(1).toInt() + 1);
            auto* f = page->findChild<CFader*>(faderName, Qt::FindDirectChildrenOnly);
            ASSERT_NE(f, nullptr) << faderName.toStdString();
            EXPECT_EQ(s->size(), QSize(60, 16));
            EXPECT_EQ(f->geometry(), QRect(s->pos() + QPoint(70, 0), QSize(55, 16))) << faderName.toStdString();
            EXPECT_EQ(addressOf(f), addressOf(s)) << faderName.toStdString();
            EXPECT_TRUE(addressOf(s).startsWith(prefix)) << addressOf(s).toStdString();
            QLabel* l = labelOf(page, s);
            ASSERT_NE(l, nullptr) << "no label above " << s->objectName().toStdString();
            EXPECT_FALSE(l->text().isEmpty());
            // The label keeps its drawn size; a text the font makes longer
            // is drawn condensed, in letters of the label's own height.
            EXPECT_EQ(l->geometry(), drawnGeometry(b, l)) << l->objectName().toStdString();
            const int room = l->contentsRect().width();
            const QFont drawn = NS_TextFit::fitted(l->font(), l->text(), room, l);
            EXPECT_LE(QFontMetricsF(drawn, l).horizontalAdvance(l->text()), room) << l->text().toStdString();
            EXPECT_EQ(drawn.pixelSize(), l->font().pixelSize()) << l->text().toStdString();
            EXPECT_EQ(f->orientation(), Qt::Horizontal);
        }
    }
    EXPECT_EQ(pairs, b.pairs);
    // No label text is a named address.
    auto* form = dynamic_cast<DetailForm*>(w.get());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->labelAddressMap.isEmpty());
}

TEST_P(EveryBoard, BindsEveryAddressAndCoversItsNativeBlockOnce)
{
    const Board& b = GetParam();
    testsupport::CoreRig core;
    ASSERT_TRUE(core.ready());
    IMemAPI* api = core.memAPI();
    auto key = [api](const QString& address) -> qint64 {
        IMemAPI::TAddressList list;
        api->MAPI_resolveNamedAddress(&list, address);
        if (list.count <= 0)
            return -1;
        const qint64 k = (qint64(list.records[0].block) << 32) | (qint64(list.records[0].index & 0xffff) << 16) |
                         (list.records[0].param & 0xffff);
        IMemAPI::freeAddressRecords(list.records);
        return k;
    };

    auto w = make(b);
    QSet<qint64> bound;
    QStringList addresses;
    for (CTextSlider* s : w->findChildren<CTextSlider*>()) {
        const qint64 k = key(addressOf(s));
        EXPECT_GE(k, 0) << addressOf(s).toStdString() << " does not resolve";
        EXPECT_FALSE(bound.contains(k)) << addressOf(s).toStdString() << " is bound twice";
        bound.insert(k);
        addresses.append(addressOf(s));
    }

    // The block's rows, as the parameter model names them.
    const QString block = QStringLiteral("kPluginNative") + QLatin1String(b.letters);
    QSet<qint64> rows;
    for (int t = 0; t < g_namedPrmTablesCount; ++t) {
        if (block != QLatin1String(g_namedPrmTables[t].block))
            continue;
        for (const NAMED_PRM* r = g_namedPrmTables[t].rows; r->name; ++r) {
            const QString address = QStringLiteral("FE") + block + QLatin1Char('/') + QLatin1String(r->name);
            const qint64 k = key(address);
            EXPECT_TRUE(bound.contains(k)) << address.toStdString() << " has no pair";
            rows.insert(k);
        }
    }
    EXPECT_EQ(rows.size(), b.pairs);
    EXPECT_EQ(bound, rows);

    // Attached as the server attaches it: every control is bound.
    core.voiceData()->selectPluginBoard(b.index, false);
    ASSERT_EQ(ext(w.get())->setMemAPI(api), S_OK);
    for (QWidget* c : w->findChildren<QWidget*>())
        if (auto* proxy = dynamic_cast<TMemProxy*>(c)) {
            EXPECT_TRUE(proxy->isConnected()) << c->objectName().toStdString() << " " << addressOf(c).toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Boards, EveryBoard, ::testing::ValuesIn(kBoards));

// Labels and addresses stand as drawn, quirks included: doubled blanks, the
// WB board's AC rows all labelled "AC1", and the odd parameter spellings
// the parameter model uses.
struct Row {
    int board;
    const char* label;
    const char* text;
    const char* slider;
    const char* address;
};

TEST(FenwickLabels, StandAsDrawnOverTheirAddresses)
{
    const Row rows[] = {
        {0, "textLabel85", "VCF Filter  Mod Depth", "cTextSlider63", "FEkPluginNativeQM/kPlgNtvQMVCFFilterMod"},
        {0, "textLabel86", "Filter  EG Depth", "cTextSlider65", "FEkPluginNativeQM/kPlgNtvQMFilterEGDepth"},
        {0, "textLabel95", "AMP EG Release Time", "cTextSlider83", "FEkPluginNativeQM/kPlgNtvQMAMPEGReleaseTIme"},
        {0, "textLabel58", "AC1 Control Destination Param", "cTextSlider38", "FEkPluginNativeQM/kPlgNtvQMAC1Destination"},
        {0, "textLabel60", "Mixer Ring Modulator", "cTextSlider30", "FEkPluginNativeQM/kPlgNtvQMMixerRingMod"},
        {1, "textLabel12", "WB Mode", "cTextSlider0", "FEkPluginNativeRK/kPlgNtvRKWBMode"},
        {1, "textLabel14", "EQ Lo Frequency", "cTextSlider4", "FEkPluginNativeRK/kPlgNtvRKEQLoFreq"},
        {1, "textLabel45", "INS Delay Time", "cTextSlider46", "FEkPluginNativeRK/kPlgNtvRKInsDelayTime"},
        {2, "textLabel71", "Note Select 4  Rev Send", "cTextSlider46", "FEkPluginNativeSW/kPlgNtvSWNoteSel4Rev"},
        {2, "textLabel95", "Insertion Effect Dry / Wet", "cTextSlider86", "FEkPluginNativeSW/kPlgNtvSWInsDryWet"},
        {3, "textLabel52", "Feed Back Level", "cTextSlider24", "FEkPluginNativeTZ/kPlgNtvTZFeedBack"},
        {3, "textLabel58", "AC4  Parameter Depth", "cTextSlider36", "FEkPluginNativeTZ/kPlgNtvTZAC4ParamDepth"},
        {3, "textLabel59", "Rcv Tz Sys Ex", "cTextSlider38", "FEkPluginNativeTZ/kPlgNtvTZRcvTzSysEx"},
        {5, "textLabel28", "WB Mode", "cTextSlider0", "FEkPluginNativeWB/kPlgNtvWBMode"},
        {5, "textLabel38", "AC1 EL1 Level 1", "cTextSlider20", "FEkPluginNativeWB/kPlgNtvWBAC1EL1"},
        {5, "textLabel39", "AC1 EL2 Level 2", "cTextSlider22", "FEkPluginNativeWB/kPlgNtvWBAC2EL2"},
        {5, "textLabel40", "AC1 EL3 Level 3", "cTextSlider24", "FEkPluginNativeWB/kPlgNtvWBAC3EL3"},
        {5, "textLabel41", "AC1 EL4 Level 4", "cTextSlider26", "FEkPluginNativeWB/kPlgNtvWBAC4EL4"},
        {5, "textLabel69", "INS Delay Time", "cTextSlider70", "FEkPluginNativeWB/kPlgNtvWBInsDelayTime"},
        {6, "textLabel44", "FILTER EG Depth", "cTextSlider0", "FEkPluginNativeXJ/kPlgNtvXJFilterEQDepth"},
        {6, "textLabel58", "Throat Formant Control Depth", "cTextSlider28", "FEkPluginNativeXJ/kPlgNtvXJThroutDepth"},
        {6, "textLabel60", "Harmonic Enhancer Ctrl Depth", "cTextSlider32", "FEkPluginNativeXJ/kPlgNtvXJHarmonicDepth"},
        {6, "textLabel65", "Breath Mode", "cTextSlider42", "FEkPluginNativeXJ/kPlgNtvXJBreathMode"},
    };
    for (const Row& r : rows) {
        auto w = make(kBoards[r.board]);
        auto* label = w->findChild<QLabel*>(QLatin1String(r.label));
        auto* slider = w->findChild<CTextSlider*>(QLatin1String(r.slider));
        ASSERT_TRUE(label && slider) << r.label;
        EXPECT_EQ(label->text(), QLatin1String(r.text)) << r.label;
        EXPECT_EQ(addressOf(slider), QLatin1String(r.address)) << r.slider;
        EXPECT_EQ(label->parentWidget(), slider->parentWidget()) << r.label;
        EXPECT_EQ(label->pos(), slider->pos() - QPoint(5, 16)) << r.label;
    }
    // A few places the layout leaves out on purpose.
    auto xj = make(kBoards[6]);
    EXPECT_EQ(xj->findChild<QLabel*>(QStringLiteral("textLabel65"))->pos(), QPoint(325, 254))
        << "breath mode alone at the foot of column 3";
    auto sw = make(kBoards[2]);
    EXPECT_EQ(sw->findChild<QLabel*>(QStringLiteral("textLabel56"))->pos(), QPoint(170, 125));
}

// The amplitude envelope's release time keeps the parameter model's
// spelling, "TIme", and binds.
TEST(FenwickQM, ReleaseTimeBindsWithTheModelsSpelling)
{
    testsupport::CoreRig core;
    ASSERT_TRUE(core.ready());
    auto w = make(kBoards[0]);
    core.voiceData()->selectPluginBoard(0, false);
    ASSERT_EQ(ext(w.get())->setMemAPI(core.memAPI()), S_OK);
    auto* slider = w->findChild<CTextSlider*>(QStringLiteral("cTextSlider83"));
    auto* fader = w->findChild<CFader*>(QStringLiteral("cFader84"));
    ASSERT_TRUE(slider && fader);
    EXPECT_EQ(addressOf(slider), QStringLiteral("FEkPluginNativeQM/kPlgNtvQMAMPEGReleaseTIme"));
    EXPECT_TRUE(slider->isConnected());
    EXPECT_TRUE(fader->isConnected());

    // Both show the one parameter: moving the fader renews the value text.
    const int next = fader->value() < fader->maxValue() ? fader->value() + 1 : fader->value() - 1;
    QString expected;
    core.memAPI()->MAPI_valueText(static_cast<short>(slider->middle() + slider->channelBase()), 0, &expected, nullptr,
                                  next, 0, static_cast<short>(slider->high()), static_cast<short>(slider->low()));
    fader->setValue(next);
    EXPECT_TRUE(QTest::qWaitFor([&] { return slider->valueText() == expected; }, 3000))
        << slider->valueText().toStdString() << " / " << expected.toStdString();
}

// The two drum-kit boards are one form: equal object names, places and
// texts; only the caption, the first page's title and the block differ.
TEST(FenwickDrumKits, SwAndUvAreOneForm)
{
    auto sw = make(kBoards[2]);
    auto uv = make(kBoards[4]);
    const auto a = sw->findChildren<QWidget*>();
    const auto b = uv->findChildren<QWidget*>();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 96);
    for (int i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i]->objectName().toStdString());
        EXPECT_EQ(a[i]->objectName(), b[i]->objectName());
        EXPECT_STREQ(a[i]->metaObject()->className(), b[i]->metaObject()->className());
        EXPECT_EQ(a[i]->geometry(), b[i]->geometry());
        if (auto* la = qobject_cast<QLabel*>(a[i])) {
            EXPECT_EQ(la->text(), qobject_cast<QLabel*>(b[i])->text());
        }
        if (!addressOf(a[i]).isEmpty()) {
            EXPECT_TRUE(addressOf(a[i]).startsWith(QLatin1String("FEkPluginNativeSW/kPlgNtvSW")));
            EXPECT_EQ(QString(addressOf(a[i])).replace(QLatin1String("SW"), QLatin1String("UV")), addressOf(b[i]));
        }
    }
    auto* ta = sw->findChild<QTabWidget*>(QStringLiteral("tabWidget2"));
    auto* tb = uv->findChild<QTabWidget*>(QStringLiteral("tabWidget2"));
    EXPECT_EQ(ta->tabText(0), QStringLiteral("Fenwick-SW NATIVE PARAMETER"));
    EXPECT_EQ(tb->tabText(0), QStringLiteral("Fenwick-UV NATIVE PARAMETER"));
    EXPECT_EQ(ta->tabText(1), tb->tabText(1));
    EXPECT_EQ(uv->windowTitle(), QStringLiteral("Fenwick-UV Native Parameter"));
}

// A board dialog made without an object name bears its class name, which
// the document's registry does not know: its close changes no slot, not
// even that of its board's registered dialog. A named dialog's close clears
// its own board's slot alone.
TEST(FenwickClose, OnlyANamedDialogClearsItsBoardsSlot)
{
    testsupport::CoreRig core;
    ASSERT_TRUE(core.ready());
    IHalvarVoiceData* data = core.voiceData();
    auto open = [&](const Board& b, const char* name) {
        std::unique_ptr<QWidget> w(b.make(name));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(ext(w.get())->setMemAPI(core.memAPI()), S_OK);
        w->show();
        return w;
    };
    // With only `b`'s slot in use, the registry hands back its dialog and
    // closes nothing: a look that changes no slot.
    auto registeredFor = [&](const Board& b) {
        testsupport::RecordingServices probe;
        QWidget* w = data->NP_closeAllButOneNativeParamsDialog(boardName(b), false, &probe);
        EXPECT_TRUE(probe.closed.isEmpty());
        return w;
    };

    for (const Board& b : kBoards) {
        SCOPED_TRACE(boardName(b).toStdString());
        auto named = open(b, caption(b).toLatin1().constData());
        data->NP_setCurrentNativeParamsEditor(boardName(b), named.get());

        auto unnamed = open(b, nullptr);
        EXPECT_EQ(unnamed->objectName(), QStringLiteral("Fenwick") + QLatin1String(b.letters));
        EXPECT_TRUE(unnamed->close());
        EXPECT_EQ(registeredFor(b), named.get());

        EXPECT_TRUE(named->close());
        EXPECT_FALSE(data->NP_anyPluginNativeParamsDialogsOpen());
    }

    // Two boards registered: closing one leaves the other's slot.
    const Board& qm = kBoards[0];
    const Board& tz = kBoards[3];
    auto first = open(qm, caption(qm).toLatin1().constData());
    auto second = open(tz, caption(tz).toLatin1().constData());
    data->NP_setCurrentNativeParamsEditor(boardName(qm), first.get());
    data->NP_setCurrentNativeParamsEditor(boardName(tz), second.get());
    EXPECT_TRUE(second->close());
    EXPECT_EQ(registeredFor(qm), first.get());
}

// Without a memory API a dialog is never shown and goes on the next pass
// of the event loop.
TEST(FenwickExecute, WithoutAMemoryApiTheDialogGoesUnshown)
{
    QPointer<QWidget> w(kBoards[1].make(caption(kBoards[1]).toLatin1().constData()));
    EXPECT_EQ(ext(w)->execute(), S_OK);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }, 3000));
}

} // namespace
