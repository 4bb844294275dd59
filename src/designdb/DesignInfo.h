#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace corvantia {

class CZIVDesignDocument;

/// The facts and a preview picture of one embroidery design file, read through the windowless document. Sizes
/// are in design units (0.1 mm); the picture is a packed device-independent bitmap.
class CDDesignInfo {
public:
    CDDesignInfo();
    ~CDDesignInfo();
    CDDesignInfo(const CDDesignInfo&) = delete;
    CDDesignInfo& operator=(const CDDesignInfo&) = delete;

    /// Reads the design file; nonzero on success.
    int Open(const char16_t* path);
    int Open(const std::filesystem::path& path);
    /// Whether the design file exists.
    static bool Find(const char16_t* path);
    void Close();

    /// The design's name: the file's title.
    void GetDesignName(std::string& name) const;
    std::string GetDesignNote() const;
    /// The design's extent; 0 when not available.
    long GetDesignWidth() const;
    long GetDesignHeight() const;
    /// -1 when not available.
    long GetStitchCount() const;
    long GetColorCount() const;
    /// Seconds since 1 January 1970 of the file's last change; -1 when not available.
    long GetLastModifyDate() const;

    /// The byte size of the picture at the size in pixels; 0 when there is none.
    long GetBitmapSize(int width, int height);
    /// Writes at most length bytes of the picture and returns the bytes written.
    long GetBitmap(int width, int height, std::uint8_t* buffer, long length);

private:
    const std::vector<std::uint8_t>& Picture(int width, int height);

    std::filesystem::path m_path;
    std::unique_ptr<CZIVDesignDocument> m_document;
    long m_stitchCount = -1;
    long m_colorCount = 0;
    long m_width = 0;
    long m_height = 0;
    std::map<std::pair<int, int>, std::vector<std::uint8_t>> m_pictures;
};

/// The pixel size of a picture file.
class CGear {
public:
    /// Loads the picture of the file; 0 means loaded.
    int LoadImageW(const std::filesystem::path& path);
    /// After a load, the picture's size in pixels; 0 by 0 when it could not be decoded.
    int GetImageDimensions(long& width, long& height) const;

private:
    long m_width = 0;
    long m_height = 0;
};

} // namespace corvantia
