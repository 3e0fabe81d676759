#pragma once

#include <string>
#include <vector>

namespace Common {

// Every folder on disk that Windows names, as the shell and the environment give
// it: each known folder of the shell's list and each CSIDL folder, for this user
// and for the default profile, and the folders of the environment variables that
// name system, program and profile folders. Virtual folders are left out; paths
// carry no trailing "\" and may repeat.
std::vector<std::wstring> KnownFolderPaths();

// The folder that holds the user profiles, and the profile folders this machine
// registers (the profile list, the default and public profiles). May repeat.
std::vector<std::wstring> ProfileFolders();

}  // namespace Common
