/*
 * Encodes a PixelBuffer as PNG with GDI+. It looks up the PNG encoder's CLSID, wraps a copy of the
 * pixels in a 32-bit ARGB bitmap, saves the bitmap into a memory stream, and reads the stream back
 * into a byte vector. EncodePng holds its own GdiPlusSession for the duration, and SavePng writes
 * that vector to a file.
 */
#include "kit/paint/PngEncoder.h"

#include "kit/paint/GdiPlusSession.h"
#include "system/UniqueHandle.h"

#include <shlwapi.h>
#include "kit/paint/GdiPlus.h"

#include <memory>

namespace HtmlKit {

namespace {

// One buffer sized by GetImageEncodersSize holds the codec array together with the strings it
// points to. The encoder is matched by MIME type, ignoring case.
bool PngEncoderClsid(CLSID* clsid)
{
    UINT count = 0;
    UINT bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return false;
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && lstrcmpiW(codecs[i].MimeType, L"image/png") == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

struct StreamRelease {
    void operator()(IStream* s) const
    {
        if (s)
            s->Release();
    }
};

}  // namespace

std::vector<unsigned char> EncodePng(const PixelBuffer& picture, bool keepAlpha)
{
    std::vector<unsigned char> out;
    // The pixel count must equal width × height exactly; otherwise nothing is encoded.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
        return out;
    GdiPlusSession session;
    CLSID clsid;
    if (!PngEncoderClsid(&clsid))
        return out;
    // The pixels are copied because the bitmap wraps this buffer directly. Without keepAlpha the
    // top byte is forced to 0xFF, so every pixel is opaque in ARGB.
    std::vector<DWORD> opaque(picture.pixels);
    if (!keepAlpha)
        for (DWORD& p : opaque)
            p |= 0xFF000000;
    Gdiplus::Bitmap bitmap(picture.width, picture.height, picture.width * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(opaque.data()));
    std::unique_ptr<IStream, StreamRelease> stream(SHCreateMemStream(nullptr, 0));
    if (!stream || bitmap.Save(stream.get(), &clsid, nullptr) != Gdiplus::Ok)
        return out;
    STATSTG stat = {};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return out;
    LARGE_INTEGER zero = {};
    // Save leaves the stream position at the end, so the stream is rewound before reading.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    out.resize(static_cast<std::size_t>(stat.cbSize.QuadPart));
    ULONG read = 0;
    // A failed or short read clears the output, so callers see the same empty result as for any
    // other failure.
    if (FAILED(stream->Read(out.data(), static_cast<ULONG>(out.size()), &read)) || read != out.size())
        out.clear();
    return out;
}

// The picture is always encoded opaque. CREATE_ALWAYS replaces an existing file, and share mode 0
// keeps other openers out while writing.
bool SavePng(const PixelBuffer& picture, const std::wstring& path)
{
    const std::vector<unsigned char> png = EncodePng(picture);
    if (png.empty())
        return false;
    Common::FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD written = 0;
    return WriteFile(file.Get(), png.data(), static_cast<DWORD>(png.size()), &written, nullptr) && written == png.size();
}

}  // namespace HtmlKit
