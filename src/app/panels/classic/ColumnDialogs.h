#pragma once

#include <QDialog>

#include <array>

class QLineEdit;

namespace corvantia {

/// The "Auto Density" dialog: the stitch density a column takes at widths of 10, 20, ... 90 and 100 points or
/// more. Each density lies between 2.0 and 30.0, shown with one decimal and stepped by 0.1; OK refuses a table
/// whose densities rise with the width.
class CAutoDensDialog : public QDialog {
public:
    static constexpr int kRows = 10;
    static constexpr double kLowest = 2.0;
    static constexpr double kHighest = 30.0;
    static constexpr double kStep = 0.1;
    static constexpr std::array<double, kRows> kDefaults{4.7, 4.0, 3.8, 3.7, 3.6, 3.5, 3.4, 3.2, 2.9, 2.8};

    explicit CAutoDensDialog(QWidget* parent = nullptr);

    /// Takes the caller's table; an entry of the mixed value shows an empty edit.
    void SetTable(const double* table);
    void GetTable(double* table) const;
    QLineEdit& Edit(int row) const { return *m_edits[static_cast<std::size_t>(row)]; }
    /// Moves a row's density one step up or down, within the allowed range.
    void Step(int row, bool up);
    void SetDefaults();

    void accept() override;

private:
    void OnEdited(int row);
    void OnLeft(int row);
    void Show(int row);

    std::array<double, kRows> m_values{};
    std::array<QLineEdit*, kRows> m_edits{};
};

/// The "Short Stitch Parameters" dialog: how far a shortened stitch reaches, in percent of the column width.
class CShortStitchDialog : public QDialog {
public:
    static constexpr int kLowest = 25;
    static constexpr int kHighest = 175;

    explicit CShortStitchDialog(QWidget* parent = nullptr);

    void SetWidthPercent(int percent);
    int WidthPercent() const { return m_percent; }
    QLineEdit& Edit() const { return *m_edit; }

    /// A value other than 0 must lie between 25 and 175.
    void accept() override;

private:
    int m_percent = 100;
    QLineEdit* m_edit = nullptr;
};

} // namespace corvantia
