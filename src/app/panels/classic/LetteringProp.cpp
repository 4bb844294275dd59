/*
 * Builds the lettering page and its spacing dialog and moves their values between controls,
 * letterings, project defaults and the profile. m_values is the state that the handlers share, and
 * UpdateData carries it to the controls (false) or back from them (true). A handler that opens a
 * dialog or redraws the page first reads the controls with UpdateData(true) and gives up if an
 * entry is invalid, then changes m_values and marks the page modified. Loading fills m_values from
 * defaults, from the settings applied last or from an object; applying writes it to the letterings
 * and, when so chosen, keeps it for the next one.
 */
#include "app/panels/classic/LetteringProp.h"

#include "app/dialogs/SmallObjectDlgs.h"
#include "app/panels/AlphabetPreview.h"
#include "app/panels/classic/AutoBorderParamDlg.h"
#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/GroupNamesProp.h"
#include "app/panels/classic/LastLetteringSettings.h"
#include "app/panels/classic/LetteringStylesDlg.h"
#include "app/panels/classic/PageControls.h"
#include "app/panels/classic/TrueTypeParamDlg.h"
#include "document/pages/PageContext.h"
#include "lettering/letters/TrueTypeLetters.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ObjectTypes.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/serial/TextCodec.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"
#include "platform/units/Measurements.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace corvantia {

namespace {

// Stands for a number on which the letterings shown do not agree. It must pass through reading,
// conversion and range checks unchanged, so it is compared for before any arithmetic.
constexpr double kMixed = PageMixed::kDouble;
constexpr double kMaxWidth = 1000.0;
constexpr double kMaxSlant = 85.0;
constexpr double kMaxAngle = 360.0;
/// The alphabet box's entries carry their identifier type; the TrueType fonts come after the alphabets.
constexpr int kTypeRole = Qt::UserRole;

/// The control characters of the buttons and of F6 to F9, in that order.
constexpr std::array<char16_t, 4> kSpecialCharacters{
    LetterControl::ColorChange, LetterControl::KernLeft, LetterControl::KernRight, LetterControl::Trim};
// Entry i belongs to entry i of kSpecialCharacters. The constructor loops over this array and
// indexes the other, so both must keep the same length and order.
constexpr std::array<Qt::Key, 4> kSpecialKeys{Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9};

QString Text(int id)
{
    return QString::fromStdString(LookupText(id));
}

// FillAlphabetBox gives the fonts type 1, while 3 can come only from a value already stored or
// listed.
bool IsTrueTypeType(int type)
{
    return type == 1 || type == 3;
}

/// The text as the edit shows it: "\r\n" line breaks become the edit's own.
QString ToEditText(const std::u16string& text)
{
    // Every carriage return is dropped, not just those before a line feed. "A\r\nB" becomes
    // "A\nB", and FromEditText turns it back into "A\r\nB".
    std::u16string shown;
    for (char16_t c : text)
        if (c != u'\r')
            shown.push_back(c);
    return QString::fromStdU16String(shown);
}

std::u16string FromEditText(const QString& text)
{
    std::u16string value;
    for (char16_t c : text.toStdU16String()) {
        if (c == u'\n')
            value.push_back(u'\r');
        value.push_back(c);
    }
    return value;
}

/// One number edit in display units of a measurement kind; the value stays in internal points.
bool ExchangeLength(QLineEdit& edit, bool save, double& points, int kind)
{
    const CMeasurements& units = CurrentHost().Units();
    // The mixed mark skips the conversion in both directions. Converted, it would become an
    // ordinary number that the comparisons with kMixed no longer recognise.
    double shown = points == kMixed ? kMixed : units.FromPoints(kind, points, nullptr, false);
    // On an entry that cannot be read the function leaves before points is assigned, so the
    // caller's value stays as it was.
    if (!ExchangeNumber(edit, save, shown, kMixed))
        return false;
    if (save)
        points = shown == kMixed ? kMixed : units.ToPoints(kind, shown);
    return true;
}

bool WithinRange(QLineEdit& edit, double value, double low, double high)
{
    // A mixed value passes unchecked, since it stands for no single number that could lie outside
    // the limits.
    if (value == kMixed || CheckRange(value, low, high))
        return true;
    PrepareEdit(edit);
    return false;
}

QHBoxLayout* WithUnit(QWidget* edit, const QString& unit)
{
    // The row and its label have no parent yet. The caller must add the row to a form or layout,
    // which then owns it and gives the label its parent widget.
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(new QLabel(unit));
    return row;
}

} // namespace

// The switch is read from the profile before the controls are built, because BuildButtonRow sets
// the check box from it. LoadLastSettings asks this member and not the check box.
CLetteringProp::CLetteringProp()
    : COru4VisualObjPropPage(kPageId, kCaption),
      m_usePreviousSettings(UsesLastLetteringSettings(CurrentHost().Profile()))
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    m_nUndoCommandId = LetteringText::kUndoText;

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(BuildTextGroup());
    left->addWidget(BuildLetterGroup());
    auto* right = new QVBoxLayout;
    right->addWidget(BuildBaselineGroup());
    right->addWidget(BuildOrderGroup());
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(BuildButtonRow());
    for (std::size_t i = 0; i < kSpecialKeys.size(); ++i) {
        auto* shortcut = new QShortcut(QKeySequence(kSpecialKeys[i]), this);
        // The keys work only while the focus is on this page or a control inside it, so other
        // pages of the sheet can use F6 to F9 for themselves.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, i] { InsertSpecialCharacter(kSpecialCharacters[i]); });
    }
}

QWidget* CLetteringProp::BuildTextGroup()
{
    auto* group = new QGroupBox("Text", this);
    auto* layout = new QVBoxLayout(group);
    m_text = new QPlainTextEdit(group);
    m_text->setTabChangesFocus(true);
    layout->addWidget(m_text);
    // The handler uses m_preview, which is created a few lines further down, so the text must not
    // be changed between this connection and that creation.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        m_preview->SetPreviewText(FromEditText(m_text->toPlainText()));
        // Text that arrives before the page is active does not count as a change by the user. The
        // preview follows the text in either case.
        if (m_bActivated)
            SetModified();
    });
    m_preview = new CAlphabetPreview(this);
    m_text->installEventFilter(this);
    // Focus that leaves the text for another control takes the preview away; the preview itself takes none.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // A null widget means that nothing in the application holds the focus, and the preview
        // then stays. While the alphabet list is open it stays as well, since the highlighted
        // entries are shown in it.
        if (now && now != m_text && !m_listOpen && !m_preview->isAncestorOf(now))
            m_preview->hide();
    });
    auto* specials = new QHBoxLayout;
    for (char16_t code : kSpecialCharacters) {
        auto* button = new QToolButton(group);
        button->setText(QString(QChar(code)));
        specials->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, code] { InsertSpecialCharacter(code); });
    }
    specials->addStretch();
    m_groupNamesOn = new CClassicCheckBox("Group Names", group);
    m_groupNames = new QPushButton("...", group);
    specials->addWidget(m_groupNamesOn);
    specials->addWidget(m_groupNames);
    connect(m_groupNamesOn, &QCheckBox::clicked, this, [this] { SwitchGroupNames(); });
    connect(m_groupNames, &QPushButton::clicked, this, [this] { OpenGroupNames(); });
    layout->addLayout(specials);

    auto* alphabetRow = new QHBoxLayout;
    m_alphabet = new QComboBox(group);
    m_alphabet->setMinimumContentsLength(16);
    alphabetRow->addWidget(m_alphabet, 1);
    m_bold = new QToolButton(group);
    m_bold->setText("B");
    m_italic = new QToolButton(group);
    m_italic->setText("I");
    for (QToolButton* button : {m_bold, m_italic}) {
        button->setCheckable(true);
        alphabetRow->addWidget(button);
        // clicked comes from the user's action and not from setChecked, so UpdateData(false) can
        // set these buttons without marking the page modified.
        connect(button, &QToolButton::clicked, this, [this] { SetModified(); });
    }
    m_trueType = new QPushButton("True Type...", group);
    alphabetRow->addWidget(m_trueType);
    connect(m_trueType, &QPushButton::clicked, this, [this] { OpenTrueType(); });
    layout->addLayout(alphabetRow);
    // activated is sent when the user picks an entry, not when code sets the index. With
    // currentIndexChanged, filling the box or refreshing the page would run ChooseAlphabet.
    connect(m_alphabet, &QComboBox::activated, this, [this] { ChooseAlphabet(); });
    // While the list is open the preview shows the alphabet pointed at.
    connect(m_alphabet, &QComboBox::highlighted, this, [this](int index) {
        m_preview->SetAlphabet(AlphabetAt(index));
        m_preview->ShowBelow(*m_alphabet);
    });
    // The filter sits on the list's view because its Show and Hide events tell when the list opens
    // and closes; eventFilter keeps m_listOpen from them.
    m_alphabet->view()->installEventFilter(this);
    FillAlphabetBox();
    return group;
}

QLineEdit* CLetteringProp::AddLength(QFormLayout& form, const char* label, int unitKind)
{
    auto* edit = new QLineEdit(this);
    // The unit text is taken once, when the page is built, whereas ExchangeLength asks the host
    // for its units at each exchange.
    form.addRow(label, WithUnit(edit, QString::fromStdString(CurrentHost().Units().GetUnitsText(unitKind))));
    // textEdited is sent for typing but not for setText, so showing stored values does not mark
    // the page modified.
    connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    return edit;
}

QWidget* CLetteringProp::BuildLetterGroup()
{
    auto* group = new QGroupBox("Letters", this);
    auto* form = new QFormLayout(group);
    m_height = AddLength(*form, "Letter Height:", PV_LETTER_HT);
    // The height is taken when the entry is finished, not at each key. Typing 12 would otherwise
    // pass through 1 and scale the line spacing twice.
    connect(m_height, &QLineEdit::editingFinished, this, [this] { ChangeHeight(); });
    m_width = new QLineEdit(group);
    form->addRow("Letter Width:", WithUnit(m_width, "%"));
    m_slant = new QLineEdit(group);
    form->addRow("Slant Angle:", WithUnit(m_slant, "deg"));
    for (QLineEdit* edit : {m_width, m_slant})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    m_stitchLength = AddLength(*form, "Stitch Length:", PV_STITCH_LEN);
    m_connections = new QComboBox(group);
    form->addRow("Connections:", m_connections);
    connect(m_connections, &QComboBox::activated, this, [this] { SetModified(); });
    return group;
}

QWidget* CLetteringProp::BuildBaselineGroup()
{
    auto* group = new QGroupBox("Base Line", this);
    auto* layout = new QVBoxLayout(group);
    m_baseline = new QComboBox(group);
    // The position in this list is itself the stored baseline value: UpdateData reads and sets it
    // as the current index. Entries may be neither sorted nor inserted without changing the
    // numbering of BaselineKind.
    for (int id : {LetteringText::kStraightLine, LetteringText::kVerticalLine, LetteringText::kArc,
             LetteringText::kCustom, LetteringText::kPerspective, LetteringText::kBridged})
        m_baseline->addItem(Text(id));
    layout->addWidget(m_baseline);
    connect(m_baseline, &QComboBox::activated, this, [this] { ChangeBaseline(); });
    // The circle of an arc baseline.
    m_arcControls = new QWidget(group);
    auto* form = new QFormLayout(m_arcControls);
    form->setContentsMargins(0, 0, 0, 0);
    m_radius = AddLength(*form, "Radius:", PV_LETTER_RADIUS);
    m_angle = new QLineEdit(m_arcControls);
    form->addRow("Angle:", WithUnit(m_angle, "deg"));
    connect(m_angle, &QLineEdit::textEdited, this, [this] { SetModified(); });
    auto* directionRow = new QHBoxLayout;
    m_clockwise = new QRadioButton("CW", m_arcControls);
    m_counterClockwise = new QRadioButton("CCW", m_arcControls);
    directionRow->addWidget(m_clockwise);
    directionRow->addWidget(m_counterClockwise);
    form->addRow(directionRow);
    for (QRadioButton* button : {m_clockwise, m_counterClockwise})
        connect(button, &QRadioButton::clicked, this, [this] { SetModified(); });
    layout->addWidget(m_arcControls);
    return group;
}

QToolButton* CLetteringProp::AddChoice(QButtonGroup& group, QLayout& layout, const QString& text, int value)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setCheckable(true);
    // The button's id is the stored value itself, which lets UpdateData match buttons to values
    // without a table of its own.
    group.addButton(button, value);
    layout.addWidget(button);
    return button;
}

QWidget* CLetteringProp::BuildOrderGroup()
{
    auto* group = new QGroupBox("Justification and Stitch Order", this);
    auto* layout = new QVBoxLayout(group);
    // The group pointer is taken by reference because the lambda creates the group and leaves it
    // in the page's member.
    const auto row = [&](QButtonGroup*& buttons, std::initializer_list<std::pair<const char*, int>> choices) {
        buttons = new QButtonGroup(this);
        auto* line = new QHBoxLayout;
        for (const auto& [text, value] : choices)
            AddChoice(*buttons, *line, text, value);
        line->addStretch();
        layout->addLayout(line);
        connect(buttons, &QButtonGroup::idClicked, this, [this] { SetModified(); });
    };
    row(m_justification, {{"L", Justification::Left}, {"C", Justification::Centre}, {"R", Justification::Right}});
    row(m_horizontalOrder,
        {{"Left to Right", LetterOrder::LeftToRight}, {"Right to Left", LetterOrder::RightToLeft},
            {"Centre Out", LetterOrder::CentreOut}});
    row(m_verticalOrder,
        {{"Every Other Line", LetterOrder::EveryOtherLine}, {"Bottom to Top", LetterOrder::BottomToTop},
            {"Top to Bottom", LetterOrder::TopToBottom}});
    auto* monogramRow = new QHBoxLayout;
    m_monogram = new CClassicCheckBox("Monogram", group);
    m_monogramSizes = new QPushButton("...", group);
    monogramRow->addWidget(m_monogram);
    monogramRow->addWidget(m_monogramSizes);
    monogramRow->addStretch();
    layout->addLayout(monogramRow);
    // The new state goes into m_values at once instead of waiting for UpdateData(true), because
    // ShowMonogramButton decides from m_values and not from the check box.
    connect(m_monogram, &QCheckBox::clicked, this, [this] {
        m_values.monogram = OnCheckBoxClicked(*m_monogram);
        ShowMonogramButton();
    });
    connect(m_monogramSizes, &QPushButton::clicked, this, [this] { OpenMonogram(); });
    auto* bordersRow = new QHBoxLayout;
    m_autoBordersOn = new CClassicCheckBox("Auto Borders On", group);
    m_autoBorders = new QPushButton("...", group);
    bordersRow->addWidget(m_autoBordersOn);
    bordersRow->addWidget(m_autoBorders);
    bordersRow->addStretch();
    layout->addLayout(bordersRow);
    connect(m_autoBordersOn, &QCheckBox::clicked, this,
        [this] { m_values.autoBorders = OnCheckBoxClicked(*m_autoBordersOn); });
    connect(m_autoBorders, &QPushButton::clicked, this, [this] { OpenAutoBorders(); });
    return group;
}

QWidget* CLetteringProp::BuildButtonRow()
{
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    auto* spacing = new QPushButton("Spacing...", buttons);
    auto* styles = new QPushButton("Styles...", buttons);
    auto* codeSheet = new QPushButton("Code Sheet...", buttons);
    m_fabricAdjust = new QPushButton("Fabric Adjust...", buttons);
    auto* saveAsDefault = new QPushButton(kSaveAsDefaultText, buttons);
    // This list sets the order in which the buttons appear, which is not the order of their
    // creation.
    for (QPushButton* button : {spacing, m_fabricAdjust, styles, codeSheet, saveAsDefault})
        row->addWidget(button);
    row->addStretch();
    m_usePrevious = new QCheckBox("Use Previous Settings", buttons);
    m_usePrevious->setChecked(m_usePreviousSettings);
    row->addWidget(m_usePrevious);
    connect(m_usePrevious, &QCheckBox::clicked, this, [this] { SetModified(); });
    connect(spacing, &QPushButton::clicked, this, [this] { OpenSpacing(); });
    connect(m_fabricAdjust, &QPushButton::clicked, this, [this] { OpenFabricAdjust(); });
    connect(styles, &QPushButton::clicked, this, [this] { OpenStyles(); });
    connect(codeSheet, &QPushButton::clicked, this, [this] { OpenCodeSheet(); });
    connect(saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    return buttons;
}

void CLetteringProp::FillAlphabetBox()
{
    // Alphabets added or changed since the last page are read afresh.
    RefreshAlphabets();
    // Clearing also drops entries that UpdateData added for alphabets not in the list, and it
    // loses the current choice. UpdateData(false) has to run afterwards to select the page's
    // alphabet again.
    m_alphabet->clear();
    // addItem puts its second value under Qt::UserRole, the role AlphabetAt and ChooseAlphabet
    // read as kTypeRole. The type must travel with the entry, as the name alone does not tell an
    // alphabet from a font.
    for (const AlphabetChoice& choice : ListAlphabets())
        m_alphabet->addItem(QString::fromStdString(choice.name), choice.type);
    // Fonts are offered only where TrueType letters can be made.
    if (HasTrueTypeLetterMaker())
        for (const QString& family : QFontDatabase::families())
            if (QFontDatabase::isScalable(family))
                m_alphabet->addItem(family, 1);
}

CAlphabetIdentifier CLetteringProp::AlphabetAt(int index) const
{
    // An index of -1, which the box has when nothing is selected, gives an empty name and type 0
    // instead of reading a missing entry.
    CAlphabetIdentifier alphabet;
    alphabet.AlphabetName = index >= 0 ? m_alphabet->itemText(index).toStdString() : std::string();
    alphabet.AlphabetType = index >= 0 ? m_alphabet->itemData(index, kTypeRole).toInt() : 0;
    return alphabet;
}

bool CLetteringProp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::FocusIn) {
        // The focus the text takes as the sheet opens shows nothing yet; the user's focus does.
        const bool opening = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        const bool first = m_previewFocus == PreviewFocus::kFirst;
        // The state is spent by the first focus of whatever reason. If that one came from the
        // window becoming active, nothing is shown; a later return to the window, or a first focus
        // by click or tab, does show the preview.
        m_previewFocus = PreviewFocus::kNormal;
        if (!(first && opening))
            ShowPreview();
    } else if (watched == m_alphabet->view() && event->type() == QEvent::Show) {
        m_listOpen = true;
    } else if (watched == m_alphabet->view() && event->type() == QEvent::Hide && m_listOpen) {
        // The list closed: the preview goes back to the alphabet chosen, and away unless the text is being typed.
        m_listOpen = false;
        m_preview->SetAlphabet(AlphabetAt(m_alphabet->currentIndex()));
        if (QApplication::focusWidget() != m_text)
            m_preview->hide();
    }
    // The filter only watches. Whether an event is held back is left to the base class.
    return COru4VisualObjPropPage::eventFilter(watched, event);
}

void CLetteringProp::ShowPreview()
{
    // Both parts are set anew before showing. UpdateData(false) blocks the edit's signals while it
    // fills in the text, so the preview may still hold older text.
    m_preview->SetAlphabet(AlphabetAt(m_alphabet->currentIndex()));
    m_preview->SetPreviewText(FromEditText(m_text->toPlainText()));
    m_preview->ShowBelow(*m_alphabet);
}

void CLetteringProp::OnSheetMove(int, int)
{
    // The preview is placed relative to the alphabet box and has to be put there again when the
    // sheet moves. A hidden one must stay hidden, as ShowBelow would bring it up.
    if (m_preview->isVisible())
        m_preview->ShowBelow(*m_alphabet);
}

void CLetteringProp::hideEvent(QHideEvent* event)
{
    // Hidden explicitly, so that it does not come back by itself when the page is shown again; the
    // next focus on the text does that.
    m_preview->hide();
    COru4VisualObjPropPage::hideEvent(event);
}

void CLetteringProp::ChooseAlphabet()
{
    // The other controls are read first because UpdateData(false) below rewrites them all from
    // m_values, and unsaved entries would be lost. An invalid entry ends the handler with the
    // stored alphabet unchanged.
    if (!UpdateData(true))
        return;
    const int index = m_alphabet->currentIndex();
    // The alphabet is stored here and not in UpdateData(true), which leaves the name and kind
    // alone.
    m_values.alphabetName = index >= 0 ? m_alphabet->currentText().toStdString() : std::string();
    m_values.alphabetKind = index >= 0 ? m_alphabet->itemData(index, kTypeRole).toInt() : 0;
    // Both marks described the alphabet chosen before. With the monogram mark cleared, the
    // monogram sizes open only through the check box, and their heights are no longer locked.
    m_values.alphabetClosestPoint = 0;
    m_values.alphabetMonogram = 0;
    m_preview->SetAlphabet(AlphabetAt(index));
    UpdateData(false);
    SetModified();
}

void CLetteringProp::ShowAlphabetKind()
{
    const bool trueType = IsTrueTypeType(m_values.alphabetKind);
    m_bold->setVisible(trueType);
    m_italic->setVisible(trueType);
    m_trueType->setVisible(trueType);
    // The two buttons are set even while hidden, because UpdateData(true) reads them whatever the
    // alphabet kind. Bold and italic thus survive a round trip through an alphabet that does not
    // show them.
    m_bold->setChecked(m_values.bold);
    m_italic->setChecked(m_values.italic);
    m_alphabet->setEnabled(m_values.alphabetKind != PageAlphabetKind::kFixed);
}

void CLetteringProp::ShowConnections()
{
    // TrueType letters have no digitized connections; the stored values keep the numbering of three entries.
    const bool trueType = IsTrueTypeType(m_values.alphabetKind);
    // The list is rebuilt since its length depends on the alphabet kind. Bottom connect is at
    // index 1 for an alphabet but at index 0 for TrueType, so the stored value is kept as entry
    // data and not taken from the position.
    m_connections->clear();
    if (!trueType)
        m_connections->addItem(Text(LetteringText::kAsDigitized), LetterConnection::AsDigitized);
    m_connections->addItem(Text(LetteringText::kBottomConnect), LetterConnection::BottomConnect);
    m_connections->addItem(Text(LetteringText::kClosestPoint), LetterConnection::ClosestPoint);
    // Only a local copy is changed for TrueType. The stored value follows at the next
    // UpdateData(true), which reads the entry shown, so as-digitized has then become closest point
    // and stays so when an alphabet is chosen again.
    int value = m_values.connections;
    if (trueType && value == LetterConnection::AsDigitized)
        value = LetterConnection::ClosestPoint;
    // A value not in the list finds index -1 and leaves the box empty. UpdateData(true) keeps the
    // stored value in that case.
    m_connections->setCurrentIndex(m_connections->findData(value));
}

void CLetteringProp::ShowBaselineControls()
{
    m_arcControls->setVisible(m_values.baseline == BaselineKind::Arc);
}

void CLetteringProp::ChangeBaseline()
{
    // Must be taken before UpdateData(true), which already writes the newly chosen index into
    // m_values. Read later, it would equal the new baseline and the spacing rules below would not
    // apply.
    const int before = m_values.baseline;
    if (!UpdateData(true))
        return;
    // Going from straight to vertical with a height of 36 points sets the horizontal spacing to
    // 36, and going back sets it to 0. If the heights are mixed, the height of fresh lettering
    // parameters is used. Changes between two other baselines leave the spacing alone.
    const int after = m_baseline->currentIndex();
    m_values.baseline = after;
    // A vertical line sets its letters one letter height apart; leaving it takes that spacing away.
    if (after == BaselineKind::Vertical && before != BaselineKind::Vertical)
        m_values.horizontalSpacing = m_values.height == kMixed ? CLetteringParams().Height : m_values.height;
    else if (before == BaselineKind::Vertical && after != BaselineKind::Vertical)
        m_values.horizontalSpacing = 0.0;
    UpdateData(false);
    SetModified();
}

void CLetteringProp::ChangeHeight()
{
    const double before = m_values.height;
    double height = before;
    // The entry is read into a copy, so one that is unreadable, mixed or not above zero leaves
    // both the stored height and the line spacing as they were.
    if (!ExchangeLength(*m_height, true, height, PV_LETTER_HT) || !(height > 0.0) || height == kMixed)
        return;
    // UpdateData(true) also stores the height, but without touching the line spacing. If it runs
    // first, the height before equals the new one here and the factor is 1.
    m_values.height = height;
    // The line spacing keeps its share of the letter height.
    if (before != kMixed && before > 0.0 && m_values.lineSpacing != 0.0 && m_values.lineSpacing != kMixed) {
        // With a height going from 20 to 30, a line spacing of 10 becomes 15. Zero or mixed
        // spacing is skipped, and the height before must be positive because it is the divisor.
        m_values.lineSpacing *= height / before;
    }
}

void CLetteringProp::InsertSpecialCharacter(char16_t code)
{
    if (m_text->isReadOnly())
        return;
    QTextCursor cursor = m_text->textCursor();
    // Setting the position to the start of the selection drops the selection, so the character
    // goes in front of the selected text and does not replace it. With BC selected in ABC, the
    // result is A, the character, then BC.
    const int at = cursor.selectionStart();
    cursor.setPosition(at);
    cursor.insertText(QString(QChar(code)));
    m_text->setTextCursor(cursor);
    // A click on a button can take the focus from the text; giving it back lets the user go on
    // typing right after the new character.
    m_text->setFocus();
    SetModified();
}

void CLetteringProp::OpenTrueType()
{
    if (!UpdateData(true))
        return;
    CTrueTypeParamDlg dialog(this);
    dialog.SetParams(m_values.trueType);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_values.trueType = dialog.GetParams();
    // The defaults are stored as soon as the dialog closes and do not wait for Apply. Cancelling
    // the page later does not take them back.
    if (dialog.SaveAsDefault())
        StoreTrueTypeDefaults(m_values.trueType, ApplicationPageDefaults());
    SetModified();
}

// Returns the one lettering that group names can work on, and null for locked text, for no or
// several objects, or for an object of another type. Callers use the null both to disable the
// controls and to refuse the dialog.
CLettering* CLetteringProp::PageLettering() const
{
    const CPageContext& context = PageContext();
    if (m_values.textLocked || context.objects.size() != 1)
        return nullptr;
    return dynamic_cast<CLettering*>(context.objects.front());
}

void CLetteringProp::ShowGroupNames()
{
    const bool enabled = PageLettering() != nullptr;
    m_groupNamesOn->setEnabled(enabled);
    m_groupNames->setEnabled(enabled && m_values.groupNamesOn == 1);
}

void CLetteringProp::SwitchGroupNames()
{
    if (!UpdateData(true))
        return;
    // An undecided state is taken as off.
    m_values.groupNamesOn = CheckState(*m_groupNamesOn) == 1 ? 1 : 0;
    CGroupNamesParams& names = m_values.groupNames;
    // A title is supplied only on switching on and only where none exists, so one entered earlier
    // is kept. It is the page's text, or a fixed title when that text is empty.
    if (m_values.groupNamesOn && names.Title.empty())
        names.Title = m_values.GetText().empty() ? LetteringText::kGroupNamesTitle : Utf16ToUtf8(m_values.GetText());
    UpdateData(false);
    SetModified();
}

void CLetteringProp::OpenGroupNames()
{
    CLettering* lettering = PageLettering();
    if (!lettering || !UpdateData(true))
        return;
    CGroupNamesProp dialog(this);
    dialog.SetSource(m_values.groupNames, PageContext().document, lettering);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CGroupNamesParams names = m_values.groupNames;
    // The names are worked on in a copy, while the dialog changes the lettering itself. The page
    // then has to take over what changed there, or its next store would write the older values
    // back.
    if (dialog.ApplyToLettering(*lettering, names)) {
        // A group file brings a whole lettering's settings; otherwise only the text changed, and the page keeps
        // the values it has not applied yet.
        if (dialog.OpenedGroupFile()) {
            // LoadFromObject replaces the switch along with everything else, so the state on the
            // page is saved before and put back after.
            const int on = m_values.groupNamesOn;
            m_values.LoadFromObject(*lettering, false);
            m_values.groupNamesOn = on;
        } else {
            m_values.SetText(lettering->GetText(true));
        }
    }
    // Assigned after the branch above because LoadFromObject could replace the group names just
    // edited. This also happens when ApplyToLettering returned false.
    m_values.groupNames = names;
    UpdateData(false);
    SetModified();
}

void CLetteringProp::OpenSpacing()
{
    if (!UpdateData(true))
        return;
    CLetterSpacingProp dialog(m_values, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CLetteringValues& edited = dialog.Values();
    // Only the spacing and kerning values are taken over, so the dialog's copy cannot overwrite
    // anything else. No UpdateData(false) is needed, since the page has no control for them.
    m_values.lineSpacing = edited.lineSpacing;
    m_values.horizontalSpacing = edited.horizontalSpacing;
    m_values.verticalSpacing = edited.verticalSpacing;
    m_values.autoKern = edited.autoKern;
    m_values.autoKernSpace = edited.autoKernSpace;
    m_values.wordSpace = edited.wordSpace;
    m_values.useDefaultWordSpace = edited.useDefaultWordSpace;
    SetModified();
}

QCheckBox& CLetteringProp::MonogramCheck() const
{
    return *m_monogram;
}

QCheckBox& CLetteringProp::AutoBordersCheck() const
{
    return *m_autoBordersOn;
}

QCheckBox& CLetteringProp::UsePreviousCheck() const
{
    return *m_usePrevious;
}

void CLetteringProp::ShowMonogramButton()
{
    // An alphabet marked as a monogram opens the sizes even with the box unchecked. OpenMonogram
    // tests the same two conditions and must stay in step.
    m_monogramSizes->setEnabled(m_values.monogram == 1 || m_values.alphabetMonogram != 0);
}

void CLetteringProp::OpenMonogram()
{
    if (!UpdateData(true) || (m_values.monogram != 1 && m_values.alphabetMonogram == 0))
        return;
    CMonogramDlg dialog(this);
    // Letterings that differ show the usual size and density.
    const CLetteringParams usual;
    const double heights[] = {usual.FirstLetterHeight, usual.MiddleLetterHeight, usual.LastLetterHeight};
    const double densities[] = {usual.FirstLetterDensity, usual.MiddleLetterDensity, usual.LastLetterDensity};
    // Each position falls back on its own. If only the middle height is mixed, the first and last
    // keep their stored numbers. The three entries above stand in the order first, middle, last,
    // which must match the dialog's arrays.
    for (std::size_t i = 0; i < dialog.m_dHeight.size(); ++i) {
        const double height = m_values.monogramHeights[i];
        const double density = m_values.monogramDensities[i];
        dialog.m_dHeight[i] = height == kMixed ? heights[i] : height;
        dialog.m_dDensity[i] = density == kMixed ? densities[i] : density;
    }
    dialog.m_bHeightsLocked = m_values.alphabetMonogram != 0;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // OK stores the numbers shown, including the usual ones that stood in for mixed values, so all
    // the letterings then get the same sizes and densities.
    m_values.monogramHeights = dialog.m_dHeight;
    m_values.monogramDensities = dialog.m_dDensity;
    UpdateData(false);
    SetModified();
}

void CLetteringProp::OpenFabricAdjust()
{
    if (!UpdateData(true))
        return;
    CFabricAdjustDlg dialog(this);
    dialog.m_nFabric = m_values.fabricType >= 0 ? m_values.fabricType : -1;
    dialog.m_nLetterRange = m_values.sizeRange;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Cleared first, so that OK with the adjustment off, or without both a fabric and a letter
    // range, leaves no fabric selected. The size range keeps its earlier value then.
    m_values.fabricType = -1;
    if (dialog.m_bUseFabricAdjust && dialog.m_nFabric >= 0 && dialog.m_nLetterRange >= 0) {
        m_values.fabricType = dialog.m_nFabric;
        m_values.sizeRange = dialog.m_nLetterRange;
        AdjustColumnPageToFabric();
    }
    UpdateData(false);
    SetModified();
}

void CLetteringProp::OpenAutoBorders()
{
    if (!UpdateData(true))
        return;
    CAutoBorderParamDlg dialog(this);
    dialog.SetDocument(PageContext().document);
    dialog.LoadFromParams(m_values.autoBorderParams);
    // The dialog's own pages set the page context for themselves; the lettering page's comes back afterwards.
    PushPageContext();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The context is taken back before the result is looked at, so that cancelling restores it
    // too. A return between the push and the pop would leave the dialog's context in place for
    // this page.
    PopPageContext();
    if (!accepted)
        return;
    dialog.StoreToParams(m_values.autoBorderParams);
    m_values.autoBorderParamsEdited = true;
    SetModified();
}

void CLetteringProp::AdjustColumnPageToFabric()
{
    const std::optional<FabricColumnValues> fabric = FabricColumnAdjustment(m_values.fabricType, m_values.sizeRange);
    if (!fabric)
        return;
    // Without a column page in the sheet the cast gives null and nothing is adjusted; the fabric
    // chosen stays stored on this page.
    if (auto* columns = dynamic_cast<CColumnProp*>(FindSiblingPage(kColumnPageId, 0, true)))
        columns->TakeFabricAdjustment(*fabric);
}

// Lists the column and lock stitch pages that exist and are object pages. OpenStyles relies on
// that test and uses the result of its casts without checking for null.
std::vector<COru4PropertyPage*> CLetteringProp::StyledSiblings()
{
    std::vector<COru4PropertyPage*> siblings;
    for (std::uint32_t id : {kColumnPageId, kLockStitchPageId})
        if (COru4PropertyPage* page = FindSiblingPage(id, 0, true); page && dynamic_cast<CObjectPageCore*>(page))
            siblings.push_back(page);
    return siblings;
}

void CLetteringProp::OpenStyles()
{
    if (!UpdateData(true))
        return;
    // The style holds what the lettering page and its column and lock stitch pages show now.
    CPrjDefaults shown = PageContext().defaults ? *PageContext().defaults : CPrjDefaults();
    m_values.StoreToDefaults(shown);
    const std::vector<COru4PropertyPage*> siblings = StyledSiblings();
    // A sibling with an invalid entry is left out, and the style keeps for it what the copied
    // defaults held.
    for (COru4PropertyPage* page : siblings)
        if (page->UpdateData(true))
            dynamic_cast<CObjectPageCore*>(page)->StoreToDefaults(shown);
    CLetteringStylesDlg dialog(shown, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A style carries no text: the page keeps its own.
    const std::u16string text = m_values.GetText();
    const bool locked = m_values.textLocked;
    // Loading from the style also overwrites the text and its lock, which is why both were saved
    // above and are put back next.
    m_values.LoadFromDefaults(dialog.Defaults());
    m_values.SetText(text);
    m_values.textLocked = locked;
    CPageContext& context = PageContext();
    // The siblings' LoadFromDefaults takes no argument and reads the page context, so the context
    // is pointed at the chosen style for the length of the loop. The old pointer must come back
    // before the return, as the style belongs to the dialog and ends with it.
    CPrjDefaults* contextDefaults = context.defaults;
    context.defaults = &dialog.Defaults();
    for (COru4PropertyPage* page : siblings) {
        dynamic_cast<CObjectPageCore*>(page)->LoadFromDefaults();
        page->UpdateData(false);
        page->SetModified();
    }
    context.defaults = contextDefaults;
    UpdateData(false);
    SetModified();
}

void CLetteringProp::OpenCodeSheet()
{
    const std::string folder = CurrentHost().ShippedFolder(DataKind::Program).string();
    // Only the first 127 characters of the shown name go into the address. The name comes from the
    // box itself, so no UpdateData is needed.
    const std::string address = CodeSheetAddress(folder, m_alphabet->currentText().left(127).toStdString());
    if (!QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode)))
        CurrentPrompts().Ask(PromptMessage{LookupText(LetteringText::kNoPdfViewer), PromptButtons::Ok, PromptIcon::None,
            0, LookupText(LetteringText::kCodeSheetCaption)});
}

bool CLetteringProp::IsPageSkipped() const
{
    const CPageContext& context = PageContext();
    // While defaults are edited there need not be any object, so the page appears without one.
    if (context.mode == PageMode::kDefaults)
        return false;
    if ((context.mode != PageMode::kWholeDesign && context.mode != PageMode::kSelection
            && context.mode != PageMode::kGivenObject)
        || (!context.hasObjects && context.mode != PageMode::kGivenObject))
        return true;
    // A given object is judged by itself, whatever the context's object list holds. A null object
    // or one of another type skips the page.
    if (context.mode == PageMode::kGivenObject)
        return !context.givenObject || context.givenObject->ObjectType() != ObjectTypeCode::kLettering;
    // One lettering in the selection is enough to show the page; LoadFromObject and StoreToObject
    // pass over the other objects.
    for (const COutlines* object : context.objects)
        if (object->ObjectType() == ObjectTypeCode::kLettering)
            return false;
    return true;
}

void CLetteringProp::LoadFromDefaults()
{
    const CPageContext& context = PageContext();
    // The settings applied last come before the project's defaults, but only when defaults are
    // edited outside the fabric styles. If LoadLastSettings has none to offer, the code goes on to
    // the context's defaults.
    if (context.mode == PageMode::kDefaults && !context.fabricStyles && LoadLastSettings())
        return;
    if (CPrjDefaults* defaults = context.defaults) {
        // The page shows what the next lettering is made with, which the bars may have changed in the style.
        defaults->SyncLettering(false);
        m_values.LoadFromDefaults(*defaults);
    }
}

bool CLetteringProp::LoadLastSettings()
{
    if (!m_usePreviousSettings)
        return false;
    // Three outcomes follow: nothing stored returns false and lets the caller use its own source,
    // a readable record is loaded, and an unreadable one still returns true with fresh defaults
    // loaded.
    const StoredLetteringSettings last = ReadLastLetteringSettings(CurrentHost().Profile());
    if (!last.stored)
        return false;
    // What is kept but cannot be read gives way to the factory settings.
    m_values.LoadFromDefaults(last.defaults ? *last.defaults : CPrjDefaults());
    return true;
}

bool CLetteringProp::OnApply()
{
    // If the base class does not apply, neither the switch nor the settings are written, so the
    // profile keeps only what was really applied.
    if (!COru4VisualObjPropPage::OnApply())
        return false;
    if (PageContext().fabricStyles)
        return true;
    SettingsProfile& profile = CurrentHost().Profile();
    const bool usePrevious = m_usePrevious->isChecked();
    // The switch is saved in both states, the record only when it is on. Switching it off leaves
    // the earlier record in the profile.
    SetUsesLastLetteringSettings(profile, usePrevious);
    if (usePrevious)
        RememberLastSettings(profile);
    return true;
}

void CLetteringProp::RememberLastSettings(SettingsProfile& profile)
{
    // Starts from fresh defaults and not from the project's, so whatever no page writes below
    // keeps its initial value.
    CPrjDefaults last;
    m_values.StoreToDefaults(last);
    // Unlike OpenStyles, this also includes the fill page and does not call UpdateData on the
    // siblings: they store the values they already hold. A page that is absent is passed over.
    for (std::uint32_t id : {kColumnPageId, kLockStitchPageId, kFillPageId})
        if (auto* page = dynamic_cast<CObjectPageCore*>(FindSiblingPage(id, 0, true)))
            page->StoreToDefaults(last);
    // Failures to keep them are not the user's concern: the next lettering starts from the defaults then.
    WriteLastLetteringSettings(profile, last);
}

void CLetteringProp::StoreToDefaults(CPrjDefaults& defaults)
{
    m_values.StoreToDefaults(defaults);
}

void CLetteringProp::LoadFromObject(COutlines* object, int pass)
{
    auto* lettering = dynamic_cast<CLettering*>(object);
    if (!lettering)
        return;
    // A lettering placed just now has no text yet: it shows the settings of the one applied last.
    if (pass == 0 && lettering->GetText().empty() && PageContext().objects.size() <= 1 && LoadLastSettings()) {
        // The settings come from a defaults record and not from this lettering, so a lock left
        // from before must not stop the user from typing its first text.
        m_values.textLocked = false;
        return;
    }
    // The flag is false for the first lettering loaded, even when it is not the first object. With
    // an outline at pass 0 and a lettering at pass 1, nothing is loaded yet and the lettering is
    // read as if it came first.
    m_values.LoadFromObject(*lettering, pass != 0 && m_values.loaded);
}

void CLetteringProp::StoreToObject(COutlines& object)
{
    auto* lettering = dynamic_cast<CLettering*>(&object);
    if (!lettering)
        return;
    // The group name is brought in line with the text before the store, so that the lettering
    // receives both together.
    m_values.RenameGroupNameToText();
    m_values.StoreToObject(*lettering);
    // Asked after the store, because the answer depends on the new text and alphabet. It is a
    // warning only: the lettering keeps its values, and each lettering stored can give its own
    // message.
    const std::u16string missing = lettering->GetMissingCharacters();
    if (!missing.empty())
        CurrentPrompts().Tell(
            FilledText(LookupText(LetteringText::kMissingCharacters), Utf16ToUtf8(missing)), PromptIcon::Warning);
}

bool CLetteringProp::CanApply()
{
    // Zero means that the values can be applied; any other number is the id of the text to show.
    const int problem = m_values.Problem();
    if (!problem)
        return true;
    CurrentPrompts().Tell(LookupText(problem), PromptIcon::None);
    m_text->setFocus();
    return false;
}

bool CLetteringProp::UpdateData(bool save)
{
    CLetteringValues& v = m_values;
    if (!save) {
        // Without the block, setPlainText would send textChanged and mark an active page as
        // modified although the user typed nothing.
        m_text->blockSignals(true);
        m_text->setPlainText(ToEditText(v.GetText()));
        m_text->blockSignals(false);
        m_text->setReadOnly(v.textLocked);
        // The match ignores case. An alphabet that is not in the box is added with its stored
        // kind, so that opening the page neither loses nor replaces it.
        const int alphabet = m_alphabet->findText(QString::fromStdString(v.alphabetName), Qt::MatchFixedString);
        if (alphabet < 0 && !v.alphabetName.empty())
            m_alphabet->addItem(QString::fromStdString(v.alphabetName), v.alphabetKind);
        // Looked up again, because the entry may have been added just above and its index was not
        // known before.
        m_alphabet->setCurrentIndex(m_alphabet->findText(QString::fromStdString(v.alphabetName), Qt::MatchFixedString));
        ExchangeLength(*m_height, false, v.height, PV_LETTER_HT);
        ExchangeNumber(*m_width, false, v.width, kMixed);
        ExchangeNumber(*m_slant, false, v.slant, kMixed);
        ExchangeLength(*m_stitchLength, false, v.stitchLength, PV_STITCH_LEN);
        m_baseline->setCurrentIndex(v.baseline);
        ExchangeLength(*m_radius, false, v.radius, PV_LETTER_RADIUS);
        ExchangeNumber(*m_angle, false, v.angle, kMixed);
        m_clockwise->setChecked(v.direction == 0);
        m_counterClockwise->setChecked(v.direction == 1);
        for (auto [group, value] : {std::pair{m_justification, v.justification}, {m_horizontalOrder, v.horizontalOrder},
                 {m_verticalOrder, v.verticalOrder}}) {
            // Qt does not let the checked button of an exclusive group be unchecked. Exclusiveness
            // is lifted so that a value matching no button can leave the whole row unchecked.
            group->setExclusive(false);
            for (QAbstractButton* button : group->buttons())
                button->setChecked(group->id(button) == value);
            group->setExclusive(true);
        }
        SetCheckState(*m_monogram, v.monogram);
        ShowMonogramButton();
        SetCheckState(*m_autoBordersOn, v.autoBorders);
        SetCheckState(*m_groupNamesOn, v.groupNamesOn);
        ShowGroupNames();
        ShowAlphabetKind();
        ShowConnections();
        ShowBaselineControls();
        return true;
    }
    // Everything is read into a copy that replaces m_values only at the end. One invalid entry
    // thus leaves all the stored values as they were, which the handlers count on when they return
    // early.
    CLetteringValues read = v;
    if (!read.textLocked)
        read.SetText(FromEditText(m_text->toPlainText()));
    // The chain stops at the first entry that fails, so only that one is reported. Each range test
    // must follow the reading of its own edit: the width runs from 0 to 1000, the slant from -85
    // to 85 and the angle from -360 to 360.
    const bool valid = ExchangeLength(*m_height, true, read.height, PV_LETTER_HT)
        && ExchangeNumber(*m_width, true, read.width, kMixed) && WithinRange(*m_width, read.width, 0.0, kMaxWidth)
        && ExchangeNumber(*m_slant, true, read.slant, kMixed)
        && WithinRange(*m_slant, read.slant, -kMaxSlant, kMaxSlant)
        && ExchangeLength(*m_stitchLength, true, read.stitchLength, PV_STITCH_LEN)
        && ExchangeLength(*m_radius, true, read.radius, PV_LETTER_RADIUS)
        && ExchangeNumber(*m_angle, true, read.angle, kMixed)
        && WithinRange(*m_angle, read.angle, -kMaxAngle, kMaxAngle);
    if (!valid)
        return false;
    read.baseline = m_baseline->currentIndex();
    // An empty box keeps the stored connection, so letterings that differ are not forced to one
    // kind.
    if (m_connections->currentIndex() >= 0)
        read.connections = m_connections->currentData().toInt();
    // With neither direction checked the stored value stays. Otherwise 1 is counterclockwise and 0
    // clockwise, as in the branch that shows them.
    if (m_clockwise->isChecked() || m_counterClockwise->isChecked())
        read.direction = m_counterClockwise->isChecked() ? 1 : 0;
    // checkedId is -1 when no button of a row is checked. The stored value then stays, so a mixed
    // setting survives reading unless the user picks something.
    for (auto [group, value] : {std::pair{m_justification, &read.justification},
             {m_horizontalOrder, &read.horizontalOrder}, {m_verticalOrder, &read.verticalOrder}})
        if (group->checkedId() != -1)
            *value = group->checkedId();
    read.monogram = CheckState(*m_monogram);
    read.autoBorders = CheckState(*m_autoBordersOn);
    // The box is disabled unless the page shows one unlocked lettering, and its state is then no
    // choice of the user's. An undecided state counts as off, as in SwitchGroupNames.
    if (m_groupNamesOn->isEnabled())
        read.groupNamesOn = CheckState(*m_groupNamesOn) == 1 ? 1 : 0;
    read.bold = m_bold->isChecked();
    read.italic = m_italic->isChecked();
    v = read;
    return true;
}

CLetterSpacingProp::CLetterSpacingProp(const CLetteringValues& values, QWidget* parent)
    : QDialog(parent), m_values(values)
{
    setWindowTitle("Spacing");
    const QString unit = QString::fromStdString(CurrentHost().Units().GetUnitsText(PV_LETTER_SPACING));
    auto* spacing = new QGroupBox("Spacing", this);
    auto* form = new QFormLayout(spacing);
    m_line = new QLineEdit(spacing);
    m_horizontal = new QLineEdit(spacing);
    m_vertical = new QLineEdit(spacing);
    form->addRow("Line:", WithUnit(m_line, unit));
    form->addRow("Horizontal:", WithUnit(m_horizontal, unit));
    form->addRow("Vertical:", WithUnit(m_vertical, unit));
    m_autoKern = new CClassicCheckBox("Auto-Kern", spacing);
    form->addRow(m_autoKern);
    m_autoKernSpace = new QLineEdit(spacing);
    form->addRow("White space between letters :", WithUnit(m_autoKernSpace, "% of height"));

    auto* words = new QGroupBox("Word Spacing", this);
    auto* wordRow = new QHBoxLayout(words);
    m_wordSpace = new QLineEdit(words);
    wordRow->addLayout(WithUnit(m_wordSpace, "% of height"));
    m_useDefault = new CClassicCheckBox("Use Default", words);
    wordRow->addWidget(m_useDefault);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spacing);
    layout->addWidget(words);
    layout->addWidget(buttons);

    // The edits are filled from the dialog's own copy of the values, so the page's values do not
    // change while it is open.
    ExchangeLength(*m_line, false, m_values.lineSpacing, PV_LETTER_SPACING);
    ExchangeLength(*m_horizontal, false, m_values.horizontalSpacing, PV_LETTER_SPACING);
    ExchangeLength(*m_vertical, false, m_values.verticalSpacing, PV_LETTER_SPACING);
    ExchangeNumber(*m_autoKernSpace, false, m_values.autoKernSpace, kMixed);
    ExchangeNumber(*m_wordSpace, false, m_values.wordSpace, kMixed);
    COru4PropertyPage::SetCheckState(*m_autoKern, m_values.autoKern);
    COru4PropertyPage::SetCheckState(*m_useDefault, m_values.useDefaultWordSpace);
    for (CClassicCheckBox* box : {m_autoKern, m_useDefault})
        connect(box, &QCheckBox::clicked, this, [this] { ShowEnabledEdits(); });
    // Called once by hand, since setting the boxes from code sends no clicked signal and the edits
    // would otherwise start in the wrong state.
    ShowEnabledEdits();
}

void CLetterSpacingProp::ShowEnabledEdits()
{
    // An undecided box disables the kerning space, which needs a full check, but leaves the word
    // space enabled, which only a full check of the default disables.
    m_autoKernSpace->setEnabled(m_autoKern->checkState() == Qt::Checked);
    m_wordSpace->setEnabled(m_useDefault->checkState() != Qt::Checked);
}

void CLetterSpacingProp::accept()
{
    // Read into a copy first: a bad entry returns without calling QDialog::accept, so the dialog
    // stays open with its values unchanged. Disabled edits are read as well and keep their
    // numbers.
    CLetteringValues read = m_values;
    if (!ExchangeLength(*m_line, true, read.lineSpacing, PV_LETTER_SPACING)
        || !ExchangeLength(*m_horizontal, true, read.horizontalSpacing, PV_LETTER_SPACING)
        || !ExchangeLength(*m_vertical, true, read.verticalSpacing, PV_LETTER_SPACING)
        || !ExchangeNumber(*m_autoKernSpace, true, read.autoKernSpace, kMixed)
        || !ExchangeNumber(*m_wordSpace, true, read.wordSpace, kMixed))
        return;
    read.autoKern = COru4PropertyPage::CheckState(*m_autoKern);
    read.useDefaultWordSpace = COru4PropertyPage::CheckState(*m_useDefault);
    // Stored before the dialog closes, because OpenSpacing fetches the values as soon as exec
    // returns.
    m_values = read;
    QDialog::accept();
}

} // namespace corvantia
