#pragma once

#include "interpreter/picture/PictureDesktop.h"

namespace corvantia {

/// The picture options dialog and the desktop's bitmap editor for tracing pictures, over Qt.
class CQtPictureDesktop final : public interpreter::PictureDesktop {
public:
    bool ShowImageOptions(interpreter::CImageOptions& options) override;
    bool OpenInEditor(const std::filesystem::path& file) override;
};

} // namespace corvantia
