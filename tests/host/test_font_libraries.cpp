// The one font-library folder the module is handed: a library folder itself when it alone holds
// every library the module sees, else a private folder of links to both, made for the run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "host/font/font_libraries.h"

namespace {

class FontLibraryFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(runtime()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime()));
    }
    void TearDown() override { qunsetenv("XDG_RUNTIME_DIR"); }

    QString runtime() const { return dir.filePath("runtime"); }
    QString user() const { return dir.filePath("user"); }
    QString packaged() const { return dir.filePath("packaged"); }
    void library(const QString& root, const QString& name) { ASSERT_TRUE(QDir().mkpath(root + '/' + name)); }
    QStringList runtimeEntries() const { return QDir(runtime()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FontLibraryFolder, OneFolderHoldingEveryLibraryIsHandedOverAsItIs)
{
    struct Case {
        const char* what;
        QStringList user;     // libraries in the user's folder; "-" for no folder at all
        QStringList packaged; // the same for the packaged one
        const char* handed;   // "user", "packaged", or "links"
    } cases[] = {
        {"no user's library", {"-"}, {"Material Icons", "Glyphicons Halflings"}, "packaged"},
        {"an empty user's library", {}, {"Material Icons"}, "packaged"},
        {"every packaged one hidden by the user's", {"Material Icons", "Mine"}, {"Material Icons"}, "user"},
        {"no packaged library", {"Mine"}, {"-"}, "user"},
        {"neither", {"-"}, {"-"}, "user"},
        {"both add libraries", {"Mine"}, {"Material Icons"}, "links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(user()).removeRecursively() && QDir(packaged()).removeRecursively());
        for (const auto& [root, names] : {std::pair{user(), c.user}, std::pair{packaged(), c.packaged}}) {
            if (names == QStringList{"-"})
                continue;
            ASSERT_TRUE(QDir().mkpath(root));
            for (const QString& name : names)
                library(root, name);
        }
        {
            FontLibraries libraries(user(), packaged());
            const QString handed = libraries.moduleFolder();
            ASSERT_TRUE(handed.endsWith('/'));
            const QString expected = c.handed == std::string("user")       ? user() + '/'
                                     : c.handed == std::string("packaged") ? packaged() + '/'
                                                                           : QString();
            if (!expected.isEmpty()) {
                EXPECT_EQ(handed, expected);
                EXPECT_TRUE(runtimeEntries().isEmpty()) << runtimeEntries().join(", ").toStdString();
                continue;
            }
            // The links name every library the module sees, and lead to the folders of them.
            EXPECT_TRUE(handed.startsWith(runtime() + "/qnhost-fonts-")) << handed.toStdString();
            EXPECT_EQ(QDir(handed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      (QStringList{"Material Icons", "Mine"}));
            EXPECT_EQ(QFileInfo(handed + "Mine").symLinkTarget(), user() + "/Mine");
        }
        EXPECT_TRUE(runtimeEntries().isEmpty()) << "the folder of links outlives the run";
    }
}

// serve and the property sheet look again: a library added meanwhile is seen, whichever folder
// was handed over before.
TEST_F(FontLibraryFolder, ALibraryAddedMeanwhileIsSeenAfterARefresh)
{
    library(packaged(), "Material Icons");
    FontLibraries libraries(user(), packaged());
    EXPECT_EQ(libraries.moduleFolder(), packaged() + '/');

    library(user(), "Mine");
    EXPECT_EQ(libraries.moduleFolder(), packaged() + '/') << "unchanged until refreshed";
    libraries.refresh();
    const QString links = libraries.moduleFolder();
    EXPECT_TRUE(links.startsWith(runtime() + "/qnhost-fonts-")) << links.toStdString();
    EXPECT_TRUE(QFileInfo(links + "Mine").isSymLink());
    EXPECT_TRUE(QFileInfo(links + "Material Icons").isSymLink());

    ASSERT_TRUE(QDir(packaged() + "/Material Icons").removeRecursively());
    libraries.refresh();
    EXPECT_EQ(libraries.moduleFolder(), user() + '/');
    EXPECT_TRUE(runtimeEntries().isEmpty()) << "links no longer needed are removed at once";
}
