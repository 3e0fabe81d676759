#pragma once

// Loads a small page into a Document for the DOM and CSS tests.

#include "kit/dom/Document.h"
#include "kit/dom/Element.h"

#include <string>
#include <vector>

namespace KitTest {

inline HtmlKit::Status Load(HtmlKit::Document& document, const std::string& html)
{
    return document.LoadHtml(html.data(), html.size(), L"/");
}

// First element (document order) whose id attribute is id.
inline HtmlKit::Element* ById(HtmlKit::Element* root, const std::wstring& id)
{
    if (!root || root->IsText())
        return nullptr;
    if (root->Id() == id)
        return root;
    for (HtmlKit::Element* child : root->Nodes())
        if (HtmlKit::Element* found = ById(child, id))
            return found;
    return nullptr;
}

// Kit callbacks for the tests (stdcall, so no lambdas).
void CALLBACK AssignText(LPCWSTR characters, UINT count, LPVOID text);   // text: std::wstring*
BOOL CALLBACK CountUpToTwo(HtmlKit::HElement element, LPVOID counter);  // counter: int*
BOOL CALLBACK DetachVisited(HtmlKit::HElement element, LPVOID);
BOOL CALLBACK VisitNothing(HtmlKit::HElement element, LPVOID);

// Ids of the elements SelectElements gives for selector, joined by spaces.
std::wstring SelectIds(HtmlKit::Element* root, const char* selector);

} // namespace KitTest
