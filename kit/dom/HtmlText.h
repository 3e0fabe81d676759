#pragma once

// Text helpers of the DOM: escaping, UTF-8 and the HTML named character references.

#include <string>

namespace HtmlKit {

std::wstring EscapeHtml(const std::wstring& text, bool attribute);
std::wstring Utf8ToWide(const char* utf8, size_t size);
std::string WideToUtf8(const std::wstring& text);
// Rewrites the HTML named references XML lacks (&nbsp; &copy; ...) as numeric ones,
// so that an XML parser accepts them. Other bytes are kept.
std::string ReplaceNamedEntities(const char* utf8, size_t size);
// Closes HTML's void elements written without their "/" (<br>, <img ...>, <hr> ...), so
// that an XML parser takes them. Comments, quoted attribute values and other bytes stay.
std::string CloseVoidElements(const std::string& utf8);

} // namespace HtmlKit
