/*
 * Converts and rewrites page text: escapes characters for HTML output, converts between UTF-8 and
 * UTF-16 through the Win32 code-page calls, and reworks HTML source so that an XML parser accepts
 * it. ReplaceNamedEntities and CloseVoidElements each make one forward pass over UTF-8 bytes and
 * copy every byte they do not rewrite. No function keeps state between calls.
 */
#include "kit/dom/HtmlText.h"

#include <windows.h>

#include <cstring>

namespace HtmlKit {

// Only '&', '<' and '>' are always escaped; '"' is escaped only for attribute values. For example,
// a"<b gives a"&lt;b as text and a&quot;&lt;b as an attribute.
std::wstring EscapeHtml(const std::wstring& text, bool attribute)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"':
            if (attribute) {
                out += L"&quot;";
                break;
            }
            out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

std::wstring Utf8ToWide(const char* utf8, size_t size)
{
    if (!utf8 || size == 0)
        return std::wstring();
    // The first call only measures the result; the second fills a buffer of exactly that size. A
    // length of 0 or less leaves the result empty.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8, static_cast<int>(size), nullptr, 0);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8, static_cast<int>(size), &text[0], length);
    return text;
}

std::string WideToUtf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // Uses the same measure-then-convert pattern as Utf8ToWide, and an empty result when measuring
    // fails.
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], length, nullptr, nullptr);
    return out;
}

std::string ReplaceNamedEntities(const char* utf8, size_t size)
{
    static const struct {
        const char* name;
        const char* code;
    } entities[] = {
        { "nbsp", "160" }, { "copy", "169" }, { "reg", "174" }, { "trade", "8482" }, { "hellip", "8230" },
        { "mdash", "8212" }, { "ndash", "8211" }, { "laquo", "171" }, { "raquo", "187" }, { "middot", "183" },
        { "bull", "8226" }, { "euro", "8364" }, { "times", "215" }, { "lsquo", "8216" }, { "rsquo", "8217" },
        { "ldquo", "8220" }, { "rdquo", "8221" }, { "deg", "176" }, { "shy", "173" },
    };
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        // Everything up to the next '&' as it is.
        const void* amp = std::memchr(utf8 + i, '&', size - i);
        const size_t next = amp ? static_cast<size_t>(static_cast<const char*>(amp) - utf8) : size;
        out.append(utf8 + i, next - i);
        i = next;
        if (i == size)
            break;
        bool replaced = false;
        for (const auto& entity : entities) {
            size_t n = std::strlen(entity.name);
            // A name matches only when its ';' lies inside the input, so a trailing "&nbsp"
            // without ';' is kept. Tracing "a&copy;b": at i=1, n=4 and 6<8, so "&#169;" is written
            // and i moves to the ';'. The loop's ++i then resumes at 'b'.
            if (i + 1 + n < size && std::memcmp(utf8 + i + 1, entity.name, n) == 0 && utf8[i + 1 + n] == ';') {
                out += "&#";
                out += entity.code;
                out += ';';
                i += n + 1;
                replaced = true;
                break;
            }
        }
        // An unknown reference such as &amp; keeps its '&'. Its name is copied by the next pass of
        // the loop.
        if (!replaced)
            out += '&';
    }
    return out;
}

namespace {

// Compares case-insensitively and requires the whole name to match. "BR" matches, while "brx"
// fails because the scan stops at the end of "br" with i=2, not 3.
bool IsVoidElement(const char* name, size_t length)
{
    static const char* const names[] = {"area", "base", "br",   "col",   "embed", "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    for (const char* known : names) {
        size_t i = 0;
        for (; i < length && known[i]; ++i) {
            const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
            if (c != known[i])
                break;
        }
        if (i == length && !known[i])
            return true;
    }
    return false;
}

// Only ASCII letters and digits count. End tags like </br>, "<!DOCTYPE" and "<?" therefore have an
// empty name and are skipped.
bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string CloseVoidElements(const std::string& utf8)
{
    std::string out;
    size_t copied = 0;   // utf8 before this is in out already
    for (size_t i = utf8.find('<'); i != std::string::npos; i = utf8.find('<', i + 1)) {
        // A comment is jumped over to its "-->", so tags inside it are left alone. An unterminated
        // comment stops the scan, and the rest is copied as it is.
        if (utf8.compare(i, 4, "<!--") == 0) {
            i = utf8.find("-->", i + 4);
            if (i == std::string::npos)
                break;
            continue;
        }
        size_t nameEnd = i + 1;
        while (nameEnd < utf8.size() && IsNameCharacter(utf8[nameEnd]))
            ++nameEnd;
        if (nameEnd == i + 1 || !IsVoidElement(utf8.data() + i + 1, nameEnd - i - 1))
            continue;
        // The tag's end, past quoted attribute values.
        size_t close = nameEnd;
        char quote = 0;
        // Quote tracking keeps a '>' inside a value from ending the tag, as in <img alt="a>b">.
        for (; close < utf8.size(); ++close) {
            const char c = utf8[close];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }
        // A tag that is never closed stops the scan; everything from copied onward is appended
        // unchanged.
        if (close >= utf8.size())
            break;
        size_t last = close;
        while (last > nameEnd && (utf8[last - 1] == ' ' || utf8[last - 1] == '\t' || utf8[last - 1] == '\n' ||
                                  utf8[last - 1] == '\r'))
            --last;
        // Trailing white space is passed over, so <br /> stays as it is. <br> becomes <br/>, and
        // <br > becomes <br />, because the '/' goes right before '>'.
        if (utf8[last - 1] != '/') {
            out.append(utf8, copied, close - copied);
            out += '/';
            copied = close;
        }
        i = close;
    }
    // When nothing was inserted, copied is still 0 and the input is returned without rebuilding
    // it.
    if (copied == 0)
        return utf8;
    out.append(utf8, copied, std::string::npos);
    return out;
}

} // namespace HtmlKit
