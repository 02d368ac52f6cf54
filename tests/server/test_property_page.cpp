// The property page inside a host widget: one window per activation, the
// show commands, the size, and the parked workspace after Deactivate.

#include <CUserInterfaceServer.h>
#include <CompIMPInitialise.h>
#include <CompIPropertyPage.h>
#include <ServerIds.h>
#include <ServerModule.h>

#include <CAppServer.h>
#include <com/ole.h>

#include <QDeadlineTimer>
#include <thread>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

IUnknown* withoutCore()
{
    return nullptr;
}

template <class T>
T* create(const GUID& clsid, const IID& iid)
{
    IClassFactory* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    void* p = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, iid, &p), S_OK);
    factory->Release();
    return static_cast<T*>(p);
}

// The module without add-ons and without a core while it lives.
struct BareModule {
    BareModule()
    {
        ServerModule::setAddOnFolder(noAddOns.path());
        ServerModule::setMemAPIFactory(withoutCore);
    }
    ~BareModule()
    {
        ServerModule::setMemAPIFactory(nullptr);
        ServerModule::setAddOnFolder(QString());
    }
    QTemporaryDir noAddOns;
};

} // namespace

TEST(PropertyPage, LivesInTheHostWidgetAndParksTheWorkspace)
{
    BareModule module;
    auto* component = create<IMPInitialise>(CLSID_GenericEditor, IID_IMPInitialise);
    auto* server = dynamic_cast<CompIMPInitialise*>(component);
    ASSERT_NE(server, nullptr);
    auto* page = create<IPropertyPage>(CLSID_GenericEditorPropertyPage, IID_IPropertyPage);
    ASSERT_NE(page, nullptr);

    PROPPAGEINFO info{};
    EXPECT_EQ(page->GetPageInfo(nullptr), E_INVALIDARG);
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_EQ(qstringFromOle(info.pszTitle), "Corliss (Voice)");
    EXPECT_EQ(info.size.cx, 996);
    EXPECT_EQ(info.size.cy, 716);
    for (LPOLESTR s : {info.pszTitle, info.pszDocString, info.pszHelpFile})
        CoTaskMemFree(s);

    QWidget host;
    host.resize(640, 480);
    host.show();
    IUnknown* objects[1] = {component};
    EXPECT_EQ(page->SetObjects(1, objects), S_OK);
    const RECT rect{0, 0, 640, 480};
    ASSERT_EQ(page->Activate(reinterpret_cast<HWND>(host.winId()), &rect, FALSE), S_OK);
    auto* impl = dynamic_cast<CompIPropertyPage*>(page);
    ASSERT_NE(impl, nullptr);
    QWidget* window = impl->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(host.isAncestorOf(window));
    QWidget* workspace = server->workspace();
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(workspace->objectName(), "Corliss (Voice)");
    // A second Activate makes no second window.
    EXPECT_EQ(page->Activate(reinterpret_cast<HWND>(host.winId()), &rect, FALSE), S_OK);
    EXPECT_EQ(impl->window(), window);

    EXPECT_EQ(page->Show(7), E_INVALIDARG);
    EXPECT_EQ(page->Show(SW_SHOW), S_OK);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(page->Show(SW_HIDE), S_OK);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(page->Show(SW_SHOWNORMAL), S_OK);

    const RECT smaller{0, 0, 600, 400};
    EXPECT_EQ(page->Move(&smaller), S_OK);
    EXPECT_EQ(server->editorSize(), QSize(600, 400));
    EXPECT_EQ(window->size(), QSize(600, 400));

    EXPECT_EQ(page->Deactivate(), S_OK);
    EXPECT_EQ(impl->window(), nullptr);
    // Parked, not destroyed: the next activation finds it again.
    ASSERT_EQ(server->workspace().data(), workspace);
    // On the window manager's hidden parking widget.
    ASSERT_NE(workspace->parentWidget(), nullptr);
    EXPECT_EQ(workspace->parentWidget(), server->userInterfaceServer()->parkingWidget());
    EXPECT_TRUE(workspace->parentWidget()->isHidden());
    EXPECT_EQ(page->Show(SW_SHOW), E_UNEXPECTED);
    EXPECT_EQ(page->TranslateAccelerator(nullptr), E_NOTIMPL);

    EXPECT_EQ(page->Release(), 0u);
    component->Release();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

namespace {
long appServerUses()
{
    CAppServer& s = CAppServer::Instance();
    const long n = s.usageCount() - 1;
    s.release();
    return n;
}
} // namespace

TEST(PropertyPage, LastReleaseOnAHostThreadThatGivesUpWaitingLeavesThePageToItsQueuedRemoval)
{
    BareModule module;
    auto* component = create<IMPInitialise>(CLSID_GenericEditor, IID_IMPInitialise);
    auto* page = create<IPropertyPage>(CLSID_GenericEditorPropertyPage, IID_IPropertyPage);
    ASSERT_NE(page, nullptr);
    QWidget host;
    host.resize(320, 240);
    host.show();
    IUnknown* objects[1] = {component};
    page->SetObjects(1, objects);
    const RECT rect{0, 0, 320, 240};
    ASSERT_EQ(page->Activate(reinterpret_cast<HWND>(host.winId()), &rect, FALSE), S_OK);
    auto* impl = dynamic_cast<CompIPropertyPage*>(page);
    ASSERT_NE(impl, nullptr);
    ASSERT_NE(impl->window(), nullptr);
    impl->setRemovalTimeout(20);
    const long uses = appServerUses();

    // The GUI thread is busy (it waits for the host thread), so the host
    // thread's wait for the removal runs out.
    std::thread hostThread([&] { page->Release(); });
    hostThread.join();
    // The queued removal still holds the page.
    EXPECT_EQ(appServerUses(), uses);
    // Once the GUI thread gets to it, the window goes and then the page.
    QDeadlineTimer deadline(5000);
    while (appServerUses() == uses && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(appServerUses(), uses - 1);
    component->Release();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
