#pragma once

#include "products/product/ProductMaster.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QTreeWidget;

namespace corvantia {

/// "Edit Sizes": the product's sizes in a list with their code, weight and price; a size is added, or one of the
/// same name or code overwritten, updated in place, or deleted with the Delete key. Values are checked before
/// they are taken. The dialog edits the list it is given.
class CProductSizeDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CProductSizeDlg(std::vector<CProductSizeData>& sizes, QWidget* parent = nullptr);

    QLineEdit& SizeEdit() const { return *m_size; }
    QLineEdit& CodeEdit() const { return *m_code; }
    QLineEdit& WeightEdit() const { return *m_weight; }
    QLineEdit& PriceEdit() const { return *m_price; }
    QTreeWidget& SizeList() const { return *m_list; }

    /// "Add Size" and "Update Size"; false, with the message shown, when a value breaks a rule.
    bool AddSize();
    bool UpdateSize();
    /// The Delete key in the list.
    void DeleteSelected();
    int Selected() const { return m_selected; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CProductSizeData Typed() const;
    /// Shows the message of the first broken rule; false then.
    bool Valid(const CProductSizeData& size) const;
    void FillList();
    void Select(int index);
    void LoadEdits(int index);

    std::vector<CProductSizeData>& m_sizes;
    int m_selected = -1;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_size = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_weight = nullptr;
    QLineEdit* m_price = nullptr;
};

} // namespace corvantia
