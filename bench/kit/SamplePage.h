#pragma once

#include <map>
#include <string>

namespace KitSample {

// A page of the size and shape of the program's main window (about 900 x 600): header
// with logo and window buttons, a drop-down, a scrolling list of found paths, a status
// line and two buttons. Files the page refers to are in files, by their URI.
struct SamplePage {
    std::string html;
    std::map<std::wstring, std::string> files;
};

SamplePage MakeSamplePage(int paths);

}  // namespace KitSample
