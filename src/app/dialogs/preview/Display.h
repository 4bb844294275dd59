#pragma once

#include "platform/graphics/ColorRef.h"
#include "platform/host/Surface.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;

/// Set to 1 to stop a preview drawing at its next record.
using AbortFlag = std::atomic<int>;

/// A design rectangle of a preview in internal units: top is the largest y, bottom the smallest.
struct DisplayRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// A renderer of one kind of stitch file into a preview pane.
class CDisplay {
public:
    virtual ~CDisplay() = default;

    /// Draws the file given to SetFile into the target rectangle of a surface, the design filling it with a
    /// margin; with a background the target is filled first. False when nothing could be drawn or it was aborted.
    bool Render(Surface& surface, const SurfaceRect& target, const AbortFlag& abort,
        std::optional<ColorRef> background = std::nullopt);

    virtual ColorRef GetBackgroundColor() const = 0;

    /// Whether the renderer can show the file.
    virtual bool SetFile(const std::filesystem::path& path, const AbortFlag& abort) = 0;

protected:
    virtual bool Draw(const AbortFlag& abort, std::optional<ColorRef> background);
    virtual bool DrawStitches(const AbortFlag& abort) = 0;
    virtual bool GetExtent(DisplayRect& rect, const AbortFlag& abort) = 0;

    Surface* m_surface = nullptr;
    SurfaceRect m_target;
};

/// The thread colours of a preview: nine defaults that a colour change steps through.
std::vector<ColorRef> DefaultPreviewColors();

/// Draws expanded stitch files (".EXP", ".ASD") from their two-byte records.
class CDisplayExp : public CDisplay {
public:
    ColorRef GetBackgroundColor() const override;
    bool SetFile(const std::filesystem::path& path, const AbortFlag& abort) override;

    /// The records drawn, for a renderer that makes them in memory.
    void SetRecords(std::vector<signed char> records) { m_records = std::move(records); }

protected:
    bool Draw(const AbortFlag& abort, std::optional<ColorRef> background) override;
    bool DrawStitches(const AbortFlag& abort) override;
    bool GetExtent(DisplayRect& rect, const AbortFlag& abort) override;

    std::filesystem::path m_path;
    std::vector<signed char> m_records;
    std::vector<ColorRef> m_colors = DefaultPreviewColors();
};

/// Draws condensed stitch files (".dav"): the file is read into design objects, and each draws itself in the
/// colours of the preview table, a colour change stepping to the next.
class CDisplayDav : public CDisplay {
public:
    /// The pane is cleared with the background colour given (that of the program's palette).
    explicit CDisplayDav(ColorRef background);
    ~CDisplayDav() override;

    ColorRef GetBackgroundColor() const override { return m_background; }
    bool SetFile(const std::filesystem::path& path, const AbortFlag& abort) override;

protected:
    bool DrawStitches(const AbortFlag& abort) override;
    bool GetExtent(DisplayRect& rect, const AbortFlag& abort) override;

private:
    bool HasObjects() const;

    ColorRef m_background;
    std::filesystem::path m_path;
    std::unique_ptr<CDesign> m_design;
    std::vector<ColorRef> m_colors = DefaultPreviewColors();
};

} // namespace corvantia
