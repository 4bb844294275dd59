#pragma once

#include "colors/ColorInfo.h"
#include "fillengine/params/StitchParams.h"
#include "styles/StyleSubRecords.h"

#include <map>
#include <memory>
#include <string>

namespace corvantia {

class CCrossStitchParams;
class CDecorativeParams;
class CXArchive;
class CPropManagerBase;
class CStyleScaleParams;

/// One style: the fill engine's parameters, the colour, the vector drawing values, the optional sub-records
/// of the groups not every style uses, and the named sub-styles ("Fill.Satin", "Walk.Bean", ...).
///
/// The record owns its sub-records, its sub-styles and one reference of every cached property manager.
class CStyleDefaults {
public:
    CStyleDefaults();
    CStyleDefaults(const CStyleDefaults& other);
    /// Deep copy; sub-records the source lacks stay as they are, the scale record is never copied.
    CStyleDefaults& operator=(const CStyleDefaults& other);
    ~CStyleDefaults();

    /// Group name of the fill stitch type ("Fill.Satin", ...), empty for a type without a group.
    std::string GetFillTypeGroupName() const;
    /// Group name of the walk type ("Walk.Normal", ...), empty for a type without a group.
    std::string GetWalkTypeGroupName() const;
    int GetFillStitchType() const { return Params.MainFill.StitchType; }
    int GetWalkType() const { return Params.StitchLine.Type; }
    void SetWalkType(int type) { Params.StitchLine.Type = type; }

    /// Sets the stitch types that a group path names, and applies the sub-styles it names to `manager`;
    /// with `walkUp` the path's parents and the "General" sub-style follow.
    void ApplySubStyles(CPropManagerBase& manager, const std::string& path, bool walkUp);
    /// Modes of `ExchangeProperties`.
    static constexpr int kKeepDirection = -1;
    static constexpr int kApplyAll = 0;
    static constexpr int kApply = 1;
    static constexpr int kDefine = 2;

    /// Declares, reads or writes the record by dotted key through `manager`; `group` limits the pass to one
    /// parameter group, and `source` lends its sub-styles when this record has none.
    void ExchangeProperties(
        CPropManagerBase& manager, int mode, const std::string& group, int passOn, CStyleDefaults* source);

    /// A new group style for `name`, owned by `SubStyles` from then on; its group's members start missing.
    CStyleDefaults* CreateGroupStyle(const std::string& name);
    /// Applies the group style of a fill stitch type, from this record's sub-styles or else `fallback`'s;
    /// `type` is rewritten from the group found. A non-empty `page` renames the top-stitching page.
    void ApplyFillTypeGroup(int& type, CStyleDefaults* fallback, const std::string& group, const std::string& page);

    /// Copies the group `name` and its related groups from `source` into this record: unless `noParents`, the
    /// source's "General" group, then with `walkPrefixes` every dotted prefix of the name from the shortest
    /// (else the name alone); when no such group was found, or without `walkPrefixes`, the source's own values
    /// of the group follow. "ApplyPrjDefaults" copies every group of the source into the matching group here.
    void ApplyGroup(const CStyleDefaults& source, const std::string& name, bool noParents, bool walkPrefixes);
    /// The cached store that holds the defaults of a group, for a fill or walk type unless `type` is -1; it
    /// belongs to this record until the groups change.
    CPropManagerBase* GetGroupManager(const std::string& name, int type);
    /// As GetGroupManager, with the group name kept as the store's title; null for an empty name.
    CPropManagerBase* GetGroupManagerFor(const std::string& name, int type);
    /// Changes the fill stitch type as an edit of the key does, loading the type's group; 1 when it changed.
    int SetFillStitchType(int type);
    /// Applies the one edited key that `manager` holds to this record, the fabric-style keys alone when
    /// `fabricKeys` is set; `context` is kept in the store while the key is applied.
    void ApplyEditedKey(
        CPropManagerBase& manager, const std::string& key, void* context, CStyleDefaults* source, bool fabricKeys);
    /// Writes the group `group` of this record to `archive`, only the keys of the page group `filter` unless
    /// that is empty.
    void ExchangeGroupWithArchive(CXArchive& archive, const std::string& filter, const std::string& group);
    /// Reads the group `group` from `archive` into this record. With `kept` the values read stay defined in a
    /// store handed to the caller, which may apply them to further records.
    void ReadGroupFromArchive(
        CXArchive& archive, const std::string& group, std::unique_ptr<CPropManagerBase>* kept = nullptr);
    /// Turns the narrow and wide fill parameters of a fabric style into the groups "Fill.Column", "Fill.Satin",
    /// "Fill.ComplexFill" and "Fill.Fill" of this record.
    void DeriveFillSubStyles(CStyleDefaults& fabric);
    /// The top-stitching, underlay, pull compensation, advanced and tie keys, as fabric styles keep them.
    void ExchangeTopStitchingGroups(CPropManagerBase& manager, int unused);

    /// The fabric-style keys of this record in the user's file of that name, written with the automatic
    /// stitch type and underlay switched on.
    void SaveFabricStyle(const std::string& name);
    /// Reads the fabric-style keys of that name; the record then has automatic underlay on, the automatic
    /// stitch type off, and the name as its fabric. False, and nothing changed, when the file is missing,
    /// damaged or no style file.
    bool LoadFabricStyle(const std::string& name);
    /// Writes every group of this record to the user's group file of that name.
    bool SaveSubStylesFile(const std::string& name);
    /// Replaces the groups by those of the user's group file, or of the built-in definition for
    /// kBuiltInGroups, and applies the base groups to this record; false, and the groups as they were, when
    /// the file is missing or no group file.
    bool LoadSubStylesFile(const std::string& name);
    /// Writes the groups into the element `element` of a keyed archive, or replaces them by those it holds;
    /// false when the element cannot be opened.
    bool SerializeSubStyles(const std::string& element, CXArchive& archive);
    /// The name under which LoadSubStylesFile reads the built-in group definition.
    static constexpr const char* kBuiltInGroups = "*FromRegistry";

    /// Caches a property manager under a group key; the record takes one reference.
    void CacheGroupManager(const std::string& key, CPropManagerBase* manager);
    CPropManagerBase* FindGroupManager(const std::string& key) const;
    void ReleaseGroupManagers();

    /// The word that opens an archived record; never 0, so that an owner can store 0 for "no record".
    static constexpr std::int32_t kArchiveVersion = 1;
    /// Archives the record in the form of one object kind (`typeCode` its type code, -1 everything); reading
    /// must pass the code used for writing.
    void Serialize(CArchive& ar, int typeCode);
    /// The same without the opening version word, for owners that read that word themselves.
    void SerializeContent(CArchive& ar, int typeCode);

    // Sub-records, created on first use. Setters ignore null and copy into the sub-record.
    CStyleLockParams* GetTieParams();
    void SetTieParams(const CStyleLockParams* params);
    CStyleViewParams* GetViewParams();
    CStyleScaleParams* GetScaleParams();
    CStyleLetteringParams* GetLetteringParams();
    void SetLetteringParams(const CStyleLetteringParams* params);
    CStyleTextValueParams* GetTextValueParams();
    CStyleWorkspaceParams* GetWorkspaceParams();
    void SetWorkspaceParams(const CStyleWorkspaceParams* params);
    CStyleCapMiterParams* GetCapMiterParams();
    void SetCapMiterParams(const CStyleCapMiterParams* params);
    CDecorativeParams* GetWalkDecorativeParams();
    void SetWalkDecorativeParams(const CDecorativeParams* params);
    CDecorativeParams* GetWalkSequinParams();
    void SetWalkSequinParams(const CDecorativeParams* params);
    CDecorativeParams* GetFillDecorativeParams();
    void SetFillDecorativeParams(const CDecorativeParams* params);
    CDecorativeParams* GetFillSequinParams();
    void SetFillSequinParams(const CDecorativeParams* params);
    CStyleStitchLineParams* GetStitchLineParams();
    void SetStitchLineParams(const CStyleStitchLineParams* params);
    CCrossStitchParams* GetCrossStitchParams();
    void SetCrossStitchParams(const CCrossStitchParams* params);
    CStyleEffectsParams* GetEffectsParams();
    void SetEffectsParams(const CStyleEffectsParams* params);
    CStyleAppliqueParams* GetAppliqueParams();
    void SetAppliqueParams(const CStyleAppliqueParams* params);
    CStyleExpandedScaleParams* GetExpandedScaleParams();

    /// Whether a sub-record exists, without creating it.
    bool HasTieParams() const { return m_lock != nullptr; }
    bool HasViewParams() const { return m_view != nullptr; }
    bool HasScaleParams() const { return m_scale != nullptr; }
    bool HasLetteringParams() const { return m_lettering != nullptr; }
    /// The lettering sub-record if it exists, else null.
    const CStyleLetteringParams* FindLetteringParams() const { return m_lettering.get(); }
    bool HasTextValueParams() const { return m_textValues != nullptr; }
    bool HasWorkspaceParams() const { return m_workspace != nullptr; }
    bool HasCapMiterParams() const { return m_capMiter != nullptr; }
    bool HasWalkDecorativeParams() const { return m_walkDecorative != nullptr; }
    bool HasWalkSequinParams() const { return m_walkSequin != nullptr; }
    bool HasFillDecorativeParams() const { return m_fillDecorative != nullptr; }
    bool HasFillSequinParams() const { return m_fillSequin != nullptr; }
    bool HasStitchLineParams() const { return m_stitchLines != nullptr; }
    bool HasCrossStitchParams() const { return m_crossStitch != nullptr; }
    bool HasEffectsParams() const { return m_effects != nullptr; }
    bool HasAppliqueParams() const { return m_applique != nullptr; }
    bool HasExpandedScaleParams() const { return m_expandedScale != nullptr; }

    std::string FabricStyleName; ///< "style.FabricStyleName"
    std::string PartitionPattern; ///< "fill.PartitionPattern"
    std::string PatternFillName; ///< "fill.PatternFillName"
    CSGStitchParams Params;
    CStyleVectorParams VectorParams;
    CColorInfo Color;
    std::string ColorText;
    /// Group titles the style offers.
    std::map<std::string, std::string> GroupSelection;
    /// Group names a group-driven exchange visits.
    std::map<std::string, std::string> StyleGroups;
    /// Named sub-styles by group name.
    std::map<std::string, std::unique_ptr<CStyleDefaults>> SubStyles;
    std::string SubStyleText;
    /// Applying this style to objects applies its groups whatever the caller's mode.
    bool ApplyAll = false;

private:
    struct ManagerRelease {
        void operator()(CPropManagerBase* manager) const;
    };

    /// One element per group, named by the group.
    void WriteGroups(CXArchive& archive);
    /// Replaces the groups by the elements of the current archive element; `fromGroupFile` keeps the factory
    /// values of a base group's own pages and takes the colour of "General".
    void ReadGroups(CXArchive& archive, bool fromGroupFile);
    /// Applies the base groups to the record itself after its groups were read.
    void ApplyBaseGroups();
    /// Goes through the first wanted group instead of the record when the store copies groups; false when the
    /// record itself is to be exchanged.
    bool ExchangeWantedGroup(CPropManagerBase& manager, int mode, const std::string& group, CStyleDefaults* source);
    /// Whether a lettering group's letters are left unstitched because their automatic borders stitch them.
    bool LetteringStitchesOnlyBorders(const std::string& group);
    void ExchangeTopStitching(CPropManagerBase& manager, const std::string& group, CStyleDefaults* source);
    void PropagateFillTypeChange(CPropManagerBase& manager, const std::string& group, CStyleDefaults* source);
    void ChooseFillByWidth();
    void ApplyWalkTypeGroup(CPropManagerBase& manager, const std::string& group, CStyleDefaults* source);
    void ExchangeMachineFunctions(CPropManagerBase& manager, const std::string& group);
    void ExchangeUnderlays(CPropManagerBase& manager);
    void ExchangeUnderlayRanges(CPropManagerBase& manager);
    void CopySubRecords(const CStyleDefaults& other);
    void CopySubStyles(const CStyleDefaults& other);
    /// The colour as an embedded record; a stored schema of 0 means no colour follows.
    void SerializeColor(CArchive& ar);

    std::unique_ptr<CStyleLockParams> m_lock;
    std::unique_ptr<CStyleViewParams> m_view;
    std::unique_ptr<CStyleScaleParams> m_scale;
    std::unique_ptr<CStyleLetteringParams> m_lettering;
    std::unique_ptr<CStyleTextValueParams> m_textValues;
    std::unique_ptr<CStyleWorkspaceParams> m_workspace;
    std::unique_ptr<CStyleCapMiterParams> m_capMiter;
    std::unique_ptr<CDecorativeParams> m_walkDecorative;
    std::unique_ptr<CDecorativeParams> m_walkSequin;
    std::unique_ptr<CDecorativeParams> m_fillDecorative;
    std::unique_ptr<CDecorativeParams> m_fillSequin;
    std::unique_ptr<CStyleStitchLineParams> m_stitchLines;
    std::unique_ptr<CCrossStitchParams> m_crossStitch;
    std::unique_ptr<CStyleEffectsParams> m_effects;
    std::unique_ptr<CStyleAppliqueParams> m_applique;
    std::unique_ptr<CStyleExpandedScaleParams> m_expandedScale;
    std::map<std::string, std::unique_ptr<CPropManagerBase, ManagerRelease>> m_groupManagers;
};

/// A colour value as text: "#rrggbb", "*UNKNOWN*" for no colour, "*NULL*" for a mixed or missing colour.
std::string ColorValueToText(std::int32_t value);
/// Reads a colour text back; texts it cannot read leave `value`.
void ColorValueFromText(const std::string& text, std::int32_t& value);
/// Exchanges a thread colour with its needle pattern under `section`.
void ExchangeColorInfo(CPropManagerBase& manager, CColorInfo& colour, const std::string& section);

} // namespace corvantia
