#pragma once

#include "document/patterns/StitchSequence.h"
#include "geometry/points/Point2D.h"
#include "objects/core/PatternLibrary.h"
#include "platform/serial/Object.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CArchive;
class CCustomID;
class COutlines;
class CRiffListArchive;
class CVectorFill;
class DigitizePointList;
class Picture;

/// Kinds of user-made stitch patterns, as the library files them.
namespace CustomType {
inline constexpr int kShape = 0;
inline constexpr int kEmbroideryShape = 1;
inline constexpr int kDecorativeStitch = PatternKind::kDecorativeStitch;
inline constexpr int kSequinShape = PatternKind::kSequinShape;
inline constexpr int kSequinPattern = PatternKind::kSequinPattern;
inline constexpr int kTie = 5;
/// Lookup codes of a tie usable as tie-in and as tie-out.
inline constexpr int kTieIn = PatternKind::kTieIn;
inline constexpr int kTieOut = PatternKind::kTieOut;
} // namespace CustomType

/// Sub-kinds of a tie pattern.
namespace TieKind {
inline constexpr int kNone = -1;
inline constexpr int kBoth = 0;
inline constexpr int kTieOut = 1;
inline constexpr int kTieIn = 2;
} // namespace TieKind

using CustomOutlineList = std::vector<std::unique_ptr<COutlines>>;

/// A user-made stitch pattern: a small list of design objects with a name, a kind, categories and an identity.
/// The library keeps each one in a pattern file, which is read the first time the content is needed.
class CCustom : public CObject, public ILibraryPattern {
public:
    /// Layout number of the base data, written in front of it.
    static constexpr int BaseSchema = 3;
    static constexpr int Unset = INT_MAX;

    CCustom();
    CCustom(std::filesystem::path path, std::string name);

    /// The built-in shapes of the shape tools, made as the outline of the vector fill between two points in design
    /// units (see ShapeOutlines). False, leaving the fill as it was, when the shape would be too small. An
    /// ellipse is made of Bezier quarters until the user has chosen a curve smoothing, and as a polygon after.
    static bool MakeCircle(CVectorFill& target, int x0, int y0, int x1, int y1);
    /// The circle of MakeCircle with its arcs as Bezier curves, for a placement that stretches it.
    static bool MakeBezierCircle(CVectorFill& target, int x0, int y0, int x1, int y1);
    static bool MakeEllipse(CVectorFill& target, int x0, int y0, int x1, int y1);
    static bool MakeRectangle(CVectorFill& target, int x0, int y0, int x1, int y1);
    static bool MakeStar(CVectorFill& target, int x0, int y0, int x1, int y1, bool midStart);
    ~CCustom() override;
    CCustom(const CCustom&) = delete;
    CCustom& operator=(const CCustom&) = delete;

    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    // What design objects see of the pattern.
    const std::string& PatternName() const override { return m_strName; }
    const CCustomID* PatternId() const override { return m_pID.get(); }
    void CopyPatternObjects(CustomOutlineList& copies) override;

    /// Exactly one outline, and it is a fill outline.
    virtual bool IsSingleFillOutline();
    /// Appends the pattern's objects: deep copies, or the pointers themselves.
    virtual void GetOutlines(std::vector<COutlines*>& pointers);
    virtual void GetOutlineCopies(CustomOutlineList& copies);
    virtual void CopyOutlines(CustomOutlineList& copies) = 0;
    virtual bool IsInUse() const = 0;
    virtual void LoadPattern() { }
    virtual bool IsLoaded() const { return true; }
    virtual bool IsSpecialStitch() const { return false; }
    /// Exchanges the content with the pattern list of a pattern file.
    virtual void SerializeContent(CRiffListArchive& list, bool regenerate) = 0;
    std::filesystem::path GetFileName() const { return m_strPath; }
    CustomOutlineList& GetOutlineList() { return m_outlines; }
    virtual void DeleteOutlines();

    void SetTypeAndAnchor(int type, int x, int y);
    void SetVarnoShapeFlag(bool on) { m_bVarnoShape = on; }
    void SetOriginalShapeFlag(bool on) { m_bOriginalShape = on; }
    bool IsOriginalShape() const { return m_bOriginalShape; }
    bool HasAnchor() const { return m_ptAnchor[0] != Unset && m_ptAnchor[1] != Unset; }
    CPoint2D Anchor() const { return {double(m_ptAnchor[0]), double(m_ptAnchor[1])}; }
    int CustomKind() const { return m_nType; }
    void SetIDName(const std::string& name);
    /// Renames the pattern file in its folder; false, with nothing changed, when that fails.
    bool RenameFile(const std::string& newName);
    void GetCategories(std::vector<std::string>& out) const;
    void AddCategory(const std::string& name) { m_categories.push_back(name); }
    void RemoveCategory(const std::string& name);
    bool HasCategory(const std::string& name) const;
    bool HasSplitOutlines() const;
    /// The picture that the library's lists show of the custom, made the first time a list needs it and kept for
    /// the run; null until then.
    const Picture* Thumbnail() const { return m_pThumbnail.get(); }
    void KeepThumbnail(const Picture& picture);

    CustomOutlineList m_outlines;
    std::string m_strName;
    int m_nType = CustomType::kShape;
    bool m_bVarnoShape = false;
    std::vector<std::string> m_categories;
    bool m_bOriginalShape = false;
    std::unique_ptr<CCustomID> m_pID;
    int m_ptAnchor[2] = {Unset, Unset};
    std::filesystem::path m_strSavedPath;
    std::filesystem::path m_strPath;
    bool m_bContentRead = false;
    std::uint32_t m_nByteSum = 0;

protected:
    std::unique_ptr<Picture> m_pThumbnail;

    /// Reads the pattern file: its "ZIV9" list, else whatever a design document makes of it. Answers false when
    /// the file cannot be opened. sumFromForm adds the bytes from the form to the end into the byte sum.
    bool ReadPatternFile();
    /// Replaces the content by copies of the objects. The copies are numbered by their place in the pattern, so
    /// that a pattern made in this session and the same pattern read back from its file give designs the same
    /// objects.
    void TakeCopiesOf(const std::vector<const COutlines*>& source);
    /// Regenerates every object whose stitches were not edited by hand.
    void RegenerateFreshOutlines();
    void RegenerateAll();
    /// The design exchange shared by both kinds; the kinds add their own chunks.
    void ExchangeDesigns(CRiffListArchive& list, bool regenerate, bool withThumbnail, bool withStitchChunks);
};

/// Every pattern kind but decorative stitches: placed into designs as a shape, used by complex fills as a motif.
class CPatternFill : public CCustom {
public:
    static constexpr int CurrentSchema = 6;
    static constexpr double DefaultDensity = 4.0;
    static constexpr double DefaultSize = 254.0;

    using CCustom::CCustom;
    ~CPatternFill() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    void CopyOutlines(CustomOutlineList& copies) override;
    int TieFitting() const override { return m_bR1 ? 1 : 0; }
    /// Some design object registered as a user, or an open document's objects use it.
    bool IsInUse() const override;
    void LoadPattern() override;
    bool IsLoaded() const override { return m_bPrepared; }
    void SerializeContent(CRiffListArchive& list, bool regenerate) override;
    void DeleteOutlines() override;

    int GetWidthInt() { return static_cast<int>(GetWidth()); }
    int GetHeightInt() { return static_cast<int>(GetHeight()); }
    double GetWidth();
    double GetHeight();

    void AddUser(const CObject* user);
    void RemoveUser(const CObject* user);
    void SetNameAndDensity(const std::string& name, double density);
    /// Replaces the content by copies of the objects, scaled about the origin; answers the boundary count.
    int SetOutlines(const std::vector<const COutlines*>& source, double scale);
    const std::vector<const DigitizePointList*>& Boundaries() const { return m_boundaries; }

    std::vector<const CObject*> m_users;
    double m_dDensity = DefaultDensity;
    double m_dHeight = DefaultSize;
    double m_dWidth = DefaultSize;
    int m_nTieKind = TieKind::kNone;
    bool m_bR1 = false;
    bool m_bPrepared = false;

private:
    void ConvertToFillOutlines();
    void CollectBoundaries();
    /// The united extent of the outlines becomes the pattern's height and width.
    void MeasureSize();
    std::vector<const DigitizePointList*> m_boundaries;
};

/// A decorative stitch sequence that walks and fills repeat along a path.
class CSpecialStitch : public CCustom {
public:
    static constexpr int CurrentSchema = 2;

    CSpecialStitch();
    CSpecialStitch(std::filesystem::path path, std::string name);
    ~CSpecialStitch() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    void CopyOutlines(CustomOutlineList& copies) override;
    /// Some size of the stitch has a user, or an open document's objects use it.
    bool IsInUse() const override;
    void LoadPattern() override;
    bool IsLoaded() const override { return m_bPrepared; }
    bool IsSpecialStitch() const override { return true; }
    void SerializeContent(CRiffListArchive& list, bool regenerate) override;

    void SetName(const std::string& name);
    /// Replaces the content by copies of the objects; the first stitching object loses its lead-in connector.
    /// Every size in use is made again from the new content.
    void SetOutlines(const std::vector<const COutlines*>& source);

    // Sizes in use. Entry 0 is the pattern at its natural size, whose length the others are scaled from.
    /// The sequence at that repeat length and scale (its reversed form with `reversed`, null when it has none),
    /// made on first request and shared by every request alike; the user is counted once more. Null for a pattern
    /// without objects, a length below 1 or a scale that is not positive.
    const SizedPoints::Points* GetSizedPoints(
        const CObject* user, int length, double yPercent, double xPercent, bool reversed);
    /// Counts one request of the user off the size whose forward sequence that is; the size goes with its last
    /// user, except the natural one.
    void ReleaseSizedPoints(const CObject* user, const SizedPoints::Points* forward);
    /// The y extent of the size whose forward sequence that is; false, both 0, for none.
    bool GetVariantExtent(const SizedPoints::Points* forward, int* highest, int* lowest);
    /// Makes a size's sequences from scaled copies of the pattern, padded to its length by connectors.
    void BuildVariant(SizedPoints& entry);
    const std::vector<SizedPoints>& Variants() const { return m_variants; }
    const std::vector<DigitizePt>* MakeInstance(
        const CObject* user, double repeatLength, double heightPercent, double widthPercent) override;
    void ReleaseInstance(const CObject* user, const std::vector<DigitizePt>* instance) override;
    bool GetInstanceExtent(const std::vector<DigitizePt>* instance, int& lowest, int& highest) override;
    int GetWidthInt() const;
    int GetHeightInt() const;
    /// Mirrored, reversed copies of the pattern's objects, for walks and fills that lay it back and forth.
    bool MakeMirrored() { return MakeMirroredSequence(m_outlines, m_mirrored); }
    const StitchObjectList& Mirrored() const { return m_mirrored; }

    bool m_bPrepared = false;

private:
    /// Drops every size and mirrored copy, then makes and measures the natural size.
    void RebuildBaseVariant();
    void MeasureBaseVariant();

    std::vector<SizedPoints> m_variants{1};
    StitchObjectList m_mirrored;
};

/// The creation time of a custom's identity: year, month, day of week, day, hour, minute, second, millisecond.
struct CustomIdTime {
    std::uint16_t fields[8] = {};
};

/// A new identity for a custom of that name, made now (local time).
std::unique_ptr<CCustomID> MakeCustomId(const std::string& name);
void SetCustomIdTime(CCustomID& id, const CustomIdTime& time);

/// The unsigned sum of the bytes, modulo 2^32, that the library keeps to recognise a pattern file.
std::uint32_t ByteSum(const std::uint8_t* bytes, std::size_t count);

void RegisterCustomClasses();

} // namespace corvantia
