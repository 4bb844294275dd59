#include "app/dialogs/GenerateTemplateDlg.h"

#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/NumberText.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/units/Measurements.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace corvantia {

namespace {

constexpr int kLengthKind = PV_STITCH_LEN;
constexpr int kDoubleBytes = 8;
constexpr int kHexDigitsPerByte = 2;

/// A binary profile value of one double: its eight bytes, lowest first, as hexadecimal digits.
std::optional<double> ReadBinaryDouble(const SettingsProfile& profile, std::string_view key)
{
    const std::optional<std::string> text = profile.Find(CGenerateTemplateDlg::kSection, key);
    if (!text || text->size() != kDoubleBytes * kHexDigitsPerByte)
        return std::nullopt;
    std::uint64_t bits = 0;
    for (int i = 0; i < kDoubleBytes; ++i) {
        unsigned byte = 0;
        if (std::sscanf(text->c_str() + i * kHexDigitsPerByte, "%2x", &byte) != 1)
            return std::nullopt;
        bits |= static_cast<std::uint64_t>(byte) << (8 * i);
    }
    const double value = std::bit_cast<double>(bits);
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

void WriteBinaryDouble(SettingsProfile& profile, std::string_view key, double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::string text;
    for (int i = 0; i < kDoubleBytes; ++i) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned>(bits >> (8 * i) & 0xFF));
        text += byte;
    }
    profile.WriteString(CGenerateTemplateDlg::kSection, key, text);
}

QString Shown(double points)
{
    std::string text;
    CurrentHost().Units().FromPoints(kLengthKind, points, &text, false);
    return QString::fromStdString(text);
}

/// A length typed in the user's unit, in points; none when it is no number within the range.
std::optional<double> TypedLength(const QLineEdit& edit, double low, double high)
{
    const std::optional<double> typed = ParseNumber(edit.text().trimmed().toStdString());
    if (!typed || *typed < low || *typed > high)
        return std::nullopt;
    return CurrentHost().Units().ToPoints(kLengthKind, *typed);
}

void RefuseLength(QLineEdit& edit, double low, double high)
{
    CurrentPrompts().Ask({"Please enter a number between " + FormatGeneral(low) + " and " + FormatGeneral(high) + ".",
        PromptButtons::Ok, PromptIcon::Warning, 0, {}});
    edit.setFocus();
    edit.selectAll();
}

} // namespace

CGenerateTemplateDlg::CGenerateTemplateDlg(SettingsProfile& profile, bool canRemove, QWidget* parent)
    : QDialog(parent), m_profile(profile)
{
    setWindowTitle(tr("Generate Template Outline"));
    m_request.offset = ReadBinaryDouble(profile, kOffsetKey).value_or(m_request.offset);
    m_request.stitchLength = ReadBinaryDouble(profile, kStitchLengthKey).value_or(m_request.stitchLength);
    const int type = profile.GetInt(kSection, kStitchTypeKey, 0);

    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("Template Parameters"), this);
    auto* form = new QFormLayout(group);
    const QString unit = QString::fromStdString(CurrentHost().Units().GetUnitsText(kLengthKind));
    const auto lengthRow = [&](QLineEdit*& edit, double points) {
        auto* row = new QHBoxLayout;
        edit = new QLineEdit(Shown(points), group);
        row->addWidget(edit);
        row->addWidget(new QLabel(unit, group));
        return row;
    };
    form->addRow(tr("Offset:"), lengthRow(m_offset, m_request.offset));
    m_stitchType = new QComboBox(group);
    m_stitchType->addItems({tr("Normal"), tr("Bean")});
    m_stitchType->setCurrentIndex(type == 1 ? 1 : 0);
    form->addRow(tr("Stitch Type:"), m_stitchType);
    form->addRow(tr("Stitch Length:"), lengthRow(m_stitchLength, m_request.stitchLength));
    m_remove = new QCheckBox(tr("Remove Templates"), group);
    m_remove->setEnabled(canRemove);
    form->addRow(m_remove);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(m_remove, &QCheckBox::toggled, this, &CGenerateTemplateDlg::ShowRemoveChoice);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGenerateTemplateDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGenerateTemplateDlg::reject);
}

/// Removing templates makes none, so the values of a new one have no say.
void CGenerateTemplateDlg::ShowRemoveChoice()
{
    const bool making = !m_remove->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{m_offset, m_stitchType, m_stitchLength})
        control->setEnabled(making);
}

void CGenerateTemplateDlg::accept()
{
    const double largestOffset = CurrentHost().Units().FromPoints(kLengthKind, 1.0e6, nullptr, false);
    const std::optional<double> offset = TypedLength(*m_offset, -largestOffset, largestOffset);
    if (!offset) {
        RefuseLength(*m_offset, -largestOffset, largestOffset);
        return;
    }
    const std::optional<double> length = TypedLength(*m_stitchLength, 0.0, kMaxStitchLength);
    if (!length) {
        RefuseLength(*m_stitchLength, 0.0, kMaxStitchLength);
        return;
    }
    m_request.offset = *offset;
    m_request.stitchLength = *length;
    m_request.bean = m_stitchType->currentIndex() == 1;
    m_request.remove = m_remove->isEnabled() && m_remove->isChecked();
    WriteBinaryDouble(m_profile, kStitchLengthKey, m_request.stitchLength);
    WriteBinaryDouble(m_profile, kOffsetKey, m_request.offset);
    m_profile.WriteInt(kSection, kStitchTypeKey, m_stitchType->currentIndex());
    QDialog::accept();
}

} // namespace corvantia
