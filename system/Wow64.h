#pragma once

namespace Common {

// True when the current process runs under WOW64 (a 32-bit process on 64-bit Windows).
bool IsWow64();

// True on 64-bit Windows: for this 32-bit program, exactly when it runs under
// WOW64; a 64-bit build of the same code is on 64-bit Windows by definition.
bool Is64BitWindows();

}  // namespace Common
