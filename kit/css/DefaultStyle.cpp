// The kit's own style sheet: what every page starts from.

#include "kit/css/StyleSheet.h"

namespace HtmlKit {

// Built on the first call and kept in a function-local static, so every caller shares one parsed
// sheet; C++ runs that initialization once, even when first calls happen at the same time.
const std::shared_ptr<StyleSheet>& DefaultStyleSheet()
{
    // Em values such as h1's 2em stay as written here, and url() values would resolve against the
    // base "/". The last rule, "select > option", has specificity 2 (two types) against 1 for
    // "option", so it outranks the earlier "option { display: block; }".
    static const std::shared_ptr<StyleSheet> sheet = StyleSheet::Parse(
        L"html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, li, form, header, footer, section, "
        L"article, nav, aside, main, pre, blockquote, hr, table, tr, td, th, dl, dt, dd, fieldset, frameset, widget { display: block; }"
        L"head, script, style, title, link, meta, base, template { display: none; }"
        L"li { display: list-item; }"
        L"body { margin: 8px; }"
        L"p { margin: 1em 0; }"
        L"h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }"
        L"h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }"
        L"h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }"
        L"h4 { margin: 1.33em 0; font-weight: bold; }"
        L"h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }"
        L"h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }"
        L"b, strong, th { font-weight: bold; }"
        L"i, em { font-style: italic; }"
        L"u { text-decoration: underline; }"
        L"pre { white-space: pre; }"
        L"ul, ol { margin: 1em 0; padding-left: 40px; }"
        L"a { color: #0000ee; text-decoration: underline; cursor: pointer; }"
        L"img { display: inline-block; }"
        L"button { display: inline-block; padding: 1px 6px; border: 1px solid #767676; background-color: #efefef; text-align: center; white-space: nowrap; }"
        L"button:hover { background-color: #e5e5e5; }"
        L"button:active { background-color: #f5f5f5; }"
        L"button:disabled { color: #a0a0a0; border-color: #c5c5c5; }"
        L"input, textarea { display: inline-block; padding: 1px 2px; border: 1px solid #767676; background-color: #ffffff; }"
        L"select { display: inline-block; padding: 1px 4px; border: 1px solid #767676; background-color: #ffffff; white-space: nowrap; }"
        L"select:disabled { color: #a0a0a0; }"
        L"option { display: block; }"
        L"select > option { display: none; }",
        L"/");
    // Returned by reference to the static, so the shared_ptr lives for the rest of the program and
    // callers may copy it.
    return sheet;
}

} // namespace HtmlKit
