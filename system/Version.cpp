#include "system/Version.h"

#include <limits>
#include <sstream>

namespace Common {

const boost::wregex Version::Pattern(L"(\\d+).(\\d+).(\\d+).(\\d+)");

namespace {

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The run of decimal digits at position; false when there is none or it does not fit 32 bits.
bool ReadNumber(const std::wstring& text, std::size_t& position, unsigned int& value)
{
    const std::size_t start = position;
    unsigned long long number = 0;
    bool fits = true;
    for (; position < text.size() && IsDigit(text[position]); ++position) {
        if (!fits)
            continue;
        number = number * 10 + static_cast<unsigned long long>(text[position] - L'0');
        fits = number <= std::numeric_limits<unsigned int>::max();
    }
    if (position == start || !fits)
        return false;
    value = static_cast<unsigned int>(number);
    return true;
}

}  // namespace

Version::Version()
    : Fourth(0), Third(0), Second(0), First(0)
{
}

Version::Version(std::wstring text)
    : Fourth(0), Third(0), Second(0), First(0)
{
    // Up to four numbers in order, each after one separator character; a missing
    // part stays 0, and so do an overflowing one and every part after it.
    unsigned int* parts[] = {&First, &Second, &Third, &Fourth};
    std::size_t position = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (position >= text.size())
                return;
            ++position;  // the separator
        }
        if (!ReadNumber(text, position, *parts[i]))
            return;
    }
}

std::wstring Version::ToString() const
{
    std::wostringstream out;
    out << First << L"." << Second << L"." << Third << L"." << Fourth;
    return out.str();
}

}  // namespace Common
