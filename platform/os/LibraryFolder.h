#pragma once
// The folder the DTM library was loaded from; its Resources/ and XMLData/ lie beside it.

#include <string>
#include <string_view>

namespace os {

// The file name of the component library whose folder is the library folder, looked for among
// the loaded objects; the library or its host gives it. "" (the default) looks for none.
void setLibraryFileName(std::string name);

// The folder of the loaded object that holds addr (no trailing "/"); "" when unknown.
std::string folderOfAddress(const void* addr);

// In this order: the folder set with setLibraryFolder, the environment variable
// QDV_LIBRARY_DIR, the folder of the loaded library named by
// setLibraryFileName, the folder of this platform library.
std::string libraryFolder();
// Overrides the folder; "" removes the override.
void setLibraryFolder(std::string path);

// folder plus a relative path written with backslashes: ("/opt/x", "\Resources\DTM.ini")
// gives "/opt/x/Resources/DTM.ini"; an empty folder gives the relative "Resources/DTM.ini".
std::string joinLibraryPath(std::string_view folder, std::string_view windowsPath);
// The same against libraryFolder().
std::string libraryPath(std::string_view windowsPath);

}  // namespace os
