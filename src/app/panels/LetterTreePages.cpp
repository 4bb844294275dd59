/*
 * Lays out four pages of lettering properties: letters, spacing, monogram and automatic borders.
 * The last three just declare rows and leave the traffic of values to the base class. The letters
 * page adds behaviour: its alphabet list is filled when it drops down and previews the highlighted
 * entry, and its text counts as being edited until the focus leaves both the field and the mark
 * buttons. The m_textEdited flag links these steps: typing or inserting a mark sets it,
 * AcceptEditedText reads it and a full refresh clears it.
 */
#include "app/panels/LetterTreePages.h"

#include "app/panels/AlphabetPreview.h"
#include "app/panels/DropDownCombo.h"
#include "app/panels/PageRanges.h"
#include "document/pages/LetteringValues.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/serial/TextCodec.h"
#include "platform/text/StringTable.h"
#include "styles/AlphabetMap.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace corvantia {

namespace {

constexpr int kIconSize = 24;
constexpr int kAlphabetCombo = 150;
constexpr int kAlphabetListHeight = 300;
constexpr int kTextWidth = 170;
constexpr int kTextHeight = 75;
constexpr int kCodeSheetInset = 10;

constexpr NumberEditRange kLetterHeight{254.0, 10.0, 100000.0, 0, PV_LETTER_HT, 15.875, 1.0};
constexpr NumberEditRange kArcRadius{752.0, 10.0, 100000.0, 0, PV_LETTER_RADIUS, 15.875, 1.0};
constexpr NumberEditRange kAspect{4.0, 0.0, 100000.0, 3, kPlainNumber, 0.2, 1.0};
constexpr NumberEditRange kSpacing{100.0, -100000.0, 100000.0, 0, PV_LETTER_SPACING, 1.0, 1.0};
constexpr NumberEditRange kHeightPercent{100.0, 0.0, 10000.0, 0, PV_PERCENT, 1.0, 1.0};
constexpr NumberEditRange kLetterDensity{4.0, 1.0, 400.0, 1, PV_DENSITY, 0.1, 1.0};
constexpr NumberEditRange kBorderWidth{45.0, 1.0, 1000.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};
constexpr int kBorderTypeCombo = 100;

constexpr const char* kTextKey = "lettering.TextString";
constexpr const char* kAlphabetKey = "lettering.Alphabets";
/// The one alphabet whose code sheet is named without the last six characters of its name.
constexpr const char* kTwoColourBlock = "ATHLETIC BLOCK 2 COLOR";
// Counted from 0, position 16 is the space before "COLOR", so erasing six characters there leaves
// "ATHLETIC BLOCK 2".
constexpr std::size_t kTwoColourSuffixAt = 16;

/// A button picture of a few characters, drawn as the page's pictures are.
QIcon GlyphIcon(const QString& text, bool bold = false)
{
    QPixmap picture(kIconSize, kIconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = painter.font();
    // Labels of several characters, such as "L>R", get the smaller font to fit the 24 pixel
    // square.
    font.setPixelSize(text.size() > 1 ? 10 : 16);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    return QIcon(picture);
}

} // namespace

// The preview is a child of the page, so Qt deletes it along with the page.
CLetterTreeProp::CLetterTreeProp(QWidget* parent) : CDynTreePageBase(parent), m_preview(new CAlphabetPreview(this))
{
    SetTreePath(kTreePath);
}

QComboBox* CLetterTreeProp::AlphabetBox() const
{
    const Record* record = FindControl(kAlphabetKey);
    return record ? qobject_cast<QComboBox*>(Window(record->controlId)) : nullptr;
}

void CLetterTreeProp::RefreshControl(Record* record)
{
    CDynTreePageBase::RefreshControl(record);
    // A refresh of one record leaves the editing state alone; just a full refresh starts it
    // afresh, as the text on show is then the one held by the page's values.
    if (record)
        return;
    m_textEdited = false;
    m_lastText = GetStringValue(kTextKey);
    // Neither an empty text nor the marker for differing texts is something to draw, so the
    // preview is then given an empty text.
    const bool shared = !m_lastText.empty() && m_lastText != kMixedText;
    m_preview->SetPreviewText(shared ? Utf8ToUtf16Replacing(m_lastText) : std::u16string());
}

void CLetterTreeProp::OnValueEditing(const std::string& key)
{
    if (key == kTextKey)
        m_textEdited = true;
    CDynTreePageBase::OnValueEditing(key);
}

// Holds back a text nobody has touched since the last full refresh, so that merely visiting the
// field does not count as an edit.
bool CLetterTreeProp::AcceptEditedText(const std::string& key) const
{
    return key == kTextKey && m_textEdited;
}

void CLetterTreeProp::PreviewAlphabetAt(int index)
{
    QComboBox* box = AlphabetBox();
    // Qt uses -1 for no item, and there is nothing to preview then.
    if (!box || index < 0)
        return;
    CAlphabetIdentifier alphabet;
    alphabet.AlphabetName = box->itemText(index).toStdString();
    // Stays 0 when there is no alphabet map to look the name up in.
    int kind = 0;
    const void* found = nullptr;
    if (AlphabetMap* map = CurrentAlphabetMap())
        map->Find(alphabet.AlphabetName, kind, found);
    alphabet.AlphabetType = kind;
    m_preview->SetAlphabet(alphabet);
    m_preview->ShowBelow(*box);
}

bool CLetterTreeProp::eventFilter(QObject* watched, QEvent* event)
{
    // The list of alphabets closed: its preview goes.
    if (QComboBox* box = AlphabetBox(); box && watched == box->view() && event->type() == QEvent::Hide)
        m_preview->hide();
    return CDynTreePageBase::eventFilter(watched, event);
}

void CLetterTreeProp::BuildControls()
{
    // The push buttons carry no value of any object and stay usable.
    m_keepEnabledWithoutValue = true;
    // BeginGroup and BeginRow nest, and EndGroup closes whichever was opened last. A missing or
    // extra one would shift every row after it into another group.
    BeginGroup("", "", 0);
    BeginGroup("", "", 0);
    BeginRow("", "", 0);
    AddComboBox(kAlphabetKey, "Alphabet:", kAlphabetCombo, kAlphabetListHeight, true, true);
    AddIconButton("lettering.AlphabetBold", GlyphIcon("B", true), kIconSize, kIconSize, true);
    AddIconButton("lettering.AlphabetItalic", GlyphIcon("I"), kIconSize, kIconSize, true);
    AddButton("AlphabetCodeSheet", "Code Sheet...", kCodeSheetInset);
    EndGroup();
    BeginRow("", "", 0);
    AddNumberEdit("lettering.letters.Height", "Height:", "pts.", kLetterHeight);
    AddNumberEdit("lettering.letters.WidthPercent", "Width:", "%", kScalePercent);
    EndGroup();
    AddNumberEdit("lettering.letters.SlantAngle", "Slant:", "deg", kAngle);
    BeginRow("", "", 0);
    AddTextEdit(kTextKey, "", kTextWidth, kTextHeight, true);
    BeginGroup("", "", 0);
    // The pictures show the very characters that OnValueChanged passes to InsertMark, so picture
    // and mark have to be changed together.
    AddIconButton("lettering.LeftKern", GlyphIcon(QString(QChar(0x00AB))), kIconSize, kIconSize, false);
    AddIconButton("lettering.RightKern", GlyphIcon(QString(QChar(0x00BB))), kIconSize, kIconSize, false);
    AddIconButton("lettering.Trim", GlyphIcon(QString(QChar(0x00A4))), kIconSize, kIconSize, false);
    EndGroup();
    EndGroup();
    AddComboBox("lettering.baseline.Type", "Line Type:", kAlphabetCombo, kComboListHeight, false, true);
    EndGroup();

    BeginGroup("Arc", "Arc", kHasGroupBox);
    AddNumberEdit("lettering.baseline.Radius", "Radius:", "pts.", kArcRadius);
    AddNumberEdit("lettering.baseline.angle", "Angle:", "deg", kAngle);
    BeginRow("lettering.baseline.CCW", "", kRadioGroup);
    AddRadioButton("lettering.baseline.CCW.0", "Clockwise");
    AddRadioButton("lettering.baseline.CCW.1", "Counter Clockwise");
    EndGroup();
    EndGroup();

    BeginGroup("Envelope", "Envelope", kHasGroupBox);
    AddCheckBox("lettering.baseline.ScaleToFitEnvelope", "Scale To Fit");
    AddNumberEdit("lettering.baseline.EnvelopeCurrentAspect", "Current Aspect:", "", kAspect, true);
    AddNumberEdit("lettering.baseline.EnvelopeAspect", "Envelope Aspect:", "", kAspect);
    EndGroup();

    BeginGroup("", "", 0);
    AddComboBox("lettering.ConnectionType", "Connection Type:", kAlphabetCombo, kComboListHeight, false, true);
    EndGroup();

    BeginGroup("", "", kHasGroupBox);
    BeginRow("", "", 0);
    BeginRow("lettering.Justification", "Justification", kHasGroupBox | kRadioGroup);
    AddIconRadioButton("lettering.Justification.0", "Left", GlyphIcon("L"));
    AddIconRadioButton("lettering.Justification.1", "Centre", GlyphIcon("C"));
    AddIconRadioButton("lettering.Justification.2", "Right", GlyphIcon("R"));
    EndGroup();
    BeginRow("lettering.HorizontalStitchOrder", "Horizontal Stitch Order", kHasGroupBox | kRadioGroup);
    // The numbers that end these keys are 1, 2 and 4, and those of the vertical order 8, 16 and
    // 32, so no number stands for both a horizontal and a vertical order.
    AddIconRadioButton("lettering.HorizontalStitchOrder.1", "Left to Right", GlyphIcon("L>R"));
    AddIconRadioButton("lettering.HorizontalStitchOrder.2", "Right to Left", GlyphIcon("R>L"));
    AddIconRadioButton("lettering.HorizontalStitchOrder.4", "Centre Out", GlyphIcon("<C>"));
    EndGroup();
    EndGroup();
    BeginRow("lettering.VerticalStitchOrder", "Vertical Stitch Order", kHasGroupBox | kRadioGroup);
    AddIconRadioButton("lettering.VerticalStitchOrder.8", "Top to Bottom", GlyphIcon("T>B"));
    AddIconRadioButton("lettering.VerticalStitchOrder.16", "Bottom to Top", GlyphIcon("B>T"));
    AddIconRadioButton("lettering.VerticalStitchOrder.32", "Every Other Line", GlyphIcon("S"));
    EndGroup();
    EndGroup();
    EndGroup();

    // Rows that do not apply to the present lettering vanish instead of turning grey. The groups
    // "Arc" and "Envelope" are listed as well as their rows, so that no empty frame stays behind.
    for (const char* key : {"Arc", "lettering.baseline.Radius", "lettering.baseline.angle", "lettering.baseline.CCW",
             "lettering.baseline.CCW.0", "lettering.baseline.CCW.1", "lettering.AlphabetBold",
             "lettering.AlphabetItalic", "Envelope", "lettering.baseline.ScaleToFitEnvelope",
             "lettering.baseline.EnvelopeCurrentAspect", "lettering.baseline.EnvelopeAspect"})
        SetHideWhenDisabled(key, true);
    if (const Record* record = FindControl(kAlphabetKey))
        if (auto* box = dynamic_cast<CDropDownCombo*>(Window(record->controlId))) {
            // The names are fetched each time the list opens, not when the page is built. Naming
            // the page as the context of the connection below ends it when the page goes.
            box->onDropDown = [this] { FillAlphabetBox(); };
            connect(box, &QComboBox::highlighted, this, [this](int index) { PreviewAlphabetAt(index); });
            box->view()->installEventFilter(this);
        }
}

// Rebuilds the list around the alphabet on show, which goes first. With "Script" shown and
// "Block", "Script" and "Roman" on offer, the result is "Script", "Block", "Roman".
void CLetterTreeProp::FillAlphabetBox()
{
    const Record* record = FindControl(kAlphabetKey);
    auto* box = record ? qobject_cast<QComboBox*>(Window(record->controlId)) : nullptr;
    if (!box)
        return;
    std::vector<std::string> names;
    std::vector<int> values;
    GetComboItems(kAlphabetKey, names, values);
    // Text and value must be saved before clear() discards them.
    const QString shown = box->currentText();
    const QVariant shownValue = box->currentData();
    // Without this, clearing the box and setting its index would signal a change of alphabet that
    // nobody made.
    const QSignalBlocker quiet(box);
    box->clear();
    if (!shown.isEmpty())
        box->addItem(shown, shownValue);
    // The shown alphabet is listed once, under the name the lettering gives it.
    const std::string current = TrimAlphabetName(shown.toStdString());
    // The shorter length bounds the loop, so a name without a value is left out.
    for (std::size_t i = 0; i < std::min(names.size(), values.size()); ++i)
        if (TrimAlphabetName(names[i]) != current)
            box->addItem(QString::fromStdString(names[i]), values[i]);
    // The shown alphabet was added at row 0; with none shown the box stays without a choice.
    box->setCurrentIndex(shown.isEmpty() ? -1 : 0);
}

void CLetterTreeProp::OnValueChanged(const std::string& key)
{
    if (key == kTextKey) {
        // While the text or its mark buttons have the focus the text is still being edited.
        const QWidget* focus = QApplication::focusWidget();
        // Pressing a mark button takes the focus from the text field, and without this test that
        // would already report the half-finished text. The change goes on once the focus is
        // somewhere else.
        for (const char* own : {kTextKey, "lettering.LeftKern", "lettering.RightKern", "lettering.Trim"})
            if (const Record* record = FindControl(own); record && focus && Window(record->controlId) == focus)
                return;
        CDynTreePageBase::OnValueChanged(key);
        return;
    }
    if (key == "lettering.LeftKern")
        return InsertMark(u'\u00AB');
    if (key == "lettering.RightKern")
        return InsertMark(u'\u00BB');
    if (key == "lettering.Trim")
        return InsertMark(u'\u00A4');
    if (key == "AlphabetCodeSheet")
        return OpenCodeSheet();
    CDynTreePageBase::OnValueChanged(key);
}

// Puts the mark before the selection and keeps the same characters selected. With positions 2 to 5
// selected, the mark lands at 2 and the selection becomes 3 to 6; with nothing selected, the
// cursor ends up just behind the mark.
void CLetterTreeProp::InsertMark(char16_t mark)
{
    const Record* record = FindControl(kTextKey);
    auto* edit = record ? qobject_cast<QPlainTextEdit*>(Window(record->controlId)) : nullptr;
    if (!edit || !QApplication::focusWidget())
        return;
    QTextCursor cursor = edit->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Drops the cursor's selection first, because insertText would otherwise replace the selected
    // characters.
    cursor.setPosition(start);
    cursor.insertText(QString(QChar(mark)));
    cursor.setPosition(start + 1);
    cursor.setPosition(end + 1, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    // Hands the focus back to the field, so typing can go on and OnValueChanged still regards the
    // text as being edited.
    edit->setFocus();
    SetModified(true);
    // Marks the text as edited, as typing does, so that AcceptEditedText lets it through.
    OnValueEditing(kTextKey);
}

void CLetterTreeProp::OpenCodeSheet()
{
    std::string name = GetStringValue(kAlphabetKey);
    // Upper case makes the comparison below independent of how the alphabet's name is written. The
    // parameter is unsigned because toupper is undefined for negative characters, which bytes
    // above 127 can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    if (name == kTwoColourBlock)
        name.erase(kTwoColourSuffixAt, 6);
    const std::string folder = CurrentHost().ShippedFolder(DataKind::Program).string();
    // openUrl returns false when the system cannot open the address, and the user is then told
    // about the viewer.
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(CodeSheetAddress(folder, name)), QUrl::StrictMode)))
        CurrentPrompts().Ask(PromptMessage{LookupText(LetteringText::kNoPdfViewer), PromptButtons::Ok, PromptIcon::None,
            0, LookupText(LetteringText::kCodeSheetCaption)});
}

CLetterSpacingTreeProp::CLetterSpacingTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

// The percentage rows share one range, kHeightPercent, and the three distances share kSpacing, so
// changing either constant affects all rows that use it.
void CLetterSpacingTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    BeginGroup("", "Auto Kern", kHasGroupBox);
    AddCheckBox("lettering.spacing.AutoKern", "Auto Kern");
    AddNumberEdit("lettering.spacing.AutoKernSpace", "Spacing", "%", kHeightPercent);
    EndGroup();
    BeginGroup("", "Spacing", kHasGroupBox);
    AddNumberEdit("lettering.spacing.Line", "Line Spacing:", "pts.", kSpacing);
    AddNumberEdit("lettering.spacing.Horizontal", "Horizontal Spacing:", "pts.", kSpacing);
    AddNumberEdit("lettering.spacing.Vertical", "Vertical Spacing", "pts.", kSpacing);
    EndGroup();
    BeginGroup("", "Word Spacing", kHasGroupBox);
    AddCheckBox("lettering.spacing.UseDefaultWordSpace", "Use Default Spacing");
    AddNumberEdit("lettering.spacing.WordSpace", "Word Spacing as percent of height:", "%", kHeightPercent);
    EndGroup();
    EndGroup();
}

CLetterMonogramTreeProp::CLetterMonogramTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

void CLetterMonogramTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    AddCheckBox("lettering.monogram.ModeEnabled", "Enable Monogram Mode");
    struct Letter {
        const char* key;
        const char* label;
    };
    // Only the first entry spells out Letter; that fixes the element type of the list, which bare
    // braces could not.
    for (const Letter& letter :
        {Letter{"FirstLetter", "First Letter"}, {"MiddleLetter", "Middle Letter"}, {"LastLetter", "Last Letter"}}) {
        // The key parts combine to names such as "lettering.monogram.FirstLetter.Height". These
        // must match the store's keys exactly, so a change to the table changes which values the
        // rows reach.
        const std::string prefix = std::string("lettering.monogram.") + letter.key;
        BeginGroup("", letter.label, kHasGroupBox);
        AddNumberEdit(prefix + ".Height", "Height", "pts.", kLetterHeight);
        AddNumberEdit(prefix + ".Density", "Density", "pts.", kLetterDensity);
        EndGroup();
    }
    EndGroup();
}

CLetterAutoBordersTreeProp::CLetterAutoBordersTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

void CLetterAutoBordersTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    AddCheckBox("lettering.borders.Enabled", "Enable Auto Borders");
    // The frame encloses the settings but not the box that enables them, which stays in the outer
    // group.
    BeginGroup("", "", kHasGroupBox);
    AddComboBox("lettering.borders.StitchType", "Stitch Type", kBorderTypeCombo, kComboListHeight, false, true);
    AddNumberEdit("lettering.borders.Width", "Width:", "pts.", kBorderWidth);
    AddCheckBox("lettering.borders.AddColorChange", "Add Color Change");
    AddCheckBox("lettering.borders.StitchBordersLast", "Stitch Borders Last");
    AddCheckBox("lettering.borders.StitchLetters", "Stitch Letters");
    EndGroup();
    EndGroup();
}

} // namespace corvantia
