#pragma once

namespace HtmlKit {

// Keeps GDI+ started while at least one session lives (counted, thread safe).
class GdiPlusSession {
public:
    GdiPlusSession();
    ~GdiPlusSession();
    GdiPlusSession(const GdiPlusSession&) = delete;
    GdiPlusSession& operator=(const GdiPlusSession&) = delete;

    // True when GDI+ is running.
    static bool Running();
};

}  // namespace HtmlKit
