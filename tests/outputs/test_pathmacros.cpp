// Path macros of stored template paths.
#include "outputs/pathmacros.h"

#include <gtest/gtest.h>

using namespace nolt;

TEST(PathMacros, CollapseAndExpandRoundTrip)
{
    const PathMacroFolders folders{"/opt/nolt", "/home/u/data"};
    struct Case {
        QString path;
        QString collapsed;
    } cases[] = {
        {"/opt/nolt/templates/a.xlt", "%app_path%/templates/a.xlt"},
        {"/home/u/data/b.xlt", "%db_path%/b.xlt"},
        {"/elsewhere/c.xlt", "/elsewhere/c.xlt"},
        // A folder whose name only begins like a macro folder stays whole.
        {"/home/u/data-templates/d.xlt", "/home/u/data-templates/d.xlt"},
        {"/opt/nolt2/e.xlt", "/opt/nolt2/e.xlt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollapsePathMacros(c.path, folders), c.collapsed);
        EXPECT_EQ(ExpandPathMacros(c.collapsed, folders), c.path);
    }
    // Found by fuzzing: the data folder's text inside a path (here below the
    // program folder) was collapsed too and came back with a "/" appended.
    const PathMacroFolders top{"/a", "/b"};
    for (const QString& path : {QStringLiteral("/a/b"), QStringLiteral("/x/b"), QStringLiteral("/x/b/y.xlt")})
        EXPECT_EQ(ExpandPathMacros(CollapsePathMacros(path, top), top), path) << path.toStdString();
    EXPECT_EQ(CollapsePathMacros(QStringLiteral("/a/b"), top), QStringLiteral("%app_path%/b"));
    // Stored on Windows with a backslash after the macro: still the file.
    EXPECT_EQ(ExpandPathMacros("%app_path%\\templates\\a.xlt", folders), "/opt/nolt/templates/a.xlt");
    // Without a data folder the macro expands to nothing.
    EXPECT_EQ(ExpandPathMacros("%db_path%x.xlt", PathMacroFolders{"/opt/nolt", ""}), "x.xlt");
}
