#pragma once

#include "artwork/picture/ImageDesktop.h"

namespace corvantia {

/// The picture's file dialogs, the desktop's editor, the clipboard and the scanning dialogs, over Qt.
class CQtImageDesktop final : public ImageDesktop {
public:
    std::optional<std::filesystem::path> ChoosePictureToOpen(const std::filesystem::path& initial) override;
    std::optional<std::filesystem::path> ChoosePictureToSave(
        const std::string& filter, const std::string& proposedName, const std::string& proposedType) override;
    bool OpenInEditor(const std::filesystem::path& file) override;
    std::optional<Picture> ClipboardBitmap() override;
    std::optional<int> ChooseScanner(const std::vector<ScannerSource>& sources, int current) override;
    bool ConfirmScan(const ScannerSource& source, ScannerDevice& device) override;
};

} // namespace corvantia
