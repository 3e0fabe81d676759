/*
 * Turns a Windows Installer error code into the English text that the error popup shows.
 * InstallerErrorText maps each listed code to a fixed message. InstallerErrorHtml wraps that text,
 * or a generic line when there is none, together with the code itself.
 */
#include "app/InstallerErrorText.h"

#include <cstdint>
#include <string>

std::wstring InstallerErrorText(unsigned int code)
{
    // Codes that share a message fall through to one return: 1619 and 1620 give the same package
    // text, and so do 1635 and 1636. Any code not listed, 0 included, takes the default and yields
    // an empty string.
    switch (code) {
    case 1601:
        return L"The Windows Installer Service could not be accessed. This can occur if the Windows Installer is not "
               L"correctly installed.";
    case 1603:
        return L"Fatal error during installation.";
    case 1604:
        return L"Installation suspended, incomplete.";
    case 1605:
        return L"This action is only valid for products that are currently installed.";
    case 1612:
        return L"The installation source for this product is not available. Verify that the source exists and that "
               L"you can access it.";
    case 1613:
        return L"You must install a Windows service pack that contains a newer version of the Windows Installer "
               L"service.";
    case 1618:
        return L"Another installation is already in progress. Complete that installation before proceeding with "
               L"this install.";
    case 1619:
    case 1620:
        return L"This installation package could not be opened.";
    case 1623:
        return L"The language of this installation package is not supported by your system.";
    case 1625:
        return L"This installation is forbidden by system policy. Contact your system administrator.";
    case 1631:
        return L"The Windows Installer service failed to start. Contact your support personnel.";
    case 1632:
        return L"The Temp folder is on a drive that is full or is inaccessible.";
    case 1633:
        return L"This installation package is not supported by this processor type.";
    case 1635:
    case 1636:
        return L"This update package could not be opened.";
    case 1637:
        return L"This update package cannot be processed by the Windows Installer service.";
    case 1638:
        return L"Another version of this product is already installed.";
    case 1641:
        return L"The requested operation completed successfully. The system will be restarted so the changes can "
               L"take effect.";
    case 1643:
        return L"The update package is not permitted by software restriction policy.";
    case 1644:
        return L"One or more customizations are not permitted by software restriction policy.";
    case 1645:
        return L"The Windows Installer does not permit installation from a Remote Desktop Connection.";
    default:
        return std::wstring();
    }
}

std::wstring InstallerErrorHtml(unsigned int code)
{
    const std::wstring text = InstallerErrorText(code);
    // An empty text is the test for an unknown code. For 1603 this builds "Fatal error during
    // installation.<br>Code:", and for an unlisted 42 it builds "Installation error.<br>Code:".
    std::wstring html = text.empty() ? L"Installation error.<br>Code:" : text + L"<br>" + L"Code:";
    html += L" ";
    // The cast shows codes above INT_MAX as negative numbers: 4294967295 ends the HTML with "Code:
    // -1", while 1603 gives "Code: 1603".
    html += std::to_wstring(static_cast<std::int32_t>(code));
    return html;
}
