/*
 * Exchanges the properties of flat and three-dimensional application areas with the property
 * manager, for a single object or for the project defaults. The same calls run in two modes: while
 * defining, they publish the current values with a mark for those that differ from a reference;
 * while applying, they read values back and skip the mixed ones. AreaExchange holds the mode and
 * the two parameter records, and the functions below it set the order of the keys. That order
 * matters, because flags applied early decide which later keys are handled.
 */
#include "objects/core/ObjectTypes.h"
#include "products/areas/ApplicationArea.h"
#include "products/areas/ApplicationArea3D.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/ListDef.h"
#include "properties/values/Markers.h"
#include "properties/values/ValueDef.h"
#include "styles/PrjDefaults.h"

#include <cmath>

namespace corvantia {

namespace {

const char* const kGroup = "Main::Application Area";

/// The bounds the pages show for an area's sizes, in the shared limits layout of length values.
struct AreaValueLimits {
    // The order of the fields matters, since kPercentWindowLimits fills them by position.
    double minimum = 0.0;
    double maximum = 10000.0;
    double step = 200.0;
    double minimumRange = 0.0;
    double maximumRange = 100000.0;
    int measurement = 6;
    int decimals = 0;
};
constexpr AreaValueLimits kAreaValueLimits{};
/// The bounds of a zone's window percents, in the same layout.
constexpr AreaValueLimits kPercentWindowLimits{-200.0, 200.0, 100.0, -1000.0, 1000.0, 13, 0};

/// One direction of the exchange over one record, compared with another for the marks.
class AreaExchange {
public:
    // Keeps references to the manager and both records, so these must outlive the exchange object.
    AreaExchange(CPropManagerBase& manager, CApplicationAreaParams& params, const CApplicationAreaParams& compared)
        : m_manager(manager), m_params(params), m_compared(compared)
    {
    }

    bool Defining() const { return m_manager.IsDefining(); }

    /// A length; applying answers whether a value was given.
    bool Length(const char* key, double& value, double compared)
    {
        if (Defining()) {
            // The limits are passed by address, which is why they are constants at namespace scope
            // and not locals.
            m_manager.DefineDouble(m_manager.FullKey(key), value, &kAreaValueLimits, Mark(value != compared));
            return false;
        }
        const double given = m_manager.GetDouble(m_manager.FullKey(key));
        // The mixed marker means that no single value was given, so the stored one stays.
        if (given == kMixedDouble)
            return false;
        value = given;
        return true;
    }

    /// A window percent, shown as a number and kept whole.
    void Percent(const char* key, std::int32_t& value, std::int32_t compared)
    {
        if (Defining()) {
            m_manager.DefineDouble(m_manager.FullKey(key), value, &kPercentWindowLimits, Mark(value != compared));
            return;
        }
        const double given = m_manager.GetDouble(m_manager.FullKey(key));
        // Truncation goes toward zero: 12.9 becomes 12 and -12.9 becomes -12.
        if (given != kMixedDouble)
            value = static_cast<std::int32_t>(std::trunc(given));
    }

    void Flag(const char* key, std::int32_t& value, std::int32_t compared)
    {
        if (Defining()) {
            m_manager.DefineEnum(m_manager.FullKey(key), YesNoList(), value, Mark(value != compared));
            return;
        }
        const int given = m_manager.GetInt(m_manager.FullKey(key));
        // The value is stored as given, without reducing it to 0 or 1; code that reads these flags
        // tests for nonzero.
        if (given != kMixedInt)
            value = given;
    }

    void Text(const char* key, std::string& value, const std::string& compared)
    {
        if (Defining()) {
            m_manager.DefineString(m_manager.FullKey(key), value, Mark(value != compared));
            return;
        }
        const std::string given = m_manager.GetString(m_manager.FullKey(key));
        // An empty text is a real value and clears the old one, unless it equals the mixed marker.
        if (given != kMixedText)
            value = given;
    }

    /// One output's flags and, while it is on, its size limits.
    struct Output {
        const char* onKey;
        // Pointers to members let one routine serve both outputs and read the same field from the
        // edited and the compared record.
        std::int32_t CApplicationAreaParams::*on;
        const char* specifyKey;
        std::int32_t CApplicationAreaParams::*specify;
        const char* widthKey;
        double CApplicationAreaParams::*width;
        const char* heightKey;
        double CApplicationAreaParams::*height;
        const char* defaultKey;
        std::int32_t CApplicationAreaParams::*isDefault;
    };

    // Handles one output in dependent steps. While applying, Flag has already stored the new
    // setting when it is tested, so an output switched on in this pass also takes its limits and
    // default flag, and one switched off leaves them untouched. While defining, the keys of an
    // output that is off are not published.
    void ExchangeOutput(const Output& output, CApplicationArea* area)
    {
        Flag(output.onKey, m_params.*output.on, m_compared.*output.on);
        if (!(m_params.*output.on))
            return;
        Flag(output.specifyKey, m_params.*output.specify, m_compared.*output.specify);
        if (m_params.*output.specify) {
            // Asking for the limits starts them at the area's own size.
            if (!Defining() && area && m_manager.IsKeyWanted(m_manager.FullKey(output.specifyKey))) {
                // These are starting values only: a width or height given in the same pass
                // replaces them in the Length calls below. For the project defaults area is null,
                // so the stored limits stay.
                m_params.*output.width = area->GetWidth();
                m_params.*output.height = area->GetHeight();
            }
            Length(output.widthKey, m_params.*output.width, m_compared.*output.width);
            Length(output.heightKey, m_params.*output.height, m_compared.*output.height);
        }
        Flag(output.defaultKey, m_params.*output.isDefault, m_compared.*output.isDefault);
    }

private:
    // Turns a difference into the marker flag that the Define calls take; 0 means no mark.
    static int Mark(bool differs) { return differs ? kDiffersFromReference : 0; }

    CPropManagerBase& m_manager;
    CApplicationAreaParams& m_params;
    const CApplicationAreaParams& m_compared;
};

// The fields are filled by position. MaxDesignWidth, MaxDesignHeight and IsDefault, which name no
// output, belong to embroidery; the printing table below uses their counterparts with Printing in
// the name.
constexpr AreaExchange::Output kEmbroidery{"Embroidery", &CApplicationAreaParams::IsEmbroidery,
    "EmbroiderySpecifyMaxDimensions", &CApplicationAreaParams::SpecifyMaxDimensionsEmbroidery, "MaxWidthEmbroidery",
    &CApplicationAreaParams::MaxDesignWidth, "MaxHeightEmbroidery", &CApplicationAreaParams::MaxDesignHeight,
    "DefaultEmbroidery", &CApplicationAreaParams::IsDefault};
constexpr AreaExchange::Output kPrinting{"Printing", &CApplicationAreaParams::IsPrint, "PrintSpecifyMaxDimensions",
    &CApplicationAreaParams::SpecifyMaxDimensionsPrint, "MaxWidthPrint",
    &CApplicationAreaParams::MaxDesignWidthPrinting, "MaxHeightPrint", &CApplicationAreaParams::MaxDesignHeightPrinting,
    "DefaultPrint", &CApplicationAreaParams::IsDefaultPrinting};

void ExchangeSize(AreaExchange& exchange, CApplicationArea& area)
{
    double width = area.GetWidth();
    double height = area.GetHeight();
    // A size other than 0 is always shown as set.
    if (exchange.Length("Width", width, width != 0 ? -1.0 : 0.0))
        area.SetWidth(width);
    if (exchange.Length("Height", height, height != 0 ? -1.0 : 0.0))
        area.SetHeight(height);
}

// An object is compared with the project defaults, and the defaults with the reference set. When
// that set is null, a default-constructed record stands in; it is static because a reference to it
// is returned.
const CApplicationAreaParams& ComparedParams(bool ofObject, const CPrjDefaults* defaults, const CPrjDefaults* reference)
{
    static const CApplicationAreaParams kBuiltIn;
    const CPrjDefaults* compared = ofObject ? defaults : reference;
    return compared ? compared->ApplicationAreaParams : kBuiltIn;
}

/// The flat area's part of the exchange: its size, name, lock and outputs.
void ExchangeFlatArea(AreaExchange& exchange, CApplicationAreaParams& params, const CApplicationAreaParams& compared,
    CApplicationArea* area)
{
    // The size goes first, so that limits switched on in the same pass start from the new width
    // and height. Project defaults have no area and so no size.
    if (area)
        ExchangeSize(exchange, *area);
    exchange.Text("Name", params.ID, compared.ID);
    exchange.Flag("Locked", params.Locked, compared.Locked);
    exchange.ExchangeOutput(kEmbroidery, area);
    exchange.ExchangeOutput(kPrinting, area);
}

/// A zone's window and preview, kept by the zone or, as its defaults, by the parameter record.
struct ZoneWindow {
    // The members are references, so passing the struct by value still writes to the zone or the
    // record behind it.
    std::int32_t& xFrom;
    std::int32_t& xTo;
    std::int32_t& yFrom;
    std::int32_t& yTo;
    std::int32_t& preview;
    std::string& previewFile;
};

/// Answers whether the preview file's name changed.
bool ExchangeZoneWindow(AreaExchange& exchange, ZoneWindow window, const CApplicationAreaParams& compared)
{
    exchange.Percent("XPctFrom", window.xFrom, compared.XPctFrom);
    exchange.Percent("XPctTo", window.xTo, compared.XPctTo);
    exchange.Percent("YPctFrom", window.yFrom, compared.YPctFrom);
    exchange.Percent("YPctTo", window.yTo, compared.YPctTo);
    exchange.Flag("PreviewFile", window.preview, compared.Preview);
    // A copy is needed because Text may overwrite the name. While defining, nothing is written and
    // the answer is false.
    const std::string before = window.previewFile;
    exchange.Text("PreviewFileName", window.previewFile, compared.PreviewFile);
    return window.previewFile != before;
}

} // namespace

void ExchangeApplicationAreaProperties(
    CPropManagerBase& manager, CApplicationArea* area, CPrjDefaults* defaults, CPrjDefaults* reference)
{
    // The area takes precedence; when both are given, the defaults serve only as the comparison.
    // With neither, the function leaves before a group is opened.
    CApplicationAreaParams* params = area ? &area->Params : defaults ? &defaults->ApplicationAreaParams : nullptr;
    if (!params)
        return;
    const CApplicationAreaParams& compared = ComparedParams(area != nullptr, defaults, reference);
    manager.BeginGroup(kGroup, false);
    AreaExchange exchange(manager, *params, compared);
    ExchangeFlatArea(exchange, *params, compared, area);
}

void ExchangeApplicationArea3DProperties(
    CPropManagerBase& manager, CApplicationArea3D* area, CPrjDefaults* defaults, CPrjDefaults* reference)
{
    // The zone's name, lock and outputs live in the parameters of its flat area, while the window
    // and preview belong to the zone itself.
    CApplicationAreaParams* params = area ? &area->FlatArea().Params
        : defaults                        ? &defaults->ApplicationAreaParams
                                          : nullptr;
    if (!params)
        return;
    const CApplicationAreaParams& compared = ComparedParams(area != nullptr, defaults, reference);
    manager.BeginGroup(kGroup, false);
    AreaExchange exchange(manager, *params, compared);
    ExchangeFlatArea(exchange, *params, compared, area ? &area->FlatArea() : nullptr);
    // For the defaults, the window is kept in the parameter record. The answer is ignored, as
    // there is no zone whose preview could be reset.
    if (!area) {
        ExchangeZoneWindow(exchange,
            {params->XPctFrom, params->XPctTo, params->YPctFrom, params->YPctTo, params->Preview, params->PreviewFile},
            compared);
        return;
    }
    // The preview is reset only when its file name changed; new percents or a new preview flag
    // alone do not cause it.
    if (ExchangeZoneWindow(exchange,
            {area->XFromPct, area->XToPct, area->YFromPct, area->YToPct, area->Preview, area->PreviewFile}, compared))
        area->ResetPreview();
}

void RegisterApplicationAreaPropertyExchange()
{
    // Both kinds pass a null area, which selects the branch that edits the project defaults.
    RegisterKindDefaultsExchange(ObjectTypeCode::kApplicationArea,
        [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults* reference) {
            ExchangeApplicationAreaProperties(manager, nullptr, &defaults, reference);
        });
    RegisterKindDefaultsExchange(ObjectTypeCode::kApplicationArea3D,
        [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults* reference) {
            ExchangeApplicationArea3DProperties(manager, nullptr, &defaults, reference);
        });
}

} // namespace corvantia
