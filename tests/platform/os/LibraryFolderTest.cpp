/*
 * Tests how the platform library finds its install folder and joins Windows-style relative paths
 * onto it. The first test checks the join alone. The second walks the lookup order by changing
 * process-wide state (the override and QDV_LIBRARY_DIR), so its steps must run in the order
 * written.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/os/Files.h"
#include "platform/os/LibraryFolder.h"

namespace {

TEST(LibraryFolder, JoinsBackslashPathsToTheFolder) {
    // Backslashes become slashes and a trailing slash on the folder is not doubled, e.g.
    // "/opt/qdv/" with "\\XMLData\\" gives "/opt/qdv/XMLData/". An empty path gives the folder
    // unchanged.
    const struct {
        const char* folder;
        const char* path;
        const char* joined;
    } cases[] = {
        {"/opt/qdv", "\\Resources\\DTM.ini", "/opt/qdv/Resources/DTM.ini"},
        {"/opt/qdv/", "\\XMLData\\", "/opt/qdv/XMLData/"},
        {"/opt/qdv", "TraceInfoFile.txt", "/opt/qdv/TraceInfoFile.txt"},
        {"/opt/qdv", "\\DTMHelp1031.chm", "/opt/qdv/DTMHelp1031.chm"},
        {"/", "\\Resources\\DTM.ini", "/Resources/DTM.ini"},
        {"/opt/qdv", "", "/opt/qdv"},
        {"", "\\Resources\\DTM.ini", "Resources/DTM.ini"},  // unknown folder stays relative
    };
    for (const auto& c : cases) EXPECT_EQ(os::joinLibraryPath(c.folder, c.path), c.joined) << c.path;
}

TEST(LibraryFolder, OverrideThenEnvironmentThenTheLoadedLibrary) {
    const char* env = std::getenv("QDV_LIBRARY_DIR");
    const std::string savedEnv = env ? env : "";

    os::setLibraryFolder("/srv/override");
    ::setenv("QDV_LIBRARY_DIR", "/srv/env", 1);
    EXPECT_EQ(os::libraryFolder(), "/srv/override");
    EXPECT_EQ(os::libraryPath("\\Resources\\DTM.ini"), "/srv/override/Resources/DTM.ini");
    // An empty override clears it, so the environment variable is consulted next.
    os::setLibraryFolder("");
    EXPECT_EQ(os::libraryFolder(), "/srv/env");

    // Without either, the folder of the loaded platform library (the DTM's lies beside it).
    ::unsetenv("QDV_LIBRARY_DIR");
    const std::string own = os::folderOfAddress(reinterpret_cast<const void*>(&os::libraryFolder));
    EXPECT_FALSE(own.empty());
    EXPECT_EQ(own.front(), '/');
    EXPECT_TRUE(os::fileExists(own + "/libqdv_platform.so"));
    EXPECT_EQ(os::libraryFolder(), own);
    EXPECT_EQ(os::folderOfAddress(nullptr), "");

    // The variable is put back only when it held a value; when it was unset before, it stays unset
    // after the unsetenv above.
    if (!savedEnv.empty()) ::setenv("QDV_LIBRARY_DIR", savedEnv.c_str(), 1);
}

}  // namespace
