#pragma once

// The three modal popups over the main window. Each runs on the calling thread and
// returns when the popup has closed.

// The installer error (its text and code); on the remove worker thread. Returns 0.
int ShowErrorPopup(unsigned int code);
// "Do you want to exit ...?": 6 yes, 7 no, 8 the close button, -1 nothing chosen.
int ConfirmExit();
// The restart question, with the same results.
int ConfirmRestart();
