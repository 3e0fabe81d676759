#pragma once

#include <string>

// The English text of a Windows Installer error code; "" for a code without one.
std::wstring InstallerErrorText(unsigned int code);

// The error popup's HTML for a code: its text (or "Installation error.") and the code,
// read as a signed 32-bit number.
std::wstring InstallerErrorHtml(unsigned int code);
