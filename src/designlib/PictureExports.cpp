#include "designlib/CorvantiaDLL.h"
#include "designlib/ExportFrame.h"

#include <QImage>
#include <QString>

using namespace corvantia;

namespace {

QImage* HandlePicture(void* handle)
{
    DesignHandle* record = DesignHandle::From(handle);
    return record ? record->picture.get() : nullptr;
}

QString QtPath(const CorvChar* path)
{
    return QString::fromStdString(PathOf(path).string());
}

} // namespace

// Picture handles keep their own state; they need no module context of the library.
extern "C" {

void* GetImageHandle(const CorvChar* path)
{
    try {
        TraceLog::WriteLine("GetImageHandle");
        if (!path)
            return nullptr;
        auto picture = std::make_unique<QImage>(QtPath(path));
        if (picture->isNull())
            return nullptr;
        auto handle = std::make_unique<DesignHandle>();
        handle->picture = std::move(picture);
        return handle.release();
    } catch (...) {
        return nullptr;
    }
}

int CalcNumColors(void*, int, int)
{
    // Reducing a picture to few colours is not part of this build; no picture reports colours.
    TraceLog::WriteLine("CalcNumColors");
    return 0;
}

ThreadColor GetColor(void* handle, int index)
{
    try {
        TraceLog::WriteLine("GetColor");
        const QImage* picture = HandlePicture(handle);
        // An 8-bit colour map keeps its transparent entry first.
        if (!picture || picture->format() != QImage::Format_Indexed8 || index < 0 || index + 1 >= picture->colorCount())
            return ThreadColor{};
        const QRgb entry = picture->color(index + 1);
        return ThreadColor{static_cast<std::uint8_t>(qAlpha(entry)), static_cast<std::uint8_t>(qRed(entry)),
            static_cast<std::uint8_t>(qGreen(entry)), static_cast<std::uint8_t>(qBlue(entry))};
    } catch (...) {
        return ThreadColor{};
    }
}

int ReplaceColor(void*, int, ThreadColor*, void*)
{
    TraceLog::WriteLine("ReplaceColor");
    return 0;
}

int SaveColorMap(void*, const CorvChar*)
{
    TraceLog::WriteLine("SaveColorMap");
    return 0;
}

int SaveImage(void* handle, const CorvChar* path)
{
    try {
        TraceLog::WriteLine("SaveImage");
        if (const QImage* picture = HandlePicture(handle); picture && path)
            picture->save(QtPath(path));
    } catch (...) {
    }
    return 0;
}

void FreeImageHandle(void* handle)
{
    TraceLog::WriteLine("FreeImageHandle");
    delete DesignHandle::From(handle);
}

} // extern "C"
