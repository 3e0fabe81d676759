#pragma once

#include "engine/ProductID.h"

#include <string>

namespace RemovalTool {

// Where one product's Windows Installer UserData lies: remembered for the run of
// the program, shared by every finder of the product, never reset.
struct InstallerUserData {
    std::wstring KeyPath;  // HKEY_LOCAL_MACHINE path of the UserData key (+ "\" + Sid once found)
    std::wstring Sid;      // empty until a component of the product was found under it
};

// The product's record; created with the plain UserData path at the first use.
InstallerUserData& InstallerUserDataOf(ProductID product);

}  // namespace RemovalTool
