#pragma once

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QImage;

namespace corvantia {

class CStyleDefaults;

/// The two sums of a file read as 16-bit little-endian words (a last odd byte left out): the running sum in the
/// high half, the sum of the running sums in the low half; 0 for a file that cannot be read.
std::uint32_t ComputeFileChecksum(const std::filesystem::path& path);

/// The folder of the stored top-stitching styles and the file of one of them.
std::filesystem::path TopStitchingStyleFolder();
std::filesystem::path TopStitchingStylePath(const std::string& name);
/// The names of the stored top-stitching styles, without their two extensions, in the order the folder lists them.
std::vector<std::string> TopStitchingStyleNames();
/// Reads a stored top-stitching style into a style record; false when the file cannot be read or is no style.
bool LoadTopStitchingStyle(CStyleDefaults& style, const std::string& name);
/// The names of the library's patterns that pattern fills use.
std::vector<std::string> PatternFillNames();

/// Shows a picture of a square fill for every stored top-stitching style, or for every pattern of the library, and
/// gives back the name the user picked. Pictures are kept for the life of the program while their file does not
/// change.
class CFillTypePreviewDlg : public QDialog {
public:
    static constexpr const char* kCaption = "Fill Preview";
    static constexpr const char* kDeleteText = "Delete...";
    static constexpr const char* kDeleteQuestion = "Are you sure you want to delete this item?";
    static constexpr int kTileSize = 96;

    explicit CFillTypePreviewDlg(QWidget* parent = nullptr, bool patterns = false);

    /// The name of the entry last selected; empty when none is.
    const std::string& Selected() const { return m_selected; }
    QListWidget* List() const { return m_list; }
    /// How many tiles this dialog rendered rather than took from the pictures kept.
    int RenderedTiles() const { return m_rendered; }
    void OnDelete();

private:
    void FillList();
    /// The picture of one entry, from the pictures kept while its file is unchanged, else rendered; a null
    /// picture when none could be made.
    QImage TileOf(const std::string& name);
    QImage RenderTile(const std::string& name) const;
    std::filesystem::path EntryPath(const std::string& name) const;

    QListWidget* m_list = nullptr;
    std::string m_selected;
    bool m_patterns;
    int m_rendered = 0;
};

} // namespace corvantia
