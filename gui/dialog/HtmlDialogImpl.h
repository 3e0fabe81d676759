#pragma once

// GuiFramework::HtmlDialogImpl: the modal machinery of HtmlDialog. RunModal puts the
// hosted view's window into a borderless dialog owned by the owner view's window, sized
// to the page's minimal size and centred on the owner (or the work area), and returns
// when the hosted view's window is destroyed. It runs on the thread that made the view.

#include "gui/view/HtmlView.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

namespace GuiFramework {

// The in-memory dialog template: a DLGTEMPLATE without controls, then empty menu,
// class and title arrays (24 bytes).
#pragma pack(push, 2)
struct DialogTemplate {
    DWORD style;
    DWORD extendedStyle;
    WORD controls;
    short x;
    short y;
    short cx;
    short cy;
    WORD menu;
    WORD windowClass;
    WORD title;
};
#pragma pack(pop)
static_assert(sizeof(DialogTemplate) == 24, "the dialog template is 24 bytes");

class HtmlDialogImpl : private boost::noncopyable {
public:
    // WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN: no border, caption or menu.
    static constexpr DWORD DialogStyle = 0x96000000;

    HtmlDialogImpl(DWORD style, DWORD extendedStyle);
    virtual ~HtmlDialogImpl() = default;

    void SetView(const boost::shared_ptr<HtmlView>& view) { m_view = view; }
    void SetOwner(const boost::shared_ptr<HtmlView>& owner) { m_owner = owner; }

    // Shows the view modally; returns at once when there is no view or no dialog can be made.
    virtual void RunModal();

    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL HandleDialogMessage(UINT message, WPARAM wParam);
    void OnInitDialog();
    void CenterWindow();

    DialogTemplate MakeTemplate() const;
    // Top-left corner of a width x height dialog centred on reference and clamped into
    // area (right and bottom first, so the left and top edges win).
    static POINT CentredOrigin(const RECT& reference, const RECT& area, int width, int height);

private:
    DWORD m_style;
    DWORD m_extendedStyle;
    HWND m_dialog = nullptr;
    boost::shared_ptr<HtmlView> m_owner;
    boost::shared_ptr<HtmlView> m_view;
};

} // namespace GuiFramework
