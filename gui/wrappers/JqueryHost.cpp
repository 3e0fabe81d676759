/*
 * select takes the window's root handle and wraps it so the walk holds a reference. It collects
 * matches through element::find_all, and any failure yields an empty list.
 */
#include "gui/wrappers/JqueryHost.h"

namespace jquery {

element_list host::select(const char* selector) const
{
    HtmlKit::HElement rootHandle = nullptr;
    if (!m_window || HtmlKit::GetRootElement(m_window, &rootHandle) != HtmlKit::StatusOk)
        rootHandle = nullptr;
    htmlayout::dom::element root(rootHandle);
    element_list found;
    if (root.is_valid())
        htmlayout::dom::element::find_all(selector, root, found);
    element_list result(found);
    return result;
}

} // namespace jquery
