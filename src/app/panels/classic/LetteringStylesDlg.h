#pragma once

#include "document/pages/LetteringValues.h"
#include "styles/LetteringStyleFiles.h"
#include "styles/PrjDefaults.h"

#include <QDialog>

class QComboBox;

namespace corvantia {

/// The "Lettering Styles" dialog: lists the lettering styles, saves the dialog's defaults under a name, and loads
/// a style into them. OK loads the chosen style, from which the pages then take their values.
class CLetteringStylesDlg final : public QDialog {
public:
    /// Starts with a copy of the defaults the pages stored.
    CLetteringStylesDlg(const CPrjDefaults& defaults, QWidget* parent, std::filesystem::path folder = {});

    CPrjDefaults& Defaults() { return m_defaults; }
    QComboBox& NameBox() const { return *m_names; }
    /// Whether the last style loaded was a record of the earlier generation.
    bool LoadedLegacyStyle() const { return m_legacy; }

    /// Loads the named style into the defaults; false, after saying why when the file is damaged, when it did not
    /// load.
    bool LoadStyle();
    /// Saves the defaults under the name, asking before an existing style is replaced; false when nothing was
    /// written.
    bool SaveStyle();

private:
    void accept() override;
    std::string Name() const;

    CLetteringStyleFolder m_folder;
    CPrjDefaults m_defaults;
    QComboBox* m_names = nullptr;
    bool m_legacy = false;
};

} // namespace corvantia
