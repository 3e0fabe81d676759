#pragma once

#include <cstdint>

// The supported products; the value of the page's product choice.
enum ProductID : std::int32_t {
    TavoPdf5 = 0,
    TavoPdf6 = 1,
    TavoPdf7 = 2,
    PdfOstrel = 3,
    PdfOstrel2 = 4,
    PdfOstrel3 = 5,
    TavoPdf8 = 6,
    PdfOstrel4 = 7,
    MorvelEnhanced = 8,
    PdfCanto2016 = 9,
    TavoPdfDesktop = 10,
    QuillmereDesktop = 11,
};

namespace RemovalTool {

const int ProductCount = 12;

}  // namespace RemovalTool
