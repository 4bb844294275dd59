#pragma once

#include "colors/ColorInfo.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <climits>
#include <limits>
#include <memory>
#include <vector>

namespace corvantia {

class COutlines;

/// Accumulates what the objects of a design (or of a selection) contain as they add themselves
/// through `COutlines::AddToColorSequence`: per colour step its colour, stitch count and extents,
/// the design extents, the shortest and longest stitch and axis move, start and end position, and,
/// in the stitch-list modes, per colour step the stitch records and the objects that made them.
/// One instance serves one query: fill it, read the members, drop it.
class CStatusInfo {
public:
    /// Integer rectangle in design points: left and top take the smallest x and y met, right and
    /// bottom the largest.
    struct Extent {
        int left, top, right, bottom;
        void Widen(const IntPoint& p);
    };
    /// Statistics only.
    static constexpr int StatisticsOnly = 0;
    /// Stitch lists with end-of-object and appliqué markers; any other non-zero mode closes each
    /// object with a trim record instead and writes no markers.
    static constexpr int MarkedStitchLists = 3;
    static constexpr int NoPosition = INT_MAX;
    static constexpr int StartUnset = -3333;

    CStatusInfo();
    virtual ~CStatusInfo();
    CStatusInfo(const CStatusInfo&) = delete;
    CStatusInfo& operator=(const CStatusInfo&) = delete;

    void AddObject(COutlines* object);
    /// Announces an object's colour before its stitches; in letter-colour mode the record itself
    /// is made unique.
    void SetObjectColor(CColorInfo& colour, bool newStep);
    void SetLetterColor(CColorInfo& colour);
    void EndLetterColors() { m_bLetterColor = 0; }
    void AddStitches(const std::vector<CExpandedPoint>& stitches);
    void NewColorStep(bool placeholder);
    void AddTrim();
    void AddAppliqueBegin(int attribute);
    void AddAppliqueStep();
    void AddAppliqueEnd();
    void EndObject(COutlines* object);
    void OffsetExtents(int dx, int dy);
    /// Appends one more colour entry, as an object does for each colour change in its stitches.
    void AddColorToList(const CColorInfo& colour) { m_colors.push_back(colour); }
    /// Lets the next object's colour start a fresh comparison instead of replacing a placeholder.
    void ClearAccumulated() { m_bPlaceholder = 0; }
    void SetLockIndicator() { m_bLocked = 1; }
    bool CollectsObjectLists() const { return m_nMode != StatisticsOnly; }
    /// Connector stitches count only when the first move of each stitch array is measured.
    bool CountsConnectors() const { return m_bMeasureFirstMove != 0; }

    int GetTotalStitches() const;
    CColorInfo GetColorInfo(int index) const;
    int GetStitchListCount() const { return static_cast<int>(m_stitchLists.size()); }
    const std::vector<CExpandedPoint>* GetStitchList(int index) const;
    const std::vector<COutlines*>* GetObjectList(int index) const;

    int m_bLocked = 0;
    int m_nMode = StatisticsOnly;
    std::vector<CColorInfo> m_colors;
    std::vector<int> m_stitchCounts;
    std::vector<Extent> m_colorExtents;
    Extent m_extents{INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};
    int m_nShortestMove = INT_MAX;
    int m_nLongestMove = 0;
    double m_dShortestStitch = std::numeric_limits<double>::max();
    double m_dLongestStitch = 0.0;
    IntPoint m_lastNeedle{NoPosition, NoPosition};
    IntPoint m_start{StartUnset, StartUnset};
    /// After all objects: the design's end position.
    IntPoint m_previous{0, 0};
    int m_nCurrentStep = 0;
    int m_nTrimCount = 1;
    int m_bPlaceholder = 0;
    int m_bLetterColor = 0;
    int m_nLetterColors = 0;
    int m_bMeasureFirstMove = 1;
    int m_bHasStitches = 0;

private:
    void AppendStep();
    void AppendMarker(int function, int attribute = 0);
    void Measure(const IntPoint& p, bool plainStitch);
    std::vector<CExpandedPoint>* CurrentStitchList();

    std::vector<std::unique_ptr<std::vector<CExpandedPoint>>> m_stitchLists;
    std::vector<std::unique_ptr<std::vector<COutlines*>>> m_objectLists;
    std::vector<COutlines*> m_objectStack;
};

} // namespace corvantia
