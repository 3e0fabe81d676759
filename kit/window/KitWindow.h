#pragma once

// Per-window state of the kit: the page, its layout, the two callbacks, mouse state
// and behaviours (hover/active/focus, buttons, drop-down selects, scrolling).

#include "kit/Events.h"
#include "kit/Kit.h"
#include "kit/dom/Document.h"
#include "kit/layout/LayoutTree.h"
#include "kit/paint/GdiPlusSession.h"
#include "system/UniqueHandle.h"

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace HtmlKit {

class Image;
class Canvas;

// A counted reference to an element for as long as the owner lives.
class ElementRef {
public:
    ElementRef() = default;
    explicit ElementRef(Element* e) { Reset(e); }
    ElementRef(const ElementRef& o) { Reset(o.m_element); }
    ElementRef& operator=(const ElementRef& o)
    {
        Reset(o.m_element);
        return *this;
    }
    ~ElementRef() { Reset(nullptr); }
    void Reset(Element* e);
    Element* Get() const { return m_element; }
    explicit operator bool() const { return m_element != nullptr; }

private:
    Element* m_element = nullptr;
};

class KitWindow : public DocumentHost, public std::enable_shared_from_this<KitWindow> {
public:
    explicit KitWindow(HWND window);
    ~KitWindow() override;

    // The state of a window; created on first use when create is true and the window exists.
    static std::shared_ptr<KitWindow> For(HWND window, bool create = true);
    static void Forget(HWND window);

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled);

    void SetNotify(NotifyProc procedure, LPVOID parameter);
    void AttachHandler(ElementEventProc procedure, LPVOID tag, UINT mask);

    Status Load(const BYTE* bytes, UINT count, const std::wstring& baseUrl);
    Status Answer(const std::wstring& uri, const BYTE* data, UINT count);
    void SetMediaVariables(const std::map<std::wstring, std::wstring>& variables);

    UINT MinWidth();
    UINT MinHeight(UINT width);
    void Update();
    Element* Root() const;
    Element* ElementAt(POINT point);
    bool Render(HDC dc, int width, int height);
    // Paints only what lies in area (the rest of dc is left as it is).
    void RenderArea(HDC dc, int width, int height, const RECT& area);

    // DocumentHost
    void Invalidate(Element* element, bool remeasure) override;

    // For tests and tools.
    LayoutTree& Layout() { return m_layout; }
    bool DropDownOpen() const { return static_cast<bool>(m_dropSelect); }
    // The open drop-down list's box in client coordinates.
    RECT DropDownRect() const;

private:
    struct Handler {
        ElementEventProc procedure;
        LPVOID tag;
        UINT mask;
    };

    void ResetInteraction();
    void ProcessRequests();
    void DataArrived(const std::wstring& url);
    void EnsureLayout(int width);
    int ClientWidth() const;
    int ClientHeight() const;
    std::shared_ptr<Image> ImageFor(const std::wstring& url);
    LRESULT Notify(NMHDR* record);

    BOOL Dispatch(UINT group, Element* element, void* parameters);
    void DataLoaded(const std::wstring& url, ResourceType type);
    BOOL MouseEvent(UINT command, Element* target, POINT point, UINT buttons, UINT keys, int wheel = 0);
    void BehaviorEvent(UINT command, Element* target);

    void OnMouseMove(POINT point, WPARAM keys);
    void OnMouseDown(POINT point, WPARAM keys);
    void OnMouseUp(POINT point, WPARAM keys);
    void OnMouseLeave();
    void OnWheel(POINT point, int delta, WPARAM keys);
    void OnKey(UINT command, WPARAM key);
    bool OnSetCursor();

    void SetHover(Element* target, POINT point, UINT keys);
    void SetFocusTo(Element* element);
    Element* Enabled(Element* target) const;

    // Drop-down list of a select.
    void OpenDropDown(Element* select);
    void CloseDropDown();
    int DropDownRowAt(POINT point) const;
    int DropDownRowHeight() const;
    void PaintDropDown(Canvas& canvas);
    void Choose(int row);

    // Windows that page elements (<widget>) host as their controls.
    void SyncControls();
    void DropControls();
    std::vector<std::pair<ElementRef, HWND>> m_controls;
    std::vector<ElementRef> m_askedControls;  // widgets whose host was asked once
    bool m_syncingControls = false;

    // Behaviours that the page names and the kit does not know: the host may attach an
    // element-event procedure to the element (attach-behavior notification).
    void AttachBehaviors();
    struct Behavior {
        ElementRef element;
        Handler handler;
    };
    std::vector<Behavior> m_behaviors;
    std::vector<ElementRef> m_behaviorAsked;

    // Scroll bars.
    Box* ScrollBarAt(POINT point, RECT* track, RECT* thumb);

    GdiPlusSession m_gdiplus;
    HWND m_window;
    bool m_dead = false;
    NotifyProc m_notify = nullptr;
    LPVOID m_notifyParameter = nullptr;
    std::vector<Handler> m_handlers;

    std::unique_ptr<Document> m_document;
    std::map<std::wstring, std::wstring> m_media;
    std::map<std::wstring, std::shared_ptr<Image>> m_images;
    std::set<std::wstring> m_answered;
    bool m_loading = false;

    LayoutTree m_layout;
    bool m_treeDirty = true;

    // Repainting: elements changed since the last layout; the window's back buffer.
    void OnPaint();
    void InvalidateAll();
    std::vector<ElementRef> m_changed;
    bool m_changedAll = true;
    std::size_t m_digest = 0;
    Common::MemoryDc m_backDc;
    Common::BitmapHandle m_backBitmap;
    HGDIOBJ m_backOld = nullptr;
    SIZE m_backSize{0, 0};
    bool m_backValid = false;

    ElementRef m_hover;
    ElementRef m_pressed;
    ElementRef m_focus;
    bool m_trackingLeave = false;
    POINT m_lastPoint{-1, -1};

    ElementRef m_dropSelect;
    int m_dropHot = -1;
    bool m_dropJustOpened = false;

    ElementRef m_scrollDrag;
    int m_dragStartY = 0;
    int m_dragStartScroll = 0;
};

}  // namespace HtmlKit
