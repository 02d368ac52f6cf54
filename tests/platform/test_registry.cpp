/*
 * Exercises the registry, which is kept in an ordinary file, through its static functions. The
 * file path is state shared by the whole process, so both tests point it into a temporary
 * directory and undo their choice at the end.
 */
#include <registry/registry.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Registry, KeysValuesAndRemoval)
{
    QTemporaryDir tmp;
    Registry::setFilePath(tmp.filePath("registry.ini"));
    const QString clsid = "HKEY_CLASSES_ROOT\\CLSID\\{28EFD41C-40C0-48C4-AF8C-30B827B509EB}";

    EXPECT_FALSE(Registry::keyExists(clsid));
    ASSERT_TRUE(Registry::setDefault(clsid, "Generic Editor"));
    ASSERT_TRUE(Registry::setDefault(clsid + "\\InprocServer32", "/opt/x/lib.so"));
    ASSERT_TRUE(Registry::setValue(clsid + "\\InprocServer32", "ThreadingModel", "Apartment"));

    EXPECT_TRUE(Registry::keyExists(clsid));
    EXPECT_EQ(Registry::value(clsid).toString(), "Generic Editor");
    EXPECT_EQ(Registry::value(clsid + "\\InprocServer32").toString(), "/opt/x/lib.so");
    EXPECT_EQ(Registry::value(clsid + "\\InprocServer32", "ThreadingModel").toString(), "Apartment");
    EXPECT_EQ(Registry::subKeys("HKEY_CLASSES_ROOT\\CLSID"),
              QStringList({"{28EFD41C-40C0-48C4-AF8C-30B827B509EB}"}));
    // The default value is listed too, under an empty name ahead of the named one.
    EXPECT_EQ(Registry::valueNames(clsid + "\\InprocServer32"), QStringList({QString(), "ThreadingModel"}));
    // A missing key yields the caller's fallback, here 7.
    EXPECT_EQ(Registry::value("HKEY_CLASSES_ROOT\\Nothing", "x", 7).toInt(), 7);

    ASSERT_TRUE(Registry::removeKey(clsid));
    EXPECT_FALSE(Registry::keyExists(clsid));
    // Removing a key takes its subkeys along.
    EXPECT_FALSE(Registry::keyExists(clsid + "\\InprocServer32"));
    // The temporary directory is deleted when this scope ends, so the path must not stay in force
    // for later tests.
    Registry::setFilePath(QString());
}

TEST(Registry, EnvironmentChoosesTheFile)
{
    QTemporaryDir tmp;
    qputenv("CORLISS_REGISTRY_FILE", tmp.filePath("env.ini").toLocal8Bit());
    // A non-fatal check, so that the variable is removed below even when it fails.
    EXPECT_EQ(Registry::filePath(), tmp.filePath("env.ini"));
    qunsetenv("CORLISS_REGISTRY_FILE");
}
