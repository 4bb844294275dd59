#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class COutlines;
class CPoint2D;
class CStitchParam;

namespace interpreter {
class COIInterface;
struct OIPlacementResult;
} // namespace interpreter

/// The TrueType settings a letter carries: its size in design units, its stitch type and its serif choice.
struct TrueTypeLetterParams {
    double size = 0.0;
    int stitchType = 0;
    int serif = 0;
};

/// What `CreateObjectsFromOutline` reads of a TrueType letter and gives back to it. The lettering library's letter
/// implements it; the complex satin of a letter has a small one of its own.
class ITrueTypeLetter {
public:
    /// The low half of the kind word: the caller's font name stands in for the letter's own.
    static constexpr std::uint32_t kCallerFont = 3;

    virtual ~ITrueTypeLetter() = default;
    virtual std::uint32_t KindWord() const = 0;
    virtual std::string FontName() const = 0;
    virtual char16_t Character() const = 0;
    /// The glyph the letter keeps of its own, by character code and glyph index; false when it keeps none.
    virtual bool OwnGlyph(unsigned short& code, int& glyphIndex) const = 0;
    virtual void SetOwnGlyph(unsigned short code, int glyphIndex) = 0;
    /// The height of the letter's placement, in design units.
    virtual double PlacementHeight() const = 0;
    virtual TrueTypeLetterParams TrueTypeParams() const = 0;
    virtual const CStitchParam& LetterStitchParams() const = 0;
    virtual void SetHeightValue(double height) = 0;
    virtual int BezierMode() const = 0;
    virtual void SetBezierMode(int mode) = 0;
    virtual void SetGlyphMetrics(double a, double b, double c) = 0;
    /// The letter's objects as the user edited them, in order.
    virtual std::vector<COutlines*> EditedObjects() const = 0;
    /// Adds objects made from the interpreter's answer behind the letter's own.
    virtual void AppendObjects(std::vector<std::unique_ptr<COutlines>> objects) = 0;
    virtual void SetBorderObjects(std::vector<std::unique_ptr<COutlines>> borders) = 0;
    /// The letter keeps the interpreter made for it.
    virtual void KeepInterpreter(std::unique_ptr<interpreter::COIInterface> interpreter) = 0;
};

/// A letter that only takes the objects read out of an interpreter as it stands (`LetterType::kCurrentState`),
/// for owners that keep an interpreted outline of their own.
class CollectingLetter final : public ITrueTypeLetter {
public:
    explicit CollectingLetter(const CStitchParam& params) : m_params(params) { }

    std::uint32_t KindWord() const override { return 0; }
    std::string FontName() const override { return {}; }
    char16_t Character() const override { return 0; }
    bool OwnGlyph(unsigned short&, int&) const override { return false; }
    void SetOwnGlyph(unsigned short, int) override { }
    double PlacementHeight() const override { return 0.0; }
    TrueTypeLetterParams TrueTypeParams() const override { return {}; }
    const CStitchParam& LetterStitchParams() const override { return m_params; }
    void SetHeightValue(double) override { }
    int BezierMode() const override { return 0; }
    void SetBezierMode(int) override { }
    void SetGlyphMetrics(double, double, double) override { }
    std::vector<COutlines*> EditedObjects() const override { return {}; }
    void AppendObjects(std::vector<std::unique_ptr<COutlines>> objects) override;
    void SetBorderObjects(std::vector<std::unique_ptr<COutlines>>) override { }
    void KeepInterpreter(std::unique_ptr<interpreter::COIInterface>) override { }

    /// The objects read out, in order.
    std::vector<std::unique_ptr<COutlines>> m_objects;

private:
    const CStitchParam& m_params;
};

/// Letter types of `CreateObjectsFromOutline`.
namespace LetterType {
/// Fills are marked as vector artwork.
inline constexpr int kVectorArt = 1;
/// The height the interpreter measures goes to the letter.
inline constexpr int kMeasuredHeight = 2;
/// The interpreter's present state is read out: nothing is fed to it.
inline constexpr int kCurrentState = 3;
/// One vector fill of the glyph's borders.
inline constexpr int kBorderFill = 27;
} // namespace LetterType

/// Feed modes: nothing, the letter's edited outline, or nothing and straight answers.
namespace LetterFeed {
inline constexpr int kNone = 0;
inline constexpr int kEditedOutline = 1;
inline constexpr int kNoCurves = 5;
} // namespace LetterFeed

/// Gets a letter its objects from the object interpreter: the glyph of its character read from the font and
/// shaped to its placement, or the outline the user edited fed back point by point, answered as columns, fills
/// and runs (or, for `kBorderFill`, one vector fill of the glyph's borders). Without an interpreter one is made,
/// and the letter keeps it. With a query value the letter is only measured: its character is placed as the font
/// places it (into `queryOutput` when given), the answer is what the font can do to a placement, and nothing
/// changes. Otherwise 1.
int CreateObjectsFromOutline(ITrueTypeLetter& letter, interpreter::COIInterface* interpreter, const CPoint2D* entry,
    const CPoint2D* exit, int type, const double* height, const std::string* fontName, int query,
    interpreter::OIPlacementResult* queryOutput, int feedMode);

/// The glyph borders as vector-art outline objects, appended to the list.
void GetBordersAsObjects(interpreter::COIInterface& interpreter, std::vector<std::unique_ptr<COutlines>>& out);

/// A deep copy of an interpreter, made through its stored form.
std::unique_ptr<interpreter::COIInterface> CloneInterpreter(const interpreter::COIInterface* interpreter);

} // namespace corvantia
