#pragma once

// State of one thread, made on first use and deleted when the thread ends. Not a C++
// thread_local: with this toolchain the destructors of thread_local objects run after the
// thread's emulated TLS block is freed, so a thread that ends frees that memory twice.
// A fiber-local slot's callback gets the state itself and deletes it.

#include <windows.h>

namespace HtmlKit {

template <class T>
class ThreadState {
public:
    static T& Get()
    {
        static const DWORD slot = FlsAlloc(&ThreadState::Free);
        T* state = static_cast<T*>(FlsGetValue(slot));
        if (!state) {
            state = new T();
            FlsSetValue(slot, state);
        }
        return *state;
    }

private:
    static void NTAPI Free(void* state) { delete static_cast<T*>(state); }
};

}  // namespace HtmlKit
