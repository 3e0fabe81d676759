/*
 * Builds the localization documents used by the tests as UTF-16LE bytes that start with a
 * byte-order mark. LocalesDocument starts from the one shared locale list and fills its %DEFAULT%
 * mark with either a <default/> element or nothing. It then wraps the list in an XML prolog and a
 * <localization> root. Strings builds the string table directly, and both documents go through
 * Utf16 for their bytes.
 */
#include "LocalizationFiles.h"

namespace LocalizationFiles {

namespace {

// The %DEFAULT% mark appears once, inside locale 1, so only that locale can become the default.
// LocalesDocument relies on find locating it: replace at npos would throw std::out_of_range.
const wchar_t* const LocaleList =
    L"<locale id=\"1\" string-id=\"en\" name=\"English\" locale-name=\"C\" nplurals=\"2\">%DEFAULT%</locale>\n"
    L"<locale id=\"2\" string-id=\"fr\" name=\"Fran\u00e7ais\" nplurals=\"2\"/>\n"
    L"<locale id=\"3\" string-id=\"ja\" name=\"\u65e5\u672c\u8a9e\" nplurals=\"1\"><disabled/></locale>\n"
    L"<locale id=\"4\" string-id=\"xx\" name=\"No forms\" locale-name=\"no-such-locale\"/>\n";

std::string LocalesDocument(bool withDefault)
{
    std::wstring list = LocaleList;
    const std::wstring mark = L"%DEFAULT%";
    // With a default, "%DEFAULT%" becomes "<default/>". Without one it becomes nothing, which
    // leaves locale 1 as an empty <locale ...></locale> element.
    list.replace(list.find(mark), mark.size(), withDefault ? L"<default/>" : L"");
    return Utf16(L"<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<localization>\n" + list + L"</localization>\n");
}

} // namespace

// Writes the FF FE mark, then each wchar_t as its low byte followed by its next byte. For example,
// L"A" (0x0041) becomes FF FE 41 00. Only the low 16 bits of each character reach the output.
std::string Utf16(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

std::string Locales()
{
    return LocalesDocument(true);
}

std::string LocalesWithoutDefault()
{
    return LocalesDocument(false);
}

// The later tests depend on these details: the en_2 and fr_2 elements hold the second plural
// forms, Empty has an empty en element, one string has no token, and a second Hello entry carries
// only fr.
std::string Strings()
{
    return Utf16(L"<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<strings>\n"
                 L"<string><token>T</token><en>one file</en><en_2>many files</en_2>"
                 L"<fr>un fichier</fr><fr_2>des fichiers</fr_2><ja>\u30d5\u30a1\u30a4\u30eb</ja></string>\n"
                 L"<string><token>Hello</token><en>Hello there</en><fr>Bonjour</fr><ja>\u3053\u3093\u306b\u3061\u306f</ja></string>\n"
                 L"<string><token>Markup</token><en><![CDATA[<b>bold</b> text]]></en></string>\n"
                 L"<string><token>Empty</token><en></en></string>\n"
                 L"<string><en>no token</en></string>\n"
                 L"<string><token>Hello</token><fr>Salut</fr></string>\n"
                 L"</strings>\n");
}

} // namespace LocalizationFiles
