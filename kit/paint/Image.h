#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Gdiplus {
class Bitmap;
}

namespace HtmlKit {

// A picture decoded from memory (PNG with alpha, or anything GDI+ reads), held as
// premultiplied 32-bit pixels so that it draws fast and owns no stream.
class Image {
public:
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Null when the bytes are not an image GDI+ can decode (or GDI+ is not running).
    static std::shared_ptr<Image> Decode(const void* data, std::size_t size);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Gdiplus::Bitmap* Bitmap() const { return m_bitmap.get(); }

private:
    Image() = default;
    std::vector<unsigned char> m_pixels;  // premultiplied BGRA rows the bitmap draws from
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace HtmlKit
