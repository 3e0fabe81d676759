#pragma once

#include <map>
#include <string>

namespace RemovalTool {

// Full path of a file (or folder, ending with "\") that stayed undeleted, to the
// Windows error code of its failed deletion. The first code recorded for a path wins.
typedef std::map<std::wstring, unsigned long> FailureMap;

}  // namespace RemovalTool
