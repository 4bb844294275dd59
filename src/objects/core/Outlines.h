#pragma once

#include "archive/XObject.h"
#include "colors/ColorInfo.h"
#include "generator/params/StitchParam.h"
#include "geometry/points/Point2D.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/EditHook.h"
#include "objects/core/OutputSinks.h"
#include "objects/core/ties/TieBuilder.h"
#include "platform/host/Surface.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"
#include "stitches/points/DigitizePointList.h"
#include "styles/PatternObject.h"
#include "styles/TieParams.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

class CArchive;
class CXArchive;
class COutlineDrawParams;
class CGeneralTransformation;
class CAffineTransformation;
class CMeasuredPath;
class CEdgeSnapTracer;
class Surface;
class COru4ViewInterface;
class COutlines;
class CColorDrawParams;
class CStatusInfo;
class COru4DocInterface;
class CPrjDefaults;
class CPropManagerBase;
class CNeedlePattern;
class CExpandedFilter;
class CCmplxFillOutline;
class CSequinObject;
class CShadowParams;
class CDecorativeParams;
class CDecorativePattern;
class CCustomID;
struct DistortionEnvelope;
class CStyleDefaults;
class CSpecialEffects;
class COutlineEdit;
class CRectTrackerExt;
struct EditContext;
struct OutlinePathTarget;
class CEditView;
class CRegion2D;
class ObjectTreeControl;
class CVectorExporter;
class CSGTransformation;

using StitchArray = std::vector<CExpandedPoint>;
using OutlineList = std::vector<COutlines*>;

/// The incoming and outgoing Bezier handles of one node, kept by its object under the node's identifier.
/// The record owns both handle points; a handle carries the identifier of its node.
class BezierStruct : public CObject {
public:
    BezierStruct() = default;
    BezierStruct(const BezierStruct& other);
    BezierStruct& operator=(const BezierStruct& other);

    std::unique_ptr<DigitizePoint> m_pIn;
    std::unique_ptr<DigitizePoint> m_pOut;
    std::uint32_t m_nValue = 0;

    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;
};

/// Two positions along an object's outlines and a type: a direction of the object's stitches.
struct DirectionPoints {
    struct Position {
        int outline = 0;
        int segment = 0;
        double fraction = 0.0;
        friend bool operator==(const Position&, const Position&) = default;
    };
    Position first;
    Position second;
    int type = 0;
    friend bool operator==(const DirectionPoints&, const DirectionPoints&) = default;
};

/// The stitch statistics an object adds its stitches to: the total and one counter for each stitch category.
/// Any counter may be absent (null); an object counts only into the counters it is given.
struct StitchCounters {
    int* total = nullptr;
    int* column = nullptr;
    /// Columns sewn with the fill stitch.
    int* columnFill = nullptr;
    int* fill = nullptr;
    int* walk = nullptr;
    /// Manual stitches and every other kind.
    int* other = nullptr;

    static void Add(int* counter, std::size_t stitches)
    {
        if (counter)
            *counter += static_cast<int>(stitches);
    }
};

/// A point being dragged with its offset, kept while points of an object are moved with the mouse.
struct DragStruct {
    DigitizePoint* point = nullptr;
    CPoint2D offset;
};

/// The colour flag bit that marks a colour as used (selected).
inline constexpr int ColorUsedFlag = 0x04;

/// An entry of a design's colour sequence.
struct ColorSequence {
    int visible = 1;
    CColorInfo color;
    int locked = 0;
    COutlines* object = nullptr;
};
using ColorSequenceArray = std::vector<ColorSequence>;

/// Actions of `COutlines::SelectByColor`.
namespace ColorAction {
inline constexpr int SelectMatching = 1;
inline constexpr int ShowMatching = 2;
inline constexpr int HideMatching = 3;
inline constexpr int ShowOthers = 4;
inline constexpr int HideOthers = 5;
inline constexpr int ShowAll = 6;
inline constexpr int ShowOnlyMatching = 7;
} // namespace ColorAction

/// A custom pattern that an object uses, by kind and name.
struct CustomPatternRef {
    /// Kinds of the patterns that ties use.
    static constexpr int TieIn = 20;
    static constexpr int TieOff = 21;
    int kind = -1;
    std::string name;
    friend bool operator==(const CustomPatternRef&, const CustomPatternRef&) = default;
};

/// Writes a stitch array into its text form ("F<function> x y ..."), or reads it back (storing clear).
int StitchListText(bool store, StitchArray& stitches, std::string& text);

/// A mirror: its centre and the lines through it across which a point is reflected, in this order.
struct MirrorDescription {
    CPoint2D centre;
    bool acrossVertical = false;
    bool acrossHorizontal = false;
    bool acrossDiagonal = false;
};

/// Draws the marker of one digitised point by its kind. The owner may be null; `reserved` must be null.
void DrawDigitizePoint(const COutlines* owner, COutlineDrawParams& params, const DigitizePoint& point, int filled,
    const void* reserved, const CGeneralTransformation* transformation);
/// One needle point marker per stitch of the object, filled for the stitches the document has selected; the
/// tie-in and tie-off stitches too while the object shows them or the document shows them apart.
void DrawStitchMarkers(COutlines& object, COutlineDrawParams& params, const CGeneralTransformation* transformation);

/// Appends copies of the source objects, each with its full state, to the destination; with clearIndexes
/// the copies lose their name indexes.
void CopyObjectList(std::vector<std::unique_ptr<COutlines>>& destination,
    const std::vector<std::unique_ptr<COutlines>>& source, bool clearIndexes);

/// The "General" parameters of an object meet a property store through the object's style record, after which
/// the object is regenerated unless the store only defines values or asks for no regeneration; without an object
/// the project defaults' style meets the store.
void ExchangeGeneralProperties(CPropManagerBase& manager, COutlines* object, CPrjDefaults* defaults);

/// Process-wide switch of the digitised point markers: 0 hides them for the duration of a drawing call.
extern int g_nPointMarkerMode;

/// The base of every design object: walks, columns, fills, lettering, vector objects, machine functions
/// and the design containers. It holds what every object has: its point lists, the stitches made from
/// them, the parameter record handed to the stitch generator, its thread colours, its tie settings and
/// its view and lock flags. The document, the views and the stitch output treat all objects alike
/// through its virtual operations; the base bodies are neutral defaults that subclasses refine. An object can
/// stand in the pattern of a decorative record, which asks it through `IPatternObject`.
class COutlines : public CXObject, public IPatternObject {
public:
    static constexpr int CurrentSchema = 23;
    static constexpr int OldestLoadableSchema = 2;
    static constexpr int OldestStorableSchema = 6;
    static constexpr int DefaultLockLength = 64;
    static constexpr int DefaultTrimLength = 64;
    static constexpr int DefaultPointSize = 12;
    static constexpr int NoTieIndex = -2;
    /// Edited-stitches mode in which transforming the parts leaves the stitches where they are.
    static constexpr int kKeepStitchesInPlace = 2;

    COutlines();
    /// The constructor of the kinds that report the type code held in their stitch parameter record. With
    /// project defaults the object starts in the palette's current colour with the defaults' view switches,
    /// lock and tie settings, effects and filter.
    explicit COutlines(int objectType, const CPrjDefaults* defaults = nullptr);
    ~COutlines() override;
    COutlines(const COutlines&) = delete;
    COutlines& operator=(const COutlines&) = delete;

    using CXObject::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;

    // Archiving
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    bool Equals(const CXObject& other) const override;
    /// Stores or loads the direction points inside an element of the given name.
    int SerializeDirectionPoints(CXArchive& ar, const std::string& element);
    /// Stores or loads the stitch array, the tie-in array and the tie-off array, in this order, each as a 32-bit
    /// count and its stitches with their schemas; the archive's object schema is set back to `schema` after
    /// every stitch.
    void SerializeStitches(CArchive& ar, std::uint32_t schema);

    // Identity and tree
    int ObjectType() const override;
    virtual void SetTreeFlag(int flag);
    virtual std::string GetName() const;
    virtual std::string GetKindName() const;
    virtual int SetNameParam(const std::string& name);
    void SetName(const std::string& name);
    void SetNameIndex(int groupNumber);
    int GetNameIndex() const { return m_nGroupNumber; }
    int GetObjectId() const { return m_nObjectId; }
    virtual void CollectObjects(OutlineList& list);
    virtual void AssignNumber(int counter[2]);
    virtual int FindByNumber(int number, int sequence) const;
    virtual int IsStitchObject() const;
    virtual int CanEdit() const;
    virtual int IsLetteringObject() const;
    virtual int IsColumnObject() const;
    virtual int IsColumnOrFill() const;
    virtual int IsVectorObject() const;
    virtual int ContainsDesign() const;
    virtual int IsClosed() const;
    virtual std::uint64_t GetCapabilities() const;
    virtual std::uint64_t GetCapabilities2() const;
    virtual int GetDefaultIndex() const;
    virtual int GetLetterCount() const;
    virtual void SetOwnerContext(int context);
    virtual void SetLinkedObject(COutlines* linked);
    virtual COutlines* GetLinkedObject() const;
    virtual void SetArchiveContext(int editingStitches);
    virtual int HasArchiveContext() const;
    virtual void SetStitchTypeCode(int locked);
    virtual void ClearRegenFlag();
    virtual int GetTieIndex() const;

    /// The outcome of a split: the object that the split answers, and a new object when it made one (the
    /// caller inserts it into the design after the split object).
    struct SplitResult {
        COutlines* object = nullptr;
        std::unique_ptr<COutlines> created;
    };

    // Point lists
    DigitizePointList& MainPoints() { return m_mainPoints; }
    const DigitizePointList& MainPoints() const { return m_mainPoints; }
    DigitizePointList& Rail1Points() { return m_rail1Points; }
    DigitizePointList& Rail2Points() { return m_rail2Points; }
    DigitizePtArray& OutlinePoints(int index);
    virtual void GetAllPointLists(std::vector<DigitizePoint*>& list) const;
    /// Appends the points that stitch direction editing offers before the object's own: the ends of the lines
    /// that set the stitch angle across a column. The base has none.
    virtual void GetRailLists(std::vector<DigitizePoint*>& /*list*/) const { }
    virtual int GetOutlinePoints(std::vector<DigitizePoint*>& list) const;
    virtual DigitizePointList* FindPointList(const DigitizePoint* point);
    virtual DigitizePoint* GetLastPoint(DigitizePoint** outPoint);
    virtual DigitizePoint* FindDigitizePoint(const DigitizePoint* handle);
    virtual int FindAttachedAtPoint(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out);
    virtual int ForwardFindToAttached(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out);
    virtual CObject* FindObjectForPoint(const DigitizePoint* point) const;
    virtual void DeletePointObjects();
    virtual DigitizePoint* GetFirstPoint();
    virtual void GetRailArrays(DigitizePtArray** rail0, DigitizePtArray** rail1, DigitizePtArray** rail2);
    virtual int CollectPointLists(std::vector<DigitizePointList*>& outlines, std::vector<DigitizePointList*>& inner,
        std::vector<DigitizePoint*>& entryExit);
    virtual DigitizePoint* GetEntryPointPtr();
    virtual DigitizePoint* GetExitPointPtr();
    /// The placement under which the marks of the entry and exit are shown, and so pressed and dragged, while
    /// the points stay where they were digitised; null where the marks are shown where the points are kept.
    virtual const CAffineTransformation* GetEntryExitPlacement() const { return nullptr; }
    DigitizePoint* GetPreviousPoint(const DigitizePointList* list) const;
    void ReversePointList(DigitizePointList& list);
    DigitizePoint* RemoveTrailingHandle(DigitizePointList& list);
    int FinishPointList(DigitizePointList& list);
    void DeleteAuxObjects();
    /// A checksum of the three point lists with their handles, main list first, the running sums carried from
    /// one list to the next: `relative` sums the steps from point to point, `mode` is a `ChecksumMode`. 0 when
    /// every list is empty.
    std::uint32_t GetOutlineChecksum(int relative, int mode);
    /// Gives the node the given handles' position, kind and all: a handle already on that side stays the same
    /// point and takes them, so that what refers to it still does; a missing one is made. A handle not given is
    /// removed. Answers 0 when the node carries an identifier that this object does not know.
    virtual int AttachAtPoint(DigitizePoint* node, const DigitizePoint* in, const DigitizePoint* out);
    /// Hands the given handle points to the node's record, which owns them from then on; with `removeMissing`
    /// a handle not given is dropped, otherwise it stays. With `keepExisting` a handle already on a side takes the
    /// given one's place instead, and the given one goes.
    int AttachHandles(DigitizePoint* node, std::unique_ptr<DigitizePoint> in, std::unique_ptr<DigitizePoint> out,
        bool removeMissing = true, bool keepExisting = false);
    /// The handle record of a node, or null.
    BezierStruct* FindHandles(const DigitizePoint* point) const;
    /// Gives points the handles that another object keeps for them. With a source list each of its points goes to
    /// the target list when one is given (a copy with `copyPoints`, else the point itself, which leaves the source
    /// list) and takes copies of its handles from the source object, incoming and outgoing exchanged with
    /// `reverse`; without a source list, or with `allPoints`, every point of this object does. A point whose
    /// handles the source does not know loses its identifier, unless it is a copy. The object is digitised from
    /// then on unless the source object is not.
    void CopyPointsWithHandles(DigitizePointList* target, DigitizePointList* source, COutlines* sourceObject,
        bool reverse, bool allPoints, bool copyPoints);

    // Drawing
    /// The whole drawing of the object in a drawing pass: its stitches, its marks and what hangs on it, as the
    /// parameters ask. The base draws nothing.
    virtual void DrawDecorations(COutlineDrawParams& /*params*/) { }
    /// Draws the object's stitches in its colours; answers 0 when it stopped early at the draw parameters' stop
    /// stitch or stitch budget, so that a later call goes on from where this one left off.
    virtual int Draw(COutlineDrawParams& params);
    /// Draws one sequin centred at logical (x, y) with a diameter of `sizeCode` design units.
    virtual void DrawSequin(COutlineDrawParams& params, int colour, int x, int y, int sizeCode, int zoom, int flag3d);
    /// Draws what editing shows of the selected object besides the markers of its point lists, in design units;
    /// the base draws nothing. `caller` is set while a drag draws its feedback (it then also goes to the point
    /// markers, which leave themselves out); `transformation`, when given, maps every point drawn.
    virtual void DrawEditHandles(COutlineDrawParams& params, const void* caller = nullptr,
        const CGeneralTransformation* transformation = nullptr);
    virtual void DrawPointMarker(COutlineDrawParams& params, DigitizePoint& point, int filled, void* reserved,
        const CGeneralTransformation* transformation);
    /// Marks of the entry and exit and, for stitch lists, of the stitches; the base draws none.
    virtual void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation);
    /// The marks of the object as a preview under the first transformation (when given) and then under the
    /// second, drawn as for an object that is not selected.
    void DrawEntryExit(
        const CGeneralTransformation* first, const CGeneralTransformation* second, COutlineDrawParams& params);
    /// Selects into the document's stitch selection the stitches inside the rectangle; answers an edit code.
    virtual int HitTestVector(COru4DocInterface* document, const CRect2D& rect);
    /// The rubber band of point editing: the object's own points inside the rectangle replace `selection`, or,
    /// while the document edits stitches, its stitches the document's stitch selection; answers an edit code.
    /// The base has no points of its own and answers as the rectangle form above.
    virtual int HitTestVector(COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect);
    /// The stitch band of stitch editing: the first of the object's stitches inside the rectangle becomes the
    /// document's current stitch and all of them its selected stitches; 0 outside stitch editing.
    virtual int ClearStitchSelection(COru4DocInterface* document, const CRect2D& rect);
    /// Empties the document's stitch selection where the object has stitches of its own to select; answers an
    /// edit code, 0 when nothing was emptied. The base keeps no such selection and answers 0.
    virtual int GetMachineFormat(COru4DocInterface* /*document*/) { return 0; }
    /// Adds to the context's selection what of the object lies in the region (a lasso's loop, in design units),
    /// without emptying the selection first; answers an edit code, 0 when the object selects nothing this way.
    virtual int SelectInRegion(EditContext& context, const CRegion2D& region);
    /// Runs an interactive outline input on the object from a press at the position, such as a further contour
    /// of a shape; answers whether the object took one. The base takes none.
    virtual int HitTestEdge(CEditView& view, COru4ViewInterface* viewInterface, const CPoint2D& position, int mode);

    // Digitizing: the tools turn mouse and key events into these steps. A null list means the main list.
    /// What a click answers when it placed the object's last point: the input is complete.
    static constexpr int kDigitizeComplete = 200;
    /// Switches the point input between classic (0) and Bezier (1) form, converting the point lists; a single
    /// line loses its direction points, which are paired afresh on its next rail build.
    virtual void SetDigitizingMode(int mode, double tolerance, int recompute);
    /// Fits Bezier curves within the tolerance through the curve points of every point list, which then carry
    /// handles, and takes the point mode (1, Bezier). A list whose points carry handles already stays as it is.
    virtual void FitCurves(int pointMode, double tolerance);
    /// Puts the points in Bezier form as an archive keeps them. This is no edit: direction points stay.
    void TakeCurveFormForArchive();
    /// A single line's direction points go; they are paired afresh when its rails are next built.
    void DiscardLineDirectionPoints();
    /// What the 3-D view shows of the input in progress: the edge tracer's state, the freehand trail, or
    /// else the entry and exit marks.
    virtual void DrawDigitizeState3d(COutlineDrawParams& params);
    virtual int DigitizeCommand(int command, int value1, int value2);
    /// Lets the outline follow a picture's edges while it is digitised (null: plain input); not owned.
    void SetEdgeTracer(CEdgeSnapTracer* tracer) { m_pEdgeDetector = tracer; }
    CEdgeSnapTracer* GetEdgeTracer() const { return m_pEdgeDetector; }
    virtual int DigitizeAddPoint(const CPoint2D& position, DigitizePointList* list);
    /// What a move answers while the outline follows a picture's edges and a part of the path that stayed put
    /// was fixed by itself: the view then draws the trace afresh.
    static constexpr int kTraceSegmentFixed = 50;
    virtual int DigitizeMovePoint(const CPoint2D& position, int dragging, DigitizePointList* list);
    /// The last point fixed while the object is digitised: the one before the list's floating tail, or none when
    /// the tail starts a sub-outline or nothing lies before it. Kinds that digitise into lists of their own answer
    /// from the list the next segment starts on.
    virtual const DigitizePoint* GetLastFixedPoint(const DigitizePointList* list) const;
    virtual int DigitizeSetLastPoint(const CPoint2D& position, short kind, DigitizePointList* list);
    virtual int DigitizeClick(const CPoint2D& position, int clickKind, int bezier, int zoom, DigitizePointList* list,
        DigitizePointList* target);
    /// Ends the input; 0 when it is not valid, after telling the user through the view when there is one. `ctrl`
    /// is 1 when Ctrl was held at Enter; the base ignores it.
    virtual int DigitizeComplete(COru4ViewInterface* view, int zoom, DigitizePointList* list, int ctrl, int close);
    /// Adds a point to a Bezier chain that arrives as a flat sequence, handles as points of their own.
    void AddPointToList(DigitizePointList& list, std::unique_ptr<DigitizePoint> point, bool merge);
    /// Turns a freehand trail into points about `spacing` apart, fitted with Bezier curves.
    int ConvertFreehandPoints(double spacing, DigitizePointList& list, std::vector<CPoint2D>& trail);
    /// The rubber band shown while the mouse moves during Bezier input, drawn twice to erase it on a surface in an
    /// inverting raster mode; answers 1 when something was drawn.
    int DrawDigitizePreview(DigitizePointList* list, Surface& surface, double mouseX, double mouseY, int zoom);
    /// The points given so far while the object is digitised, joined in order, and the line on to the cursor (or
    /// the freehand stroke drawn so far); positions are design points scaled by the zoom percentage. Objects with
    /// several lists draw each.
    virtual void DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoom);
    /// Draws the path that the edge tracer found so far, in place of the points while they are traced.
    void DrawEdgeTrace(Surface& surface, int zoom) const;
    /// How many real points the object's outlines hold; the object kinds count them.
    virtual int GetOutlineCount(int flags);
    /// Recomputes the wireframe after the points changed by the offset; the object kinds do the work.
    virtual void CalcWireframeAt(const CPoint2D& offset, int mode);

    // Point editing: moving points and handles keeps the curves smooth
    virtual void OffsetPoint(DigitizePoint* point, double dx, double dy);
    /// Chooses the handles shown for the point being edited (the last of the selection of the draw parameters),
    /// or, given a point, hides the shown ones.
    virtual int UpdateActiveHandles(
        COutlineDrawParams* params, DigitizePoint* given, int drawMode, DigitizePointList* list);
    /// Brings curves up to date after handles were dragged or arc points changed.
    virtual void RecalcOutlineCurves();
    /// Turns the curve points of a column's rails into arc points, splits long arcs with further arc points
    /// (each with a partner on the other rail) and then gives every arc point the handles of its arc. True when
    /// a rail had a curve point.
    bool ConvertRailCurves();
    /// Reshapes the neighbours of a point that is about to be deleted, so the curve keeps its course.
    int PrepareCurveForRemoval(DigitizePointList& list, DigitizePoint* point);
    int DeletePoints(DigitizePointList& list, const std::vector<DigitizePoint*>& selection);
    /// Discards the points kept from the other input mode.
    void ClearCurveLists();

    // Text forms of the keyed archive
    /// Storing appends the list's path text to `text`; reading appends the points parsed from it to the list.
    int PathText(bool storing, DigitizePointList& list, std::string& text, bool writeClose);

    // Stitches
    StitchArray& Stitches() { return m_stitches; }
    const StitchArray& Stitches() const { return m_stitches; }
    StitchArray& TieInStitches() { return m_tieInStitches; }
    StitchArray& TieOffStitches() { return m_tieOffStitches; }
    virtual int GetStitchCount() const;
    virtual CExpandedPoint* GetStitch(int index);
    CStitchParam& StitchParam() { return m_stitchParam; }
    const CStitchParam& StitchParam() const { return m_stitchParam; }

    // Parameter groups
    /// Adds the names of the parameter groups that apply to the object; the main group also to `primary`.
    virtual void CollectParamNames(std::set<std::string>& all, std::set<std::string>* primary);
    /// Adds the custom tie patterns that the object uses.
    virtual void CollectSubParams(std::vector<CustomPatternRef>& references);
    /// The fill type that the object's stitch kind stands for in a style record.
    int StyleFillType() const;

    // The style record
    /// The object's style record: style names, the fill engine's stitch parameters and the optional
    /// sub-records. It is made on first use and kept in step with the object by `GetParamsRecord`.
    CStyleDefaults& Style();
    const CStyleDefaults& Style() const;
    /// Exchanges the object's parameters with a style record: object to style when `toStyle` is set, else
    /// style to object; `skipColors` leaves the colours out.
    virtual void GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors);
    /// Applies a style to the object. Modes other than 0 and 10 first take every parameter of the style;
    /// mode 0 applies the object's group and regenerates, mode 10 applies it without regenerating.
    virtual void SetParamsFromStyle(CStyleDefaults* style, int mode);
    /// Applies a style's "General" group to the object and, for columns, fills and outline groups whose fill is
    /// a satin or a plain fill (or chosen by width), its "Fill" group with the matching automatic fill; the
    /// object then takes the name of the style and waits for regeneration, unless its stitches were edited by hand.
    virtual void ApplyAdvancedParams(const CStyleDefaults& style);
    /// Brings the object's stitch type into line with its parameters; the base has nothing to check.
    virtual void ValidateStitchType() { }
    /// Gives a new object the defaults' style record: its own record becomes a copy of that style with the
    /// object's values written into it. The object keeps the values its constructor took, and the colour:
    /// a new object sews in the palette's current colour, whatever colour the style was saved with.
    void AdoptDefaultStyle(const CStyleDefaults& style);
    /// The keyed "Style" element: the record's properties of the given group, with the object's own values
    /// going into the record first when storing and coming back from it after loading.
    void SerializeStyleElement(CXArchive& ar, const std::string& group);
    /// The parameter group of the style record that stands for the object: "Walk" for runs, "Fill" for
    /// columns and groups, "Lettering" for lettering, else the kind name.
    std::string StyleGroupName() const;

    // Colours
    virtual int SetColorInfo(const CColorInfo* info, int number);
    virtual int ApplyColorInfo(CColorInfo* out, int number);
    virtual CColorInfo* GetColorInfo(int number);
    virtual CColorInfo GetColorInfoCopy() const;
    virtual CColorInfo GetLastColorInfo() const;
    virtual int GetColorCount() const;
    virtual int GetColorOverride() const;
    virtual void InitColorCount();
    virtual void ResetColorCount();
    virtual void CollectColorSequence(ColorSequenceArray& sequence, int mode, int ignored, int flags);
    virtual int SelectByColor(const CColorInfo& color, int action, OutlineList& list);
    virtual void FindColorIndex(int block, int hide);
    virtual int IsColorUsed(int number) const;
    virtual void SetColorUsed(int number, int used);
    virtual int MergeColorInfo(CColorInfo& running);
    int CountUsedColors() const;
    /// For decorative and sequin fills with a fill outline: a non-zero direction takes the pattern's scale,
    /// height and angle from the outline's pattern frame into the style's record; zero sizes the pattern to the
    /// record's wanted spacings and lays the frame out to the record's scale and height. The first value is
    /// not used.
    void UpdateFillOutlineParams(int unused, int fromFrame);
    bool IsColorBlockVisible(int block) const;
    std::vector<CColorInfo>& ExtraColors() { return m_extraColors; }

    // Geometry and measures
    virtual double DistanceToPoint(const CPoint2D& position);
    virtual CPoint2D GetCenter();
    virtual CPoint2D GetOutlineCentroid(double* width);
    /// The stitch effect that the object's direction walks describe for the effect kind (1 and 2 between two
    /// walks, 3 and 4 round a radial one), making or fitting the walks the kind needs; kind 0 removes them. The
    /// caller owns the answer; null when there is no effect.
    std::unique_ptr<CSGTransformation> GetDirectionTransformation(int kind);
    virtual double GetColumnWidthAt(double position);
    virtual double GetColumnLength();
    /// Fills the rectangle with the object's bounds; answers 0 when the object has none.
    virtual int GetBoundingRect(CRect2D& rect, int flags);
    /// The rectangle in which the view finds the object's marks: the bounds, widened when they are flat. Kinds
    /// whose marks reach the object sewn before it take that object from the document (null: none).
    virtual int GetBoundingRectQuick(CRect2D& rect, COru4DocInterface* /*document*/)
    {
        return GetBoundingRect(rect, 1);
    }
    /// Marks the cached bounding rectangle current or stale; a stale one is measured again when next asked for.
    virtual void SetBoundsValid(int valid);
    int IsBoundsValid() const { return m_bBoundsValid; }
    /// Whether the position lies on the object: in its bounds and, when it has a region, in that region.
    virtual int HitTestPoint(const CPoint2D& position);
    /// The quick rectangle of the stitch objects: the full bounding rectangle, reaching to the last stitch of the
    /// object sewn before this one in the document (with room for its mark), then widened by 10.
    int GetStitchObjectQuickRect(CRect2D& rect, const COru4DocInterface* document);
    /// The area a press must fall in to hit the object, within its bounding rectangle; none where the rectangle
    /// alone decides.
    virtual std::unique_ptr<CRegion2D> CreateRegion() const;

    // Sewing sequence: stitch generation, trims, ties and the stitch output of one object
    /// Regenerates the object's stitches through the object stitch generator, while generation is on.
    virtual void GenerateStitches(int mode);
    /// Whether GenerateStitches reads and writes this object alone, so that it may run on a worker thread beside
    /// the generation of other such objects; its messages then go to the prompts of that thread.
    virtual bool GeneratesAlone() const { return false; }
    /// Whether a trim is needed between the previous object and this one; marks the tie requests it implies.
    virtual int InsertTrim(COutlines* previous);
    /// Rebuilds this object's tie-in and the previous object's tie-off as their connection asks.
    virtual int UpdateTies(COutlines* previous, int force);
    /// Rebuilds the tie-off of the last object of a design.
    virtual void UpdateTieOff(int force);
    /// Empties and rebuilds the tie-in (atStart set) or the tie-off.
    virtual void GenerateTie(int atStart);
    /// The tie geometry of a column-like object at one end; false for other objects.
    virtual bool CalcCurveSegment(bool atStart, TieEndGeometry& geometry);
    virtual IntPoint GetFirstStitchPoint() const;
    virtual IntPoint GetLastStitchPoint() const;
    virtual IntPoint GetFirstOutputPoint() const;
    virtual IntPoint GetLastOutputPoint() const;
    /// The stitch at an index of the output sequence, and the array it lies in (`StitchPart`).
    CExpandedPoint* GetStitchAndPart(int index, int* part);
    virtual int IndexOfStitch(const CExpandedPoint* stitch, const StitchArray& array) const;
    virtual int GetStitchFunction(int index);
    virtual int ClampStitchIndex(const CExpandedPoint* stitch) const;
    /// The stitch form of condensed output: the object's stitches between a jump and a normal-stitch record.
    virtual int EmitCondensedOutput(CondensedList& list);
    virtual int EmitCondensedFunction(CondensedList& list);
    /// The outline form of condensed output: the digitised points and function records from which the object can
    /// be built again. Answers 0, writing nothing, for kinds that have no outline form.
    virtual int GetColumnOutline(CondensedList& list);
    /// What a condensed file carries for the object: its outline form, or its stitches when it has none.
    int AppendCondensedRecords(CondensedList& list);
    /// Condensed form of one tie array.
    void AppendCondensedStitches(CondensedList& list, bool tieIn) const;
    virtual void WriteExpanded(CExpandedSave& saver, int withTies);
    /// Feeds the object's output to the expanded-stitch filter: connector, tie-in, stitches, tie-off.
    virtual int AddToFilter(CExpandedFilter& filter);
    virtual void AddToColorSequence(CStatusInfo& statistics);
    virtual void AppendStitches(StitchArray& out);
    /// Adds the object's stitches to the total and to the counter of its stitch category; the base adds nothing.
    virtual void AddStitchCounts(const StitchCounters& counters);
    /// Selects the stitches lying in a rectangle while the document edits stitches.
    virtual int SelectStitchesInRect(COru4DocInterface* document, const CRect2D& rect);
    /// The extent of the stitches, each passed through the transformation when one is given.
    virtual int GetTransformedStitchRect(CRect2D& rect, const CGeneralTransformation* transformation);
    virtual COutlines* GetLastChild() const;
    virtual int GetEditFlags() const;
    virtual int HasEditFlags() const;
    virtual int IsEditable() const;
    virtual int IsDecorativeMode1() const;
    int GetEditingStitches() const { return m_nEditingStitches; }
    void SetEditingStitches(int mode) { m_nEditingStitches = mode; }
    /// The connecting run that leads into this object, or null.
    COutlines* GetConnector() const { return m_pConnector.get(); }
    void SetConnector(std::unique_ptr<COutlines> connector);
    /// A deep copy made through the class archive.
    std::unique_ptr<COutlines> Clone() const;

    // As a member of a decorative record's pattern
    void RegenerateAsPattern() override;
    std::vector<CPoint2D> PatternStitchPoints() const override;
    std::optional<CPoint2D> PatternEndPoint() const override;
    bool PatternBounds(CRect2D& rect) override;
    void TransformAsPattern(const CAffineTransformation& transformation) override;
    int PatternObjectType() const override { return ObjectType(); }
    std::unique_ptr<CObject> ClonePatternObject() const override;
    /// Takes the source's stitch parameters, visibility, lock and tie settings; fill outlines take their own share.
    virtual void CopyParamsFrom(const COutlines& source);
    /// Takes the source's view switches, tie, trim and lock settings and stitch flags, and with those flags its
    /// effects; kinds with settings of their own take those as well.
    virtual void CopySettingsFrom(const COutlines& source);

    // Point lists while digitising and editing
    /// Whether the list holds several outlines, each starting with a start of a further outline.
    virtual int IsOwnPointList(const DigitizePointList* list) const;
    /// The neighbours of a point of the list, wrapping round a closed outline; the point may be replaced by
    /// the point that stands for it (the last point of its outline). Answers 0 when the list lacks the point.
    int GetNeighbourPoints(const DigitizePointList& list, DigitizePoint*& point, DigitizePoint** previous,
        DigitizePoint** next, int* previousIndex, int* nextIndex, int* ownIndex);
    /// Converts a closed point list, or a pair of rails, between the explicit form (a copy of the first
    /// point ends the list; modes 1 and 3) and the implicit form (the closed flag alone; other modes). The
    /// flags record what the explicit form changed so that the implicit form undoes it; modes 2 and 4 keep
    /// the removed points alive, mode 0 destroys them. Answers 0 when an implicit conversion finds the list
    /// open.
    virtual int SplitAtPoint(DigitizePointList* list, DigitizePointList* second, int mode, int* flags);
    /// Closes the object's outline lists (close set) or opens them again; flags remember where the
    /// closing point went.
    void ClosePointList(bool close, int* flags, bool withHandles);
    /// One step back while digitising: a pending outgoing handle goes first, then the last point.
    virtual int DigitizeStepBack(DigitizePointList* list, DigitizePointList* outList);
    int RemoveLastPoint(DigitizePointList* list);
    void ResetPoints();
    virtual void GetPointIdList(std::vector<DigitizePoint*>& list) const;
    /// Drops a handle left over at the end of the main point list.
    virtual void ReduceOutlinePoints();
    /// Removes the list's last point when it is a curve handle.
    static void DropTrailingHandle(DigitizePointList& list);
    /// Closes the last outline of a list, smoothly when asked; answers 1 when it closed it.
    int CloseOutline(DigitizePointList& list, bool smooth);
    /// After a point's kind changed, gives a smooth node its handles and keeps them on one line.
    virtual int UpdateNodeHandles(DigitizePoint* point, int oldKind, DigitizePointList* list);
    /// Places the previous object's exit point and this object's entry point where the two come closest.
    int ConnectEntryExit(COutlines* previous);
    /// Stores or loads a point list with its handles inside the named element, as vector objects keep it.
    static int ExchangePointList(
        CXArchive& ar, const std::string& element, COutlines* handleOwner, DigitizePointList& list);

    // Regeneration and naming
    /// Marks the object for regeneration at the next idle step: level 2 for lettering, 1 otherwise.
    int MarkForRegeneration();
    void RegenerateNow();
    int GetRegenerationLevel() const { return m_nRegenerationLevel; }
    /// Whether drawing shows the colour step: not for hidden objects, missing steps or excluded colours.
    bool IsColorShown(int number) const;
    static void ClearNameIndexes(const OutlineList& objects);
    /// Fills the tree branch under the parent with an item for each point of the list, reusing the items it
    /// already has, and adds the branches of the object's fill outline and its objects. The items of selected
    /// points are added to `selectedItems`; answers 1 when there was one. Side items carry the caller as data.
    int FillPointTree(const DigitizePointList& points, ObjectTreeControl& tree, void* parent,
        const std::vector<DigitizePoint*>& selected, std::vector<void*>& selectedItems, const void* caller);
    /// Moves the current stitch of stitch editing along the stitches; answers whether it changed.
    static int SelectStitchStep(const std::vector<CExpandedPoint*>& stitches, std::vector<CExpandedPoint*>& current,
        int steps, bool forward, COru4ViewInterface* view = nullptr);
    /// Moves the point selection a number of places along the list (towards its end when `forward`), from the last
    /// selected point or, with none, from the end it starts at; the walk stops at the list's end. The selection
    /// then holds the point reached alone, unless the object is locked. Answers whether anything changed.
    bool StepSelection(
        const std::vector<DigitizePoint*>& list, std::vector<DigitizePoint*>& selection, int count, bool forward) const;
    /// Moves the object selection one step along the candidates: to the neighbour of the selection's first object,
    /// or, when that is not among them, to the selection's last object while the selection holds several. The view,
    /// when given, draws the old last object unselected first. Answers 1 when the selection changed.
    static int StepSelection(
        OutlineList& selection, const OutlineList& candidates, bool forward, COru4ViewInterface* view = nullptr);
    /// Steps the current stitch one stitch along the object's stitches; answers whether it changed.
    int StepStitchSelection(std::vector<CExpandedPoint*>& current, bool forward, COru4ViewInterface* view = nullptr);
    /// A straight line dragged from the position becomes a direction line attached to the object.
    int AddDirectionLine(CEditView& view, const CPoint2D& position);
    /// The point of the main list under the position, by the point editor's hit test.
    DigitizePoint* MainPointUnder(EditContext& context, const CPoint2D& position);
    /// The rectangle widened so that the markers of the points and of the selected points fit in it.
    CRect2D ExtendRectByPoints(const std::vector<DigitizePoint*>& points, CRect2D rect) const;
    /// Marks the last stitch with an open cross while the object is not highlighted.
    virtual void DrawStitchSymbols(COutlineDrawParams& params);
    /// Marks the current stitch with the stitch cursor while the object is highlighted and the document has
    /// exactly one current stitch.
    virtual void DrawBitmapsAtPoints(COutlineDrawParams& params);

    // Place in the object tree and the colour sequence of a design
    virtual int CountColorChanges(CColorInfo& running) const;
    /// Colour changes the object holds itself: 0 for a plain object.
    int CountOwnColorChanges() const;
    virtual int ReplaceColor(const CColorInfo& oldColor, const CColorInfo& newColor, int matchIndex);
    virtual const CNeedlePattern* GetNeedlePattern(int number) const;
    virtual int GetNeedlePatternData(int number) const;
    virtual int SetNeedlePattern(const CNeedlePattern* pattern, int number);
    virtual void EnsureNeedlePattern(int length, int number);
    virtual void ClearColors();
    /// Takes the object's colours from a colour cursor, one palette step per colour step.
    virtual int AssignColorsFromCursor(CColorDrawParams& cursor);
    std::string GetNumberText() const;
    std::string GetTreeTitle(CXObject* context) override;
    virtual std::string GetTreeTitle(const CXObject* previous) const;
    virtual std::string GetStyleKey() const;
    /// Names the object after a built-in text: the part after its first line break.
    void SetNameFromResource(int textId);
    /// The keyed shadow elements: whether the object is a shadow and its shadow settings. True when it has either.
    bool SerializeShadow(CXArchive& ar);
    /// Takes the shadow settings and the shadow state; a column, fill or lettering names itself a shadow.
    void MatchLetterParams(std::unique_ptr<CShadowParams> params, int shadowLink);
    /// A column, fill or lettering that is a shadow says so after the name it was just given.
    void MarkNameAsShadow();
    /// Takes a copy of the source's shadow settings and its shadow state, for an object that stands in its place.
    void TakeShadowOf(const COutlines& source);
    const CShadowParams* GetShadowParams() const { return m_pShadowParams.get(); }

    // Container services that the design overrides
    virtual int RegenerateDesign();
    virtual int CollectLinkedObject(OutlineList& list);
    virtual int ContainsDesign(const COutlines* design) const;
    virtual int IsSameOrOwner(const COutlines* object) const;
    virtual COutlines* FindObjectByNumber(int number, int sequence);
    virtual int FindInTree(
        const COutlines* object, std::vector<std::unique_ptr<COutlines>>** list, int& counter, bool byIndex);
    virtual int UngroupContaining(COutlines* object);
    virtual int RemoveObjects(
        OutlineList& remove, int* firstPosition, std::vector<std::unique_ptr<COutlines>>* removed);
    virtual int CollectFollowingSameColor(const COutlines* object, OutlineList& list);
    virtual void LinkToObject(int value, COutlines* next);
    virtual int DeleteSelectedPoints(int mode);
    /// Deletes what the editor has selected in the object: the points in `selection` or, in the document's stitch
    /// editing, its selected stitches. Answers 1 when anything was deleted; kinds without point deletion answer 0.
    virtual int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection);
    virtual void SetDefaultEntryExit(int flag);
    virtual std::unique_ptr<COutlines> ConvertLegacy(const CPrjDefaults* defaults, int mode);
    /// The object in the form that older program versions keep it in, for a class they do not know; null when the
    /// object has no such form.
    virtual std::unique_ptr<COutlines> ConvertToLegacyFill() const;
    virtual std::unique_ptr<COutlines> CreateRunEquivalent();
    /// Appends the object as vector art to `created`; 0 for an object that has no vector form.
    virtual int ConvertToVectorObjects(std::vector<std::unique_ptr<COutlines>>& created);
    /// Writes the object as vector art to the path target instead; the writer's answer, 0 for an object that has
    /// no vector form.
    virtual int ConvertToVectorObjects(const OutlinePathTarget& target);
    /// Exports the object's outline paths to a vector drawing: a colour change starts another colour group,
    /// other objects write their vector art. Answers 1.
    virtual int CollectMachineFunctions(CVectorExporter& exporter);
    /// Split Element: cuts the object at the selected points. The result names the object itself when it was only
    /// opened, the new object that holds the second part when it was cut in two, and nothing when it cannot be
    /// split there (a kind that splits tells the user why). Kinds that cannot be split answer nothing.
    virtual SplitResult SplitAtSelection(std::vector<DigitizePoint*>& selection);

    // Geometry of the object as a whole
    /// Evaluates a point list into its wireframe: every curve becomes short straight pieces (kind 6), and the
    /// points of selected parts get the selection offset. `fine` doubles the curve resolution.
    virtual void CalcWireframePoints(const DigitizePointList& list, DigitizePtArray& out, double resolution, bool fine);
    /// The box of the selected part of the last wireframe calculated (x left to right, y bottom to top).
    const CRect2D& GetSelectionRect() const { return m_selectionRect; }
    virtual void CalcVectorBounds();
    /// Draws the object as part of a whole design; a plain object draws itself.
    virtual int DrawDesign(COutlineDrawParams& params);
    /// Draws the marks of the object's entry and exit points.
    virtual void DrawEntryExitMarks(COutlineDrawParams& params, int value, int all);
    /// Steps the colour cursor of a stitch-list conversion as the object asks; answers 0.
    virtual int ConvertToStitchList(COutlineDrawParams& context);
    /// Draws a wireframe and the markers of its point list; the transformation, when given, places both.
    virtual void DrawWireframe(const DigitizePointList& list, const DigitizePtArray& wireframe,
        COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation);
    /// Inverts the outline of the object's rectangle, to mark it while it is dragged.
    virtual void DrawXorOutline(COutlineDrawParams& params);
    /// Draws the visible handles of the list's nodes with the lines that join them to their nodes, inverting on a
    /// surface so that drawing them again takes them away.
    void DrawHandles(COutlineDrawParams& params, const DigitizePointList& list,
        const CGeneralTransformation* transformation, const void* caller);
    /// Whether the point is one of the handles shown for editing.
    virtual int ContainsPoint(const COutlineDrawParams& params, const DigitizePoint* point) const;
    /// The digitising rubber band of a curve input: the pending freehand run from the last point, or the line from
    /// the anchor to the cursor and the preview of the curve that the last handle starts; 1 when it drew anything.
    int DrawRubberBand(const DigitizePointList* list, Surface& surface, int zoom);
    /// The bounds of the object together with its linked objects, normalised; 0 when none has bounds.
    virtual int GetFullBoundingRect(CRect2D& rect);
    virtual int GetInvalidateRect(CRect2D& rect);
    /// Stores the device rectangle that the view invalidates before the object is drawn again, at a zoom
    /// percentage on the surface's mapping; a small object gets about 80 logical units, a sub-selection
    /// only its selected outlines. `margin` widens it for thick drawing. Answers 0 without bounds.
    virtual int GetInvalidateRect(const Surface& surface, int zoom, int margin);
    /// The device rectangle stored by the last `GetInvalidateRect`, the extra width for thick pens, and
    /// the objects whose rectangles the view invalidates.
    const SurfaceRect& GetDeviceRect() const { return m_deviceRect; }
    double GetPenMargin() const { return m_dPenMargin; }
    const std::vector<COutlines*>& GetInvalidateList() const { return m_invalidateList; }
    /// Stores the device rectangle that the decorations whose handles are among `sources` cover, at a zoom
    /// percentage on the surface's mapping; answers 0 when none of them is found.
    virtual int GetDrawRect(const Surface& surface, int zoom, const std::vector<DigitizePoint*>& sources, int margin);
    /// The device rectangle that the drawing of the pass's selected points covers: each point with its two
    /// neighbours and their shown handles, a small square each, widened by the point markers' size. Answers 0
    /// when no selected point belongs to the object.
    virtual int GetPointsRect(SurfaceRect& rect, const COutlineDrawParams& params);
    /// The handle of the last decoration that `GetDrawRect` found.
    const DigitizePoint* GetLastDrawSource() const { return m_pLastDrawSource; }
    virtual void Transform(const CGeneralTransformation& transformation, int pointsOnly);
    virtual void Move(double dx, double dy);
    virtual void MirrorAt(double x);
    /// Rotates by the angle in radians about the centre, or about the centre of the bounding rectangle.
    virtual void Rotate(double angle, const CPoint2D* centre);
    virtual void Scale(double xFactor, double yFactor, const CPoint2D* centre);
    /// Transforms the generated output: the stitch arrays, unless the stitches are to stay in place.
    virtual void TransformParts(const CGeneralTransformation& transformation);
    /// Whether `Transform` carries the object's stitches along itself, so that a move, turn or mirror does not
    /// transform its hand-edited stitches a second time.
    virtual bool TransformsItsStitches() const { return false; }
    virtual void FitToRect(const CRect2D& target, const CRect2D& source, int mode);
    virtual void ApplyTrackerChange(const CRect2D& oldRect, const CRect2D& newRect, int moveOnly, int mode);
    /// The tracker change given in device pixels of the surface at a zoom percentage: a frame of the same size
    /// moves the object, any other fits it from `newRect` into `oldRect`.
    virtual void ApplyTrackerChangeInView(
        const Surface& surface, const SurfaceRect& oldRect, const SurfaceRect& newRect, int zoom, int mode);
    static void ReflectPoint(const MirrorDescription& mirror, CPoint2D& point);
    /// Bends the object's points between the envelope's rails, or back onto its bounds.
    virtual void ApplyDistortion(const DistortionEnvelope& envelope);

    // The editing protocol: while the object is edited the view hands it each mouse step, and the object asks
    // its point editor, its fill-outline tree, its attached and its linked objects in turn. The answers are the
    // codes of `EditResult`.
    COutlineEdit* PointEditor() const { return m_pPointEditor.get(); }
    /// Where the mark of one of the object's points is shown, and so where it is pressed and taken by a band.
    CPoint2D ShownPointAt(const DigitizePoint& point) const;
    COutlineEdit* GetOutlineEdit() const { return m_pPointEditor.get(); }
    // What the point editor keeps for the editing tools; without an editor nothing is kept and 0 or null answered.
    /// Empties the points the pass has selected for editing.
    virtual void ClearEditSelection(COutlineDrawParams& params);
    virtual void SetEditValue(int value);
    virtual int GetEditValue() const;
    virtual void SetEditHandler(EditHook handler);
    virtual EditHook GetEditHandler() const;
    virtual void SetEditCallback(EditHook callback);
    virtual EditHook GetEditCallback() const;
    /// The point editor's hit test at the position; 0 without an editor.
    virtual int EditHitTest(EditContext& context, const CPoint2D& position, int mode, bool skipHandles);
    /// The letter the object edits now; its point editor is told as well.
    virtual void SetLetter(COutlines* letter);
    COutlines* GetLetter() const { return m_pLetter; }
    /// Two words of the interactive editing, cleared when an edit is cancelled.
    void SetEditWordA(int value) { m_nEditWordA = value; }
    int GetEditWordA() const { return m_nEditWordA; }
    void SetEditWordB(int value) { m_nEditWordB = value; }
    int GetEditWordB() const { return m_nEditWordB; }
    /// Locks or unlocks the object; answers the value.
    int SetLocked(int locked);
    int IsLocked() const { return m_bLocked; }
    /// A press: which part of the object it would edit.
    virtual int EditBeginAt(const CPoint2D& position, EditContext& context);
    /// The press (mode 2 the left, 3 the right button): hit-tests the object's points, handles and parts at the
    /// position and drags, inserts or selects what it hit; 0 when the press is left to the tracker.
    virtual int HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b);
    /// The release test at a position; mode 0 only classifies, mode 2 toggles the point under it.
    virtual int EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a);
    /// The pointer resting over the object.
    virtual int EditQueryAt(EditContext& context, const CPoint2D& position);
    /// The view's click on the object at a position while it digitises into it, with the view's action code
    /// (3 the right button). The base is the selection test: whether the position hits the object. Objects that
    /// take elements digitised into them answer non-zero when the view is to record a change.
    virtual int HitTestObject(
        EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position, int action, int flag);
    /// Digitises the object's points with the mouse from the position (the input loop of `COutlineCreate`, in
    /// the digitizing mode given); non-zero when the input was completed, 0 when it was cancelled.
    virtual int BeginCreateAt(CEditView& view, COru4ViewInterface* viewInterface, const CPoint2D& position, int mode);
    /// Continues the outline from its point under the position (or from `from`) with a run digitised there:
    /// before its first point, or after the point in place of those that followed it. In the view's direction
    /// input a dragged line becomes an attached direction line instead. Non-zero when the object changed.
    virtual int ExtendOutline(EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position,
        int mode, DigitizePoint* from);
    /// The object takes over a digitised point and appends it to its outline; the base keeps no such points.
    virtual void AddManualPoint(const DigitizePoint& point);
    /// Hands the point to `AddManualPoint` and gives the object's new point copies of the handles; answers that
    /// point, or null when the object kept none.
    DigitizePoint* AddManualPointWithHandles(
        const DigitizePoint& point, const DigitizePoint* in, const DigitizePoint* out);
    /// With `doIt`, takes the other object's main points as a further outline of its own, each with copies of its
    /// handles, and leaves the other object without them; the fill outline then closes as the defaults ask, and a
    /// column gives its fill outline the parameters of the defaults' style. Answers 1.
    int TakeOverPoints(COutlines& other, bool doIt, const CPrjDefaults* defaults);
    /// Handles of a frame that the object shows over its points; its point editor grabs them after the points.
    virtual std::vector<DigitizePoint*> EditFrameHandles() { return {}; }
    /// The objects attached to the object's points that editing asks, in list order (they are asked from the last).
    virtual OutlineList EditAttachedObjects();
    /// The attached objects' press answers, from the last: the first that is not 0.
    virtual int HitTestAttached(const CPoint2D& position, EditContext& context);
    virtual int ForwardEditToAttached(EditContext& context, const CPoint2D& position, int mode, int a, int b);
    virtual int ForwardEditEndToAttached(EditContext& context, const CPoint2D& position, int mode, int a);
    virtual int ForwardEditQueryToAttached(EditContext& context, const CPoint2D& position);
    /// Deletes the selected points of the attached objects; one whose first or last point is selected goes whole.
    /// Answers 0 without selected points.
    virtual int DeleteSelectedInAttached(std::vector<DigitizePoint*>& selection);
    /// Moves a point of the object by an offset while it is dragged; the base moves it as `OffsetPoint` does.
    virtual int AddPointAt(DigitizePoint* point, double dx, double dy);
    /// The object whose point or handle lists hold the point: a part of this object, this object, or null.
    virtual COutlines* FindChildContaining(const DigitizePoint* point);
    /// Makes the embedded objects of the fill-outline tree again, then the object's own stitches.
    virtual void RegenerateEmbeddedObjects();
    /// The object's wireframe from its points (at the origin, mode 4), then its stitches.
    void Regenerate();
    /// Whether the object's outline may be changed now. Stitches edited by hand are given up first, after the
    /// user agreed unless the warning is switched off; 0 when the user declined.
    virtual int HasEditableOutline(bool askAttached);
    /// Whether changing the outline now would ask the user first: the object has stitches edited by hand, is not
    /// locked, and the warning is on.
    bool AsksBeforeOutlineChange() const;

    // Fill outlines: the tree of outlines that an object carries (the complex fill its outline and holes, other
    // objects their split outlines), and the outlines selected inside the object.
    /// Starts a new outline: a hole under the selected outline or the root, or the root itself when there is none.
    virtual void CreateFillOutline();
    /// Attaches a digitised outline to the tree, or makes it the root of a complex fill. Answers 0 when the outline
    /// was not taken; it then stays with the caller.
    virtual int PrepareFillOutline(std::unique_ptr<CCmplxFillOutline>& outline);
    /// Takes a newly digitised element into this object: the object decides what `source`'s points become (a hole,
    /// a split, a direction or splice line) by the element kind, and empties `source`'s point list. `flag` asks
    /// for outlines of other kinds too; `defaults` may be null; `zoom` is the view's zoom in percent. The base
    /// object takes nothing and answers 0.
    virtual int FindNearestPoint(COutlines& source, int flag, const CPrjDefaults* defaults, int elementKind, int zoom);
    virtual int GetFillOutlineState();
    virtual void SetFillOutlineMode(int mode);
    virtual int GetFillOutlineKind() const;
    /// Finishes the outline being digitised; with defaults asking for holes, other objects make it a split.
    virtual void DrawFillOutline(int mode, const CPrjDefaults* defaults, int closeMode);
    /// Adds an outline of the tree to the sub-selection: a child of a group of splits selects its group.
    virtual void SelectSubOutline(CCmplxFillOutline* outline);
    /// Rebuilds the letters of the sub-selection from the embedded lettering objects.
    virtual void RemoveFromOwner();
    /// The common kind, stitch type and split state of the selected outlines: -2 none seen, -1 mixed (split 2).
    virtual void GetSelectedOutlineProperties(int* kind, int* stitchType, int* splitKind);
    /// Sets the kind, stitch type and split kind of the selected outlines; negative values and split 2 keep theirs.
    virtual void SetSelectedOutlineProperties(int kind, int stitchType, int splitKind);
    /// Removes the selected outlines and letters: 0 nothing selected, 1 outlines removed, 30 letters removed.
    virtual int DeleteSelectedSubOutlines();
    /// Replaces the selected outlines by the objects, scaled into the area the outlines took.
    virtual void ReplaceSelectedOutlines(std::vector<std::unique_ptr<COutlines>>& objects);
    /// Gives the selected outlines a split kind; several outlines become one group of splits.
    virtual void SetSplitTypeOfSelection(int kind);
    // Decorative, sequin and piece output built from the generated stitches
    /// Refreshes the sequin object's positions from the stitches after they changed; nothing without one.
    virtual void UpdateSequinOutput();
    /// The object's stitches made again from the pieces that decorative output built for its root fill outline,
    /// each piece stitched afresh; the stitches stay as they are while the root has no piece list. An object with
    /// a sequin object then refreshes its sequins.
    void CollectPieceStitches();
    /// Readies the fill-outline tree for a stitch generator: the stitch parameters name the root's outline
    /// record, every record gets its parent, its outline points, the two vectors of its tile frame and its
    /// children, and records of parent outlines give their children to their own parents.
    void PrepareOutlineTree();
    /// Hands the list to the object's sequin object, which adds itself for the pierced-sequin tests.
    virtual void UpdateSequinList(std::vector<CSequinObject*>& list);
    CSequinObject* GetSequinObject() const { return m_pSequin.get(); }

    // Decorative and sequin patterns chosen from the pattern library. Lists handed in are copied deeply.
    /// Chooses the object's patterns: with a sequin shape the object turns to sequin mode and `pattern` names
    /// its sequin pattern, without one `pattern` names a decorative pattern. Either may be null.
    void CreateDecorativeParams(const CCustomID* pattern, const CCustomID* sequinShape);
    /// Installs the outlines of a sequin shape; an empty list leaves the object in decorative mode.
    void ApplyDecorativePattern(const std::vector<std::unique_ptr<COutlines>>& shapes);
    /// Builds a new sequin object from copies of a sequin pattern and its shape.
    void CreateSequinObject(const std::vector<std::unique_ptr<COutlines>>& pattern,
        const std::vector<std::unique_ptr<COutlines>>& shapes, int centreOnPath);
    /// Installs copies of the pattern's objects and measures them; answers the pattern height, 0 when empty.
    double CalcDecorativeSpacing(const std::vector<std::unique_ptr<COutlines>>& pattern);
    /// The name of the current pattern: the sequin pattern's in sequin mode, else the decorative pattern's.
    std::string GetDecorativePatternName() const;
    const CCustomID* GetDecorativePatternId() const;
    CDecorativeParams* GetDecorativeParams() const { return m_pDecorativeParams.get(); }
    /// How the object lays out and measured the pattern whose copies its decorative parameters hold; null until
    /// it has laid one out.
    CDecorativePattern* GetDecorativePattern() const { return m_pDecorativePattern.get(); }
    /// Letters of embedded lettering that are selected; plain objects have none.
    virtual void CollectSelectedLetters(OutlineList& letters);
    CCmplxFillOutline* GetRootFillOutline() const { return m_pRootFillOutline.get(); }
    /// The placement the object is shown and sewn under (a letter's, for one); null when it has none.
    const CAffineTransformation* GetTransformation() const { return m_pTransformation; }
    /// Places the object under a transformation that its owner keeps alive (null for none), and the outlines
    /// of its decorative handles with it.
    virtual void SetTransformation(const CAffineTransformation* transformation);
    CCmplxFillOutline* GetCurrentFillOutline() const { return m_pCurrentFillOutline; }

public:
    // Members, in the order the archive and the object kinds rely on. Working members of the subclasses
    // are kept here because the base constructs, copies and frees them.
    int m_nDigitizingState = 0;
    int m_nStitchState = 0;
    int m_bShowTieInOff = 1;
    std::vector<int> m_hiddenBlocks;
    int m_nStoredValue = 0;
    std::unique_ptr<CMeasuredPath> m_pPathCache1;
    std::unique_ptr<CMeasuredPath> m_pPathCache2;
    StitchArray m_stitches;
    std::vector<CExpandedPoint*> m_stitchRefs;
    CPoint2D m_refPoint;
    CPoint2D m_limitPoint{2147483647.0, 2147483647.0};
    int m_nTreeFlag = 0;
    /// Whether the cached bounding rectangle is current; the bounding-rectangle queries measure again when clear.
    int m_bBoundsValid = 0;
    std::vector<CPoint2D> m_workPoints;
    std::vector<DigitizePoint*> m_digitizeList;
    std::vector<DragStruct> m_dragList;
    int m_dragState[4] = {0, 0, 0, 0};
    DigitizePtArray m_outlinePts0;
    DigitizePtArray m_outlinePts1;
    DigitizePtArray m_outlinePts2;
    int m_nStoredIndex = -1;
    int m_nWorkIndex = -1;
    DigitizePointList m_mainPoints;
    DigitizePointList m_rail1Points;
    DigitizePointList m_rail2Points;
    std::vector<DigitizePointList> m_curveLists;
    /// Objects attached to the object's points, such as splice and direction lines; owned, asked from the last.
    std::vector<std::unique_ptr<COutlines>> m_AttachedObjects;
    std::vector<COutlines*> m_attachmentList2;
    int m_nLockFlags = 0;
    int m_nWhenToTie = 0;
    int m_nLockLength = DefaultLockLength;
    int m_nTrimLength = DefaultTrimLength;
    std::map<int, DigitizePoint*> m_pointById;
    std::map<int, COutlines*> m_objectById;
    StitchArray m_tieInStitches;
    StitchArray m_tieOffStitches;
    int m_nWorkA = -1;
    int m_nWorkB = 0;
    int m_bShowWireframeLines = 0;
    int m_bShowWireframePoints = 0;
    int m_bShowExpandedPoints = 0;
    int m_bShowStitches = 1;
    int m_bShowConnectors = 1;
    int m_bShowExitPoints = 1;
    int m_bHidden = 0;
    int m_bLocked = 0;
    /// Set when a style changed the parameters; the next generation of columns, letters and outline groups
    /// reads it.
    int m_bParamsChanged = 0;
    int m_nEditWordA = 0;
    int m_nEditWordB = 0;
    int m_nObjectId = 0;
    /// The identifier that the object's records carried the last time it was exported as artwork; 0 before.
    std::uint32_t m_nExportId = 0;
    /// The object record of the artwork path that the object was imported from; empty for anything else.
    std::string m_strImportRecord;
    int m_bShowSpecialPoints = 1;
    std::string m_strTypeName = "?";
    CStitchParam m_stitchParam;
    CRect2D m_rcWork;
    std::vector<COutlines*> m_letters;
    std::vector<DigitizePoint*> m_pointIds;
    COutlines* m_pLetter = nullptr;
    CColorInfo m_colorInfo;
    std::vector<CColorInfo> m_extraColors;
    std::vector<int> m_colorFlags;
    int m_nTieIndex = NoTieIndex;
    /// Handle records by node identifier, owned.
    std::map<std::uint16_t, std::unique_ptr<BezierStruct>> m_pointObjects;
    /// The node that owns a handle, by the handle's identifier.
    std::map<std::uint16_t, DigitizePoint*> m_pointOwners;
    /// The object that holds this outline as its root fill outline; set when its outlines are handed out for
    /// editing, so that a change to one of them reaches the object. Not owned.
    COutlines* m_pFillOwner = nullptr;
    int m_nNumber = -1;
    int m_nNumberSeq = -1;
    int m_nTreeCacheIndex = -1;
    CTieParams m_tieIn;
    CTieParams m_tieOff;
    int m_nVectWizardState = 0;
    int m_nVectWizardNumber = 0;
    CPoint2D m_vectWizardLabelPos;
    int m_nRebuildKey = 0;
    int m_nSavedColor = -1;
    int m_nColorCount = 0;
    std::vector<std::unique_ptr<CObject>> m_auxList;
    std::vector<DirectionPoints> m_directionPoints;
    int m_bHasDirectionPoints = 0;
    int m_nStoredValue4 = 0;
    int m_bClosed = 0;
    int m_nLegacySize = 0;
    COutlines* m_pLinkedObject = nullptr;
    /// The connecting run that leads into this object; owned.
    std::unique_ptr<COutlines> m_pConnector;
    CRect2D m_selectionRect;
    int m_nRegenerationLevel = 0;
    /// Colour indexes that drawing leaves out.
    std::vector<int> m_excludedColors;
    int m_nEditingStitches = 0;
    int m_bRegenerated = 0;
    int m_nStoredValue5 = 0;
    int m_nStoredValue2 = 0;
    int m_nStoredValue3 = 0;
    int m_nViewState1 = 0;
    int m_nViewState2 = 0;
    int m_nDigitizeRail = -1;
    std::string m_strName;
    int m_nPointSize = DefaultPointSize;
    int m_nGroupNumber = -1;
    int m_bIsShadow = 0;
    std::unique_ptr<CShadowParams> m_pShadowParams;
    /// The edge tracer while a picture is traced; not owned.
    CEdgeSnapTracer* m_pEdgeDetector = nullptr;
    /// Appends the traced path to the main points and empties the trace.
    void TakeTracedPath();
    /// Set when the main point list was read without points of the older curve form.
    int m_bSmoothCurves = 0;
    SurfaceRect m_deviceRect;
    double m_dPenMargin = 0.0;
    std::vector<COutlines*> m_invalidateList;
    const DigitizePoint* m_pLastDrawSource = nullptr;
    /// The object's own effects (custom density profile, random edge); owned, null when it has none.
    std::unique_ptr<CSpecialEffects> m_pEffects;
    /// The style record, made on first use (most objects made while stitches are laid out never need one).
    mutable std::unique_ptr<CStyleDefaults> m_style;
    /// Points taken out of the lists while the object was written for an older version: copies that padded
    /// a rail and closing points. They stay alive while the archive may still refer to their addresses.
    std::vector<std::unique_ptr<DigitizePoint>> m_paddingPoints;
    /// The object's own sequin: its shape and the stitches that fix it; owned.
    std::unique_ptr<CSequinObject> m_pSequin;
    /// The decorative parameters the object was given with its patterns, with the copies of their objects that it
    /// sews; owned, null until it has some.
    std::unique_ptr<CDecorativeParams> m_pDecorativeParams;
    /// The layout and measures of that pattern; held in memory only.
    std::unique_ptr<CDecorativePattern> m_pDecorativePattern;
    /// The placement the object is shown and sewn under; not owned, and never stored or copied.
    const CAffineTransformation* m_pTransformation = nullptr;
    /// The root of the object's fill-outline tree; owned.
    std::unique_ptr<CCmplxFillOutline> m_pRootFillOutline;
    /// The outline that new outlines and the fill-outline calls go to: the root or a new hole under it.
    CCmplxFillOutline* m_pCurrentFillOutline = nullptr;
    /// Outlines of the object's own tree and letters of its embedded lettering that are selected.
    std::vector<COutlines*> m_SubSelection;
    /// The editor of the object's points, made by the typed constructor; objects made otherwise have none.
    std::unique_ptr<COutlineEdit> m_pPointEditor;

protected:
    /// Draws a wireframe and the markers of its points where the object's own placement puts them, and as they
    /// are without one; the points stay where they were digitised, and `wireframePlaced` says whether the
    /// wireframe lies placed already. The lines show no more often than they would without the placement.
    void DrawPlacedWireframe(const DigitizePointList& list, const DigitizePtArray& wireframe,
        COutlineDrawParams& params, const void* caller, const CGeneralTransformation* transformation,
        bool wireframePlaced);
    /// The given centre, or the whole-number centre of the bounding rectangle.
    CPoint2D RotationCentre(const CPoint2D* centre);
    /// The keyed elements of the base that follow "Style"; for kinds that place their own elements between.
    bool SerializeOutlineElements(CXArchive& ar);
    /// The first of those: the main point list, the closed flag and the shadow flag; a list of plain points is
    /// put in curve form.
    void SerializePointElements(CXArchive& ar);
    /// The last of them: the group number and hand-edited stitches; loading then recomputes the outline unless
    /// the caller keeps that for itself.
    void SerializeTrailingElements(CXArchive& ar);
    /// Values of the object's own that live inside its keyed "Style" element beside the record's
    /// properties, exchanged while the element is open; the base has none.
    virtual void ExchangeStyleExtras(CXArchive& ar);
    /// The colour step and the last step of the style exchange (ties, lock lengths and view flags), for kinds
    /// that exchange their own values in between.
    void ExchangeStyleColor(CStyleDefaults& style, int objectType, bool toStyle);
    void ExchangeTieAndView(CStyleDefaults& style, bool toStyle);
    /// Takes again what every new object takes from the project defaults (colour, view switches, ties, effects,
    /// stitch filter), over what a style applied since gave it.
    void RetakeBaseDefaults(const CPrjDefaults& defaults);

private:
    void InitMembers();
    /// What every object made with project defaults takes from them.
    void TakeBaseDefaults(const CPrjDefaults& defaults);
    /// Lends the effects' curve and edge width to the stitch parameter record, or clears them without effects.
    void BindEffects();
    /// The effects step of the style exchange: the object's effects and the style's effects record.
    void ExchangeEffects(CStyleDefaults& style, bool toStyle);
    void BindStitchParam();
    /// The six view switches besides the hidden flag.
    void CopyViewSwitchesFrom(const COutlines& source);
    void WritePathText(const DigitizePointList& list, std::string& text, bool writeClose);
    void ReadPathText(DigitizePointList& list, std::string_view text);
    void ReturnClosingHandle(DigitizePointList& list);
    void FinishBezierClick(DigitizePointList& points, const CPoint2D& position, int clickKind, int bezier, int zoom);
    /// Appends a fitted chain of nodes and handles, attaching each handle to its node.
    void AppendChain(DigitizePointList& list, const std::vector<TypedPoint>& chain);
    bool RefitCurveRuns(DigitizePointList& list);
    /// Closes a list that ends on a curve point: a copy of the first point ends it for the fit into Bezier
    /// form, after which the list stands closed without the copy.
    void CloseOnCurve(DigitizePointList& points);
    /// Whether a completed input is always closed: a fill outline that is not a split line.
    bool EndsAsArea() const;
    void SwapWithStash(int mode);
    void KeepArcNeighboursTangent(DigitizePoint& before, const CPoint2D& moved, DigitizePoint& after);
    bool MoveHandle(DigitizePoint& handle, const CPoint2D& offset);
    void MoveLinkedPoint(DigitizePoint& point);
    bool ReplaceArcPoints(DigitizePointList& list);
    /// Splits the halves of the arc through rail 1's or 2's point `arc` and its neighbours that are too long
    /// for one cubic, with arc points evenly along the outline; answers how many went in.
    int SplitRailArc(int rail, std::size_t arc);
    /// Makes an arc point a smooth Bezier node with the handles of the arc through it and its neighbours.
    void AttachArcHandles(const DigitizePoint& before, DigitizePoint& arc, const DigitizePoint& after);
    void ConvertLists(int mode, double tolerance);
    /// Points rebuilt from a polyline lie where the placement shows them; they go back to where they are kept.
    void UnplacePoints(std::vector<TypedPoint>& points) const;
    /// Set while an archive puts the points in Bezier form, which keeps the direction points.
    bool m_bArchiveFormSwitch = false;

    void StoreBase(CArchive& ar, int schema);
    void LoadBase(CArchive& ar, int schema);
    void StoreRails(CArchive& ar, int schema);
    DigitizePoint* AppendClosingCopy(DigitizePointList& list);
    void CloseExplicitly(DigitizePointList& first, DigitizePointList& second, int& marks);
    void CloseExplicitly(DigitizePointList& list, int& marks);
    std::unique_ptr<DigitizePoint> TakeClosingPoint(DigitizePointList& list);
    void DisposeClosingPoint(std::unique_ptr<DigitizePoint> point, int mode);
    int CloseImplicitly(DigitizePointList& first, DigitizePointList& second, int mode);
    int CloseImplicitly(DigitizePointList& list, int mode);
    /// Brings the point lists into the explicit closed form of older versions before they are written
    /// (`undo` clear), or back afterwards; `flags` holds one word per list.
    void PrepareListsForOlderSchema(int schema, bool undo, int flags[3]);
    int InvalidateSubSelection(const Surface& surface, int zoom, int margin);
    /// Whether the position lies in the frame of the edit tracker, compared in device pixels.
    bool IsInEditTracker(const EditContext& context, const CPoint2D& position) const;
    /// A press that no part took may select an outline of the fill-outline tree, or drag the selected ones.
    int SelectSubOutlineAt(EditContext& context, const CPoint2D& position, int mode);
    /// Applies a finished tracker drag to the objects of the invalidation list and regenerates.
    int TransformInvalidated(const CRectTrackerExt& tracker);
    /// The end of a release: the letters of the sub-selection, or a click that selects another outline.
    int FinishEditEnd(const CPoint2D& position, int mode, int result);
    /// The "InitFrom" attribute of the keyed "Style" element.
    void ExchangeInitialStyle(CXArchive& ar, CStyleDefaults& style);
    void StoreStyle(CArchive& ar);
    void LoadStyle(CArchive& ar);
    void StoreColors(CArchive& ar);
    void LoadColors(CArchive& ar);
    /// A marker, then the decorative parameters and the sequin object when the object has either.
    void StoreDecorativeRecords(CArchive& ar);
    void SerializeHandleRecords(CArchive& ar);
    /// The fill outline that a layout stores: none in the vector fills and appliques of older versions.
    const CCmplxFillOutline* StoredFillOutline(int schema) const;
    void StoreEmbeddedObjects(CArchive& ar, int schema);
    void LoadEmbeddedObjects(CArchive& ar);
    void RebuildPointOwners();
    /// Attaches to the node copies of the handles the source keeps for the point `key`; false when it keeps none.
    bool CopyHandlesFrom(DigitizePoint& node, COutlines* source, const DigitizePoint& key, bool exchange);
    void AfterLoad(int schema);
};

} // namespace corvantia
