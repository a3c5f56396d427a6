#include "Pictures.h"

#include <wincodec.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// One reference to a COM object, released when it goes.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (object) object->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    Interface* operator->() const { return object; }
    Interface* get() const { return object; }
    Interface** out() { return &object; }

private:
    Interface* object = nullptr;
};

void Check(HRESULT result, const char* what) {
    if (FAILED(result))
        throw std::runtime_error(std::string("The window's picture could not be read: ") + what +
                                 " failed with HRESULT " + std::to_string(result));
}

}  // namespace

Picture::Picture(int id, int boxWidth, int boxHeight) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RCDATA */);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) throw std::runtime_error("The window's picture is missing from the program");

    ComPtr<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())),
          "the imaging factory");
    ComPtr<IWICStream> stream;
    Check(factory->CreateStream(stream.out()), "a stream");
    Check(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)),
                                       SizeofResource(module, found)),
          "the stream");
    ComPtr<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                           decoder.out()),
          "the decoder");
    ComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.out()), "the frame");
    UINT sourceWidth = 0, sourceHeight = 0;
    Check(frame->GetSize(&sourceWidth, &sourceHeight), "the size");
    if (sourceWidth == 0 || sourceHeight == 0) throw std::runtime_error("The picture is empty");

    // Proportionally to fit the box.
    const double scale = std::min(static_cast<double>(boxWidth) / sourceWidth,
                                  static_cast<double>(boxHeight) / sourceHeight);
    width = std::max(1, static_cast<int>(sourceWidth * scale + 0.5));
    height = std::max(1, static_cast<int>(sourceHeight * scale + 0.5));
    ComPtr<IWICBitmapScaler> scaler;
    Check(factory->CreateBitmapScaler(scaler.out()), "a scaler");
    Check(scaler->Initialize(frame.get(), width, height, WICBitmapInterpolationModeFant),
          "the scaler");
    ComPtr<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(converter.out()), "a converter");
    Check(converter->Initialize(scaler.get(), GUID_WICPixelFormat32bppPBGRA,
                                WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom),
          "the converter");

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as WIC copies the rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap) throw std::runtime_error("The system could not make a bitmap for a picture");
    const UINT stride = static_cast<UINT>(width) * 4;
    Check(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(pixels)),
          "copying the pixels");
}

void Picture::DrawCentred(HDC dc, const RECT& box) const {
    if (!bitmap) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ before = SelectObject(source, bitmap.get());
    const int left = box.left + (box.right - box.left - width) / 2;
    const int top = box.top + (box.bottom - box.top - height) / 2;
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, left, top, width, height, source, 0, 0, width, height, blend);
    SelectObject(source, before);
    DeleteDC(source);
}
