// The pages as the program shows them: loaded through the kit from this program's
// resources, every file they ask for answered from the resources as the page storage does.

#include "kit/Events.h"
#include "kit/Kit.h"
#include "kit/dom/Element.h"
#include "kit/paint/MemoryFonts.h"
#include "kit/window/KitWindow.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Lets EXPECT_EQ compare rectangles field by field; it sits at global scope beside RECT, so lookup
// finds it.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Prints a RECT as (left, top, right, bottom) in failure messages.
inline std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// Window class registered once by KitSession and used by every ResourcePage window.
const wchar_t* const ClassName = L"HtmlTestPage";
// Prefix of every resource name PageFile looks up.
const wchar_t* const Root = L"/Quillmere";

// Resource contents as found in the module; null and 0 when the resource is absent.
struct ResourceBytes {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

// The resource of a page-root path, looked up as the page storage does.
ResourceBytes PageFile(const std::wstring& path)
{
    // A path with or without a leading slash maps to one name: "page.htm" and "/page.htm" both
    // become Root + "/page.htm".
    const std::wstring name = Root + (path.empty() || path[0] != L'/' ? L"/" + path : path);
    ResourceBytes bytes;
    // Looks in this executable's resources under resource type 23; data stays null unless the
    // resource is found, loaded and locked.
    if (HRSRC found = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(23)))
        if (HGLOBAL loaded = LoadResource(nullptr, found)) {
            bytes.data = static_cast<const BYTE*>(LockResource(loaded));
            // Size stays 0 when locking fails, so callers can test size alone.
            bytes.size = bytes.data ? SizeofResource(nullptr, found) : 0;
        }
    return bytes;
}

// The kit sees each message first; only messages it leaves unhandled go to DefWindowProcW.
LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    BOOL handled = FALSE;
    const LRESULT result = HtmlKit::WindowProc(window, message, wParam, lParam, &handled);
    return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

// Global test environment: Startup is called with true before the first test and with false after
// the last, and the window class exists for every test.
class KitSession : public ::testing::Environment {
public:
    void SetUp() override
    {
        HtmlKit::Startup(GetModuleHandleW(nullptr), true);
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PageProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = ClassName;
        RegisterClassExW(&wc);
    }
    void TearDown() override { HtmlKit::Startup(GetModuleHandleW(nullptr), false); }
};
::testing::Environment* const g_session = ::testing::AddGlobalTestEnvironment(new KitSession);

// SelectElements callback that appends each matched element to the vector passed as out.
BOOL CALLBACK Collect(HtmlKit::HElement element, LPVOID out)
{
    static_cast<std::vector<HtmlKit::HElement>*>(out)->push_back(element);
    return FALSE;
}

// One page in a window of the kit, sized to the page's minimal size as a view does.
class ResourcePage {
public:
    explicit ResourcePage(const std::wstring& page)
    {
        // Created at 100 by 100; the size is replaced once the page is loaded.
        m_window = CreateWindowExW(0, ClassName, L"page", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        // Set before LoadHtml so every file the page asks for while loading reaches Notify with
        // this object.
        HtmlKit::SetNotificationCallback(m_window, Notify, this);
        const ResourceBytes bytes = PageFile(page);
        // A missing or empty page resource is reported as StatusNotFound without calling LoadHtml.
        m_status = bytes.size ? HtmlKit::LoadHtml(m_window, bytes.data, bytes.size, L"/") : HtmlKit::StatusNotFound;
        m_width = static_cast<int>(HtmlKit::GetMinWidth(m_window));
        // The minimal height is measured at the minimal width chosen just above.
        m_height = static_cast<int>(HtmlKit::GetMinHeight(m_window, static_cast<UINT>(m_width)));
        SetWindowPos(m_window, nullptr, 0, 0, m_width, m_height, SWP_NOZORDER | SWP_NOACTIVATE);
        HtmlKit::UpdateWindow(m_window);
    }
    ~ResourcePage() { DestroyWindow(m_window); }
    // Not copyable: the window's notification callback holds this object's address.
    ResourcePage(const ResourcePage&) = delete;
    ResourcePage& operator=(const ResourcePage&) = delete;

    HtmlKit::Status Status() const { return m_status; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<std::wstring>& Requests() const { return m_requests; }
    const std::vector<std::wstring>& Missing() const { return m_missing; }

    // Empty when the page has no root element.
    std::vector<HtmlKit::HElement> Select(const char* selector) const
    {
        std::vector<HtmlKit::HElement> found;
        HtmlKit::HElement root = nullptr;
        if (HtmlKit::GetRootElement(m_window, &root) == HtmlKit::StatusOk && root)
            HtmlKit::SelectElements(root, selector, Collect, &found);
        return found;
    }
    // The text of the one element that matches; "<n matches>" otherwise.
    std::wstring Text(const char* selector) const
    {
        const std::vector<HtmlKit::HElement> found = Select(selector);
        if (found.size() != 1)
            return L"<" + std::to_wstring(found.size()) + L" matches>";
        return HtmlKit::Element::FromHandle(found[0])->TextContent();
    }
    RECT Rect(const char* selector) const
    {
        // -1 in every field means nothing was measured: no single match, or no kit window.
        RECT r{ -1, -1, -1, -1 };
        const std::vector<HtmlKit::HElement> found = Select(selector);
        auto window = HtmlKit::KitWindow::For(m_window, false);
        if (found.size() == 1 && window)
            window->Layout().ElementRect(HtmlKit::Element::FromHandle(found[0]), &r);
        return r;
    }

private:
    // Only load-data notifications are handled: the URI is recorded, answered from the resources,
    // and also listed as missing when no resource has it.
    static LRESULT CALLBACK Notify(UINT, WPARAM, LPARAM record, LPVOID self)
    {
        ResourcePage* page = static_cast<ResourcePage*>(self);
        // The header is read before the record is cast to its full load-data type, so the
        // notification code is known first.
        const NMHDR* header = reinterpret_cast<NMHDR*>(record);
        if (header->code != HtmlKit::NotifyLoadData)
            return 0;
        auto* load = reinterpret_cast<HtmlKit::LoadDataRecord*>(record);
        page->m_requests.push_back(load->uri);
        const ResourceBytes bytes = PageFile(load->uri);
        if (!bytes.size)
            page->m_missing.push_back(load->uri);
        // DataReady is called even for a missing file, with null data and size 0.
        HtmlKit::DataReady(page->m_window, load->uri, bytes.data, bytes.size);
        return bytes.size ? 1 : 0;
    }

    HWND m_window = nullptr;
    HtmlKit::Status m_status = HtmlKit::StatusFailed;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::wstring> m_requests;
    std::vector<std::wstring> m_missing;
};

std::wstring Attribute(HtmlKit::HElement element, const char* name)
{
    LPCWSTR value = nullptr;
    HtmlKit::GetAttribute(element, name, &value);
    return value ? value : L"<none>";
}

bool Has(const std::vector<std::wstring>& list, const std::wstring& item)
{
    for (const std::wstring& entry : list)
        if (entry == item)
            return true;
    return false;
}

// files is a subset: a page may ask for more than it lists.
struct PageCase {
    const wchar_t* page;
    std::vector<const wchar_t*> files;   // among what the page asks for
};

const PageCase Pages[] = {
    { L"removal-tool-dialog.htm",
      { L"/styles/removal-tool-dialog.css", L"/styles/dropdown-select.css", L"/styles/my-v-scrollbar.css",
        L"/images/product-logo.png", L"/images/minimize-btn.png", L"/images/close-btn.png",
        L"/fonts/OpenSans-Regular.ttf", L"/fonts/OpenSans-Light.ttf" } },
    { L"popup-exit.htm", { L"/styles/popup.css", L"/images/product-logo.png", L"/images/close-btn.png",
                           L"/images/atention.png", L"/fonts/OpenSans-Regular.ttf" } },
    { L"popup-common-error.htm", { L"/styles/popup.css", L"/images/atention.png" } },
    { L"popup-restart.htm", { L"/styles/popup.css", L"/images/atention.png" } },
};

// For each page: loading succeeds, no request goes unanswered, and every listed file is among the
// requests; the trace names the failing page.
TEST(Pages, EachPageLoadsAndFindsEveryFileItAsksForInTheResources)
{
    for (const PageCase& c : Pages) {
        SCOPED_TRACE(testing::PrintToString(c.page));
        ResourcePage page(c.page);
        EXPECT_EQ(page.Status(), HtmlKit::StatusOk);
        EXPECT_EQ(page.Missing(), std::vector<std::wstring>());
        for (const wchar_t* file : c.files)
            EXPECT_TRUE(Has(page.Requests(), file)) << "not asked for: " << testing::PrintToString(file);
    }
}

TEST(Pages, PopupPagesAreUtf8WithAByteOrderMark)
{
    for (const wchar_t* name : { L"popup-exit.htm", L"popup-common-error.htm", L"popup-restart.htm" }) {
        const ResourceBytes bytes = PageFile(name);
        // ASSERT ends the test before three bytes are read from a shorter resource.
        ASSERT_GE(bytes.size, 3u);
        EXPECT_TRUE(bytes.data[0] == 0xEF && bytes.data[1] == 0xBB && bytes.data[2] == 0xBF) << testing::PrintToString(name);
        // The raw bytes are searched as narrow text for the charset declaration.
        EXPECT_NE(std::string(reinterpret_cast<const char*>(bytes.data), bytes.size).find("charset=utf-8"), std::string::npos);
    }
}

TEST(Pages, FontsOfThePagesComeFromTheResources)
{
    // The main page stays loaded while the memory fonts are checked.
    ResourcePage page(L"removal-tool-dialog.htm");
    for (const wchar_t* family : { L"Open Sans", L"Open Sans Light", L"M PLUS 1" })
        EXPECT_TRUE(HtmlKit::MemoryFonts::Has(family)) << testing::PrintToString(family);
}

TEST(Pages, MainPageHasTheElementsTheProgramActsOn)
{
    ResourcePage page(L"removal-tool-dialog.htm");
    EXPECT_EQ(page.Text("title"), L"Quillmere Desktop");
    // Caption areas: the body, the top band, the logo, the top text and its paragraph.
    EXPECT_EQ(page.Select("[caption-area]").size(), 5u);
    // Each selector matching once shows the five caption areas are exactly these distinct
    // elements.
    for (const char* selector : { "body", "div.top", "div.logo", "div.top-text", "div.top-text > p" })
        EXPECT_EQ(page.Select((std::string(selector) + "[caption-area]").c_str()).size(), 1u) << selector;
    EXPECT_EQ(page.Text("div.top-text > p[localize]"), L"Quillmere Desktop Removal Tool");
    EXPECT_EQ(page.Select("div.main-container > div.top > div.sys-buttons > button.minimize-btn").size(), 1u);
    EXPECT_EQ(page.Select("div.main-container > div.top > div.sys-buttons > button.close-btn").size(), 1u);
    EXPECT_EQ(page.Text("div.center > div.content > h2[localize]"), L"Select Quillmere Desktop Version:");

    const std::vector<HtmlKit::HElement> product = page.Select("select#product");
    ASSERT_EQ(product.size(), 1u);
    EXPECT_EQ(Attribute(product[0], "type"), L"select-dropdown");
    const std::vector<HtmlKit::HElement> options = page.Select("#product option");
    ASSERT_EQ(options.size(), 1u);
    // The one option's value attribute is 11, and the control's value read as an integer is 11
    // too.
    EXPECT_EQ(Attribute(options[0], "value"), L"11");
    EXPECT_EQ(Attribute(options[0], "localize"), L"");
    EXPECT_EQ(page.Text("#product option"), L"Quillmere Desktop");
    HtmlKit::Value value = {};
    // The value is initialised before the read and cleared after it.
    HtmlKit::ValueInit(&value);
    HtmlKit::GetControlValue(product[0], &value);
    int chosen = 0;
    EXPECT_EQ(HtmlKit::ValueGetInt(&value, &chosen), HtmlKit::StatusOk);
    EXPECT_EQ(chosen, 11);
    HtmlKit::ValueClear(&value);

    // The list and the state text start empty.
    EXPECT_EQ(page.Text(".remove-list"), L"");
    EXPECT_EQ(page.Text("div.bottom-buttons-container > p#state"), L"");
    EXPECT_EQ(page.Text("div.bottom-buttons-container > button#find-reference.grey-button[localize]"), L"FIND REFERENCES");
    EXPECT_EQ(page.Text("div.bottom-buttons-container > button#remove-all.grey-button[localize]"), L"REMOVE ALL");
}

// One popup page: its expected title, the selector of its message and the text that message holds.
struct PopupCase {
    const wchar_t* page;
    const wchar_t* title;
    const char* text;           // selector of the text
    const wchar_t* words;
};

const PopupCase Popups[] = {
    { L"popup-common-error.htm", L"Quillmere Desktop", "div.popup-info > span#message", L"" },
    { L"popup-exit.htm", L"Quillmere Desktop", "div.popup-info > span#question[localize]",
      L"Do you want to exit Quillmere Desktop Removal Tool?" },
    { L"popup-restart.htm", L"Tavo PDF", "div.popup-info > span#question[localize]",
      L"The uninstall has successfully completed. However, some files will be removed only after restarting your PC. "
      L"Do you want restart now?" },
};

TEST(Pages, PopupPagesHaveTheElementsThePopupsActOn)
{
    for (const PopupCase& c : Popups) {
        SCOPED_TRACE(testing::PrintToString(c.page));
        ResourcePage page(c.page);
        EXPECT_EQ(page.Text("title"), c.title);
        // Two caption areas, and the next check places them as the top band and the logo inside
        // it.
        EXPECT_EQ(page.Select("[caption-area]").size(), 2u);
        EXPECT_EQ(page.Select("body > div.popup > div.top[caption-area] > div.logo[caption-area]").size(), 1u);
        EXPECT_EQ(page.Text("div.popup > div.top > button.close-btn"), L"");
        EXPECT_EQ(page.Text(c.text), c.words);
        // Only the error popup differs: it has a #close button and no #yes or #no; the others have
        // #yes and #no and neither #close nor #message.
        const bool error = std::wstring(c.page) == L"popup-common-error.htm";
        if (error) {
            EXPECT_EQ(page.Text("div.popup > button.grey-button#close[localize]"), L"CLOSE");
            EXPECT_EQ(page.Select("#yes, #no").size(), 0u);
        } else {
            EXPECT_EQ(page.Text("div.popup-btns > button.grey-button#yes[localize]"), L"Yes");
            EXPECT_EQ(page.Text("div.popup-btns > button.grey-button.left-auto#no[localize]"), L"No");
            EXPECT_EQ(page.Select("#close, #message").size(), 0u);
        }
    }
}

TEST(Pages, WindowSizesFollowFromThePages)
{
    ResourcePage main(L"removal-tool-dialog.htm");
    // 880 x 579 inside a 1px frame.
    EXPECT_EQ(main.Width(), 882);
    EXPECT_EQ(main.Height(), 581);
    // The close button is 21 px square and ends 7 px from the right edge (882 - 875); the minimize
    // button sits flush to its left.
    EXPECT_EQ(main.Rect("button.close-btn"), (RECT{ 854, 7, 875, 28 }));
    EXPECT_EQ(main.Rect("button.minimize-btn"), (RECT{ 833, 7, 854, 28 }));
    const RECT find = main.Rect("#find-reference");
    const RECT remove = main.Rect("#remove-all");
    // The find button is at least 100 px wide and shares the remove button's top, to the left of
    // it.
    EXPECT_GE(find.right - find.left, 78 + 20 + 2);
    EXPECT_EQ(find.top, remove.top);
    EXPECT_LT(find.right, remove.left);
    // Remove All lines up with the list's right edge and ends inside the window.
    EXPECT_EQ(remove.right, main.Rect(".remove-list").right);
    EXPECT_LE(remove.bottom, 581);

    for (const PopupCase& c : Popups) {
        SCOPED_TRACE(testing::PrintToString(c.page));
        ResourcePage popup(c.page);
        // 470 wide inside a 1px frame, at least 260 high.
        EXPECT_EQ(popup.Width(), 472);
        EXPECT_GE(popup.Height(), 262);
        // Every popup has the same 21 px close button, 8 px from the right edge (472 - 464); the
        // logo is 222 by 73.
        EXPECT_EQ(popup.Rect("button.close-btn"), (RECT{ 443, 8, 464, 29 }));
        EXPECT_EQ(popup.Rect("div.logo"), (RECT{ 25, 18, 247, 91 }));
    }
}

}  // namespace
