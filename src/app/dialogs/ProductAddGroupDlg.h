#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace corvantia {

class CGPColorComboData;
class CGPColorSet;
class CGPValidColor;
class CProductMaster;

/// "Add Item Group": one colour set of each garment layer that has colours, chosen row by row, and the sizes the
/// combination is sold in make a valid combination, which replaces one of the same colour code or is added. The
/// item code and description formats of the product are edited here too, each change taken at once.
class CProductAddGroupDlg final : public QDialog {
    Q_OBJECT
public:
    /// The rows of layers the dialog offers; further layers are left out of the combinations it builds.
    static constexpr int kMaxRows = 6;
    static constexpr const char* kNoSizeText = "No Size specified, aborting";

    /// Starts from the combination's colours and sizes when one is given, else from every layer's first colour
    /// and every size. The combination is read only here: building may replace it.
    CProductAddGroupDlg(CGPColorComboData& garment, CProductMaster& master, const CGPValidColor* start = nullptr,
        QWidget* parent = nullptr);

    /// The number of layers offered, which is the number of colours of a combination built here.
    int RowCount() const { return static_cast<int>(m_rowLayers.size()); }
    QComboBox& ColorList(int row) const { return *m_colorLists[static_cast<std::size_t>(row)]; }
    QLabel& RowLabel(int row) const { return *m_labels[static_cast<std::size_t>(row)]; }
    QListWidget& SizeList() const { return *m_sizes; }
    QLineEdit& CodeFormatEdit() const { return *m_codeFormat; }
    QLineEdit& DescriptionFormatEdit() const { return *m_descriptionFormat; }
    /// How many combinations "Build Items" and OK have handed to the garment.
    int BuiltCount() const { return m_nBuilt; }

    /// "Build Items": false, with the message shown and nothing added, when no size is checked.
    bool BuildItems();
    /// OK builds the items, then closes, also when no size was checked.
    void accept() override;

private:
    void FillRows(const CGPValidColor* start);
    void FillSizes(const CGPValidColor* start);

    CGPColorComboData& m_garment;
    CProductMaster& m_master;
    std::vector<QLabel*> m_labels;
    std::vector<QComboBox*> m_colorLists;
    /// The layer of each row in use, in row order.
    std::vector<std::string> m_rowLayers;
    QListWidget* m_sizes = nullptr;
    QLineEdit* m_codeFormat = nullptr;
    QLineEdit* m_descriptionFormat = nullptr;
    int m_nBuilt = 0;
};

} // namespace corvantia
