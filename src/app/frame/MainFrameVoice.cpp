/*
 * Turns recognised speech into actions of the main window. OnSpeechEvents empties the event queue
 * and passes recognised phrases to OnVoiceCommand, which switches on the phrase's rule and looks
 * its value up in the tables below: hints go to the document's views, command ids to the frame's
 * actions. Phrases with numbers pass through ParseSpokenNumber first, and phrases for sheets and
 * colour pages act on whichever window is active at that moment. UpdateVoiceRules switches the
 * sheet and colour page rules on and off to match that window. The sleep flag m_bVoiceAsleep
 * carries over from one phrase to the next.
 */
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/panels/classic/ClassicPage.h"
#include "app/panels/classic/ColorPageVoice.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/shell/Application.h"
#include "app/shell/DesignDocuments.h"
#include "app/speech/CommandRules.h"
#include "app/speech/SpeechEngine.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "platform/numbers/NumberText.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

namespace corvantia {

namespace {

/// Every accepted phrase is acknowledged with this short tone.
constexpr int kAcknowledgeHertz = 512;
constexpr int kAcknowledgeMilliseconds = 50;
/// Rule 1's values.
constexpr int kWakeUp = 2;
constexpr int kGoToSleep = 3;
/// Number phrases are read from no more than their first words.
constexpr std::size_t kMaxNumberWords = 10;
/// The page flag of the colour pages.
constexpr std::uint64_t kColorPageFlag = 0x8000;
/// The edit mode of the document that Edit Mode starts.
constexpr int kDocumentEditMode = 1;

/// A spoken value and what it leads to: a hint the document sends its views, or a command.
struct SpokenAction {
    int value;
    // What this holds depends on the table: a view hint, a command id, a page flag or, in
    // kSpokenKeys, a Qt key code. They go to different calls, yet an entry placed in the wrong
    // table would still compile.
    int number;
};

/// Rule 1000: the input methods as view hints.
constexpr std::array kInputHints{SpokenAction{1001, 45500}, SpokenAction{1002, 45501}, SpokenAction{1003, 45502},
    SpokenAction{1004, 45522}, SpokenAction{1005, 45503}, SpokenAction{1006, 45504}, SpokenAction{1007, 45505},
    SpokenAction{1008, 45506}, SpokenAction{1009, 45521}, SpokenAction{1010, 45507}, SpokenAction{1011, 45508},
    SpokenAction{1012, 45509}, SpokenAction{1013, 45510}, SpokenAction{1015, 45511}, SpokenAction{1016, 45512},
    SpokenAction{1017, 45513}, SpokenAction{1018, 45514}, SpokenAction{1024, 45520}, SpokenAction{1027, 45524},
    SpokenAction{1028, 45523}, SpokenAction{1030, 45525}};
/// Rule 1000: the design commands.
constexpr std::array kInputCommands{SpokenAction{1014, 33511}, SpokenAction{1025, 32805}, SpokenAction{1026, 32804},
    SpokenAction{1052, 46140}, SpokenAction{1053, 32873}};
/// Rule 1401: zoom and view hints, then the display commands.
constexpr std::array kDisplayHints{SpokenAction{1402, 45600}, SpokenAction{1403, 45601}, SpokenAction{1404, 45602},
    SpokenAction{1405, 45603}, SpokenAction{1406, 45604}, SpokenAction{1407, 45605}, SpokenAction{1408, 45606},
    SpokenAction{1409, 45607}, SpokenAction{1410, 45608}, SpokenAction{1411, 45609}, SpokenAction{1416, 45610}};
constexpr std::array kDisplayCommands{SpokenAction{1412, 32778}, SpokenAction{1413, 32777}, SpokenAction{1414, 33099},
    SpokenAction{1415, 33471}, SpokenAction{1417, 46164}, SpokenAction{1418, 46165}, SpokenAction{1419, 33014}};
/// Rule 1700: the pages a sheet is asked to show, by page flag.
constexpr std::array kPageFlags{SpokenAction{1750, 512}, SpokenAction{1751, 4096}, SpokenAction{1752, 16},
    SpokenAction{1753, 64}, SpokenAction{1754, 0x20000}, SpokenAction{1755, 2}, SpokenAction{1756, 32},
    SpokenAction{1757, 0x2000000}, SpokenAction{1758, 1}, SpokenAction{1759, 4}, SpokenAction{1760, 8},
    SpokenAction{1761, static_cast<int>(0x80000000u)}, SpokenAction{1762, 256}, SpokenAction{1763, 2}};
/// Rule 1800: the keys pressed for the frame.
constexpr std::array kSpokenKeys{SpokenAction{1801, Qt::Key_Enter}, SpokenAction{1802, Qt::Key_Backspace},
    SpokenAction{1803, Qt::Key_Escape}, SpokenAction{1804, Qt::Key_Plus}, SpokenAction{1805, Qt::Key_Minus}};
/// Rule 1900's commands.
constexpr int kSelectAllCommand = 33528;
constexpr int kSelectEntireDesignCommand = 33445;
// A phrase value to compare with, while the two constants above are command ids to run.
constexpr int kClearSelectionValue = 1905;
/// Rule 1500's values that are not plain commands.
constexpr int kEditModeValue = 1501;
constexpr int kExpandedEditingValue = 1502;
constexpr int kPointSelectionValue = 1503;
constexpr int kPropertiesValue = 1504;
constexpr int kUndoValue = 1505;
constexpr int kRedoValue = 1506;
// A view hint and not a phrase value: it is what kPointSelectionValue sends to the views.
constexpr int kPointSelectionHint = 45700;

// Returns null for a value the table lacks, and OnVoiceCommand relies on that to move on from a
// hint table to a command table: 1014 is not in kInputHints, so the search goes on in
// kInputCommands and yields 33511. The pointer refers to the entry inside the constant table, so
// it stays valid.
template <std::size_t N> const SpokenAction* Find(const std::array<SpokenAction, N>& table, int value)
{
    const auto found
        = std::find_if(table.begin(), table.end(), [value](const SpokenAction& entry) { return entry.value == value; });
    return found == table.end() ? nullptr : &*found;
}

// Gives null both for no document and for one whose interface is not a COru4Doc.
COru4Doc* DesignDocument(CShellDocument* document)
{
    return document ? dynamic_cast<COru4Doc*>(document->DocumentInterface()) : nullptr;
}

/// The property sheet that is the active window, or null.
COru4PropertySheet* ActiveSheet()
{
    // An open modal window decides alone: when it is not a property sheet the result is null, even
    // if a sheet lies behind it.
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = QApplication::activeWindow();
    return dynamic_cast<COru4PropertySheet*>(window);
}

/// The active page of the active sheet when it is a colour page, or null.
IColorPageVoice* ActiveColorPage()
{
    COru4PropertySheet* sheet = ActiveSheet();
    COru4PropertyPage* page = sheet ? sheet->ActivePage() : nullptr;
    // The flag and the interface must both fit; a page that carries the flag but does not
    // implement IColorPageVoice also gives null.
    if (!page || !(page->m_nPageId & kColorPageFlag))
        return nullptr;
    return dynamic_cast<IColorPageVoice*>(page);
}

/// Presses a button of the sheet's button box; false when it has none of that role.
bool PressSheetButton(COru4PropertySheet& sheet, QDialogButtonBox::StandardButton which)
{
    // The search covers boxes at any depth in the sheet. A hidden or disabled button is passed
    // over, because the user could not press it with the mouse either.
    for (QDialogButtonBox* box : sheet.findChildren<QDialogButtonBox*>())
        if (QPushButton* button = box->button(which); button && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    return false;
}

// The events are posted, so the key is handled only once control is back in the event loop, after
// the phrase's handler has returned. Qt's queue takes ownership of both events. A null target is
// ignored, which covers a sheet with neither a focused widget nor an active page.
void PostKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (!target)
        return;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
}

/// The value of a number word ("zero" to "ninety"); -1 for any other word.
int NumberWordValue(std::string_view word)
{
    // A word's position is its value ("seven" stands at index 7), so the order must not change.
    static constexpr std::array<std::string_view, 20> kUnits{"zero", "one", "two", "three", "four", "five", "six",
        "seven", "eight", "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
        "eighteen", "nineteen"};
    static constexpr std::array<std::string_view, 8> kTens{
        "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
    for (std::size_t i = 0; i < kUnits.size(); ++i)
        if (word == kUnits[i])
            return static_cast<int>(i);
    // The tens start at 20: "forty" at index 2 gives 20 + 10 * 2 = 40. A following unit is added
    // by the caller, so "forty two" needs no entry.
    for (std::size_t i = 0; i < kTens.size(); ++i)
        if (word == kTens[i])
            return static_cast<int>(20 + 10 * i);
    return -1;
}

/// "thousand" and "million": what they multiply by; 0 for any other word.
long long ScaleWordValue(std::string_view word)
{
    if (word == "thousand")
        return 1000;
    if (word == "million")
        return 1000000;
    // Zero doubles as "no scale word", which lets ParseSpokenNumber test the result as a
    // condition.
    return 0;
}

// The number words are compared in lower case. The lambda takes an unsigned char because
// std::tolower is undefined for negative values other than EOF.
std::string Lowered(const std::string& word)
{
    std::string lowered = word;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

} // namespace

// Returns the number and writes to `text` the form that can be typed into a field. Words that are
// neither number words nor one of the keywords are skipped, so a phrase may be passed with its
// other words still in it. With no number word at all the result is 0 and "0".
double CMainFrame::ParseSpokenNumber(const std::vector<std::string>& words, std::string& text)
{
    // The words below a thousand gather in `group`; "thousand" and "million" move the group, multiplied, into
    // `total`. So "two hundred and five" is 205 and "twenty three thousand five hundred" is 23500.
    long long total = 0;
    long long group = 0;
    double tenths = 0;
    bool negative = false;
    bool afterPoint = false;
    bool decimalTaken = false;
    for (const std::string& spoken : words) {
        const std::string word = Lowered(spoken);
        if (word == "and")
            continue;
        // Only noted here and applied at the end, so the word counts wherever it stands in the
        // phrase.
        if (word == "negative") {
            negative = true;
            continue;
        }
        if (word == "point" || word == "dot") {
            afterPoint = true;
            continue;
        }
        const int value = NumberWordValue(word);
        // Once the point has been heard nothing more reaches `group`: "three point two five" takes
        // 2 as the tenths, skips the five and gives 3.2. A word such as "ten" after the point is
        // skipped without using up the decimal place.
        if (afterPoint) {
            // Only one decimal place is used, from a single digit.
            if (!decimalTaken && value >= 0 && value <= 9) {
                tenths = value;
                decimalTaken = true;
            }
            continue;
        }
        if (value >= 0) {
            group += value;
        } else if (word == "hundred") {
            // Multiplies what has gathered so far, or 1 when nothing has, so that "hundred" alone
            // is 100.
            group = (group == 0 ? 1 : group) * 100;
        } else if (const long long scale = ScaleWordValue(word)) {
            // The group is cleared after it is moved, or it would count twice: "two million five
            // thousand" adds 2000000, starts again from 0 and adds 5000.
            total += (group == 0 ? 1 : group) * scale;
            group = 0;
        }
    }
    // What is still in `group` are the words after the last scale word, or the whole number if
    // there was none.
    double number = static_cast<double>(total + group) + tenths / 10.0;
    if (negative)
        number = -number;
    // Whole numbers are written without a decimal point: "three point zero" gives "3", "two point
    // five" gives "2.5".
    text = number == std::floor(number) ? std::to_string(static_cast<long long>(number)) : FormatFixed(number, 1);
    return number;
}

void CMainFrame::OnSpeechEvents()
{
    ISpeechRecoContext* context = m_app.RecoContext();
    if (!context)
        return;
    // Takes events until the queue is empty, since several may be waiting by the time this runs.
    // Events of other kinds are removed and dropped.
    while (std::optional<SpeechEvent> event = context->GetEvent())
        if (event->kind == SpeechEvent::Kind::Recognition)
            OnVoiceCommand(event->phrase);
}

// Returns false when the action is missing, hidden or disabled, and leaves it to the caller
// whether to tell the user. RunSpokenCommand does so; undo, redo and the colour change call this
// directly and stay silent.
bool CMainFrame::RunCommand(int id)
{
    QAction* action = m_actions ? m_actions->Action(id) : nullptr;
    if (!action || !action->isVisible() || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// Shows the first page whose id shares a bit with the flag; with no such page the sheet stays as
// it is. The second argument is not used.
void CMainFrame::ActivatePropertyPage(std::uint64_t flag, int)
{
    COru4PropertySheet* sheet = ActiveSheet();
    if (!sheet)
        return;
    for (int index = 0; index < sheet->PageCount(); ++index)
        if (const COru4PropertyPage* page = sheet->Page(index); page && (page->m_nPageId & flag)) {
            sheet->SetActivePage(index);
            return;
        }
}

void CMainFrame::AcknowledgePhrase()
{
    Tone(kAcknowledgeHertz, kAcknowledgeMilliseconds);
}

// If the command cannot run, the words are joined with single spaces and quoted in the status
// text, so the user sees what was understood.
void CMainFrame::RunSpokenCommand(int id, const SpokenPhrase& phrase)
{
    if (RunCommand(id))
        return;
    std::string said;
    for (const std::string& word : phrase.words)
        said += (said.empty() ? "" : " ") + word;
    ShowStatusText("\"" + said + "\" is not available here.", 0);
}

void CMainFrame::OnVoiceCommand(const SpokenPhrase& phrase)
{
    // Comes before the sleep check, so without an active design even the wake-up phrase has no
    // effect.
    COru4Doc* document = DesignDocument(m_app.Documents().ActiveDocument());
    if (!document)
        return;
    // While asleep only rule kSleep with kWakeUp gets through; other phrases are dropped without a
    // tone.
    if (m_bVoiceAsleep && !(phrase.rule == CommandRule::kSleep && phrase.value == kWakeUp))
        return;
    switch (phrase.rule) {
    case CommandRule::kSleep:
        // Other values of this rule change nothing and get no tone. Repeating a phrase is
        // harmless, as the flag is set to a definite state and not toggled.
        if (phrase.value == kWakeUp || phrase.value == kGoToSleep) {
            AcknowledgePhrase();
            m_bVoiceAsleep = phrase.value == kGoToSleep;
        }
        return;
    case CommandRule::kInput:
        AcknowledgePhrase();
        // The two tables share no value, so the order of the searches does not affect the result.
        // A value in neither is acknowledged and has no further effect.
        if (const SpokenAction* hint = Find(kInputHints, phrase.value))
            document->UpdateViews(nullptr, hint->number);
        else if (const SpokenAction* command = Find(kInputCommands, phrase.value))
            RunSpokenCommand(command->number, phrase);
        return;
    case CommandRule::kDisplay:
        AcknowledgePhrase();
        if (const SpokenAction* hint = Find(kDisplayHints, phrase.value))
            document->UpdateViews(nullptr, hint->number);
        else if (const SpokenAction* command = Find(kDisplayCommands, phrase.value))
            RunSpokenCommand(command->number, phrase);
        return;
    case CommandRule::kEditing:
        AcknowledgePhrase();
        OnSpokenEditing(*document, phrase);
        return;
    case CommandRule::kMachine:
        AcknowledgePhrase();
        if (phrase.value == 1601)
            RunSpokenCommand(static_cast<int>(CommandId::MachineLoadDesign), phrase);
        else if (phrase.value == 1602)
            RunSpokenCommand(static_cast<int>(CommandId::MachineQueueCurrent), phrase);
        return;
    case CommandRule::kSheet:
        // Unlike the rules above, a sheet phrase gets its tone only when there is a sheet to act
        // on.
        if (COru4PropertySheet* sheet = ActiveSheet()) {
            AcknowledgePhrase();
            OnSpokenSheetCommand(*sheet, phrase.value);
        }
        return;
    case CommandRule::kKeys:
        if (const SpokenAction* key = Find(kSpokenKeys, phrase.value)) {
            AcknowledgePhrase();
            // The key goes to the widget that has the focus, as a typed key would, and to the
            // frame when none has it.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
            // Plus and minus are sent as keys of the numeric keypad, so handlers that look at the
            // modifier can tell them from the main keys.
            const bool keypad = key->number == Qt::Key_Plus || key->number == Qt::Key_Minus;
            PostKey(target, key->number, keypad ? Qt::KeypadModifier : Qt::NoModifier);
            return;
        }
        // A value that is no key is tried as a colour page command. The ranges do not meet: keys
        // are 1801 to 1805, page commands 2301 to 2304.
        OnSpokenColorPageCommand(phrase.value);
        return;
    case CommandRule::kColorPage:
        OnSpokenColorPageCommand(phrase.value);
        return;
    case CommandRule::kSelecting:
        AcknowledgePhrase();
        if (phrase.value == 1901)
            RunSpokenCommand(kSelectAllCommand, phrase);
        else if (phrase.value == kClearSelectionValue)
            document->ClearSelection(true);
        else if (phrase.value == 1906)
            RunSpokenCommand(kSelectEntireDesignCommand, phrase);
        return;
    case CommandRule::kSelectObject:
    case CommandRule::kTypeNumber:
    case CommandRule::kColorNumber:
    case CommandRule::kCheckerColor:
    case CommandRule::kColorEntry:
        OnSpokenNumber(*document, phrase);
        return;
    default:
        // Remaining rules from kInput upwards are acknowledged without further effect; lower ones
        // pass in silence.
        if (phrase.rule >= CommandRule::kInput)
            AcknowledgePhrase();
        return;
    }
}

void CMainFrame::OnSpokenEditing(COru4Doc& document, const SpokenPhrase& phrase)
{
    switch (phrase.value) {
    case kEditModeValue:
        // The phrase only enters the edit mode: when the document is already in it, the command is
        // not run again.
        if (document.GetEditMode() != kDocumentEditMode)
            RunSpokenCommand(static_cast<int>(CommandId::EditMode), phrase);
        return;
    case kExpandedEditingValue:
        RunSpokenCommand(static_cast<int>(CommandId::ExpandedEditing), phrase);
        return;
    case kPointSelectionValue:
        document.UpdateViews(nullptr, kPointSelectionHint);
        return;
    case kPropertiesValue:
        RunSpokenCommand(static_cast<int>(CommandId::EditProperties), phrase);
        return;
    case kUndoValue:
        // With nothing to undo the phrase passes without a message, because RunCommand is used
        // here and not RunSpokenCommand.
        if (document.CanUndo())
            RunCommand(static_cast<int>(CommandId::EditUndo));
        return;
    case kRedoValue:
        if (document.CanRedo())
            RunCommand(static_cast<int>(CommandId::EditRedo));
        return;
    default:
        return;
    }
}

void CMainFrame::OnSpokenSheetCommand(COru4PropertySheet& sheet, int value)
{
    QWidget* focused = QApplication::focusWidget();
    switch (value) {
    case 1701:
        PressSheetButton(sheet, QDialogButtonBox::Ok);
        return;
    case 1702:
        PressSheetButton(sheet, QDialogButtonBox::Cancel);
        return;
    case 1703:
        if (QPushButton* apply = sheet.ApplyButton(); apply && apply->isVisible() && apply->isEnabled())
            apply->click();
        return;
    case 1704:
        PressSheetButton(sheet, QDialogButtonBox::Help);
        return;
    case 1705:
        // With no focused widget the Tab goes to the active page.
        PostKey(focused ? focused : sheet.ActivePage(), Qt::Key_Tab);
        return;
    case 1706:
        if (sheet.PageCount() > 0) {
            // Wraps from the last page to the first: with five pages, index 4 gives (4 + 1) % 5 =
            // 0. The page count is checked first because a remainder by zero is undefined.
            const int current = sheet.Tabs().currentIndex();
            sheet.SetActivePage((current + 1) % sheet.PageCount());
        }
        return;
    case 1707:
    case 1708:
        // 1707 asks for checked and 1708 for unchecked. The button is clicked only when its state
        // differs, so repeating the phrase does not flip it back.
        if (auto* button = qobject_cast<QAbstractButton*>(focused); button && button->isCheckable()) {
            AcknowledgePhrase();
            if (button->isChecked() != (value == 1707))
                button->click();
        }
        return;
    case 1709:
    case 1710:
        if (auto* combo = qobject_cast<QComboBox*>(focused)) {
            AcknowledgePhrase();
            // 1709 moves one entry down and 1710 one up. The step stops at either end of the list
            // and does not wrap, unlike the pages above.
            const int next = combo->currentIndex() + (value == 1709 ? 1 : -1);
            if (next >= 0 && next < combo->count())
                combo->setCurrentIndex(next);
        }
        return;
    default:
        // The flag 0x80000000 is stored as a negative int. Going through a 32-bit unsigned type
        // keeps the widening to 64 bits from setting the upper half, which would match pages that
        // have any of those bits.
        if (const SpokenAction* page = Find(kPageFlags, value))
            ActivatePropertyPage(static_cast<std::uint32_t>(page->number), 0);
        return;
    }
}

void CMainFrame::OnSpokenColorPageCommand(int value)
{
    IColorPageVoice* page = ActiveColorPage();
    if (!page)
        return;
    // Sounds only after a colour page was found, so a phrase with nothing to act on stays silent.
    AcknowledgePhrase();
    switch (value) {
    case 2301:
        page->FocusFindNumber();
        return;
    case 2302:
    case 2303:
        page->Search(value == 2302 ? 0 : 1);
        return;
    case 2304:
        page->FocusNeedle();
        return;
    default:
        return;
    }
}

void CMainFrame::OnSpokenNumber(COru4Doc& document, const SpokenPhrase& phrase)
{
    // Taking the smaller of the two counts keeps the end iterator inside the phrase when it has
    // fewer than ten words.
    const std::vector<std::string> words(
        phrase.words.begin(), phrase.words.begin() + std::min(phrase.words.size(), kMaxNumberWords));
    std::string text;
    const double number = ParseSpokenNumber(words, text);
    // For uses that need a whole number; halves round away from zero, so 2.5 becomes 3. Typing
    // into a field uses `text` and keeps the decimal.
    const long long n = std::llround(number);
    switch (phrase.rule) {
    case CommandRule::kSelectObject: {
        AcknowledgePhrase();
        // Objects are counted from 1 straight through all designs: if the first design has three
        // children, number 4 is the first child of the second. A number that is 0, negative or too
        // large matches nothing and leaves the selection alone.
        long long index = 0;
        for (const auto& design : document.Designs())
            for (const auto& child : design->Children())
                if (++index == n) {
                    std::vector<COutlines*>& selection = document.Selection();
                    // The object is added to the existing selection. One already selected is not
                    // added twice, and the views are then not updated either.
                    if (std::find(selection.begin(), selection.end(), child.get()) == selection.end()) {
                        selection.push_back(child.get());
                        document.UpdateViews(nullptr, HintDesignChanged);
                    }
                    return;
                }
        return;
    }
    case CommandRule::kTypeNumber: {
        COru4PropertySheet* sheet = ActiveSheet();
        QWidget* focused = QApplication::focusWidget();
        if (!sheet || !sheet->ActivePage() || !focused)
            return;
        AcknowledgePhrase();
        // Checked after the tone: a disabled field acknowledges the phrase but keeps its content.
        if (!focused->isEnabled())
            return;
        if (auto* edit = qobject_cast<QLineEdit*>(focused))
            edit->setText(QString::fromStdString(text));
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused)) {
            // A spin box is filled through its inner line edit; interpretText() then makes it take
            // the new text as its value.
            if (auto* spinEdit = spin->findChild<QLineEdit*>()) {
                spinEdit->setText(QString::fromStdString(text));
                spin->interpretText();
            }
        }
        return;
    }
    case CommandRule::kColorNumber:
        AcknowledgePhrase();
        // Spoken numbers start at 1 and the index at 0, so "five" sets 4. The index must be set
        // before the command runs.
        document.SetColorEditIndex(static_cast<int>(n - 1));
        RunCommand(static_cast<int>(CommandId::ChangeColor));
        return;
    case CommandRule::kCheckerColor:
    case CommandRule::kColorEntry:
        // The checker colour is passed as spoken, while an entry is turned into an index from 0:
        // "three" gives 3 for the one and 2 for the other.
        if (IColorPageVoice* page = ActiveColorPage()) {
            AcknowledgePhrase();
            if (phrase.rule == CommandRule::kCheckerColor)
                page->SelectCheckerColor(static_cast<int>(n));
            else
                page->SelectEntry(static_cast<int>(n - 1));
        }
        return;
    default:
        return;
    }
}

void CMainFrame::UpdateVoiceRules()
{
    ISpeechGrammar* grammar = m_app.Grammar();
    if (!grammar)
        return;
    // A property sheet listens for its buttons, keys and typed numbers; a colour page besides for its own.
    const bool sheet = ActiveSheet() != nullptr;
    // ActiveColorPage looks inside the active sheet, so whenever this is true `sheet` is true as
    // well and both groups of rules listen. The loops below change a rule only if its state
    // differs, which makes repeated calls cheap.
    const bool colorPage = ActiveColorPage() != nullptr;
    for (const int rule : {CommandRule::kSheet, CommandRule::kKeys, CommandRule::kTypeNumber})
        if (grammar->IsRuleActive(rule) != sheet)
            grammar->SetRuleState(rule, sheet);
    for (const int rule : {CommandRule::kColorPage, CommandRule::kCheckerColor, CommandRule::kColorEntry})
        if (grammar->IsRuleActive(rule) != colorPage)
            grammar->SetRuleState(rule, colorPage);
}

} // namespace corvantia
