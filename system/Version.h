#pragma once

#include <boost/regex.hpp>

#include <string>

namespace Common {

// Four-part version value, read from and printed as four numbers joined by dots.
class Version {
public:
    // The full four-part form: four runs of digits, each separator any one character.
    static const boost::wregex Pattern;

    Version();
    // Up to four numbers read in order, each after one separator character; missing
    // parts are 0. A text that does not start with a digit gives 0.0.0.0; a number too
    // big for 32 bits gives 0 for that part and every later one.
    explicit Version(std::wstring text);

    std::wstring ToString() const;

    // Stored last part first: 7.1.2.3 is Fourth 3, Third 2, Second 1, First 7.
    unsigned int Fourth;
    unsigned int Third;
    unsigned int Second;
    unsigned int First;
};

}  // namespace Common
