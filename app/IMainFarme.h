#pragma once

// The main window as the view holder and the popups see it.
struct IMainFarme {
    virtual ~IMainFarme() = default;
    // Closes the main window from any thread, which ends the program.
    virtual void Close() = 0;
};
