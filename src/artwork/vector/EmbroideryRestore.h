#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace corvantia {

class COutlines;
class CPrjDefaults;

namespace export_records {
struct MarkedEnds;
}

/// What the merge of an edited export into the open design asks, and what it changed.
struct OutlineMerge {
    /// The objects of the open design that an export may have carried, in design order.
    std::vector<COutlines*> candidates;
    /// Asked at most once, at the first candidate that the artwork carries an outline for: true merges the
    /// outlines into the candidates, false leaves them to become new objects. Without it nothing is merged.
    std::function<bool()> confirm;
    /// Whether it was asked.
    bool asked = false;
    /// The candidates that took their outlines from the artwork, in design order.
    std::vector<COutlines*> merged;
};

/// The objects of imported artwork that carry the object records of an embroidery export. Made over the
/// artwork's objects, it takes the marker paths out of them and notes the entry and exit points they mark;
/// the objects with records are then found by the export identifiers they carry.
class RecordedArtwork {
public:
    explicit RecordedArtwork(std::vector<std::unique_ptr<COutlines>>& objects);
    ~RecordedArtwork();
    RecordedArtwork(const RecordedArtwork&) = delete;
    RecordedArtwork& operator=(const RecordedArtwork&) = delete;

    /// Whether any object of the artwork carries a record.
    bool HasRecords() const { return !m_byIdentifier.empty(); }

    /// Gives every candidate whose export identifier the artwork carries the artwork's outline, once the user
    /// agreed: the object is moved and reshaped where the edited artwork has it, and keeps its kind and its
    /// stitch values. The artwork objects that gave their outlines leave the artwork, so that they are not
    /// rebuilt as well. A column whose edited rails no longer fit it stays as it was, and so does its outline.
    void Merge(OutlineMerge& merge);

    /// Turns the artwork objects that carry records back into embroidery objects of the recorded kinds, with
    /// their stitch values and marked ends, and answers them in order; they leave the artwork. Lettering
    /// outlines go, as lettering is not rebuilt from its outlines; an object whose outline cannot give its kind
    /// (a column whose rails do not match) stays as vector art.
    std::vector<std::unique_ptr<COutlines>> Rebuild(const CPrjDefaults& defaults);

private:
    const export_records::MarkedEnds* EndsOf(const COutlines& artwork) const;
    COutlines* Find(std::uint32_t identifier) const;
    bool MergeObject(COutlines& target, COutlines& artwork, bool letter);
    bool MergeColumn(COutlines& column, COutlines& artwork);
    void MergeLettering(COutlines& lettering, COutlines& artwork, OutlineMerge& merge);
    /// The artwork objects that one column's outline was written as: every one that carries its record.
    std::vector<COutlines*> PiecesOf(const COutlines& artwork) const;
    void Remove(const COutlines& artwork);

    std::vector<std::unique_ptr<COutlines>>& m_objects;
    std::map<const COutlines*, export_records::MarkedEnds> m_ends;
    std::map<std::uint32_t, COutlines*> m_byIdentifier;
};

/// Turns the objects of imported artwork that carry the object records of an embroidery export back into
/// embroidery objects (`RecordedArtwork::Rebuild`), the marker paths taken out first.
std::vector<std::unique_ptr<COutlines>> RestoreEmbroideryObjects(
    std::vector<std::unique_ptr<COutlines>>& objects, const CPrjDefaults& defaults);

/// The export identifier by which an object of a design is found in artwork exported from it: the one its
/// last export gave it, else its object number, which is what an export gives it whenever it can.
std::uint32_t ExportIdentifierOf(const COutlines& object);

} // namespace corvantia
