/*
 * Turns CSS family lists into GDI fonts and measures text with them. ResolveFace picks a face from
 * page fonts, generic names or installed families, and caches each installed-family answer per
 * folded name. Get clamps the request, then creates or reuses an HFONT keyed by folded face, size,
 * weight and italic, and reads its metrics on the calling thread's memory DC. Reset moves every
 * cached font into a retired list rather than destroying it, so references from Get stay usable,
 * and increments the generation counter. TextMetrics sums per-thread, per-font character advances
 * for text in the range 0x20 to 0x2FF, measures other text with GDI as a whole, caches those
 * widths per thread, and builds the "..." truncations for FitWithEllipsis.
 */
#include "kit/paint/FontCache.h"

#include "kit/paint/MemoryFonts.h"
#include "kit/paint/ThreadState.h"
#include "system/UniqueHandle.h"

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace HtmlKit {

namespace {

// Lowercases each character with towlower so that names compare without regard to case; "Arial"
// and "ARIAL" both become "arial" and share one cache key here and in Get.
std::wstring Folded(const std::wstring& s)
{
    std::wstring out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return out;
}

// The DC is created on a thread's first call and kept in ThreadState, so each thread measures on
// its own DC without locking. Every selection into it is undone before the caller returns.
HDC MeasureDc()
{
    Common::MemoryDc& dc = ThreadState<Common::MemoryDc>::Get();
    if (!dc)
        dc.Reset(CreateCompatibleDC(nullptr));
    return dc.Get();
}

// Any call means the family exists, so the flag is set and 0 is returned, which ends the
// enumeration at the first match.
int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Both true and false answers are cached under the folded name, so each name is enumerated at most
// once. The lock is released during enumeration, so two threads may probe the same new name at the
// same time; both then store the same answer.
bool Installed(const std::wstring& face)
{
    // Never destroyed, like the kit's other process-lifetime objects.
    static auto* lock = new std::mutex();
    static auto* known = new std::map<std::wstring, bool>();
    const std::wstring key = Folded(face);
    {
        std::lock_guard<std::mutex> guard(*lock);
        auto it = known->find(key);
        if (it != known->end())
            return it->second;
    }
    LOGFONTW lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    // lstrcpynW copies at most LF_FACESIZE - 1 characters plus the terminator, so a longer name is
    // probed by its prefix.
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    // With DEFAULT_CHARSET the face is enumerated in every character set, so a family found only
    // under a non-default charset still counts as installed.
    EnumFontFamiliesExW(MeasureDc(), &lf, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    std::lock_guard<std::mutex> guard(*lock);
    (*known)[key] = found;
    return found;
}

// Maps CSS generic names to fixed Windows faces, for example "Monospace" folds to "monospace" and
// gives "Courier New". Any other name gives an empty string, which ResolveFace reads as "not
// generic".
std::wstring Generic(const std::wstring& family)
{
    const std::wstring f = Folded(family);
    if (f == L"sans-serif" || f == L"system-ui")
        return L"Arial";
    if (f == L"serif")
        return L"Times New Roman";
    if (f == L"monospace")
        return L"Courier New";
    return std::wstring();
}

// Holds live fonts keyed by (folded face, clamped pixel size, clamped weight, italic), plus the
// fonts dropped by Reset. Both containers are guarded by lock.
struct Cache {
    std::mutex lock;
    std::map<std::tuple<std::wstring, int, int, bool>, std::unique_ptr<LoadedFont>> fonts;
    std::vector<std::unique_ptr<LoadedFont>> retired;  // kept alive: callers may hold references
};

// Never destroyed, like the kit's other process-lifetime objects.
Cache& Fonts()
{
    static auto* cache = new Cache();
    return *cache;
}

}  // namespace

namespace FontCache {

// Each family is tested in list order, and the first match wins. Page fonts are tested before the
// generic mapping, so a page font registered as "serif" takes precedence over Times New Roman. For
// example, {"Foo", "serif"} with Foo neither added nor installed gives "Times New Roman". Empty
// entries are skipped in both passes, and an empty or all-empty list gives "Arial".
std::wstring ResolveFace(const std::vector<std::wstring>& families)
{
    for (const std::wstring& family : families) {
        if (family.empty())
            continue;
        if (MemoryFonts::Has(family))
            return MemoryFonts::FaceFor(family);
        const std::wstring generic = Generic(family);
        if (!generic.empty())
            return generic;
        if (Installed(family))
            return family;
    }
    for (const std::wstring& family : families)
        if (!family.empty())
            return family;
    return L"Arial";
}

// Size is clamped to 1..2000 and weight to 100..900 before the key is built, so pixel sizes 0 and
// -5 both resolve to the same 1-pixel font. The lock is held through creation, so a key is never
// created twice. The returned reference stays valid after Reset, because Reset moves the object
// into retired instead of destroying it.
const LoadedFont& Get(const FontRequest& request)
{
    const std::wstring face = ResolveFace(request.families);
    const int size = std::max(1, std::min(request.pixelSize, 2000));
    const int weight = std::max(100, std::min(request.weight, 900));
    Cache& c = Fonts();
    std::lock_guard<std::mutex> guard(c.lock);
    auto key = std::make_tuple(Folded(face), size, weight, request.italic);
    auto it = c.fonts.find(key);
    if (it != c.fonts.end())
        return *it->second;

    std::unique_ptr<LoadedFont> f(new LoadedFont);
    f->face = face;
    // A negative height asks GDI for a character (em) height of size pixels rather than a cell
    // height.
    f->font = CreateFontW(-size, 0, 0, 0, weight, request.italic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          face.c_str());
    HDC dc = MeasureDc();
    // If CreateFontW returned null, metrics are taken from the stock GUI font, so layout still
    // receives nonzero numbers.
    HGDIOBJ old = SelectObject(dc, f->font ? static_cast<HGDIOBJ>(f->font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm = {};
    if (GetTextMetricsW(dc, &tm)) {
        f->ascent = tm.tmAscent;
        f->descent = tm.tmDescent;
        f->averageWidth = tm.tmAveCharWidth;
    } else {
        // These fallback metrics apply only when GetTextMetricsW fails. For size 15 they give
        // ascent 12, descent 3, height 15 and average width 7.
        f->ascent = size * 4 / 5;
        f->descent = size - f->ascent;
        f->averageWidth = size / 2;
    }
    f->height = f->ascent + f->descent;
    SelectObject(dc, old);
    // The reference is taken before the move. Moving the unique_ptr into the map does not relocate
    // the LoadedFont, so result still points at the stored object.
    LoadedFont& result = *f;
    c.fonts[key] = std::move(f);
    return result;
}

namespace {
// The counter is atomic so that Generation can read it without taking the cache lock.
std::atomic<unsigned> g_generation{1};
}

unsigned Generation()
{
    return g_generation.load();
}

void Reset()
{
    ++g_generation;
    Cache& c = Fonts();
    std::lock_guard<std::mutex> guard(c.lock);
    // Every entry is moved into retired, then the map is cleared, so later calls to Get create
    // fresh fonts while old references keep pointing at live objects. retired grows with each
    // Reset.
    for (auto& entry : c.fonts)
        c.retired.push_back(std::move(entry.second));
    c.fonts.clear();
}

}  // namespace FontCache

namespace TextMetrics {

namespace {

// Characters up to U+02FF (Latin, with its accents precomposed) are one glyph each, and
// GDI measures such text as the sum of its glyphs' advances (no kerning, no shaping):
// their advances are learnt one by one per font, so that most text is measured without
// a call into GDI. Other text is measured by GDI as a whole.
const wchar_t SimpleEnd = 0x300;

// Returns true only when every character lies in [0x20, SimpleEnd). Control characters or anything
// from U+0300 up send the text to whole-string measuring. An empty run counts as simple.
bool Simple(const wchar_t* text, int count)
{
    for (int i = 0; i < count; ++i)
        if (text[i] < 0x20 || text[i] >= SimpleEnd)
            return false;
    return true;
}

// Holds one advance per character below SimpleEnd for one font, with -1 meaning not yet measured,
// so each character costs one GDI call per font per thread.
class Advances {
public:
    explicit Advances(HFONT font)
        : m_font(font)
        , m_width(SimpleEnd, -1)
    {
    }

    int Of(wchar_t c)
    {
        // The reference lets the measured width be stored in place. Callers reach Of only after
        // Simple has passed, so c is always below SimpleEnd and the index stays in range.
        int& width = m_width[c];
        if (width < 0)
            width = Measure(&c, 1);
        return width;
    }

    // Selects the font (or the stock GUI font when the handle is null), reads the extent, and
    // reselects the previous object so the shared DC is left as it was. If the call fails, size
    // stays zeroed and the width is 0.
    int Measure(const wchar_t* text, int count) const
    {
        HDC dc = MeasureDc();
        HGDIOBJ old = SelectObject(dc, m_font ? static_cast<HGDIOBJ>(m_font) : GetStockObject(DEFAULT_GUI_FONT));
        SIZE size = {};
        GetTextExtentPoint32W(dc, text, count, &size);
        SelectObject(dc, old);
        return size.cx;
    }

private:
    HFONT m_font;
    std::vector<int> m_width;
};

// Per thread: the measuring DC is the thread's own. Fonts are never freed, so a handle
// names one font for the life of the process.
Advances& AdvancesOf(const LoadedFont& font)
{
    // Tables are keyed by HFONT in a per-thread map, so all null-handle fonts share one table.
    auto& all = ThreadState<std::unordered_map<HFONT, std::unique_ptr<Advances>>>::Get();
    std::unique_ptr<Advances>& advances = all[font.font];
    if (!advances)
        advances.reset(new Advances(font.font));
    return *advances;
}

}  // namespace

// Declared here because FitWithEllipsis calls it before its definition below.
std::wstring Cut(const LoadedFont& font, const std::wstring& text, int maxWidth, int* width);

// A count of zero or less gives 0. Simple text is the sum of cached advances; for example "Hi"
// with H = 9 and i = 4 gives 13. Other text is measured by GDI once per (font, text) pair per
// thread.
int Width(const LoadedFont& font, const wchar_t* text, int count)
{
    if (count <= 0)
        return 0;
    if (Simple(text, count)) {
        Advances& advances = AdvancesOf(font);
        int width = 0;
        for (int i = 0; i < count; ++i)
            width += advances.Of(text[i]);
        return width;
    }
    // Pages measure the same words again at every layout; remember them per thread.
    struct Key {
        HFONT font;
        std::wstring text;
        bool operator==(const Key& o) const { return font == o.font && text == o.text; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            // The font handle is shifted before the XOR, so the same text in two fonts hashes to
            // different values.
            return std::hash<std::wstring>()(k.text) ^ (std::hash<void*>()(k.font) << 1);
        }
    };
    std::unordered_map<Key, int, KeyHash>& widths = ThreadState<std::unordered_map<Key, int, KeyHash>>::Get();
    Key key{font.font, std::wstring(text, static_cast<std::size_t>(count))};
    auto known = widths.find(key);
    if (known != widths.end())
        return known->second;
    // When the cache grows past 20000 entries it is emptied all at once, which bounds per-thread
    // memory; texts measured afterwards are measured again.
    if (widths.size() > 20000)
        widths.clear();
    const int width = AdvancesOf(font).Measure(text, count);
    widths.emplace(std::move(key), width);
    return width;
}

// Text whose whole width is no more than maxWidth is returned unchanged. Simple text goes straight
// to Cut, whose advance sums are already cheap. Other text is memoised per thread by (font,
// maxWidth, text), and on a hit the width is recomputed through Width, which has its own cache.
std::wstring FitWithEllipsis(const LoadedFont& font, const std::wstring& text, int maxWidth, int* width)
{
    const int whole = Width(font, text);
    if (whole <= maxWidth) {
        if (width)
            *width = whole;
        return text;
    }
    if (Simple(text.c_str(), static_cast<int>(text.size())))
        return Cut(font, text, maxWidth, width);
    // Lists of long paths cut the same texts at every layout.
    struct Key {
        HFONT font;
        int width;
        std::wstring text;
        bool operator==(const Key& o) const { return font == o.font && width == o.width && text == o.text; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const
        {
            return std::hash<std::wstring>()(k.text) ^ (std::hash<void*>()(k.font) << 1) ^ (std::size_t(k.width) << 7);
        }
    };
    std::unordered_map<Key, std::wstring, KeyHash>& cut = ThreadState<std::unordered_map<Key, std::wstring, KeyHash>>::Get();
    Key key{font.font, maxWidth, text};
    auto known = cut.find(key);
    if (known != cut.end()) {
        if (width)
            *width = Width(font, known->second);
        return known->second;
    }
    // The cut cache is emptied all at once when it grows past 5000 entries.
    if (cut.size() > 5000)
        cut.clear();
    std::wstring result = Cut(font, text, maxWidth, width);
    cut.emplace(std::move(key), result);
    return result;
}

// room is maxWidth minus the width of "...". With no room left the dots alone are returned, with
// their own width. Simple text keeps the longest prefix whose advances fit: with room 20 and
// advances 7, 7, 7 it keeps 2 characters, used is 14, and the reported width is 14 plus the dots'
// width.
std::wstring Cut(const LoadedFont& font, const std::wstring& text, int maxWidth, int* width)
{
    static const std::wstring& dots = *new std::wstring(L"...");   // never destroyed
    const int dotsWidth = Width(font, dots);
    const int room = maxWidth - dotsWidth;
    if (room <= 0) {
        if (width)
            *width = dotsWidth;
        return dots;
    }
    int fit = 0;
    if (Simple(text.c_str(), static_cast<int>(text.size()))) {
        // The characters whose advances together fit the room, as GDI counts them.
        Advances& advances = AdvancesOf(font);
        int used = 0;
        for (; fit < static_cast<int>(text.size()); ++fit) {
            const int next = used + advances.Of(text[static_cast<std::size_t>(fit)]);
            if (next > room)
                break;
            used = next;
        }
        std::wstring result;
        result.reserve(static_cast<std::size_t>(fit) + dots.size());
        result.append(text, 0, static_cast<std::size_t>(fit)).append(dots);
        if (width)
            *width = used + dotsWidth;
        return result;
    } else {
        HDC dc = MeasureDc();
        HGDIOBJ old = SelectObject(dc, font.font ? static_cast<HGDIOBJ>(font.font) : GetStockObject(DEFAULT_GUI_FONT));
        SIZE size = {};
        // GetTextExtentExPointW stores in fit the number of characters that fit within room.
        GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), room, &fit, nullptr, &size);
        SelectObject(dc, old);
    }
    // If GetTextExtentExPointW fails, fit stays at its initial 0 and the result is just the dots.
    // This path measures the final string as a whole for the width.
    std::wstring result = text.substr(0, static_cast<std::size_t>(std::max(0, fit))) + dots;
    if (width)
        *width = Width(font, result);
    return result;
}

}  // namespace TextMetrics
}  // namespace HtmlKit
