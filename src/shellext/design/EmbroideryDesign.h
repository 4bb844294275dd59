#pragma once

#include "designlib/CorvantiaDLL.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia::shellext {

/// A lettering to open as a design: what the library's layout of one lettering carries.
struct LetteringParameters {
    std::u16string alphabetName;
    std::u16string text;
    int height = 0;
    const ThreadColor* color = nullptr;
    int justification = 0;
    int type = 0;
    int arcRadius = 0;
    int counterClockwise = 0;
    int bold = 0;
    int italic = 0;
    int rotation = 0;
    float xScale = 1.0f;
    float yScale = 1.0f;
    int xOffset = 0;
    int yOffset = 0;
};

/// One design of the design library, opened from a file, a buffer or a layout, with its size, colour count and
/// stitch count kept up to date. The handle is freed with the object.
class CEmbroideryDesign {
public:
    CEmbroideryDesign() = default;
    virtual ~CEmbroideryDesign();
    CEmbroideryDesign(const CEmbroideryDesign&) = delete;
    CEmbroideryDesign& operator=(const CEmbroideryDesign&) = delete;

    bool OpenDesignFile(const std::u16string& path);
    bool OpenBuffer(const unsigned char* data, int size, int type);
    bool OpenXmlLayoutFile(const std::u16string& path);
    bool OpenXmlLayoutBuffer(const unsigned char* data, int size);
    bool OpenLettering(const LetteringParameters& parameters);
    void Close();

    std::u16string GetColorData() const;
    void SaveDesign(const std::u16string& path) const;
    void SavePng(const std::u16string& path, int size) const;
    void SaveThumbnailFile(const std::u16string& path, int size) const;
    std::unique_ptr<unsigned char[]> GetDesignBytes(int format, int& size) const;
    std::unique_ptr<BGRAQuad[]> Get32bppBitmap(int& width, int& height, int size) const;
    void SetColor(int index, ThreadColor color);
    ThreadColor GetColor(int index) const;

    void GetRect(float& left, float& right, float& top, float& bottom);
    void Scale(float sx, float sy);
    void Move(int dx, int dy);
    void Rotate(float angle);
    void Transform(float m11, float m12, float m21, float m22, float dx, float dy);
    /// Merges the other design into this one (or takes it over when this one holds none); the other holds none
    /// afterwards.
    void Append(CEmbroideryDesign& other);

    /// Draws the design into size × size BGRA pixels (a buffer of its own when none is given) and copies them into
    /// the picture, which must be size × size in 32-bit ARGB. Answers the pixels.
    std::vector<BGRAQuad> RenderThumbnail(int size, std::vector<BGRAQuad> buffer, QImage* picture) const;

    void* Handle() const { return m_handle; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int ColorCount() const { return m_colors; }
    int StitchCount() const { return m_stitches; }
    int LastError() const { return m_lastError; }

private:
    bool Opened(void* handle, int error);
    void Refresh();

    void* m_handle = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_colors = 0;
    int m_stitches = 0;
    int m_lastError = 0;
};

/// The layout text of one lettering, its texts escaped as the layout reader decodes them.
std::u16string LetteringLayout(const LetteringParameters& parameters);

} // namespace corvantia::shellext
