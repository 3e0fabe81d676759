/*
 * Decodes image bytes with GDI+ through a memory stream into a temporary bitmap. It copies that
 * bitmap's pixels out as premultiplied ARGB into an owned vector, then builds a second bitmap over
 * the vector. The stream and the decoded bitmap are released on return, so the Image no longer
 * depends on the input bytes.
 */
#include "kit/paint/Image.h"

#include "kit/paint/GdiPlusSession.h"

#include <windows.h>
#include <shlwapi.h>
#include "kit/paint/GdiPlus.h"

#include <climits>

namespace HtmlKit {

namespace {
struct StreamRelease {
    void operator()(IStream* s) const
    {
        if (s)
            s->Release();
    }
};
}  // namespace

Image::~Image() = default;

std::shared_ptr<Image> Image::Decode(const void* data, std::size_t size)
{
    // SHCreateMemStream takes a UINT size, so larger inputs are rejected before the cast.
    if (!data || size == 0 || size > UINT_MAX || !GdiPlusSession::Running())
        return nullptr;
    std::unique_ptr<IStream, StreamRelease> stream(
        SHCreateMemStream(static_cast<const BYTE*>(data), static_cast<UINT>(size)));
    if (!stream)
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream.get()));
    if (!decoded || decoded->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    const int width = static_cast<int>(decoded->GetWidth());
    const int height = static_cast<int>(decoded->GetHeight());
    // The 16384 cap limits the pixel buffer to 16384 × 16384 × 4 bytes, which is 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return nullptr;

    // Copy the pixels into memory of our own (the decoded bitmap keeps reading its stream),
    // converted once to premultiplied alpha, the form GDI+ draws fastest.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    Gdiplus::BitmapData locked = {};
    locked.Width = static_cast<UINT>(width);
    locked.Height = static_cast<UINT>(height);
    locked.Stride = width * 4;
    locked.PixelFormat = PixelFormat32bppPARGB;
    locked.Scan0 = pixels.data();
    Gdiplus::Rect all(0, 0, width, height);
    // ImageLockModeUserInputBuf makes LockBits convert into the caller's buffer described by
    // locked. Unlocking right away completes the copy into pixels.
    if (decoded->LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppPARGB,
                          &locked) != Gdiplus::Ok)
        return nullptr;
    decoded->UnlockBits(&locked);
    std::unique_ptr<Gdiplus::Bitmap> copy(
        new Gdiplus::Bitmap(width, height, width * 4, PixelFormat32bppPARGB, pixels.data()));
    if (copy->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    std::shared_ptr<Image> image(new Image);
    image->m_pixels = std::move(pixels);  // the buffer stays where it is: the bitmap points into it
    image->m_bitmap = std::move(copy);
    image->m_width = width;
    image->m_height = height;
    return image;
}

}  // namespace HtmlKit
