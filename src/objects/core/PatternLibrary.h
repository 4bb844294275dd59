#pragma once

#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CCustomID;
class CObject;
class COru4DocInterface;
class COutlines;
class DigitizePt;
class CSequinObject;

/// A pattern of the user's pattern library as design objects see it: a name, an identity and the design
/// objects that make up the motif.
class ILibraryPattern {
public:
    virtual ~ILibraryPattern() = default;
    virtual const std::string& PatternName() const = 0;
    /// The pattern's identity; null while it has none.
    virtual const CCustomID* PatternId() const = 0;
    /// Appends copies of the pattern's objects, reading the pattern's file the first time.
    virtual void CopyPatternObjects(std::vector<std::unique_ptr<COutlines>>& copies) = 0;
    /// Appends copies of the objects a pattern fill sews on the rows that run the other way; patterns without
    /// such objects append nothing.
    virtual void CopyReversedObjects(std::vector<std::unique_ptr<COutlines>>& copies) { (void)copies; }
    /// How a tie pattern is fitted to an object: 1 mirrors it left to right only, 0 turns it.
    virtual int TieFitting() const { return 0; }

    // Sizes of the pattern. A decorative stitch keeps one stitch sequence for every repeat length and scale in
    // use, shared by the objects that sew it at that size; the other kinds have no sizes.
    /// The sequence of that size for the user, made when no user had it yet; the user is counted once more.
    /// Null for a pattern without sizes or one that cannot make this size.
    virtual const std::vector<DigitizePt>* MakeInstance(
        const CObject* user, double repeatLength, double heightPercent, double widthPercent)
    {
        (void)user;
        (void)repeatLength;
        (void)heightPercent;
        (void)widthPercent;
        return nullptr;
    }
    /// Counts the user off the size it was given by `MakeInstance`.
    virtual void ReleaseInstance(const CObject* user, const std::vector<DigitizePt>* instance)
    {
        (void)user;
        (void)instance;
    }
    /// How far the size reaches from the path: `lowest` below it (negative), `highest` above it. False, both
    /// untouched, when the pattern has no such size.
    virtual bool GetInstanceExtent(const std::vector<DigitizePt>* instance, int& lowest, int& highest)
    {
        (void)instance;
        (void)lowest;
        (void)highest;
        return false;
    }
};

/// The user's pattern library, which lives above the objects. The program registers its library; without
/// one every lookup finds nothing and objects keep the patterns they carry.
class IPatternLibrary {
public:
    virtual ~IPatternLibrary() = default;
    /// The pattern of that name and library kind (2 a decorative stitch, 3 a sequin shape, 4 a sequin
    /// pattern); null when the library has none.
    virtual ILibraryPattern* FindPattern(const std::string& name, int type) const = 0;
    /// Appends the names of the library's patterns of a kind, as FindPattern takes it (20 and 21 the ties usable
    /// as tie-in and as tie-out), in the library's order.
    virtual void AppendPatternNames(int type, std::vector<std::string>& names) const
    {
        (void)type;
        (void)names;
    }
    /// The pattern fill of that name filed under the category; null when the library has none.
    virtual ILibraryPattern* FindPatternInCategory(const std::string& name, const std::string& category) const = 0;
    /// Files a copy of the object as the decorative stitch of a built-in name (0 or 1), which designs read from
    /// condensed files define for their runs; the new pattern, or null from a library that files none.
    virtual ILibraryPattern* AddBuiltInSpecialStitch(const COutlines& object, int builtInName)
    {
        (void)object;
        (void)builtInName;
        return nullptr;
    }
    /// The sequin that stands for the user's default sequin shape, against which sequin drops are tested;
    /// null when no shape is chosen or the library has none.
    virtual CSequinObject* DefaultSequinShape() { return nullptr; }
    /// The colour in which the default sequin shape is shown; -1 shows it in the thread's colour.
    virtual int DefaultSequinColor() const { return -1; }
    /// The names of the default sequin shape and sequin pattern; empty when none is chosen.
    virtual std::string DefaultSequinShapeName() const { return {}; }
    virtual std::string DefaultSequinPatternName() const { return {}; }
    /// Makes the shape, pattern and colour (-1 keeps it) the user's sequin defaults and keeps them in the
    /// settings; a library that keeps no defaults ignores it.
    virtual void SetSequinDefaults(const std::string& shape, const std::string& pattern, int color)
    {
        (void)shape;
        (void)pattern;
        (void)color;
    }
    /// Lets the user choose a pattern of a kind by its picture, drawn in the document's colours, and delete
    /// entries there; null for none. `listChanged` tells whether entries left the library. A library that shows
    /// no pictures chooses nothing.
    virtual ILibraryPattern* PickPattern(int type, COru4DocInterface* document, bool& listChanged)
    {
        (void)type;
        (void)document;
        listChanged = false;
        return nullptr;
    }
    /// Takes the pattern of that name and kind out of the library and deletes its file; false when the library
    /// has no such pattern, keeps it because a design uses it, or deletes nothing.
    virtual bool RemovePattern(const std::string& name, int type)
    {
        (void)name;
        (void)type;
        return false;
    }
};

/// Lookup kinds of the library's patterns.
namespace PatternKind {
inline constexpr int kDecorativeStitch = 2;
inline constexpr int kSequinShape = 3;
inline constexpr int kSequinPattern = 4;
inline constexpr int kTieIn = 20;
inline constexpr int kTieOut = 21;
} // namespace PatternKind

/// The library in use, or null.
IPatternLibrary* GetPatternLibrary();
/// Registers the library, whose patterns the style pages' pattern lists then offer; they are filled afresh.
void SetPatternLibrary(IPatternLibrary* library);

/// Shorthand for a lookup in the registered library; null without one.
ILibraryPattern* FindLibraryPattern(const std::string& name, int type);
ILibraryPattern* FindLibraryPatternInCategory(const std::string& name, const std::string& category);

} // namespace corvantia
