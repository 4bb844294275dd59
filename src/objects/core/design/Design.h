#pragma once

#include "geometry/transform/AffineTransformation.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/RepeatParams.h"

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CLinkedDesign;
class CDesign;
class CPropManagerBase;

/// The children of a design in sewing order; the design owns them.
using ChildList = std::vector<std::unique_ptr<COutlines>>;

/// The child that answered the last stitch lookup of a design, and the index of its first stitch.
struct StitchCursor {
    COutlines* object = nullptr;
    int base = 0;
};

/// What a design is for.
namespace DesignType {
inline constexpr int Vector = 0;
inline constexpr int Stitch = 1;
inline constexpr int RepeatCopy = 2;
inline constexpr int KeyedGroup = 3; ///< a group read back from a keyed archive
} // namespace DesignType

/// Told, while designs are written flat for an older program version, of each nested design whose children join
/// the flat list, so that they can stay together as a selection group of that file.
class CNestedDesignReport {
public:
    virtual ~CNestedDesignReport() = default;
    virtual void ReportNestedDesign(CDesign& design) = 0;
};

/// The root of every design and the container of every group inside one: an ordered list of child
/// objects in sewing order, over which most object operations run. It also carries a transformation,
/// a name, an entry and an exit point, and repeat settings from which it builds positioned copies
/// of itself at run time.
class CDesign : public COutlines {
public:
    static constexpr int CurrentSchema = 5;
    /// Schemas written for each older program version, oldest first.
    static constexpr int DownLevelSchemas[] = {1, 1, 1, 1, 2, 3, 3};
    /// Sentinel of an entry or exit point that was never placed.
    static constexpr double UnsetPosition = 32000.0;

    /// A design for the tools that need a private container; its name is empty.
    CDesign();
    /// A root design named after the "Design" text, for the document and the older-file reader.
    explicit CDesign(int rootTag);
    /// A design built with project defaults, as the outline groups are.
    CDesign(int objectType, const CPrjDefaults* defaults);
    ~CDesign() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;

    // The child list
    const ChildList& Children() const { return m_children; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    COutlines* GetChild(int index) const;
    /// Index of a direct child, or -1.
    int IndexOfChild(const COutlines* child) const;
    void AddChild(std::unique_ptr<COutlines> child);
    void InsertChild(int index, std::unique_ptr<COutlines> child);
    /// Takes a direct child out of the list and hands it to the caller; null when it is not a child.
    std::unique_ptr<COutlines> TakeChild(const COutlines* child);
    void DeleteChildren();

    // Members of the design itself
    virtual void SetName(const std::string& name);
    const std::string& GetPreviousName() const { return m_previousName; }
    virtual int GetDesignType() const { return m_nDesignType; }
    void SetDesignType(int type) { m_nDesignType = type; }
    /// False for an artwork layer: its shapes are drawn, and converted into embroidery, but never sewn themselves.
    bool IsStitchDesign() const { return GetDesignType() != DesignType::Vector; }
    virtual void SetNeedlePatternAll(const CNeedlePattern* pattern);
    CAffineTransformation& Transformation() { return m_transformation; }
    CRepeatParams& RepeatParams() { return m_repeat; }
    /// Lays copies of the design along the path object, each fitted between two points of the path so that its
    /// first stitch lands on one and its last on the other, in runs between the path's sharp corners; the
    /// copies follow every later change of the design.
    void RepeatAlongPath(COutlines& path);
    const CRepeatParams& RepeatParams() const { return m_repeat; }
    const std::vector<std::unique_ptr<CLinkedDesign>>& RepeatCopies() const { return m_repeatList; }
    /// The design draws as its copies: it has some, and its repeat preview is on.
    bool ShowsRepeatCopies() const { return !m_repeatList.empty() && m_repeat.counted != 0; }
    DigitizePoint& RepeatOrigin() { return m_repeatOrigin; }
    DigitizePoint& RowPoint() { return m_rowPoint; }
    DigitizePoint& ColumnPoint() { return m_columnPoint; }
    int GetColorNumber() const { return m_nColorNumber; }
    void SetColorNumber(int number) { m_nColorNumber = number; }
    void InvalidateRepeats() { m_bRepeatListValid = 0; }
    /// Where a flat write for an older version reports the nested designs it dissolves; null for nowhere.
    void SetNestedDesignReport(CNestedDesignReport* report) { m_pNestedReport = report; }
    /// The threads of the colour blocks that the last write for an older version laid out, in sewing order.
    /// Those versions keep no thread on an object: block n sews palette entry n.
    const std::vector<CColorInfo>& OlderColourBlocks() const { return m_olderColourBlocks; }
    /// Whether the design was read from a layout whose objects keep no thread, so that its colours are the
    /// palette's entries in block order.
    bool ColoursFromPalette() const { return m_bColoursFromPalette; }

    // Repeats
    int GetRepeatCount() const;
    void UpdateRepeatSpacing();
    void ApplyRepeatSpacing();
    int UpdateNeedleRepeat();

    // Group services
    void MoveChildren(double dx, double dy);
    void LinkFromObject(int value, COutlines* previous, const COutlines* from);
    bool IsSingleFunction() const;

    // Object operations that run over the children
    int ObjectType() const override;
    std::string GetKindName() const override;
    std::string GetName() const override;
    COutlineIterator GetOutlineStartIterator() override;
    using COutlines::GetTreeTitle;
    COutlineIterator GetNextChild(COutlineIterator& iterator) override;
    COutlineIterator GetFirstChildIterator(const COutlineIterator& iterator) override;
    void SetTreeFlag(int flag) override;
    int RegenerateDesign() override;
    int CollectLinkedObject(OutlineList& list) override;
    void CollectObjects(OutlineList& list) override;
    using COutlines::ContainsDesign;
    int ContainsDesign(const COutlines* design) const override;
    int IsSameOrOwner(const COutlines* object) const override;
    void AssignNumber(int counter[2]) override;
    COutlines* FindObjectByNumber(int number, int sequence) override;
    int FindInTree(const COutlines* object, ChildList** list, int& counter, bool byIndex) override;
    int UngroupContaining(COutlines* object) override;
    int RemoveObjects(
        OutlineList& remove, int* firstPosition, std::vector<std::unique_ptr<COutlines>>* removed) override;
    int CollectFollowingSameColor(const COutlines* object, OutlineList& list) override;
    int IsStitchObject() const override;
    std::uint64_t GetCapabilities() const override;
    void LinkToObject(int value, COutlines* next) override;
    void SetLinkedObject(COutlines* linked) override;
    int DeleteSelectedPoints(int mode) override;
    /// Every child switches its point input.
    void SetDigitizingMode(int mode, double tolerance, int recompute) override;
    /// The children's paths as one group of the drawing.
    int CollectMachineFunctions(CVectorExporter& exporter) override;

    // Colours
    int SetColorInfo(const CColorInfo* info, int number) override;
    int ApplyColorInfo(CColorInfo* out, int number) override;
    CColorInfo GetColorInfoCopy() const override;
    CColorInfo GetLastColorInfo() const override;
    int ReplaceColor(const CColorInfo& oldColor, const CColorInfo& newColor, int matchIndex) override;
    int CountColorChanges(CColorInfo& running) const override;
    int GetColorCount() const override;
    void CollectColorSequence(ColorSequenceArray& sequence, int mode, int ignored, int flags) override;
    int SelectByColor(const CColorInfo& color, int action, OutlineList& list) override;
    /// The colour conversion of older designs: children take the palette's colours in order.
    int AssignColorsFromCursor(CColorDrawParams& cursor) override;

    // Stitches
    void GenerateStitches(int mode) override;
    int GetStitchCount() const override;
    CExpandedPoint* GetStitch(int index) override;
    /// The stitch at a design-wide index; the cursor remembers the child that answered, so that walking
    /// the stitches in order asks each child directly.
    CExpandedPoint* GetStitch(int index, StitchCursor& cursor);
    void AddChildrenToColorSequence(CStatusInfo& statistics, const OutlineList* list);
    int ClampStitchIndex(const CExpandedPoint* stitch) const override;
    COutlines* GetLastChild() const override;
    int InsertTrim(COutlines* previous) override;
    int UpdateTies(COutlines* previous, int force) override;
    void UpdateTieOff(int force) override;
    IntPoint GetFirstStitchPoint() const override;
    IntPoint GetLastStitchPoint() const override;
    IntPoint GetFirstOutputPoint() const override;
    IntPoint GetLastOutputPoint() const override;
    int EmitCondensedOutput(CondensedList& list) override;
    int EmitCondensedFunction(CondensedList& list) override;
    /// The children's condensed records in order, a colour change between children of different colours.
    int GetColumnOutline(CondensedList& list) override;
    void AppendStitches(StitchArray& out) override;
    void AddStitchCounts(const StitchCounters& counters) override;
    void AddToColorSequence(CStatusInfo& statistics) override;
    void WriteExpanded(CExpandedSave& saver, int withTies) override;

    // Entry and exit
    DigitizePoint* GetEntryPointPtr() override { return &m_entryPoint; }
    DigitizePoint* GetExitPointPtr() override { return &m_exitPoint; }
    void SetDefaultEntryExit(int flag) override;

    // Geometry
    void CalcWireframeAt(const CPoint2D& offset, int flags) override;
    void CalcVectorBounds() override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int GetFullBoundingRect(CRect2D& rect) override;
    using COutlines::GetInvalidateRect;
    int GetInvalidateRect(CRect2D& rect) override;
    int HitTestPoint(const CPoint2D& position) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;

    // Drawing
    int Draw(COutlineDrawParams& params) override;
    int DrawDesign(COutlineDrawParams& params) override;
    void DrawEntryExitMarks(COutlineDrawParams& params, int value, int all) override;

    // Archiving
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    bool Equals(const CXObject& other) const override;

protected:
    /// Destroys the children from the first to the last and empties the list.
    void DestroyChildrenInOrder();
    /// Builds the positioned copies of the design from its repeat settings.
    void RebuildRepeatList(int flags);
    /// Whether the repeat settings add copies besides the design itself.
    bool RepeatAddsCopies() const;
    /// The row and column steps of the grid, as vectors from the origin to the row and column points.
    CPoint2D RowStep() const;
    CPoint2D ColumnStep() const;
    /// The first or last child that answers for the stitch points: no colour change or trim, with stitches.
    const COutlines* FirstSewingChild() const;
    const COutlines* LastSewingChild() const;
    /// Replaces the child at an index, deleting the old one.
    void ReplaceChild(int index, std::unique_ptr<COutlines> replacement);
    /// The child whose colour range holds a design-wide colour step; the step becomes relative to it.
    COutlines* ChildOfColorStep(int& number) const;

    void SerializeRepeatParams(CArchive& ar, int schema);
    void StoreChildren(CArchive& ar, const ChildList& children);
    /// Stores the tree as one flat list with colour changes between colours, for an older program version.
    void StoreFlattened(CArchive& ar);
    void RecordOlderColourBlocks(const std::vector<COutlines*>& flat);
    void LoadChildren(CArchive& ar);
    void ReplaceDecorativeWalks();
    COutlineIterator NextColorGroup(COutlineIterator& iterator);

    ChildList m_children;
    int m_nReferenceIndex = -1;
    CAffineTransformation m_transformation;
    int m_nDesignType = DesignType::Stitch;
    std::string m_previousName;
    int m_nPersistedA = 1;
    int m_nColorNumber = 0;
    CRepeatParams m_repeat;
    CRect2D m_boundingRect;
    int m_nPersistedB = 1;
    std::vector<std::unique_ptr<CLinkedDesign>> m_repeatList;
    DigitizePoint m_repeatOrigin;
    DigitizePoint m_rowPoint;
    DigitizePoint m_columnPoint;
    int m_bRepeatListValid = 0;
    int m_bDrawingGuard = 1;
    DigitizePoint m_exitPoint;
    DigitizePoint m_entryPoint;
    /// Objects made only for a write in an older layout (colour changes, older forms of objects). They stay alive
    /// as long as the design, since the archive keeps their addresses for back references.
    ChildList m_storedCopies;
    /// Not owned, and never stored or copied.
    CNestedDesignReport* m_pNestedReport = nullptr;
    /// Results of the last older-layout write and of the load; never stored or copied.
    std::vector<CColorInfo> m_olderColourBlocks;
    bool m_bColoursFromPalette = false;

    friend class CLinkedDesign;
};

/// One positioned copy of a design, built from its repeat settings. It has no children of its own:
/// it draws and measures its base design under its own transformation.
class CLinkedDesign : public CDesign {
public:
    CLinkedDesign() = default;
    explicit CLinkedDesign(CDesign* base);

    CDesign* GetBaseDesign() const { return m_pBase; }
    void SetBaseDesign(CDesign* base) { m_pBase = base; }
    CAffineTransformation& Placement() { return m_placement; }
    const CAffineTransformation& Placement() const { return m_placement; }

    int GetDesignType() const override { return DesignType::RepeatCopy; }
    int Draw(COutlineDrawParams& params) override;
    int DrawDesign(COutlineDrawParams& params) override;
    void DrawEntryExitMarks(COutlineDrawParams& params, int value, int all) override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    void CalcWireframeAt(const CPoint2D& offset, int flags) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;

private:
    CAffineTransformation m_placement;
    CDesign* m_pBase = nullptr;
};

/// A design that holds vector artwork.
class CVectorDesign : public CDesign {
public:
    CVectorDesign();
    explicit CVectorDesign(int rootTag);
};

/// The property exchange of a design: its name, its size and frame moves, and its repeat settings.
void ExchangeDesignProperties(CPropManagerBase& manager, CDesign& design);

/// Brings objects of older kinds up to date: each object of the list without a wireframe gets one,
/// and an object that converts itself to a current kind is replaced by its conversion.
void ConvertLegacyObjects(ChildList& list);

} // namespace corvantia
