// paintedPng on Windows: a memory DC on a 32-bit top-down DIB section, and
// the Windows Imaging Component's PNG encoder writing into a memory stream.

#include "platform/picture_png.h"

#include <objbase.h>
#include <wincodec.h>

#include <cstring>

namespace picture {

namespace {

// Releases a COM interface at the end of a scope.
template <typename Interface>
class Held {
public:
    Held() = default;
    // Not copyable: two holders of one pointer would both release it.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (pointer != nullptr) pointer->Release();
    }
    // For calls that hand back an interface through a pointer argument. The old pointer is
    // overwritten, not released, so each holder is filled once.
    Interface** out() { return &pointer; }
    Interface* operator->() const { return pointer; }
    Interface* get() const { return pointer; }

private:
    Interface* pointer = nullptr;
};

// Eight digits, highest first, with leading zeros kept: for 0x80004005 the shift of 28 gives the 8
// and the shift of 0 the final 5.
std::string hexadecimal(HRESULT result) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += digits[(static_cast<unsigned long>(result) >> shift) & 0xF];
    return text;
}

// COM for this thread while the encoder runs, where it was not on already
// (a thread in another apartment mode still gets the in-process encoder).
class ComScope {
public:
    ComScope() : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        // Each successful CoInitializeEx, including S_FALSE for a thread already initialised,
        // needs its own CoUninitialize. A failed one, such as a changed apartment mode, must not
        // be balanced.
        if (SUCCEEDED(result)) CoUninitialize();
    }

private:
    HRESULT result;
};

// The encoder's steps, each named for the error text.
std::optional<std::string> encode(const void* bits, int width, int height, std::string& failed) {
    // Declared before the holders, so it is destroyed after them: the interfaces are released
    // while COM is still on.
    ComScope com;
    HRESULT result = S_OK;
    // Returns whether the call succeeded, so the || chains below stop at the first failure and
    // failed names that step.
    auto step = [&](HRESULT r, const char* what) {
        result = r;
        if (FAILED(r)) failed = std::string(what) + " failed (" + hexadecimal(r) + ")";
        return SUCCEEDED(r);
    };
    Held<IWICImagingFactory> factory;
    Held<IStream> stream;
    Held<IWICBitmapEncoder> encoder;
    Held<IWICBitmapFrameEncode> frame;
    Held<IPropertyBag2> options;
    Held<IWICBitmap> bitmap;
    // Four bytes a pixel already end on a 4-byte boundary, so DIB rows have no padding: a width of
    // 10 gives 40 bytes.
    const UINT stride = static_cast<UINT>(width) * 4;
    // Not const because SetPixelFormat may replace it with the nearest format the encoder
    // supports.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // The order matters: the encoder needs its stream before it can make a frame, the frame must
    // be initialised before its size and format are set, and the frame is committed before the
    // encoder. TRUE makes the stream free its memory block on its last release.
    if (!step(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                               reinterpret_cast<void**>(factory.out())),
              "creating the imaging factory") ||
        !step(CoCreateInstance(CLSID_WICPngEncoder, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapEncoder,
                               reinterpret_cast<void**>(encoder.out())),
              "creating the PNG encoder") ||
        !step(CreateStreamOnHGlobal(nullptr, TRUE, stream.out()), "making a memory stream") ||
        !step(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "starting the PNG") ||
        !step(encoder->CreateNewFrame(frame.out(), options.out()), "adding the image") ||
        !step(frame->Initialize(options.get()), "starting the image") ||
        !step(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), "setting the image size") ||
        !step(frame->SetPixelFormat(&format), "setting the pixel format") ||
        // The DIB's fourth byte is unused, not alpha: 32bppBGR, converted by WriteSource.
        !step(factory->CreateBitmapFromMemory(static_cast<UINT>(width), static_cast<UINT>(height),
                                              GUID_WICPixelFormat32bppBGR, stride, stride * static_cast<UINT>(height),
                                              static_cast<BYTE*>(const_cast<void*>(bits)), bitmap.out()),
              "wrapping the pixels") ||
        !step(frame->WriteSource(bitmap.get(), nullptr), "writing the pixels") ||
        !step(frame->Commit(), "finishing the image") || !step(encoder->Commit(), "finishing the PNG"))
        return std::nullopt;
    HGLOBAL memory = nullptr;
    STATSTG statistics{};
    // The handle still belongs to the stream, so it is not freed here.
    if (!step(GetHGlobalFromStream(stream.get(), &memory), "reading the memory stream") ||
        !step(stream->Stat(&statistics, STATFLAG_NONAME), "measuring the memory stream"))
        return std::nullopt;
    // The length comes from the stream, since the memory block behind it can be larger than what
    // was written.
    const std::size_t size = static_cast<std::size_t>(statistics.cbSize.QuadPart);
    const void* bytes = GlobalLock(memory);
    if (bytes == nullptr) {
        failed = "reading the memory stream failed";
        return std::nullopt;
    }
    // The bytes are copied out before the stream is released and takes its memory with it.
    std::string png(static_cast<const char*>(bytes), size);
    GlobalUnlock(memory);
    return png;
}

}  // namespace

// Draws through GDI into a DIB section, then passes the section's pixel memory straight to encode.
// That memory belongs to the bitmap, so encoding comes before DeleteObject, and failed carries the
// name of the step that went wrong into the error text.
std::optional<std::string> paintedPng(int width, int height, const std::function<void(HDC)>& paint,
                                      std::string* error) {
    auto fail = [error](std::string reason) { return failure(error, std::move(reason)); };
    if (std::string problem = sizeProblem(width, height); !problem.empty()) return fail(problem);
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return fail("no memory DC could be made");
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (image == nullptr || bits == nullptr) {
        DeleteDC(dc);
        return fail("no image of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels could be made (out of memory)");
    }
    // The DC's first bitmap is kept to be put back below, because a bitmap should not be deleted
    // while it is selected into a DC.
    HGDIOBJ previous = SelectObject(dc, image);
    RECT whole{0, 0, width, height};
    FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    paint(dc);
    // GDI may batch drawing calls; the flush completes them before encode reads the pixels
    // directly.
    GdiFlush();
    SelectObject(dc, previous);
    std::string failed;
    std::optional<std::string> png = encode(bits, width, height, failed);
    DeleteObject(image);
    DeleteDC(dc);
    if (!png) return fail("the picture could not be encoded as PNG: " + failed);
    return png;
}

}  // namespace picture
