/*
 * Lets the user pick a machine and one of its hoops, edit that hoop and give it to the project.
 * Choices run downwards: manufacturer, machine, hoop, then the fields, which show the values
 * m_hoop keeps in points through m_shown in the user's units. Typing only sets flags; OnApply
 * reads the fields back, stores the hoop in one transaction and only then changes the project's
 * hoop and size. The machine and hoop lists are sorted, so an item's data, not its position, is
 * the index into m_machineEntries or m_hoopEntries.
 */
#include "app/panels/classic/HoopProp.h"

#include "app/dialogs/hoops/CustomizeHoopsDlg.h"
#include "app/dialogs/hoops/HoopMachineDlg.h"
#include "app/dialogs/hoops/HoopShapeDlg.h"
#include "app/dialogs/hoops/MultiRingDlg.h"
#include "app/frame/MainFrameInterface.h"
#include "app/panels/classic/PageControls.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/pages/HoopValues.h"
#include "document/pages/PageContext.h"
#include "hoops/HoopDatabase.h"
#include "hoops/edit/SelectableHoops.h"
#include "hoops/model/Hoop.h"
#include "hoops/tables/HoopTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/db/SqlTransaction.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace corvantia {

namespace {

// Buttons, by their ids on the page.
constexpr int kCustomizeButton = 1398;
constexpr int kChangeMachinesButton = 2491;
constexpr int kEditShapeButton = 2509;
constexpr int kOuterShapeButton = 2510;
constexpr int kSewFieldButton = 2512;
constexpr int kMultiRingButton = 2511;
constexpr int kDeleteButton = 1396;
constexpr int kTraceButton = 1549;
constexpr int kSaveAsDefaultButton = 1397;
constexpr int kAddHoopButton = 2485;

constexpr const char* kInitializationError = "Revu Divovov Initialization Error.";
constexpr const char* kDeleteQuestion = "Are you sure you want to delete hoop \"%s\"?";
constexpr const char* kInvalidHoopQuestion = "%s has invalid data. Would you like to delete this hoop?";
constexpr const char* kHoopNotSaved = "The hoop could not be saved, so the hoop database is unchanged:\n";
constexpr const char* kHoopNotDeleted = "The hoop could not be deleted, so the hoop database is unchanged:\n";
constexpr const char* kDatabaseError = "Hoop Database Error!";
constexpr const char* kDoesNotFit = "The design does not fit in the hoop.";
constexpr const char* kFits = "Trace Complete.\nThe design fits in the hoop.";
constexpr int kChangeHoopText = 36322;
constexpr int kHintHoopDefaults = 45004;
// In the units shown on the page, not in points: ApplyHoop puts it into m_shown, and StoreHoop
// converts it like a typed size.
constexpr float kInvalidHoopSize = 4.0f;
constexpr QSize kPictureSize(160, 120);
/// The page shows no mixed values.
constexpr float kNotMixed = FLT_MAX;

// The format must hold exactly one %s. The first snprintf only measures, without the terminator;
// the second writes into the string, its terminator landing on the one the string already has.
// With kDeleteQuestion and the name Cap, 43 characters are measured and 44 are allowed for
// writing.
std::string Formatted(const char* format, const std::string& text)
{
    std::string out(std::snprintf(nullptr, 0, format, text.c_str()), '\0');
    std::snprintf(out.data(), out.size() + 1, format, text.c_str());
    return out;
}

bool IsCapType(int type)
{
    return type == HOOP_TYPE_CAP || type == HOOP_TYPE_WIDE_CAP;
}

/// Inserts the entry where a sorted list keeps it.
int InsertSorted(QComboBox& list, const QString& text, int data)
{
    // The list must already be sorted, so it is filled through this function alone. Equal texts
    // are stepped over, which keeps entries of the same name in the order they came.
    int at = 0;
    while (at < list.count() && QString::localeAwareCompare(list.itemText(at), text) <= 0)
        ++at;
    // The data travels with the item when later inserts shift it. Entries B and then A give a list
    // of A with data 1 and B with data 0.
    list.insertItem(at, text, data);
    return at;
}

// Drawn at the full picture size: the rectangle leaves 16 pixels free at the left and right and 12
// at the top and bottom, which leaves room for the 6 pixel pen.
QPixmap BlankHoopPicture()
{
    QPixmap pixmap(kPictureSize);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 120, 120), 6));
    painter.drawRoundedRect(QRectF(16, 12, 128, 96), 18, 18);
    return pixmap;
}

} // namespace

// New hoop

CNewHoop::CNewHoop(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("New Hoop");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter Hoop Name", this));
    m_name = new QLineEdit(this);
    layout->addWidget(m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // The name starts empty and textChanged reports only changes, so OK has to be disabled here as
    // well as in the handler below.
    ok->setEnabled(false);
    connect(m_name, &QLineEdit::textChanged, ok, [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_name->setFocus();
}

std::string CNewHoop::Name() const
{
    return m_name->text().toStdString();
}

// The page

CHoopProp::CHoopProp() : COru4PropertyPage(kPageId, kCaption)
{
    auto* grid = new QGridLayout(this);
    // The next free grid row, shared by the lambdas below; each one raises it after placing its
    // last widget, so the order of the calls is the order on the page.
    int row = 0;
    const auto addCombo = [&](const char* label) {
        auto* combo = new QComboBox(this);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(combo, row++, 1, 1, 2);
        return combo;
    };
    m_manufacturers = addCombo("Machine Manufacturer:");
    m_machines = addCombo("Machine Name:");
    m_hoops = addCombo("Hoop Name:");
    m_partNumber = new QLineEdit(this);
    // The part number is only shown: UpdateData writes it to the page but never reads it back.
    m_partNumber->setReadOnly(true);
    grid->addWidget(new QLabel("Part Number:", this), row, 0);
    grid->addWidget(m_partNumber, row++, 1, 1, 2);
    m_types = addCombo("Type:");

    const QString unit = QString::fromStdString(Units().GetUnitsText(PV_HOOPS));
    // With size set, typing also raises m_bSizeChanged, which makes StoreHoop build a new default
    // sew field for a hoop that has no shape of its own. The margin is added without it, so
    // changing the margin alone leaves the sew field as it is.
    const auto addLength = [&](const char* label, QLineEdit*& edit, bool size) {
        edit = new QLineEdit(this);
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(new QLabel(unit, this), row++, 2);
        // textEdited reports typing but not setText, so filling the fields in UpdateData does not
        // mark the page modified.
        connect(edit, &QLineEdit::textEdited, this, [this, size] {
            if (size)
                m_bSizeChanged = true;
            SetModified();
        });
    };
    addLength("X Dimension:", m_width, true);
    addLength("Y Dimension:", m_height, true);
    addLength("X Hoop Offset:", m_xOffset, true);
    addLength("Y Hoop Offset:", m_yOffset, true);
    addLength("Thickness:", m_thickness, true);
    addLength("Default Sew Field Margin:", m_margin, false);
    m_bitmap = new QLineEdit(this);
    grid->addWidget(new QLabel("Bitmap File:", this), row, 0);
    grid->addWidget(m_bitmap, row++, 1, 1, 2);
    connect(m_bitmap, &QLineEdit::textEdited, this, [this] { SetModified(); });

    m_associated = new QListWidget(this);
    m_associated->setMaximumHeight(90);
    grid->addWidget(new QLabel("Associated Machines:", this), row, 0);
    grid->addWidget(m_associated, row++, 1, 1, 2);

    m_picture = new QLabel(this);
    m_picture->setFixedSize(kPictureSize);
    m_picture->setFrameShape(QFrame::Box);
    grid->addWidget(m_picture, 0, 3, 5, 1, Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    // Keeps each button under its id, so that Button can find it later for enabling and disabling.
    const auto addButton = [&](int id, const char* text, auto handler) {
        auto* button = new QPushButton(text, this);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, handler);
        m_buttons.emplace_back(id, button);
    };
    addButton(kCustomizeButton, "Customize Hoop List", [this] { OnCustomizeHoops(); });
    addButton(kAddHoopButton, "Add Hoop", [this] { OnAddHoop(); });
    addButton(kDeleteButton, "Delete", [this] { OnDeleteHoop(); });
    addButton(kChangeMachinesButton, "Change Associated Machines", [this] { OnChangeMachines(); });
    // The numbers 0, 1 and 2 are cast to HoopShapeMode in OnHoopShape, so they must keep matching
    // the values of that enumeration.
    addButton(kEditShapeButton, "Edit Hoop Shape ", [this] { OnHoopShape(0); });
    addButton(kOuterShapeButton, "Outer Hoop Shape", [this] { OnHoopShape(1); });
    addButton(kSewFieldButton, "Sew Field Shape", [this] { OnHoopShape(2); });
    addButton(kMultiRingButton, "Multi-Ring Setup", [this] { OnMultiRing(); });
    addButton(kTraceButton, "Trace", [this] { OnTrace(); });
    addButton(kSaveAsDefaultButton, "Save As Default", [this] { OnSaveAsDefault(); });
    buttons->addStretch();
    // The picture takes rows 0 to 4 of this column, so the buttons start at row 5 and run to the
    // last field. With the 13 rows filled above they span 8, and the empty row 13 takes up any
    // spare height.
    grid->addLayout(buttons, 5, 3, row - 5, 1);
    grid->setRowStretch(row, 1);

    // activated comes only from a choice made by the user. Refilling a list or calling
    // setCurrentIndex does not run these handlers, so code that changes a choice itself has to
    // call the handler too, as OnAddHoop does.
    connect(m_manufacturers, &QComboBox::activated, this, [this] { OnManufacturerChanged(); });
    connect(m_machines, &QComboBox::activated, this, [this] { OnMachineChanged(); });
    connect(m_hoops, &QComboBox::activated, this, [this] { OnHoopChanged(); });
    connect(m_types, &QComboBox::activated, this, [this] { OnTypeChanged(); });
}

CHoopProp::~CHoopProp() = default;

// Gives null for an id the constructor did not add. UpdateControlStates uses the result without a
// check, so each id named there needs its addButton call.
QPushButton* CHoopProp::Button(int id) const
{
    for (const auto& [buttonId, button] : m_buttons)
        if (buttonId == id)
            return button;
    return nullptr;
}

// Null when there is no main frame or its hoop database is not open. The database is asked for at
// each use and not kept, so one closed in the meantime is noticed.
CHoopDatabase* CHoopProp::Database()
{
    CMainFrameInterface* frame = GetMainFrameInterface();
    CHoopDatabase* database = frame ? frame->GetHoopDatabase() : nullptr;
    return database && database->IsOpen() ? database : nullptr;
}

const CMeasurements& CHoopProp::Units() const
{
    return CurrentHost().Units();
}

bool CHoopProp::OnSetActive()
{
    if (!COru4PropertyPage::OnSetActive())
        return false;
    // The lists are loaded on the first activation only; coming back to the page later keeps the
    // user's choices and unsaved typing.
    if (m_bActivated)
        return true;
    m_bActivated = true;
    LoadSelection(kFallbackMachineId);
    // Loading is not an edit. Left modified, the page would write the hoop and set the project's
    // size on the next apply, though nothing had been changed.
    SetModified(kUnmodified);
    return true;
}

void CHoopProp::LoadSelection(std::int32_t fallbackMachineId)
{
    m_bLoading = true;
    // The manufacturers come first because the machine found below is looked up among them by its
    // manufacturer's id.
    FillManufacturers();
    CHoopDatabase* database = Database();
    const CPrjDefaults* defaults = PageContext().defaults;
    if (database && defaults) {
        // Three tries: the project's machine, then the fallback machine, then the first row of all
        // machines. Only when all three fail do the machine and hoop lists stay unfilled.
        std::unique_ptr<CMachineTable> machine = database->OpenMachine(defaults->MachineID);
        if (!machine)
            machine = database->OpenMachine(fallbackMachineId);
        if (!machine)
            machine = database->OpenMachines();
        if (machine) {
            m_machine.emplace(*machine);
            const int manufacturer = m_manufacturers->findData(m_machine->m_manufacturer);
            m_manufacturers->setCurrentIndex(manufacturer);
            FillMachines();
            SelectCurrentMachine();
            // A project hoop that is missing or not selectable leaves m_hoop empty, and FillHoops
            // then takes the machine's first selectable hoop.
            if (auto hoop = database->OpenHoop(defaults->HoopID); hoop && hoop->m_selectable)
                m_hoop = std::make_unique<CHoop>(*hoop, database);
            FillHoops();
            SelectCurrentHoop();
            FillHoopTypes();
            LoadHoopValues();
            SelectShownType();
        }
    }
    LoadHoopPicture();
    UpdateControlStates();
    m_bLoading = false;
}

void CHoopProp::FillManufacturers()
{
    m_manufacturers->clear();
    for (const MachineManufacturer& maker : MachineManufacturers())
        InsertSorted(*m_manufacturers, QString::fromUtf8(maker.name.data(), int(maker.name.size())), maker.id);
}

void CHoopProp::FillMachines()
{
    m_machines->clear();
    m_machineEntries.clear();
    CHoopDatabase* database = Database();
    if (!database || m_manufacturers->currentIndex() < 0)
        return;
    // Here the item's data is the manufacturer's own id, not an index as in the machine and hoop
    // lists.
    const int manufacturer = m_manufacturers->currentData().toInt();
    for (auto machine = database->OpenMachines(); machine && !machine->IsEOF(); machine->MoveNext()) {
        if (machine->m_manufacturer != manufacturer)
            continue;
        // The entries stay in table order while the list is sorted, so each item carries the index
        // of its entry.
        m_machineEntries.emplace_back(*machine);
        InsertSorted(
            *m_machines, QString::fromStdString(machine->m_machineName), static_cast<int>(m_machineEntries.size() - 1));
        // With no machine chosen yet, the first match in table order is taken, which need not be
        // the top of the sorted list: rows Zed and Alpha choose Zed while Alpha is shown first.
        // SelectCurrentMachine then brings the list into line.
        if (!m_machine)
            m_machine.emplace(*machine);
    }
}

void CHoopProp::FillHoops()
{
    // Stays true when the database is closed, no machine is chosen or no hoop is selectable;
    // OnHoopChanged and the control states depend on it.
    m_bListEmpty = true;
    m_hoops->clear();
    m_hoopEntries.clear();
    CHoopDatabase* database = Database();
    if (!database || !m_machine)
        return;
    try {
        std::unique_ptr<CMachineTable> machine = database->OpenMachine(m_machine->m_uniqueId);
        std::unique_ptr<CHoopTable> hoops = machine ? machine->OpenHoops() : nullptr;
        for (; hoops && !hoops->IsEOF(); hoops->MoveNext()) {
            // Hoops not marked selectable are left out of both the entries and the list.
            if (!hoops->m_selectable)
                continue;
            m_hoopEntries.push_back(std::make_unique<CHoop>(*hoops, database));
            const CHoop& entry = *m_hoopEntries.back();
            InsertSorted(*m_hoops, QString::fromStdString(entry.GetDisplayName(Units())),
                static_cast<int>(m_hoopEntries.size() - 1));
            m_bListEmpty = false;
            // m_hoop is a separate copy, not a pointer into the entries, so it outlives the
            // clearing of m_hoopEntries at the next refill.
            if (!m_hoop)
                m_hoop = std::make_unique<CHoop>(*hoops, database);
        }
    } catch (const std::exception&) {
        // Hoops read before the failure stay in the list and can still be chosen.
        CurrentPrompts().Tell(kInitializationError, PromptIcon::Error);
    }
}

void CHoopProp::FillHoopTypes()
{
    m_types->clear();
    const bool userDefined = m_hoop && m_hoop->m_bEditable;
    // The types offered depend on m_shown.type as well as on the hoop. The list picks its first
    // item by itself when it is filled, so SelectShownType has to follow to show the real type.
    for (const int type : OfferedHoopTypes(m_shown.type, m_hoop != nullptr, userDefined))
        m_types->addItem(HoopTypeName(type), type);
}

void CHoopProp::RemoveTypeEntry(int type)
{
    if (const int at = m_types->findData(type); at >= 0)
        m_types->removeItem(at);
}

void CHoopProp::LoadHoopValues()
{
    if (!m_hoop) {
        UpdateControlStates();
        return;
    }
    const CMeasurements& units = Units();
    const auto shown
        = [&](float points) { return static_cast<float>(units.FromPoints(PV_HOOPS, double(points), nullptr, false)); };
    // Mind the names: the hoop's m_fHoopWidth is the thickness on the page, while the width on the
    // page is m_fXDimension.
    m_shown.thickness = shown(m_hoop->m_fHoopWidth);
    m_shown.width = shown(m_hoop->m_fXDimension);
    m_shown.height = shown(m_hoop->m_fYDimension);
    m_shown.xOffset = shown(m_hoop->m_fXOffset);
    m_shown.yOffset = shown(m_hoop->m_fYOffset);
    m_shown.type = m_hoop->m_nHoopType;
    m_shown.margin = shown(static_cast<float>(m_hoop->m_nDefaultMargin));
    // For an editable hoop the custom shape entry is listed only while the hoop has that type, so
    // it is added or removed here to match the hoop just loaded.
    if (m_hoop->m_bEditable) {
        const bool listed = m_types->findData(HOOP_TYPE_CUSTOM_SHAPE) >= 0;
        if (m_shown.type == HOOP_TYPE_CUSTOM_SHAPE && !listed)
            m_types->addItem(HoopTypeName(HOOP_TYPE_CUSTOM_SHAPE), HOOP_TYPE_CUSTOM_SHAPE);
        else if (m_shown.type != HOOP_TYPE_CUSTOM_SHAPE && listed)
            RemoveTypeEntry(HOOP_TYPE_CUSTOM_SHAPE);
    }
    // Cleared first, so that a hoop without a part number does not show the one of the hoop before
    // it.
    m_shown.partNumber.clear();
    if (CHoopDatabase* database = Database())
        if (auto part = database->OpenPartNumbers(m_hoop->m_nHoopId))
            m_shown.partNumber = part->m_partNumber;
    m_shown.bitmap = m_hoop->m_strBitmap;
    m_associated->clear();
    // Follows each link of the hoop to its machine; a link whose machine cannot be opened adds no
    // line.
    if (CHoopDatabase* database = Database())
        for (auto link = database->OpenMachineHoopLinks(m_hoop->m_nHoopId); link && !link->IsEOF(); link->MoveNext())
            if (auto machine = database->OpenMachine(link->m_machineId))
                m_associated->addItem(QString::fromStdString(machine->m_machineName));
    UpdateData(false);
    SelectShownType();
    UpdateControlStates();
}

void CHoopProp::UpdateControlStates()
{
    const bool userDefined = m_hoop && m_hoop->m_bEditable;
    // With no type chosen, currentData().toInt() gives 0, which could pass for a real type, so the
    // index is checked as well.
    const bool custom = m_types->currentData().toInt() == HOOP_TYPE_CUSTOM_SHAPE && m_types->currentIndex() >= 0;
    const bool multiRing = m_hoop && m_hoop->m_nMultiRingIndex > 0;
    const HoopControlStates states
        = HoopPageControlStates(m_hoop != nullptr, userDefined, m_bListEmpty, custom, multiRing);
    for (QWidget* control : std::initializer_list<QWidget*>{m_types, m_xOffset, m_yOffset, m_thickness, m_bitmap,
             Button(kDeleteButton), Button(kChangeMachinesButton)})
        control->setEnabled(states.shape);
    m_width->setEnabled(states.dimensions);
    m_height->setEnabled(states.dimensions);
    for (int id : {kEditShapeButton, kOuterShapeButton, kSaveAsDefaultButton, kTraceButton, kSewFieldButton})
        Button(id)->setEnabled(states.hoopTools);
    m_margin->setEnabled(states.margin);
    Button(kMultiRingButton)->setEnabled(states.multiRing);
}

void CHoopProp::LoadHoopPicture()
{
    QPixmap picture;
    if (m_hoop) {
        CMainFrameInterface* frame = GetMainFrameInterface();
        // Without a main frame the program folder is empty, and the path is then relative to the
        // current directory.
        const std::filesystem::path folder
            = (frame ? frame->GetProgramFolder() : std::filesystem::path()) / "System" / "Bitmaps";
        // The hoop's own bitmap goes first, then one named by its id, such as Hoop12.bmp for hoop
        // 12. If neither is a regular file, the drawn picture is used.
        const std::filesystem::path named = folder / m_hoop->m_strBitmap;
        const std::filesystem::path numbered = folder / ("Hoop" + std::to_string(m_hoop->m_nHoopId) + ".bmp");
        if (!m_hoop->m_strBitmap.empty() && std::filesystem::is_regular_file(named))
            picture.load(QString::fromStdString(named.string()));
        else if (std::filesystem::is_regular_file(numbered))
            picture.load(QString::fromStdString(numbered.string()));
    }
    // Also catches a file that exists but cannot be read as a picture, since a failed load leaves
    // the pixmap null.
    if (picture.isNull())
        picture = BlankHoopPicture();
    // Stretched to the space inside the label's frame without keeping its proportions, so a
    // picture of another shape fills the box and is distorted.
    m_picture->setPixmap(
        picture.scaled(m_picture->contentsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Moves values between m_shown and the fields: false fills the fields, true reads them. Both ways
// go through m_shown only; the hoop itself is changed later, in StoreHoop.
bool CHoopProp::UpdateData(bool save)
{
    const std::pair<QLineEdit*, float*> fields[]
        = {{m_width, &m_shown.width}, {m_height, &m_shown.height}, {m_xOffset, &m_shown.xOffset},
            {m_yOffset, &m_shown.yOffset}, {m_thickness, &m_shown.thickness}, {m_margin, &m_shown.margin}};
    if (!save) {
        for (auto [edit, value] : fields)
            ExchangeNumber(*edit, false, *value, kNotMixed);
        m_bitmap->setText(QString::fromStdString(m_shown.bitmap));
        m_partNumber->setText(QString::fromStdString(m_shown.partNumber));
        return true;
    }
    // Reading goes into a copy that replaces m_shown only after all the numbers are accepted. A
    // refused field therefore returns false with m_shown as it was, not half updated.
    Shown typed = m_shown;
    const std::pair<QLineEdit*, float*> typedFields[]
        = {{m_width, &typed.width}, {m_height, &typed.height}, {m_xOffset, &typed.xOffset}, {m_yOffset, &typed.yOffset},
            {m_thickness, &typed.thickness}, {m_margin, &typed.margin}};
    for (auto [edit, value] : typedFields)
        if (!ExchangeNumber(*edit, true, *value, kNotMixed))
            return false;
    typed.bitmap = m_bitmap->text().toStdString();
    // With no type chosen, the copy keeps the type from m_shown.
    if (m_types->currentIndex() >= 0)
        typed.type = m_types->currentData().toInt();
    m_shown = typed;
    return true;
}

void CHoopProp::SelectCurrentMachine()
{
    if (!m_machine)
        return;
    // Machines are compared by their unique id, reached through the item's data, because the
    // position in the sorted list says nothing about the entry. Without a match the list's choice
    // is left alone.
    for (int at = 0; at < m_machines->count(); ++at)
        if (m_machineEntries[static_cast<std::size_t>(m_machines->itemData(at).toInt())].m_uniqueId
            == m_machine->m_uniqueId) {
            m_machines->setCurrentIndex(at);
            return;
        }
}

void CHoopProp::SelectCurrentHoop()
{
    // A hoop that is not in the list falls back to the first item, or to none in an empty list.
    // Only the list's choice changes here; m_hoop is not touched.
    int chosen = m_hoops->count() > 0 ? 0 : -1;
    if (m_hoop)
        for (int at = 0; at < m_hoops->count(); ++at)
            if (m_hoopEntries[static_cast<std::size_t>(m_hoops->itemData(at).toInt())]->m_nUniqueId
                == m_hoop->m_nUniqueId) {
                chosen = at;
                break;
            }
    m_hoops->setCurrentIndex(chosen);
}

void CHoopProp::SelectShownType()
{
    // findData gives -1 for a type that is not offered, which leaves the list with nothing chosen.
    m_types->setCurrentIndex(m_types->findData(m_shown.type));
}

void CHoopProp::MarkSelectionChanged()
{
    SetModified();
    // Kept apart from the modified state: OnApply marks the document modified for another machine
    // or hoop, but not for edited hoop values alone.
    m_bSelectionChanged = true;
}

void CHoopProp::OnManufacturerChanged()
{
    // Both are dropped first because FillMachines and FillHoops choose a first entry only when
    // none is set. The order below matters too: the hoops are read for the machine chosen just
    // before.
    m_machine.reset();
    m_hoop.reset();
    FillMachines();
    SelectCurrentMachine();
    FillHoops();
    SelectCurrentHoop();
    FillHoopTypes();
    LoadHoopPicture();
    LoadHoopValues();
    MarkSelectionChanged();
}

void CHoopProp::OnMachineChanged()
{
    if (m_machines->currentIndex() >= 0)
        m_machine = m_machineEntries[static_cast<std::size_t>(m_machines->currentData().toInt())];
    m_hoop.reset();
    FillHoops();
    SelectCurrentHoop();
    FillHoopTypes();
    LoadHoopPicture();
    LoadHoopValues();
    MarkSelectionChanged();
}

// Loads the hoop chosen in the list; also called after adding, deleting and customizing, when the
// code itself moved the choice.
void CHoopProp::OnHoopChanged()
{
    if (m_bListEmpty || m_hoops->currentIndex() < 0)
        return;
    CHoopDatabase* database = Database();
    const CHoop& entry = *m_hoopEntries[static_cast<std::size_t>(m_hoops->currentData().toInt())];
    // The row is read again instead of copying the list's entry, which was made when the list was
    // filled and may be older than what has been stored since.
    auto row = database ? database->OpenHoop(entry.m_nHoopId) : nullptr;
    m_hoop = row ? std::make_unique<CHoop>(*row, database) : nullptr;
    // Set before FillHoopTypes, which builds its list from this type; with no hoop it is -1.
    m_shown.type = m_hoop ? m_hoop->m_nHoopType : -1;
    FillHoopTypes();
    LoadHoopPicture();
    LoadHoopValues();
    MarkSelectionChanged();
}

void CHoopProp::OnTypeChanged()
{
    const int type = m_types->currentData().toInt();
    if (type != HOOP_TYPE_CUSTOM_SHAPE) {
        m_shown.type = type;
        // Leaving the custom shape takes its entry out of the list, so it cannot be picked there
        // again until a hoop with that type is loaded.
        RemoveTypeEntry(HOOP_TYPE_CUSTOM_SHAPE);
        SelectShownType();
        UpdateControlStates();
        if (IsCapType(type)) {
            // Choosing a cap type resets the margin to 0. It is written to the field as well,
            // because the next read of the fields would otherwise bring the old margin back.
            m_shown.margin = 0;
            ExchangeNumber(*m_margin, false, m_shown.margin, kNotMixed);
        }
    }
    SetModified();
}

void CHoopProp::OnAddHoop()
{
    CHoopDatabase* database = Database();
    CNewHoop dialog(this);
    if (!database || dialog.exec() != QDialog::Accepted || dialog.Name().empty())
        return;
    auto hoop = std::make_unique<CHoop>(database);
    // Both names start as the typed one, so the hoop has a name whichever of the two is displayed.
    hoop->m_strHoopName = hoop->m_strMetricName = dialog.Name();
    // Only a hoop that reached the database gets an entry and a place in the list.
    if (!AddToDatabase(*hoop))
        return;
    m_hoopEntries.push_back(std::move(hoop));
    const CHoop& added = *m_hoopEntries.back();
    const int at = InsertSorted(
        *m_hoops, QString::fromStdString(added.GetDisplayName(Units())), static_cast<int>(m_hoopEntries.size() - 1));
    m_hoops->setCurrentIndex(at);
    // Must be cleared before OnHoopChanged, which returns at once while the list counts as empty;
    // the first hoop of a machine would otherwise never be loaded.
    m_bListEmpty = false;
    OnHoopChanged();
}

// Needs an open database, which OnAddHoop checks before calling.
bool CHoopProp::AddToDatabase(CHoop& hoop)
{
    // The hoop, its sew field and its link to the machine are kept together or not at all.
    SqlDatabase& connection = *Database()->Database();
    SqlTransaction change(connection);
    // The first step that fails skips the rest, Commit included. With no machine chosen the link
    // is left out and the hoop is stored by itself.
    const bool added = change.Begun() && hoop.AddToDatabase() && (!m_machine || hoop.LinkMachine(m_machine->m_uniqueId))
        && change.Commit();
    if (!added)
        CurrentPrompts().Tell(kHoopNotSaved + connection.LastError(), PromptIcon::Error);
    return added;
}

bool CHoopProp::RemoveHoop()
{
    if (!m_hoop)
        return false;
    if (!m_hoop->DeleteFromDatabase()) {
        SqlDatabase* connection = Database() ? Database()->Database() : nullptr;
        CurrentPrompts().Tell(
            kHoopNotDeleted + (connection ? connection->LastError() : std::string()), PromptIcon::Error);
        return false;
    }
    // The entry is found by the row it stands for: two hoops may bear one name.
    for (int at = 0; at < m_hoops->count(); ++at)
        if (m_hoopEntries[static_cast<std::size_t>(m_hoops->itemData(at).toInt())]->m_nUniqueId
            == m_hoop->m_nUniqueId) {
            // Only the list item goes; the entry stays in m_hoopEntries. Erasing it would shift
            // the later entries, and the indexes kept as data by the other items would point at
            // the wrong hoops. Removing the hoop of index 1 from three leaves 0 and 2 valid.
            m_hoops->removeItem(at);
            break;
        }
    m_hoop.reset();
    if (m_hoops->count() == 0) {
        m_bListEmpty = true;
        UpdateControlStates();
    }
    // Moves the list's choice only. m_hoop stays empty until OnHoopChanged loads the hoop now
    // shown, as OnDeleteHoop does.
    m_hoops->setCurrentIndex(m_hoops->count() > 0 ? 0 : -1);
    return true;
}

void CHoopProp::OnDeleteHoop()
{
    if (!m_hoop)
        return;
    const PromptMessage question{
        Formatted(kDeleteQuestion, m_hoop->GetDisplayName(Units())), PromptButtons::YesNo, PromptIcon::Question};
    if (CurrentPrompts().Ask(question) == PromptAnswer::No || !RemoveHoop())
        return;
    OnHoopChanged();
    // OnHoopChanged does nothing for an empty list, so after the last hoop is deleted the picture
    // and the changed selection are dealt with here.
    if (m_bListEmpty) {
        LoadHoopPicture();
        MarkSelectionChanged();
    }
}

void CHoopProp::OnCustomizeHoops()
{
    if (!m_machine)
        return;
    CCustomizeHoops dialog(Database(), m_machine->m_uniqueId, SelectableHoopsMode::All, Units(), this);
    dialog.exec();
    // The list is read again however the dialog was closed. If the current hoop is no longer
    // listed, SelectCurrentHoop moves to the first one and OnHoopChanged loads it.
    FillHoops();
    SelectCurrentHoop();
    OnHoopChanged();
}

void CHoopProp::OnHoopShape(int mode)
{
    if (!m_hoop)
        return;
    // Unsaved edits are stored first, so the dialog opens on the hoop as the page shows it; if
    // they are refused, the dialog does not open.
    if (IsModified() && !OnApply())
        return;
    CHoopShape dialog(*m_hoop, static_cast<HoopShapeMode>(mode), Units(), this);
    // Only mode 0 reloads the fields after OK; the other two modes leave the page's values as they
    // are.
    if (dialog.exec() == QDialog::Accepted && mode == 0)
        LoadHoopValues();
}

void CHoopProp::OnMultiRing()
{
    if (!m_hoop)
        return;
    // As in OnHoopShape, pending edits must be stored before the rings are set up, and a refusal
    // stops here.
    if (IsModified() && !OnApply())
        return;
    CMultiRingDialog dialog(*m_hoop, Units(), this);
    dialog.exec();
}

void CHoopProp::OnChangeMachines()
{
    if (!m_hoop)
        return;
    // The dialog gets a hoop carrying only ids, names and the editable flag, not the page's own
    // m_hoop. After OK the values are loaded again, which refreshes the list of associated
    // machines.
    CHoop identity(Database());
    identity.m_nUniqueId = m_hoop->m_nUniqueId;
    identity.m_nHoopId = m_hoop->m_nHoopId;
    identity.m_strHoopName = m_hoop->m_strHoopName;
    identity.m_strMetricName = m_hoop->m_strMetricName;
    identity.m_bEditable = m_hoop->m_bEditable;
    CHoopMachineDlg dialog(Database(), Units(), this);
    dialog.SetHoop(identity);
    if (dialog.exec() == QDialog::Accepted)
        LoadHoopValues();
}

// Needs a hoop, which OnApply checks. False means that the hoop was deleted, its shape was refused
// or the write failed, and OnApply then leaves the project unchanged.
bool CHoopProp::ApplyHoop()
{
    UpdateData(true);
    const CMeasurements& units = Units();
    if ((m_hoop->m_fXDimension <= 0 || m_hoop->m_fYDimension <= 0) && m_shown.type != HOOP_TYPE_CUSTOM_SHAPE) {
        const PromptMessage question{
            Formatted(kInvalidHoopQuestion, m_hoop->GetDisplayName(units)), PromptButtons::YesNo, PromptIcon::Error};
        if (CurrentPrompts().Ask(question) == PromptAnswer::Yes) {
            RemoveHoop();
            return false;
        }
        // A hoop kept in spite of its missing size becomes a circular one of 4 by 4 shown units
        // without offsets or thickness. Only its default margin is taken over from the hoop.
        m_shown.width = m_shown.height = kInvalidHoopSize;
        m_shown.type = HOOP_TYPE_CIRCULAR;
        m_shown.xOffset = m_shown.yOffset = m_shown.thickness = 0;
        m_shown.margin = static_cast<float>(units.FromPoints(PV_HOOPS, m_hoop->m_nDefaultMargin, nullptr, false));
    }
    // The hoop and its sew field change together or not at all: a refused write puts back the hoop as it was
    // and keeps what the user typed, so the page can be applied again.
    const CHoop before = *m_hoop;
    // Remembered because StoreHoop clears the flag before the write. Without putting it back,
    // applying again after a refusal would skip building the sew field.
    const bool sizeChanged = m_bSizeChanged;
    // Starts as refused, so a closed database takes the same way out as a failed write, only with
    // an empty reason.
    HoopStore result = HoopStore::WriteRefused;
    std::string reason;
    if (SqlDatabase* connection = Database() ? Database()->Database() : nullptr) {
        SqlTransaction change(*connection);
        // Commit is reached only after a full store, and a failed commit counts as a refused
        // write.
        result = change.Begun() ? StoreHoop() : HoopStore::WriteRefused;
        if (result == HoopStore::Stored && !change.Commit())
            result = HoopStore::WriteRefused;
        if (result == HoopStore::WriteRefused)
            reason = connection->LastError();
    }
    // A refused shape is not handled here: StoreHoop has left the hoop's values alone and reloaded
    // the fields itself.
    if (result == HoopStore::WriteRefused) {
        *m_hoop = before;
        m_bSizeChanged = sizeChanged;
        LoadHoopPicture();
        CurrentPrompts().Tell(kHoopNotSaved + reason, PromptIcon::Error);
        KeepSheetOpen();
    }
    return result == HoopStore::Stored;
}

// Copies m_shown into the hoop, converted to points, and saves it. Runs inside the transaction of
// ApplyHoop, which also puts the hoop back when the write is refused.
CHoopProp::HoopStore CHoopProp::StoreHoop()
{
    const CMeasurements& units = Units();
    const auto points = [&](float shown) { return static_cast<float>(units.ToPoints(PV_HOOPS, double(shown))); };
    if (m_bSizeChanged && m_shown.type != HOOP_TYPE_CUSTOM_SHAPE) {
        // A hoop with a shape of its own keeps it: the new size is stored below, but no default
        // sew field is made.
        if (m_hoop->m_nHoopShape <= 0) {
            const float thickness = m_hoop->m_fHoopWidth;
            const float width = points(m_shown.width);
            const float height = points(m_shown.height);
            // A shape is made only from a positive size whose ring can take it.
            const bool ringReadable
                = m_hoop->m_nSewFieldDef <= 0 || (Database() && Database()->OpenRing(m_hoop->m_nSewFieldDef));
            // Tested before the hoop's size or type changes. On refusal the fields are loaded from
            // the hoop again, which drops the typed values.
            if (width <= 0 || height <= 0 || !ringReadable) {
                m_hoop->m_fHoopWidth = thickness;
                LoadHoopValues();
                return HoopStore::ShapeRefused;
            }
            // CreateDefaultSewField takes no arguments, so the thickness, type and size have to be
            // in the hoop before it is called.
            m_hoop->m_fHoopWidth = points(m_shown.thickness);
            m_hoop->m_nHoopType = m_shown.type;
            m_hoop->m_fXDimension = width;
            m_hoop->m_fYDimension = height;
            m_hoop->CreateDefaultSewField();
        }
        m_bSizeChanged = false;
    }
    m_hoop->m_fXOffset = points(m_shown.xOffset);
    m_hoop->m_fYOffset = points(m_shown.yOffset);
    m_hoop->m_fXDimension = points(m_shown.width);
    m_hoop->m_fYDimension = points(m_shown.height);
    m_hoop->m_fHoopWidth = points(m_shown.thickness);
    m_hoop->m_nHoopType = m_shown.type;
    m_hoop->m_strBitmap = m_shown.bitmap;
    // The hoop keeps its margin in whole points and the cast drops the fraction, so 12.7 points
    // are stored as 12.
    m_hoop->m_nDefaultMargin = static_cast<std::int32_t>(points(m_shown.margin));
    // Follows the new bitmap name, by which the picture is looked up.
    LoadHoopPicture();
    if (m_hoop->m_nMultiRingIndex > 0)
        m_hoop->CalcHoopRects();
    return m_hoop->SaveToDatabase() ? HoopStore::Stored : HoopStore::WriteRefused;
}

void CHoopProp::SetProjectHoop()
{
    CPageContext& context = PageContext();
    if (!context.defaults || !m_hoop)
        return;
    context.defaults->HoopID = m_hoop->m_nHoopId;
    // Without a chosen machine the project keeps the machine it had, while its hoop and size still
    // change.
    if (m_machine)
        context.defaults->MachineID = m_machine->m_uniqueId;
    const auto [width, height] = ProjectSizeForHoop(m_hoop->m_fXDimension, m_hoop->m_fYDimension);
    context.defaults->ProjectWidth = width;
    context.defaults->ProjectHeight = height;
    if (context.document) {
        context.document->UpdateViews(nullptr, HintSelectionChanged);
        context.document->UpdateViews(nullptr, HintProjectFitted);
    }
}

bool CHoopProp::OnApply()
{
    // A page left as it was shown keeps the workspace that another page of the sheet may have set.
    if (!IsModified())
        return COru4PropertyPage::OnApply();
    // The hoop is stored before the project is touched, so a refused hoop leaves the document and
    // its defaults alone. With no hoop chosen there is nothing to store and the page is applied
    // all the same.
    if (m_hoop && !ApplyHoop())
        return false;
    CPageContext& context = PageContext();
    if (m_bSelectionChanged && context.document)
        context.document->SetModifiedFlag(true);
    SetProjectHoop();
    // Cleared only after success; a refused apply returns earlier and keeps the flag for the next
    // try.
    m_bSelectionChanged = false;
    return COru4PropertyPage::OnApply();
}

void CHoopProp::OnSaveAsDefault()
{
    CPageContext& context = PageContext();
    CPrjDefaults* application = ApplicationPageDefaults();
    if (!m_hoop || !m_machine || !application || !context.document)
        return;
    try {
        UpdateData(true);
        // The sign is dropped before the comparison with the hoop's id: a default of -12 counts as
        // hoop 12, so saving hoop 12 again makes no undo action.
        application->HoopID = std::abs(application->HoopID);
        std::unique_ptr<CActionPrjDefaults> action;
        // Made before the new ids are written and committed after them, so the change to the
        // application's defaults lies between the two. When hoop and machine are already the
        // defaults there is nothing to undo and no action is made.
        if (m_hoop->m_nHoopId != application->HoopID || m_machine->m_uniqueId != application->MachineID)
            action = std::make_unique<CActionPrjDefaults>(*context.document, application);
        // A hoop the database refused is not made the default.
        if (IsModified() && !OnApply())
            return;
        application->HoopID = m_hoop->m_nHoopId;
        application->MachineID = m_machine->m_uniqueId;
        context.saveApplicationDefaults = true;
        if (action) {
            action->Commit(0, kChangeHoopText);
            context.document->AddUndoAction(std::move(action));
            context.document->UpdateViews(nullptr, kHintHoopDefaults);
        }
    } catch (const std::exception& error) {
        CurrentPrompts().Tell(error.what(), PromptIcon::Error);
    }
}

// Tests the design's stitches against the sew field of the chosen hoop and tells the result. With
// no hoop, document or stitches it ends without a message.
void CHoopProp::TraceDesign()
{
    CHoopDatabase* database = Database();
    COru4Doc* document = PageContext().document;
    if (!m_hoop || !document)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<CExpandedPoint> stitches = document->CollectStitches();
    QApplication::restoreOverrideCursor();
    if (stitches.empty())
        return;
    // A closed database and a missing ring are both reported as a database error.
    auto ring = database ? database->OpenRing(m_hoop->m_nSewFieldDef) : nullptr;
    if (!ring) {
        CurrentPrompts().Tell(kDatabaseError, PromptIcon::Error);
        return;
    }
    // Filled only for a ring of the custom type whose points can be read; for the other types it
    // stays empty and the test goes by ringType.
    std::vector<IntPoint> outline;
    if (ring->m_ringType == HOOP_TYPE_CUSTOM_SHAPE)
        if (const auto points = m_hoop->ReadPoints(ring->m_ringShape))
            outline = *points;
    // The hoop's shapes may have been edited since the last trace.
    m_hoop->ForgetPointTest();
    m_hoop->CalcHoopRects();
    const int ringType = ring->m_ringType;
    // The test is handed over as a function, so DesignFitsHoop needs to know nothing of hoops. The
    // outline is captured by reference to avoid copying it and must live until the call returns.
    const bool fits = DesignFitsHoop(stitches,
        [this, ringType, &outline](int x, int y) { return m_hoop->IsPointInSewField(x, y, ringType, outline, false); });
    CurrentPrompts().Tell(fits ? kFits : kDoesNotFit, fits ? PromptIcon::Information : PromptIcon::Warning);
}

void CHoopProp::OnTrace()
{
    // Runs from a button's signal, and Qt does not support exceptions leaving a slot, so a failure
    // while tracing is turned into a message here.
    try {
        TraceDesign();
    } catch (const std::exception& error) {
        CurrentPrompts().Tell(error.what(), PromptIcon::Error);
    }
}

} // namespace corvantia
