/*
 * Edits a private copy of the TrueType lettering values. SetParams fills the copy and the
 * controls, accept reads the controls back on OK, and Cancel leaves the copy as it was. A mixed
 * value travels as a marker: it shows as an empty control and reads back as the same marker.
 */
#include "app/panels/classic/TrueTypeParamDlg.h"

#include "app/panels/classic/PageControls.h"
#include "document/pages/LetteringValues.h"
#include "objects/fills/FillTexts.h"
#include "platform/text/StringTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

QString Text(int id)
{
    return QString::fromStdString(LookupText(id));
}

/// Selects the entry of a choice; a mixed choice selects none.
void ShowChoice(QComboBox& box, int value)
{
    box.setCurrentIndex(value == CTrueTypeParams::kMixedChoice ? -1 : value);
}

// With no entry selected the index is -1, which becomes kMixedChoice, so an untouched mixed choice
// survives OK.
int ReadChoice(const QComboBox& box)
{
    return box.currentIndex() < 0 ? CTrueTypeParams::kMixedChoice : box.currentIndex();
}

} // namespace

CTrueTypeParamDlg::CTrueTypeParamDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("True Type");
    m_overlap = new QLineEdit(this);
    auto* overlapRow = new QHBoxLayout;
    overlapRow->addWidget(m_overlap);
    overlapRow->addWidget(new QLabel("pts", this));
    m_stitchType = new QComboBox(this);
    // An entry's position is the stored value, so the order must stay: 0 is satin and 1 is fill,
    // and in the next list 0 is non-serif and 1 is serif.
    m_stitchType->addItem(Text(FillTextId::Satin));
    m_stitchType->addItem(Text(FillTextId::Fill));
    m_fontEvaluation = new QComboBox(this);
    m_fontEvaluation->addItem(Text(LetteringText::kNonSerif));
    m_fontEvaluation->addItem(Text(LetteringText::kSerif));
    auto* form = new QFormLayout;
    form->addRow("Overlap:", overlapRow);
    form->addRow("Stitch Type:", m_stitchType);
    form->addRow("Font Evaluation:", m_fontEvaluation);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* saveAsDefault = buttons->addButton("Save As Default", QDialogButtonBox::ActionRole);
    // An ActionRole button emits neither accepted nor rejected, so the press only sets the flag
    // and the dialog stays open.
    connect(saveAsDefault, &QPushButton::clicked, this, [this] { m_saveAsDefault = true; });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    SetParams(m_params);
}

void CTrueTypeParamDlg::SetParams(const CTrueTypeParams& params)
{
    m_params = params;
    ExchangeNumber(*m_overlap, false, m_params.Overlap, CTrueTypeParams::kMixedOverlap);
    ShowChoice(*m_stitchType, m_params.StitchType);
    ShowChoice(*m_fontEvaluation, m_params.Serif);
}

// Reads into a local copy first: when the overlap cannot be read, m_params keeps its old values
// and the dialog stays open.
void CTrueTypeParamDlg::accept()
{
    CTrueTypeParams read = m_params;
    if (!ExchangeNumber(*m_overlap, true, read.Overlap, CTrueTypeParams::kMixedOverlap))
        return;
    read.StitchType = ReadChoice(*m_stitchType);
    read.Serif = ReadChoice(*m_fontEvaluation);
    m_params = read;
    QDialog::accept();
}

} // namespace corvantia
