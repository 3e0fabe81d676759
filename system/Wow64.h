#pragma once

namespace Common {

// True when the current process runs under WOW64 (a 32-bit process on 64-bit Windows).
bool IsWow64();

}  // namespace Common
