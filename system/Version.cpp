#include "system/Version.h"

#include <limits>
#include <sstream>

namespace Common {

const boost::wregex Version::Pattern(L"(\\d+).(\\d+).(\\d+).(\\d+)");

namespace {

// Decimal digits to a 32-bit number; false when they do not fit (or are not ASCII).
bool ToNumber(const std::wstring& digits, unsigned int& value)
{
    unsigned long long number = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9')
            return false;
        number = number * 10 + static_cast<unsigned long long>(c - L'0');
        if (number > std::numeric_limits<unsigned int>::max())
            return false;
    }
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
    try {
        boost::wsmatch match;
        if (!boost::regex_match(text, match, Pattern))
            return;
        unsigned int* parts[] = {&First, &Second, &Third, &Fourth};
        for (int i = 0; i < 4; ++i) {
            // An overflow leaves this part and the later ones at 0.
            if (!ToNumber(match.str(i + 1), *parts[i]))
                return;
        }
    } catch (...) {
        // Never fails outward: the parts read so far stay.
    }
}

std::wstring Version::ToString() const
{
    std::wostringstream out;
    out << First << L"." << Second << L"." << Third << L"." << Fourth;
    return out.str();
}

}  // namespace Common
