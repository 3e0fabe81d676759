#include "app/InstallerErrorText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(InstallerErrorText, TwentyTwoCodesTwentyTexts)
{
    const struct {
        unsigned int code;
        const wchar_t* text;
    } cases[] = {
        {1601, L"The Windows Installer Service could not be accessed. This can occur if the Windows Installer is not "
               L"correctly installed."},
        {1603, L"Fatal error during installation."},
        {1604, L"Installation suspended, incomplete."},
        {1605, L"This action is only valid for products that are currently installed."},
        {1612, L"The installation source for this product is not available. Verify that the source exists and that you "
               L"can access it."},
        {1613, L"You must install a Windows service pack that contains a newer version of the Windows Installer "
               L"service."},
        {1618, L"Another installation is already in progress. Complete that installation before proceeding with this "
               L"install."},
        {1619, L"This installation package could not be opened."},
        {1620, L"This installation package could not be opened."},
        {1623, L"The language of this installation package is not supported by your system."},
        {1625, L"This installation is forbidden by system policy. Contact your system administrator."},
        {1631, L"The Windows Installer service failed to start. Contact your support personnel."},
        {1632, L"The Temp folder is on a drive that is full or is inaccessible."},
        {1633, L"This installation package is not supported by this processor type."},
        {1635, L"This update package could not be opened."},
        {1636, L"This update package could not be opened."},
        {1637, L"This update package cannot be processed by the Windows Installer service."},
        {1638, L"Another version of this product is already installed."},
        {1641, L"The requested operation completed successfully. The system will be restarted so the changes can take "
               L"effect."},
        {1643, L"The update package is not permitted by software restriction policy."},
        {1644, L"One or more customizations are not permitted by software restriction policy."},
        {1645, L"The Windows Installer does not permit installation from a Remote Desktop Connection."},
    };
    std::set<std::wstring> texts;
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, InstallerErrorText(c.code)) << c.code;
        texts.insert(c.text);
    }
    EXPECT_EQ(20u, texts.size());
    int withText = 0;
    for (unsigned int code = 0; code < 4000; ++code)
        withText += InstallerErrorText(code).empty() ? 0 : 1;
    EXPECT_EQ(22, withText);
}

TEST(InstallerErrorText, PopupHtmlShowsTheTextAndTheSignedCode)
{
    const struct {
        unsigned int code;
        std::wstring html;
    } cases[] = {
        {1618, L"Another installation is already in progress. Complete that installation before proceeding with this "
               L"install.<br>Code: 1618"},
        {1619, L"This installation package could not be opened.<br>Code: 1619"},
        {1620, L"This installation package could not be opened.<br>Code: 1620"},
        {5, L"Installation error.<br>Code: 5"},
        {1602, L"Installation error.<br>Code: 1602"},
        {0, L"Installation error.<br>Code: 0"},
        {3221225477u, L"Installation error.<br>Code: -1073741819"},
        {2147483648u, L"Installation error.<br>Code: -2147483648"},
        {4294967295u, L"Installation error.<br>Code: -1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.html, InstallerErrorHtml(c.code)) << c.code;
}

}  // namespace
