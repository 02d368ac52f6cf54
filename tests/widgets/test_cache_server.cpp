// The window-level data cache and the knob's use of its caption.

#include "widget_test_support.h"

#include <CDial.h>
#include <TCacheServer.h>

#include <QPixmapCache>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace widget_test;

namespace {

// Checks how a window lets its child controls share data by key, and how dials use the window's
// caption to share finished pictures. CountedData reports each deletion through a counter owned by
// the test, which makes visible what shareData does with a duplicate. ServerWindow is both the
// widget and the cache, so the search through a control's ancestors can find it. The dial test
// then goes through QPixmapCache, which is common to the whole process.
struct CountedData : TCachedData {
    explicit CountedData(int* deaths) : deaths(deaths) {}
    ~CountedData() override { ++*deaths; }
    int* deaths;
};

class ServerWindow : public QWidget, public TCacheServer {
public:
    // The window owns the shared entries. The derived destructor's body runs before the bases go,
    // so m_map still exists here.
    ~ServerWindow() override { qDeleteAll(m_map); }
    int entries() const { return m_map.size(); }
};

TEST(CacheServer, SecondDataOfAKeyIsReplacedByTheFirst)
{
    ServerWindow server;
    int deaths = 0;
    auto* first = new CountedData(&deaths);
    first->key = "button";
    EXPECT_EQ(server.shareData("button", first), first);
    EXPECT_TRUE(first->key.isNull()) << "the map keeps its own copy of the key";
    EXPECT_EQ(first->refCount, 1);

    auto* second = new CountedData(&deaths);
    // The caller must go on with the returned pointer, because the object it passed in is already
    // deleted when the call returns.
    EXPECT_EQ(server.shareData("button", second), first);
    EXPECT_EQ(deaths, 1) << "the second one was deleted";
    EXPECT_EQ(first->refCount, 2);

    auto* other = new CountedData(&deaths);
    EXPECT_EQ(server.shareData("other", other), other);
    EXPECT_EQ(server.entries(), 2);
    EXPECT_EQ(server.shareData("x", nullptr), nullptr);
}

TEST(CacheServer, NearestAncestorIsFound)
{
    ServerWindow outer;
    auto* inner = new ServerWindow;
    inner->setParent(&outer);
    auto* plain = new QWidget(inner);
    auto* leaf = new QWidget(plain);
    QWidget* found = nullptr;
    EXPECT_EQ(TCacheServer::nearest(leaf, &found), static_cast<TCacheServer*>(inner));
    EXPECT_EQ(found, inner);
    // The search starts at the parent: inner is a server itself, yet outer is the answer.
    EXPECT_EQ(TCacheServer::nearest(inner, &found), static_cast<TCacheServer*>(&outer));
    EXPECT_EQ(TCacheServer::nearest(&outer, &found), nullptr);
    // A failed search also clears the found widget, so no earlier result remains in it.
    EXPECT_EQ(found, nullptr);
}

TEST(CacheServer, DialsOfOneWindowShareThePictureOfAFrame)
{
    // Pictures left by earlier tests in this process could otherwise satisfy the lookup below.
    QPixmapCache::clear();
    ServerWindow window;
    window.setWindowTitle("Element");
    window.resize(100, 50);
    auto make = [&](int x) {
        auto* d = new CDial(&window);
        d->move(x, 0);
        d->setRange(0, 3);
        d->setnSubImages(4);
        // Each dial gets a pixmap built separately, so equal picture keys later can't come from a
        // common source image.
        d->setCombinedImage(combinedImage(1, 4, QSize(10, 10)));
        d->setValue(1);
        return d;
    };
    CDial* a = make(0);
    CDial* b = make(20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(a->cacheKey(), "Elementferrow_tlm21-CDial-1");
    QPixmap cached;
    ASSERT_TRUE(QPixmapCache::find(a->cacheKey(), &cached));
    // Equal QPixmap cache keys mean that both dials hold the same pixmap data, not just pictures
    // that look alike.
    EXPECT_EQ(a->backgroundPicture().cacheKey(), b->backgroundPicture().cacheKey());

    // A highlighted picture never enters the cache under the frame's key.
    a->clearFocus();
    a->setFocusColor(QColor(155, 255, 255));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    a->setFocus();
    QTRY_VERIFY(a->hasFocus());
    // The entry is fetched again while the dial is highlighted: the cached frame must still have
    // its plain colour, although the dial's own picture has changed.
    ASSERT_TRUE(QPixmapCache::find(a->cacheKey(), &cached));
    EXPECT_EQ(cached.toImage().pixel(5, 5), frameColour(0, 1).rgb());
    EXPECT_NE(a->backgroundPicture().toImage().pixel(5, 5), frameColour(0, 1).rgb());

    // No caption, or no server: no key.
    window.setWindowTitle(QString());
    EXPECT_TRUE(a->cacheKey().isEmpty());
    // A dial without a parent has no ancestor that could be a server.
    CDial lone;
    EXPECT_TRUE(lone.cacheKey().isEmpty());
}

TEST(CacheServer, DummyStartsAtZero)
{
    CDummy d;
    EXPECT_EQ(d.m_value, 0);
}

} // namespace
