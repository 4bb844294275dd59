#pragma once

#include "document/Clipboard.h"

namespace corvantia {

/// The desktop's clipboard as the documents see it. Each of the program's formats travels as a data type of its
/// own name, so that a design copied in one program window pastes in another, also of a second process.
class CQtClipboard final : public CClipboardTransport {
public:
    bool SetContent(const std::map<std::string, std::vector<std::uint8_t>>& formats) override;
    std::optional<std::vector<std::uint8_t>> GetFormat(const std::string& name) const override;
    bool HasFormat(const std::string& name) const override;
};

} // namespace corvantia
