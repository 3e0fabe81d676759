#pragma once

// Asks Windows to restart: enables SeShutdownPrivilege in the process token, then
// requests a restart that lets running programs close (EWX_REBOOT | EWX_FORCEIFHUNG).
// False when any step is refused; Windows carries out an accepted request later.
bool RestartComputer();
