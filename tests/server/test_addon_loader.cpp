// Loading add-ons from a folder, and the add-on protocol across two real
// shared libraries.

#include <AddOnLoader.h>
#include <CUserInterfaceServer.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <memory>

namespace {
QStringList g_released;
} // namespace

extern "C" CORLISS_EXPORT void corliss_fixture_plugin_released(const char* name)
{
    g_released << QString::fromLatin1(name);
}

namespace {

QString fixture(const char* name)
{
    return QDir(qEnvironmentVariable("CORLISS_SERVER_FIXTURES"))
        .filePath(QStringLiteral("lib%1.so").arg(QLatin1String(name)));
}

bool isLoaded(const QString& path)
{
    void* h = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!h)
        return false;
    ::dlclose(h);
    return true;
}

// A folder laid out as the component finds its add-ons, with libraries
// that must not be kept beside the ones that must.
class AddOnFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir d(m_dir.path());
        ASSERT_TRUE(d.mkdir(QStringLiteral("e_sub")));
        copy("fixture_noexport", QStringLiteral("a_noexport.so"));
        copy("fixture_alpha", QStringLiteral("B_alpha.so"));
        copy("fixture_nullfactory", QStringLiteral("c_null.so"));
        write(QStringLiteral("d_garbage.so"), "not a library");
        copy("fixture_beta", QStringLiteral("e_sub/f_beta.SO"));
        copy("fixture_alpha", QStringLiteral("g_alpha.so.txt"));
        g_released.clear();
    }

    void copy(const char* name, const QString& to)
    {
        ASSERT_TRUE(QFile::copy(fixture(name), m_dir.filePath(to))) << name;
    }
    void write(const QString& to, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(to));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

struct AddOnList {
    QList<TAddOnDescriptor*> items;
    ~AddOnList() { qDeleteAll(items); }
};

} // namespace

TEST_F(AddOnFolder, KeepsOnlyLibrariesWhoseFactoryAnswers)
{
    AddOnList list{AddOnLoader::loadFolder(m_dir.path())};
    ASSERT_EQ(list.items.size(), 2);
    // Listing order: names ignoring case, a subfolder's entries where it falls.
    EXPECT_EQ(list.items[0]->library->fileName(), path("B_alpha.so"));
    EXPECT_EQ(list.items[0]->directory.path(), QDir(m_dir.path()).absolutePath());
    EXPECT_EQ(list.items[1]->library->fileName(), path("e_sub/f_beta.SO"));
    EXPECT_EQ(list.items[1]->directory.path(), QDir(path("e_sub")).absolutePath());
    for (TAddOnDescriptor* a : list.items) {
        EXPECT_TRUE(a->id.isNull());
        ASSERT_NE(a->plugin, nullptr);
    }

    // Libraries without the export, or whose factory gave nothing, are gone.
    EXPECT_FALSE(isLoaded(path("a_noexport.so")));
    EXPECT_FALSE(isLoaded(path("c_null.so")));
    EXPECT_TRUE(isLoaded(path("B_alpha.so")));

    // Deleting a record releases its plug-in; the library stays loaded for
    // the rest of the process.
    const QString alpha = path("B_alpha.so");
    delete list.items.takeFirst();
    EXPECT_EQ(g_released, QStringList({"fixture_alpha"}));
    EXPECT_TRUE(isLoaded(alpha));
}

// Two components of one process load the same add-on files.
TEST_F(AddOnFolder, AComponentThatGoesLeavesTheOthersAddOnsWorking)
{
    auto first = std::make_unique<AddOnList>();
    first->items = AddOnLoader::loadFolder(m_dir.path());
    AddOnList second{AddOnLoader::loadFolder(m_dir.path())};
    ASSERT_EQ(first->items.size(), 2);
    ASSERT_EQ(second.items.size(), 2);
    first.reset();
    EXPECT_TRUE(isLoaded(path("B_alpha.so")));
    EXPECT_TRUE(isLoaded(path("e_sub/f_beta.SO")));
    ASSERT_TRUE(isLoaded(path("B_alpha.so"))) << "the second component's code is gone";
    EXPECT_EQ(second.items[0]->plugin->editorCount(nullptr), 1);
    std::unique_ptr<QWidget> w(second.items[0]->plugin->createEditor(1, nullptr));
    EXPECT_NE(w, nullptr);
}

TEST_F(AddOnFolder, TextIsDrawnAfterEveryComponentWent)
{
    QString face;
    {
        AddOnList list{AddOnLoader::loadFolder(m_dir.path())};
        ASSERT_FALSE(list.items.isEmpty());
        std::unique_ptr<QWidget> w(list.items[0]->plugin->createEditor(1, nullptr));
        ASSERT_NE(w, nullptr);
        EXPECT_GT(QFontMetrics(w->font()).horizontalAdvance(QStringLiteral("Volume")), 0);
        face = w->font().toString();
    }
    // The font cache still holds the face the add-on's window named: looking
    // the same face up again reads that name.
    QFont same;
    ASSERT_TRUE(same.fromString(face));
    EXPECT_GT(QFontMetrics(same).horizontalAdvance(QStringLiteral("Volume")), 0);
}

TEST_F(AddOnFolder, AFolderWithoutAddOnsGivesAnEmptyList)
{
    QTemporaryDir empty;
    ASSERT_TRUE(QFile::copy(fixture("fixture_noexport"), empty.filePath("x.so")));
    EXPECT_TRUE(AddOnLoader::loadFolder(empty.path()).isEmpty());
    EXPECT_TRUE(AddOnLoader::loadFolder(empty.filePath("missing")).isEmpty());
    EXPECT_TRUE(AddOnLoader::loadFolder(QString()).isEmpty());
}

TEST_F(AddOnFolder, EditorWindowsCastAcrossLibraries)
{
    AddOnList list{AddOnLoader::loadFolder(m_dir.path())};
    ASSERT_FALSE(list.items.isEmpty());
    IGenericEditorPluginInterface* plugin = list.items[0]->plugin;

    void* same = nullptr;
    ASSERT_EQ(plugin->QueryInterface(IID_IGenericEditorPluginInterface, &same), S_OK);
    EXPECT_EQ(same, plugin);
    plugin->Release();

    ASSERT_EQ(plugin->editorCount(nullptr), 1);
    TEditorDescriptor* d = plugin->editorDescriptor(1, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->order, 2100);
    EXPECT_EQ(d->flags, TEditorDescriptor::SingleInstance);
    EXPECT_EQ(plugin->freeEditorDescriptor(d), S_OK);

    // The window is made in the add-on; the server finds its interfaces by
    // dynamic_cast in its own library.
    std::unique_ptr<QWidget> window(plugin->createEditor(1, nullptr));
    ASSERT_NE(window, nullptr);
    IPersistPrivateData* data = CUserInterfaceServer::privateDataOf(window.get());
    ASSERT_NE(data, nullptr);
    QVariant v;
    EXPECT_EQ(data->getPrivateData(&v), S_OK);
    EXPECT_EQ(v.toString(), "fixture_alpha");
    IEditorExtensions* ext = CUserInterfaceServer::extensionsOf(window.get());
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext, plugin->editorExtensions(window.get(), nullptr));
    IGenericEditorPluginInterface* owner = nullptr;
    EXPECT_EQ(ext->plugin(&owner), S_OK);
    EXPECT_EQ(owner, plugin);
}
