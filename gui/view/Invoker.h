#pragma once

// Common::Invoker: the road from any thread to the thread that owns a window. A call is
// stored under a key and a registered message carrying the key is posted to the window;
// the window procedure hands every message to HandleMessage first, which runs the call.
// T is the class that owns the window: all the invoker needs of it is GetHwnd().

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace Common {

// The text the invoker's two message names start with, one per owner class T:
// a specialisation gives Prefix(), for example L"Common::Invoker<class GuiFramework::HtmlView>".
template <class T>
struct InvokerName;

template <class T>
class Invoker {
public:
    // The lParam of every posted call; nothing on the receiving side tests it.
    static constexpr LPARAM AsyncMarker = static_cast<LPARAM>(0xAA3C780C);

    Invoker()
        : m_syncMessage(RegisterWindowMessageW((std::wstring(InvokerName<T>::Prefix()) + L"::Invokersync").c_str()))
        , m_asyncMessage(RegisterWindowMessageW((std::wstring(InvokerName<T>::Prefix()) + L"::Invokerasync").c_str()))
    {
    }
    Invoker(const Invoker&) = delete;
    Invoker& operator=(const Invoker&) = delete;

    // Pending calls go unrun.
    ~Invoker()
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_pending.clear();
    }

    UINT GetSyncMessage() const { return m_syncMessage; }
    UINT GetAsyncMessage() const { return m_asyncMessage; }

    // Whether the calling thread owns the window. The window and its thread are cached at
    // the first question that finds the window and never renewed; asked before the window
    // exists, the answer is false and nothing is cached.
    bool IsWindowThread()
    {
        if (!m_window.load())
            m_window.store(static_cast<T*>(this)->GetHwnd());
        if (m_windowThread.load() == 0 && m_window.load())
            m_windowThread.store(GetWindowThreadProcessId(m_window.load(), nullptr));
        return m_windowThread.load() != 0 && GetCurrentThreadId() == m_windowThread.load();
    }

    // Runs call later on the window's thread; calls posted from one thread run in the order
    // posted. Ask IsWindowThread first (it fills the cached window the post goes to). A call
    // for a window that no longer exists stays pending and never runs.
    void InvokeAsync(boost::function<void()> call)
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        boost::shared_ptr<boost::function<void()>> copy(new boost::function<void()>(call));
        const WPARAM key = reinterpret_cast<WPARAM>(copy.get());
        m_pending[key] = copy;
        const HWND window = m_window.load();
        if (IsWindow(window))
            PostMessageW(window, m_asyncMessage, key, AsyncMarker);
    }

    // Runs call on the window's thread and returns when it has run: at once on that thread,
    // otherwise through the synchronous message (the window's thread must be pumping).
    // Nothing runs when the window does not exist.
    void InvokeSync(boost::function<void()> call)
    {
        if (IsWindowThread()) {
            call();
            return;
        }
        std::lock_guard<std::mutex> serial(m_syncLock);
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            m_syncCall = call;
        }
        const HWND window = m_window.load();
        if (IsWindow(window))
            SendMessageW(window, m_syncMessage, 0, 0);
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_syncCall.clear();
    }

    // True when message is one of the invoker's two messages, which it has then dealt with.
    // What a call throws stops here.
    bool HandleMessage(UINT message, WPARAM wParam)
    {
        if (message == m_syncMessage) {
            boost::function<void()> call;
            {
                std::lock_guard<std::recursive_mutex> guard(m_lock);
                call = m_syncCall;
            }
            try {
                call();   // an empty call throws boost::bad_function_call, dropped here
            } catch (...) {
            }
            return true;
        }
        if (message == m_asyncMessage) {
            RunAsync(wParam);
            return true;
        }
        return false;
    }

    // Takes one pending call out of the map and runs it with the lock released; a key that
    // is not pending does nothing. What the call throws stops here.
    void RunAsync(WPARAM key)
    {
        boost::function<void()> call;
        {
            std::lock_guard<std::recursive_mutex> guard(m_lock);
            auto it = m_pending.find(key);
            if (it == m_pending.end())
                return;
            call = *it->second;
            m_pending.erase(it);
        }
        try {
            call();
        } catch (...) {
        }
    }

private:
    boost::function<void()> m_syncCall;
    std::recursive_mutex m_lock;
    std::map<WPARAM, boost::shared_ptr<boost::function<void()>>> m_pending;
    const UINT m_syncMessage;
    const UINT m_asyncMessage;
    std::atomic<DWORD> m_windowThread{0};
    std::atomic<HWND> m_window{nullptr};
    std::mutex m_syncLock;
};

} // namespace Common
