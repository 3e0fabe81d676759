#pragma once

#include <windows.h>

#include <utility>

namespace Common {

// Owner of one Windows handle, closed by Close when the owner goes.
// Invalid is the value that means "no handle" for this kind.
template <class Handle, class Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle)
        : m_handle(handle)
    {
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, Traits::Invalid()))
    {
    }
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_handle, Traits::Invalid()));
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    Handle Get() const { return m_handle; }
    bool Valid() const { return m_handle != Traits::Invalid(); }
    explicit operator bool() const { return Valid(); }

    // Gives the handle up without closing it (ownership passes to the caller).
    Handle Release() { return std::exchange(m_handle, Traits::Invalid()); }

    // For out-parameters of the Windows call that opens the handle.
    Handle* Receive()
    {
        Reset();
        return &m_handle;
    }

    void Reset(Handle handle = Traits::Invalid())
    {
        if (m_handle != Traits::Invalid())
            Traits::Close(m_handle);
        m_handle = handle;
    }

private:
    Handle m_handle = Traits::Invalid();
};

struct KernelHandleTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { CloseHandle(h); }
};

// Toolhelp snapshots and CreateFile results use INVALID_HANDLE_VALUE for "none".
struct FileHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};

struct FindHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { FindClose(h); }
};

struct RegistryKeyTraits {
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY key) { RegCloseKey(key); }
};

struct ServiceHandleTraits {
    static SC_HANDLE Invalid() { return nullptr; }
    static void Close(SC_HANDLE h) { CloseServiceHandle(h); }
};

// GDI objects (bitmaps, fonts, brushes, pens, regions) go back with DeleteObject.
template <class Object>
struct GdiObjectTraits {
    static Object Invalid() { return nullptr; }
    static void Close(Object h) { DeleteObject(h); }
};

// Memory device contexts made by CreateCompatibleDC.
struct MemoryDcTraits {
    static HDC Invalid() { return nullptr; }
    static void Close(HDC dc) { DeleteDC(dc); }
};

// Fonts added to the process by AddFontMemResourceEx.
struct FontResourceTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { RemoveFontMemResourceEx(h); }
};

typedef UniqueHandle<HANDLE, KernelHandleTraits> KernelHandle;
typedef UniqueHandle<HANDLE, FileHandleTraits> FileHandle;
typedef UniqueHandle<HANDLE, FindHandleTraits> FindHandle;
typedef UniqueHandle<HKEY, RegistryKeyTraits> RegistryKey;
typedef UniqueHandle<SC_HANDLE, ServiceHandleTraits> ServiceHandle;
typedef UniqueHandle<HBITMAP, GdiObjectTraits<HBITMAP>> BitmapHandle;
typedef UniqueHandle<HFONT, GdiObjectTraits<HFONT>> FontHandle;
typedef UniqueHandle<HBRUSH, GdiObjectTraits<HBRUSH>> BrushHandle;
typedef UniqueHandle<HRGN, GdiObjectTraits<HRGN>> RegionHandle;
typedef UniqueHandle<HDC, MemoryDcTraits> MemoryDc;
typedef UniqueHandle<HANDLE, FontResourceTraits> FontResource;

}  // namespace Common
