/*
 * Lists the alphabets and fonts that can be converted and turns the chosen one into a new alphabet
 * in the folder. Each entry of the source box carries its alphabet type as item data;
 * SourceChanged derives the target form from it and Convert passes it on with the name. A change
 * of source also overwrites the name field with the source's own name. After a successful
 * conversion, and whenever the tie removal dialog closes, FillSources reads everything again and
 * goes back to the default choice.
 */
#include "app/dialogs/AlphabetConvertDlg.h"

#include "app/dialogs/AlphabetEditorDlgs.h"
#include "app/dialogs/AlphabetToolsDlg.h"

#include "lettering/alp/AlpAlphabetMap.h"
#include "lettering/alphabets/AlphabetConvert.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/letters/TrueTypeLetters.h"
#include "lettering/object/LetterSource.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "styles/LetteringParams.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr int kTypeRole = Qt::UserRole;
/// The alphabet chosen first: the fallback alphabet of the oldest form.
constexpr const char* kFirstChoice = "BLOCK";

} // namespace

CAlphabetConvert::CAlphabetConvert(QWidget* parent, std::filesystem::path folder)
    : QDialog(parent),
      m_folder(folder.empty() ? CurrentHost().UserFolder(DataKind::Alphabets, true) : std::move(folder))
{
    setWindowTitle("Convert Alphabets");
    m_source = new QComboBox(this);
    m_target = new QComboBox(this);
    m_name = new QLineEdit(this);
    auto* convert = new QPushButton("Convert...", this);
    auto* removeTies = new QPushButton("Remove Ties...", this);
    // The sources are read again however the inner dialog ends, since its result is not looked at.
    connect(removeTies, &QPushButton::clicked, this, [this] {
        CAlpConvert run(this, m_folder);
        run.exec();
        FillSources();
    });
    auto* form = new QFormLayout;
    form->addRow("Alphabet:", m_source);
    form->addRow("Convert To:", m_target);
    form->addRow("Alphabet Name:", m_name);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(convert, QDialogButtonBox::ActionRole);
    buttons->addButton("Exit", QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(convert, &QPushButton::clicked, this, [this] { Convert(); });
    connect(m_source, &QComboBox::currentIndexChanged, this, [this] { SourceChanged(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(
        new QLabel("This  will remove digitized lock stitches from all installed (.alp) alphabets.", this));
    layout->addWidget(removeTies, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
    FillSources();
}

void CAlphabetConvert::FillSources()
{
    // Clearing the box and adding the first item both change its current index, which would run
    // SourceChanged on a half-filled list. It is called once by hand at the end instead.
    const QSignalBlocker quiet(m_source);
    m_source->clear();
    CAlphabetMap map(m_folder);
    for (int type : {static_cast<int>(CAlphabetMap::ofaType), static_cast<int>(CAlphabetMap::mappedType)})
        for (const std::string& name : map.GetAlphabets(type))
            m_source->addItem(QString::fromStdString(name), type);
    // The oldest form, from the ALP alphabet map of the folder.
    FillAlpAlphabetMap(&m_folder, {});
    int first = -1;
    std::string name;
    // Each call gives the name at the position passed in and returns the next position. For the
    // last name that is already 0, yet the name is still added, because the test comes only at the
    // top of the loop.
    for (std::size_t at = GetFirstAlpAlphabet(); at != 0;) {
        at = GetNextAlpAlphabet(at, name);
        if (first < 0 && TrimAlphabetName(name) == kFirstChoice)
            first = m_source->count();
        m_source->addItem(QString::fromStdString(TrimAlphabetName(name)), static_cast<int>(CAlphabetMap::oldestType));
    }
    // Font families are listed only when there is a letter maker to draw on, and only the scalable
    // ones.
    if (HasTrueTypeLetterMaker())
        for (const QString& family : QFontDatabase::families())
            if (QFontDatabase::isScalable(family))
                m_source->addItem(family, static_cast<int>(CAlphabetMap::trueTypeType));
    // Without the first choice the top entry is taken, and -1 when the box is empty.
    m_source->setCurrentIndex(first >= 0 ? first : (m_source->count() > 0 ? 0 : -1));
    SourceChanged();
}

// The target box gets a single entry, because the type of the source settles the form. Without a
// source it stays empty and the name field keeps its text.
void CAlphabetConvert::SourceChanged()
{
    m_target->clear();
    if (m_source->currentIndex() < 0)
        return;
    const int type = m_source->currentData(kTypeRole).toInt();
    m_target->addItem(ConversionTarget(type) == AlphabetTarget::mapped ? ".ttm" : ".ofa");
    m_target->setCurrentIndex(0);
    m_name->setText(m_source->currentText().trimmed());
}

bool CAlphabetConvert::ConfirmReplacing(const std::string& name, int type) const
{
    // This must follow the same rule as the target box in SourceChanged, or the question would be
    // about a different file from the one shown there.
    const char* extension = ConversionTarget(type) == AlphabetTarget::mapped ? ".ttm" : ".ofa";
    const std::filesystem::path target = m_folder / (name + extension);
    std::error_code error;
    // An empty name has nothing to replace and passes through to the conversion. A failing file
    // check does not throw but counts as no file, so no question is asked.
    if (name.empty() || !std::filesystem::exists(target, error))
        return true;
    // Another alphabet of that name would be lost, edited letters and all: the user decides, No being the default.
    const std::string question = FilledText(LookupText(kReplaceFileText), target.string());
    constexpr int kNoButton = 1;
    return CurrentPrompts().Ask({question, PromptButtons::YesNo, PromptIcon::Question, kNoButton, {}})
        == PromptAnswer::Yes;
}

// False covers three cases: no source chosen, replacement refused and conversion failed. The
// source and the name stay as they were in each of them, so the user can try again.
bool CAlphabetConvert::Convert()
{
    if (m_source->currentIndex() < 0)
        return false;
    CAlphabetIdentifier source;
    source.AlphabetName = m_source->currentText().toStdString();
    source.AlphabetType = m_source->currentData(kTypeRole).toInt();
    // Trimmed once, before the question, so that the file asked about and the name handed to the
    // conversion agree.
    const std::string name = TrimAlphabetName(m_name->text().trimmed().toStdString());
    if (!ConfirmReplacing(name, source.AlphabetType))
        return false;
    CAlphabetMap map(m_folder);
    const bool converted = ConvertAlphabet(source, name, map);
    if (converted) {
        // The new alphabet is offered at once.
        RefreshAlphabets();
        // This also moves the selection back to the default source and overwrites the name just
        // used.
        FillSources();
    }
    return converted;
}

} // namespace corvantia
