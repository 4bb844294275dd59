#pragma once

#include "colors/ColorInfo.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CAffineTransformation;
class CDesign;
class CLettering;
class CLetteringStyles;
class COru4Doc;
class COutlines;
class CPrjDefaults;
class CXmlLayoutFile;
struct CLayoutLettering;
struct CPoint2D;
struct CRect2D;

/// The pieces both layout builds share.
namespace layout {

inline constexpr double kPi = 3.141592654;
/// Alphabet types of a layout lettering that name TrueType fonts; type 4 turns the lettering into vector art.
inline constexpr int kFontType = 1;
inline constexpr int kVectorFontType = 4;

bool IsFontType(int alphabetType);

/// A path the layout names, as text of the layout.
std::filesystem::path PathOf(const std::u16string& text);
/// The output path with its last three characters replaced by the extension.
std::filesystem::path OutputPath(const std::u16string& outputPath, const std::string& extension);
/// Where the picture of a layout design's lettering `number` (from 1) goes: the output path with "png" in place
/// of its last three characters, and then everything from its last "." replaced by "_text_<number>.png".
std::filesystem::path LetteringPicturePath(const std::u16string& outputPath, int number);
/// The extension of a machine file of the output type; empty for a type that writes none.
std::string OutputExtension(int type);

/// Makes the last design current, so that designs inserted next follow it.
void MakeLastDesignCurrent(COru4Doc& document);
/// A new design at the end of the document's designs.
CDesign& AppendDesign(COru4Doc& document);
/// The union of the objects' normalised bounding rectangles; false when none has one.
bool ObjectsRect(const std::vector<COutlines*>& objects, CRect2D& rect);
/// The objects of the designs from `first` on.
std::vector<COutlines*> ObjectsOfDesigns(const COru4Doc& document, int first);

/// The text of a layout lettering: its references decoded, and every "~#10;" a line feed.
std::u16string LetteringText(const CLayoutLettering& lettering);
/// The alphabet name as the lettering's alphabet reference takes it: fonts by their name, alphabets in upper
/// case padded with blanks to 16 characters.
std::string ReferenceName(const std::string& name, bool font);

/// The colour a palette entry takes for a layout colour: the nearest thread of the colour chart with its names
/// and number, or the layout colour alone without a chart or when the chart holds none.
CColorInfo ChartColour(const std::filesystem::path& chartPath, std::uint32_t colour);
void SetPaletteEntry(COru4Doc& document, int index, const CColorInfo& colour);

/// A lettering made from the defaults, in the colour (null: the defaults'), with the text at the origin, laid out
/// and stitched.
std::unique_ptr<CLettering> MakeLettering(
    const CPrjDefaults& defaults, const CColorInfo* colour, const std::u16string& text, const CPoint2D& origin);
/// Whether a lettering that has characters to sew came out without stitches.
bool GenerationFailed(const CLettering& lettering);
/// The vector objects of the lettering's letters, each filled and outlined in the colour.
std::vector<std::unique_ptr<COutlines>> VectorObjectsOf(
    const CLettering& lettering, const CPrjDefaults& defaults, std::int32_t colour);

/// The native project and, when the layout asks for it, the machine file of the output type beside it, as the
/// layout's output elements say.
void WriteOutputFiles(COru4Doc& document, const CXmlLayoutFile& reader, int type);

/// Transforms every object and lets it make its stitches again.
void TransformObjects(const std::vector<COutlines*>& objects, const CAffineTransformation& transformation);

} // namespace layout
} // namespace corvantia
