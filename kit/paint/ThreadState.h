#pragma once

// State of one thread, made on first use and deleted when the thread ends. Not a C++
// thread_local: with this toolchain the destructors of thread_local objects run after the
// thread's emulated TLS block is freed, so a thread that ends frees that memory twice.
// A fiber-local slot's callback gets the state itself and deletes it when its thread ends
// (not when the process ends).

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
    // At the process's end the state is left to the system: the C run time's heap may be
    // gone by the time Windows frees the last thread's slots.
    static void NTAPI Free(void* state)
    {
        if (!ShuttingDown())
            delete static_cast<T*>(state);
    }

    static bool ShuttingDown()
    {
        typedef BOOLEAN(NTAPI * Query)();
        static const Query query = reinterpret_cast<Query>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlDllShutdownInProgress")));
        return query && query();
    }
};

}  // namespace HtmlKit
