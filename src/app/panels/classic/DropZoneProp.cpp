/*
 * Shows the settings of garment application areas and writes them back to the whole selection.
 * Values pass from the list into m_values, from there to the controls through UpdateData(false),
 * and back the same way through UpdateData(true) and StoreToList. The texture dialog takes a
 * shorter path: once accepted, it changes the area or the document directly, and m_values is told
 * afterwards through GraphicsAdded. Both dialogs are reached through replaceable function members,
 * so the page's own logic does not depend on a window being opened.
 */
#include "app/panels/classic/DropZoneProp.h"

#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/GPTextureDialog.h"
#include "app/panels/classic/PageControls.h"
#include "app/shell/ShellTexts.h"
#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "products/areas/ApplicationArea.h"
#include "products/garment/ColorComboData.h"
#include "products/garment/GarmentTexture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {

namespace {

constexpr TextEntry kTexts[] = {{CDropZoneProp::kUndoText, CDropZoneProp::kCaption}};

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

void ExchangeText(QLineEdit& edit, bool save, std::string& value)
{
    if (save)
        value = edit.text().toStdString();
    else
        edit.setText(Text(value));
}

// The flag is an int: a value other than 0 shows as checked, and saving gives back exactly 0 or 1.
// A stored 5, for example, is shown checked and is saved as 1.
void ExchangeCheck(QCheckBox& box, bool save, int& value)
{
    if (save)
        value = box.isChecked() ? 1 : 0;
    else
        box.setChecked(value != 0);
}

/// A range of percents: "from" edit, "to", "to" edit, "%".
QHBoxLayout* RangeRow(QWidget* parent, QLineEdit* from, QLineEdit* to)
{
    auto* row = new QHBoxLayout;
    row->addWidget(from);
    row->addWidget(new QLabel(QObject::tr("to"), parent));
    row->addWidget(to);
    row->addWidget(new QLabel("%", parent));
    row->addStretch();
    return row;
}

QLineEdit* PercentEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaximumWidth(60);
    return edit;
}

} // namespace

CDropZoneProp::CDropZoneProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    AddTexts(kTexts);
    m_nTypeMask = 0;
    m_nApplyHint = kApplyHint;
    m_nUndoCommandId = kUndoText;
    Build();
    choosePicture = [this](std::string& path) {
        // The dialog permits several files, but only the first one is taken. On cancel the
        // caller's path is left as it was.
        CFileOpenDlg dialog(LookupText(IDS_OPEN_FILTER), false, this, OFN_ALLOWMULTISELECT);
        if (!dialog.Run() || dialog.SelectedPaths().empty())
            return false;
        path = dialog.SelectedPaths().front();
        return true;
    };
    editGraphics = [this] { return RunTextureDialog(); };
}

void CDropZoneProp::Build()
{
    auto* typeBox = new QGroupBox(tr(" Area Type "), this);
    auto* typeLayout = new QGridLayout(typeBox);
    m_areaType = new QButtonGroup(this);
    const char* const kinds[] = {"Drop Zone", "Suggested Application Area", "Graphics Object"};
    // The loop index serves as button id, grid row and stored area type at once. UpdateData writes
    // the checked id straight into m_values.areaType, so the order of these texts has to match the
    // CDropZoneValues constants. The "Properties..." button relies on the same numbering to land
    // beside "Graphics Object".
    for (int kind = 0; kind < 3; ++kind) {
        auto* button = new QRadioButton(tr(kinds[kind]), typeBox);
        m_areaType->addButton(button, kind);
        typeLayout->addWidget(button, kind, 0);
    }
    m_graphicsButton = new QPushButton(tr("Properties..."), typeBox);
    typeLayout->addWidget(m_graphicsButton, CDropZoneValues::kGraphicsObject, 1);

    auto* form = new QGridLayout;
    m_areaId = new QLineEdit(this);
    form->addWidget(new QLabel(tr("Area ID:"), this), 0, 0);
    form->addWidget(m_areaId, 0, 1, 1, 2);
    m_embroidery = new QCheckBox(tr("Embroidery"), this);
    m_print = new QCheckBox(tr("Print"), this);
    form->addWidget(m_embroidery, 1, 1);
    form->addWidget(m_print, 1, 2);
    m_width = new QLineEdit(this);
    m_height = new QLineEdit(this);
    // The unit labels stay empty here; UpdateData(false) fills them from the loaded values.
    m_widthUnits = new QLabel(this);
    m_heightUnits = new QLabel(this);
    form->addWidget(new QLabel(tr("Width:"), this), 2, 0);
    form->addWidget(m_width, 2, 1);
    form->addWidget(m_widthUnits, 2, 2);
    form->addWidget(new QLabel(tr("Height:"), this), 3, 0);
    form->addWidget(m_height, 3, 1);
    form->addWidget(m_heightUnits, 3, 2);

    auto* threeD = new QGroupBox(tr(" 3D Properties "), this);
    auto* threeDLayout = new QGridLayout(threeD);
    m_enable3D = new QCheckBox(tr("Enable 3D"), threeD);
    m_topBottom = new QRadioButton(tr("Top and bottom baselines"), threeD);
    m_leftRight = new QRadioButton(tr("Left and right baselines"), threeD);
    m_baselines = new QButtonGroup(this);
    // These ids are the stored baseline values themselves, which lets UpdateData look up a button
    // by value and save the checked id unchanged.
    m_baselines->addButton(m_topBottom, CDropZoneValues::kTopAndBottom);
    m_baselines->addButton(m_leftRight, CDropZoneValues::kLeftAndRight);
    m_xFrom = PercentEdit(threeD);
    m_xTo = PercentEdit(threeD);
    m_yFrom = PercentEdit(threeD);
    m_yTo = PercentEdit(threeD);
    m_picture = new QLineEdit(threeD);
    m_pictureButton = new QPushButton("...", threeD);
    m_preview = new QCheckBox(tr("Preview"), threeD);
    threeDLayout->addWidget(m_enable3D, 0, 0, 1, 2);
    threeDLayout->addWidget(m_topBottom, 1, 0, 1, 2);
    threeDLayout->addWidget(m_leftRight, 2, 0, 1, 2);
    threeDLayout->addWidget(new QLabel(tr("X Visible:"), threeD), 3, 0);
    threeDLayout->addLayout(RangeRow(threeD, m_xFrom, m_xTo), 3, 1);
    threeDLayout->addWidget(new QLabel(tr("Y Visible:"), threeD), 4, 0);
    threeDLayout->addLayout(RangeRow(threeD, m_yFrom, m_yTo), 4, 1);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(m_picture, 1);
    pictureRow->addWidget(m_pictureButton);
    threeDLayout->addLayout(pictureRow, 5, 0, 1, 2);
    threeDLayout->addWidget(m_preview, 6, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(typeBox);
    layout->addLayout(form);
    layout->addWidget(threeD);
    layout->addStretch();

    const auto modified = [this] { SetModified(); };
    // clicked comes from the user only, so setChecked in UpdateData(false) does not run this and
    // cannot mark the page modified. The flag goes into m_values at once, in step with the
    // controls it enables.
    connect(m_enable3D, &QCheckBox::clicked, this, [this](bool on) {
        m_values.enable3D = on ? 1 : 0;
        Enable3DControls(on);
        SetModified();
    });
    connect(m_graphicsButton, &QPushButton::clicked, this, &CDropZoneProp::EditGraphicsObject);
    // Picking this type for an area without a picture opens the texture dialog immediately. If the
    // area already has one, the click merely marks the page, and the picture is changed through
    // "Properties...".
    connect(m_areaType->button(CDropZoneValues::kGraphicsObject), &QRadioButton::clicked, this, [this] {
        if (!m_values.HasGraphics())
            EditGraphicsObject();
        SetModified();
    });
    connect(m_pictureButton, &QPushButton::clicked, this, &CDropZoneProp::ChoosePicture);
    for (int kind : {CDropZoneValues::kDropZone, CDropZoneValues::kSuggestedArea})
        connect(m_areaType->button(kind), &QRadioButton::clicked, this, modified);
    // The casts give radio buttons and check boxes one common pointer type, which the braced list
    // needs to be deduced.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_topBottom),
             static_cast<QAbstractButton*>(m_leftRight), static_cast<QAbstractButton*>(m_preview),
             static_cast<QAbstractButton*>(m_embroidery), static_cast<QAbstractButton*>(m_print)})
        connect(button, &QAbstractButton::clicked, this, modified);
    for (QLineEdit* edit : {m_areaId, m_height, m_width, m_xFrom, m_yFrom, m_xTo, m_yTo})
        connect(edit, &QLineEdit::textEdited, this, modified);
}

// The type must be one of the ids 0 to 2 given out in Build, because the group returns null for
// others and the result is dereferenced.
QRadioButton& CDropZoneProp::AreaTypeButton(int type) const
{
    return *static_cast<QRadioButton*>(m_areaType->button(type));
}

// Covers the baselines and the four visible range boxes. The picture box, its button and the
// preview box keep their state whether 3D is on or off.
void CDropZoneProp::Enable3DControls(bool enable)
{
    for (QWidget* control :
        {static_cast<QWidget*>(m_topBottom), static_cast<QWidget*>(m_leftRight), static_cast<QWidget*>(m_xFrom),
            static_cast<QWidget*>(m_yFrom), static_cast<QWidget*>(m_xTo), static_cast<QWidget*>(m_yTo)})
        control->setEnabled(enable);
}

// The pass counter is unused because the values object takes the whole list in one call; its
// result tells the page whether there was something to show.
void CDropZoneProp::LoadFromList(const std::vector<COutlines*>& list, int& /*pass*/)
{
    m_bFound = m_values.Load(list);
}

void CDropZoneProp::StoreToList(const std::vector<COutlines*>& list)
{
    m_values.Store(list);
}

// Carries no page values, as StoreToList has its own route for them; it only has the object's
// stitches generated again.
void CDropZoneProp::StoreToObject(COutlines& object)
{
    object.GenerateStitches(1);
}

bool CDropZoneProp::UpdateData(bool save)
{
    if (!save) {
        Enable3DControls(m_values.enable3D != 0);
        // The graphics controls are usable when there is a picture to edit or when a new one could
        // be added, the same condition RunTextureDialog checks before it opens.
        m_graphicsButton->setEnabled(m_values.HasGraphics() || CanEditGraphics());
        m_areaType->button(CDropZoneValues::kGraphicsObject)->setEnabled(m_values.HasGraphics() || CanEditGraphics());
        // An area type without a button is tolerated, and the checked button then stays as it is.
        // The baselines below have no such check, so their value must be one of the two ids.
        if (QAbstractButton* type = m_areaType->button(m_values.areaType))
            type->setChecked(true);
        m_baselines->button(m_values.baselines)->setChecked(true);
        m_widthUnits->setText(Text(m_values.units));
        m_heightUnits->setText(Text(m_values.units));
    } else {
        // checkedId returns -1 when nothing is checked, and max turns that into 0, so a negative
        // type never reaches m_values.
        m_values.areaType = std::max(0, m_areaType->checkedId());
        m_values.baselines = std::max(0, m_baselines->checkedId());
    }
    ExchangeText(*m_areaId, save, m_values.areaId);
    ExchangeCheck(*m_embroidery, save, m_values.embroidery);
    ExchangeCheck(*m_print, save, m_values.print);
    ExchangeText(*m_width, save, m_values.width);
    ExchangeText(*m_height, save, m_values.height);
    ExchangeCheck(*m_enable3D, save, m_values.enable3D);
    ExchangeText(*m_picture, save, m_values.picture3D);
    ExchangeCheck(*m_preview, save, m_values.preview);
    // The chain stops at the first box that is refused, and the later ones are not read. If "X to"
    // fails, for instance, visibleXFrom and the texts and flags above are already in m_values,
    // while both Y values are still the old ones. Callers must therefore not store the values
    // after a false result.
    return ExchangeWholeNumber(*m_xFrom, save, m_values.visibleXFrom)
        && ExchangeWholeNumber(*m_xTo, save, m_values.visibleXTo)
        && ExchangeWholeNumber(*m_yFrom, save, m_values.visibleYFrom)
        && ExchangeWholeNumber(*m_yTo, save, m_values.visibleYTo);
}

bool CDropZoneProp::CanEditGraphics() const
{
    const COru4Doc* document = PageContext().document;
    CApplicationArea* area = m_values.Area();
    if (!document || !document->HoldsProductData() || !area || !document->GetCurrentDesign())
        return false;
    const ChildList& layer = document->GetCurrentDesign()->Children();
    // The area is looked up by identity among the direct children of the current design, so one
    // that sits deeper or in another design does not qualify.
    return std::any_of(
        layer.begin(), layer.end(), [area](const std::unique_ptr<COutlines>& child) { return child.get() == area; });
}

// Nothing changes unless the dialog reports success. GraphicsAdded has to run before the button is
// looked up, because the button is chosen from the area type that m_values holds after that call.
void CDropZoneProp::EditGraphicsObject()
{
    if (!editGraphics || !editGraphics())
        return;
    SetModified();
    m_values.GraphicsAdded();
    if (QAbstractButton* type = m_areaType->button(m_values.areaType))
        type->setChecked(true);
}

bool CDropZoneProp::RunTextureDialog()
{
    COru4Doc* document = PageContext().document;
    CApplicationArea* area = m_values.Area();
    // An area that already has a picture can be edited even where CanEditGraphics would refuse a
    // new one.
    if (!document || !area || (!m_values.HasGraphics() && !CanEditGraphics()))
        return false;
    CGPTextureDialog dialog(CurrentHost().Profile(), this);
    CApplicationArea::CGraphicsObject* graphics = area->GetGraphicsObject();
    // With an existing picture the dialog opens on that picture's settings; otherwise it keeps the
    // choice it was created with.
    if (graphics) {
        TextureElementChoice start = dialog.Choice();
        start.FileName = graphics->FileName;
        start.Blend = graphics->Blend;
        start.Tile = graphics->Tile;
        start.AddTo = graphics->AddTo;
        dialog.SetChoice(start);
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const TextureElementChoice& choice = dialog.Choice();
    // Without a graphics object the document is asked to add the texture. When that fails, the
    // user is told and false is returned, so EditGraphicsObject leaves the page and its type
    // button alone.
    if (!graphics) {
        if (!document->AddGarmentTexture(choice)) {
            CurrentPrompts().Tell("The picture " + choice.FileName.string() + " cannot be read.", PromptIcon::Error);
            return false;
        }
        return true;
    }
    // These values go directly into the area's own object and not through m_values, so they are in
    // place before Apply is pressed.
    graphics->FileName = choice.FileName.string();
    graphics->Blend = choice.Blend;
    graphics->Tile = choice.Tile;
    graphics->AddTo = choice.AddTo;
    // The picture of the new file is taken from the garment's pictures; one that cannot be read leaves none.
    if (CGPColorComboData* garment = document->GetGarment()) {
        graphics->SetPicture(nullptr);
        RestoreGarmentTexturePicture(*area, *garment);
    }
    return true;
}

void CDropZoneProp::ChoosePicture()
{
    std::string path;
    // An empty path counts as a cancel, so choosing can replace the preview design but not clear
    // it.
    if (!choosePicture || !choosePicture(path) || path.empty())
        return;
    // The value and the box are set together so that they agree before the next UpdateData.
    // setText does not emit textEdited, hence the explicit SetModified.
    m_values.picture3D = path;
    m_picture->setText(Text(path));
    SetModified();
}

} // namespace corvantia
