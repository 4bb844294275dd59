#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/NotesValues.h"

#include <cstdint>

class QPlainTextEdit;

namespace corvantia {

/// The classic "Design Notes" page: the free-text notes kept with the design, edited over several lines.
class CNotesProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = std::uint64_t{0x80} << 32;
    static constexpr const char* kCaption = "Design Notes";

    CNotesProp();

    bool IsPageSkipped() const override { return false; }
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    QPlainTextEdit& Edit() const { return *m_edit; }
    const CNotesValues& Values() const { return m_values; }

private:
    CNotesValues m_values;
    QPlainTextEdit* m_edit = nullptr;
};

} // namespace corvantia
