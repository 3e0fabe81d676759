#include "app/RunningWorkers.h"
#include "app/ViewHolderImpl.h"

#include <windows.h>

#include <exception>
#include <string>

namespace {

const wchar_t* const ProgramTitle = L"Quillmere Desktop Removal Tool";

std::wstring Widened(const char* text)
{
    std::wstring wide;
    for (const char* c = text; c && *c; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    return wide;
}

// A start-up failure is told to the user and ends the program with exit code 1.
int StartupFailed(const std::wstring& what)
{
    MessageBoxW(nullptr, (L"The removal tool could not start: " + what).c_str(), ProgramTitle,
                MB_OK | MB_ICONERROR);
    return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    try {
        ViewHolderSingleton::Instance().SetInstance(instance);
        ViewHolderSingleton::Instance().Init();
    } catch (const std::exception& e) {
        return StartupFailed(Widened(e.what()));
    } catch (...) {
        return StartupFailed(L"unknown error");
    }

    ViewHolderSingleton::Instance().GetGuiLoop()->Run();

    // A worker still inside the finder must not see the holder, the main window, the
    // finder or the catalogue destroyed by the exit handlers: the process ends as it is.
    if (RunningWorkers::Count() > 0)
        TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}
