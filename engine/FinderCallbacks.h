#pragma once

#include "system/FailureMap.h"

#include <boost/function.hpp>

#include <string>
#include <vector>

namespace RemovalTool {

// The engine's only progress channel: one status text per call.
typedef boost::function<void(const std::wstring&)> StateCallback;

// Called once at the end of a Remove that did not throw: (removed, failures).
typedef boost::function<void(bool, FailureMap&)> CompletedCallback;

// One found module: display name, product code, version text.
typedef std::vector<std::wstring> FoundProduct;

// Thrown by Remove when an uninstall fails: the msiexec exit code itself.
typedef unsigned long UninstallErrorCode;

}  // namespace RemovalTool
