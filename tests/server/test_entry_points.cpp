// The component server's exports: class objects, unloading, registration.

#include <ServerIds.h>
#include <ServerModule.h>

#include <com/ole.h>
#include <com/stream.h>
#include <registry/registry.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Calls the module's exported functions directly and checks their return codes, out pointers and
// reference counts. The plain tests cover the class factories and the unload answer. Those on this
// fixture point Registry at an ini file in a temporary folder, run the register and unregister
// exports and read the keys back. That file path outlives a single test, so it is set before each
// test and reset after it.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test registers anything
        // before the path has been redirected.
        ASSERT_TRUE(m_dir.isValid());
        Registry::setFilePath(m_dir.filePath(QStringLiteral("registry.ini")));
    }
    void TearDown() override { Registry::setFilePath(QString()); }

    QString classKey(const GUID& clsid) const
    {
        return QStringLiteral("HKEY_CLASSES_ROOT\\CLSID\\") + guidToString(clsid);
    }
    QString pluginKey() const
    {
        return QString::fromLatin1(kHostPluginsKey) + QLatin1Char('\\') + guidToString(CLSID_GenericEditor);
    }

    // Destroyed with the fixture object, which happens after TearDown, so the path is reset before
    // the folder is deleted.
    QTemporaryDir m_dir;
};

} // namespace

TEST(EntryPoints, UnknownClassIdGetsNoFactory)
{
    const GUID other = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
    // Starts non-null on purpose: the null check below then passes only if the failing call
    // cleared the pointer itself.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(DllGetClassObject(other, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
}

TEST(EntryPoints, FactoriesAnswerOnlyTheirOwnInterfaces)
{
    for (const GUID& clsid : {GUID(CLSID_GenericEditor), GUID(CLSID_GenericEditorPropertyPage)}) {
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(DllGetClassObject(clsid, IID_IPropertyPage, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);

        IClassFactory* factory = nullptr;
        ASSERT_EQ(DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        ASSERT_NE(factory, nullptr);
        void* unknown = nullptr;
        EXPECT_EQ(factory->QueryInterface(IID_IUnknown, &unknown), S_OK);
        // COM identity compares IUnknown pointers. The cast goes through IUnknown first because a
        // void pointer comparison makes no base class adjustment.
        EXPECT_EQ(unknown, static_cast<void*>(static_cast<IUnknown*>(factory)));
        // DllGetClassObject gave one reference and the query a second, so this release goes from 2
        // to 1 and the factory can still be used.
        EXPECT_EQ(factory->Release(), 1u);
        out = reinterpret_cast<void*>(0x1);
        // A refused query must not add a reference, or the last release below would return 1
        // instead of 0.
        EXPECT_EQ(factory->QueryInterface(IID_IPersistStream, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
        // The query's reference was the only one left: this frees it.
        EXPECT_EQ(factory->Release(), 0u);
    }
}

TEST(EntryPoints, LockServerKeepsTheModuleLoaded)
{
    // Nothing earlier in the process may have left an object or a lock behind, otherwise the
    // S_FALSE below would not show the effect of this lock.
    ASSERT_EQ(DllCanUnloadNow(), S_OK);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(DllGetClassObject(CLSID_GenericEditor, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    factory->LockServer(TRUE);
    // With the factory reference given back, the lock alone has to account for the S_FALSE that
    // follows.
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    // The unlock goes through a newly requested factory, so the lock has to be counted for the
    // module and not for one factory pointer.
    ASSERT_EQ(DllGetClassObject(CLSID_GenericEditor, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    factory->LockServer(FALSE);
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(RegistryTest, RegistrationWritesTheClassesAndThePluginKey)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);

    const QString editor = classKey(CLSID_GenericEditor);
    EXPECT_EQ(Registry::value(editor).toString(), "Corliss (Voice) Editor");
    EXPECT_EQ(Registry::value(editor + "\\InprocServer32").toString(), ServerModule::filePath());
    EXPECT_EQ(Registry::value(editor + "\\InprocServer32", "ThreadingModel").toString(), "Both");
    // The comparisons above would also hold for a wrong path used on both sides; this shows that
    // the path names a real file.
    EXPECT_TRUE(QFile::exists(ServerModule::filePath()));

    const QString page = classKey(CLSID_GenericEditorPropertyPage);
    EXPECT_EQ(Registry::value(page).toString(), "Property Page for Corliss (Voice)");
    EXPECT_EQ(Registry::value(page + "\\InprocServer32").toString(), ServerModule::filePath());
    EXPECT_EQ(Registry::value(page + "\\InprocServer32", "ThreadingModel").toString(), "Apartment");

    QStringList names = Registry::valueNames(pluginKey());
    // Sorted so that the comparison does not depend on the order in which the registry lists its
    // values.
    names.sort();
    EXPECT_EQ(names, QStringList({"KIVO_KEY_PLUGIN_NAME", "KIVO_KEY_TYPE"}));
    EXPECT_EQ(Registry::value(pluginKey(), "KIVO_KEY_TYPE").toUInt(), 10818u);
    EXPECT_EQ(Registry::value(pluginKey(), "KIVO_KEY_PLUGIN_NAME").toString(), "Corliss (Voice)");

    // Registering again changes nothing.
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(Registry::valueNames(pluginKey()).size(), 2);
}

TEST_F(RegistryTest, UnregistrationRemovesEveryKeyAndFailsWithoutThePluginKey)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_FALSE(Registry::keyExists(pluginKey()));
    EXPECT_FALSE(Registry::keyExists(classKey(CLSID_GenericEditor)));
    EXPECT_FALSE(Registry::keyExists(classKey(CLSID_GenericEditorPropertyPage)));

    // With the plug-in key already gone the class keys stay.
    ASSERT_EQ(DllRegisterServer(), S_OK);
    // Only the plug-in key goes, so the two class keys are still there when unregistration starts.
    ASSERT_TRUE(Registry::removeKey(pluginKey()));
    EXPECT_EQ(DllUnregisterServer(), SELFREG_E_CLASS);
    EXPECT_TRUE(Registry::keyExists(classKey(CLSID_GenericEditor)));
}

TEST_F(RegistryTest, RegistrationThatCannotBeStoredFails)
{
    // A registry file below a plain file can never be written.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    // Opening for writing creates the empty file, which then stands where the registry path needs
    // a folder.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Registry::setFilePath(blocker + QStringLiteral("/registry.ini"));
    EXPECT_EQ(DllRegisterServer(), SELFREG_E_CLASS);
}
