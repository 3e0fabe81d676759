#pragma once

// A real window showing one page through the kit, for tests: pages and their files
// come from memory, notifications and element events are recorded.

#include "kit/Events.h"
#include "kit/Kit.h"
#include "kit/paint/PngEncoder.h"

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <ostream>

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace KitTest {

// Family of the box font that every test process has from memory (see TestFont.h).
extern const wchar_t* const BoxFamily;

struct RecordedEvent {
    UINT group = 0;
    UINT command = 0;
    HtmlKit::HElement element = nullptr;
    std::string tag;
    std::wstring id;
};

class KitPage {
public:
    KitPage(int width, int height, bool visible = false);
    ~KitPage();
    KitPage(const KitPage&) = delete;
    KitPage& operator=(const KitPage&) = delete;

    // Files the page may ask for, by the URI the kit asks with ("/styles/a.css").
    void AddFile(const std::wstring& uri, const std::string& bytes) { m_files[uri] = bytes; }
    HtmlKit::Status Load(const std::string& html);

    HWND Window() const { return m_window; }
    HtmlKit::HElement Find(const char* selector) const;
    RECT Rect(const char* selector) const;
    POINT Centre(const char* selector) const;
    std::wstring Text(const char* selector) const;

    HtmlKit::PixelBuffer Render() const;
    HtmlKit::PixelBuffer Render(int width, int height) const;

    // Real mouse messages, posted and then pumped.
    void MoveTo(POINT p);
    void Click(POINT p);
    void Press(POINT p);
    void Release(POINT p);
    void Wheel(POINT client, int delta);
    static void Pump();

    // Answers every notification other than load-data when set.
    std::function<LRESULT(NMHDR*)> onNotify;

    const std::vector<std::wstring>& Requests() const { return m_requests; }
    const std::vector<UINT>& Notifications() const { return m_notifications; }
    std::vector<RecordedEvent>& Events() { return m_events; }
    int Count(UINT group, UINT command) const;

private:
    static LRESULT CALLBACK Notify(UINT, WPARAM, LPARAM record, LPVOID self);
    static BOOL CALLBACK OnEvent(LPVOID tag, HtmlKit::HElement element, UINT group, LPVOID parameters);

    HWND m_window = nullptr;
    std::map<std::wstring, std::string> m_files;
    std::vector<std::wstring> m_requests;
    std::vector<UINT> m_notifications;
    std::vector<RecordedEvent> m_events;
};

}  // namespace KitTest
