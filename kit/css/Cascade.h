#pragma once

// The cascade: matches the sheets' rules against an element, orders the declarations by
// importance, origin, specificity and position, and computes the element's style from them
// and its parent's.

#include "kit/css/ComputedStyle.h"
#include "kit/css/StyleSheet.h"
#include "kit/dom/Element.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HtmlKit {

struct StyleContext {
    const std::vector<std::shared_ptr<StyleSheet>>* sheets = nullptr;   // page sheets, in order
    const std::map<std::wstring, std::wstring>* media = nullptr;
};

// Computes element.style; parent is null for the root.
void ComputeElementStyle(Element& element, const ComputedStyle* parent, const StyleContext& context);

// Applies one declaration to style (parent for inherit and em); false when the value is invalid.
bool ApplyDeclaration(ComputedStyle& style, const ComputedStyle& parent, const Declaration& declaration);

// Parses a colour ("#abc", "#aabbcc", "rgb()", "rgba()", names); false when it is none.
bool ParseColor(const std::wstring& text, Color& color);

// Largest length the kit accepts, in px; larger values are clamped.
const float MaxLength = 1000000.0f;

} // namespace HtmlKit
