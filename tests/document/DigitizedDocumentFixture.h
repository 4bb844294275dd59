#pragma once

#include "PatternFixtures.h"

#include "artwork/picture/Image.h"
#include "document/Undo.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "support/FixtureAlphabet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace corvantia::testing {

/// The undo kind of a step that records the whole design set, as the view opens for a new object.
inline constexpr int kWholeDesignSet = 1;
/// The command and hint of inserting a digitised object, and the hint of a changed picture.
inline constexpr int kInsertObjectCommand = 0;
inline constexpr int kElementInsertedHint = 45300;
inline constexpr int kPictureChangedHint = 45102;
/// Digitising finishes columns and single lines in curve form, the form in which files bring them back.
inline constexpr int kCurveForm = 1;

inline std::vector<char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void AppendCorners(DigitizePointList& list, std::initializer_list<CPoint2D> points)
{
    for (const CPoint2D& p : points)
        list.Append(p, PointKind::Corner);
}

/// "ACE", 100 units high, in the fixture alphabet that the fixture below writes.
inline std::unique_ptr<CLettering> FixtureLettering(const CPrjDefaults* defaults)
{
    auto lettering = std::make_unique<CLettering>(defaults);
    CAlphabetIdentifier alphabet;
    alphabet.AlphabetName = "Fixture";
    alphabet.AlphabetType = CAlphabetMap::ofaType;
    lettering->SetAlphabet(alphabet, false);
    lettering->SetHeight(100);
    lettering->SetText(u"ACE");
    return lettering;
}

/// A document the user fills as the program does: a new window, then one object after another, each an undo step
/// of its own, with the library's patterns and the fixture alphabet at hand. Its files go to a scratch folder of
/// the given name.
class DigitizedDocument : public ::testing::Test {
protected:
    explicit DigitizedDocument(const std::string& folder) : files(folder) { }

    void SetUp() override
    {
        RegisterDocumentFixtures();
        RegisterRunTexts();
        AddFixturePatterns(library);
        SetPatternLibrary(&library);
        ASSERT_TRUE(WriteFixtureAlphabet(alphabets.Path() / "Fixture.ofa", document.GetPrjDefaults()));
        SetCurrentLetterSource(&letters);
    }
    void TearDown() override
    {
        SetCurrentLetterSource(nullptr);
        SetPatternLibrary(nullptr);
    }

    /// Makes the object's wireframe and stitches and inserts it into the current design as one undo step.
    void Add(std::unique_ptr<COutlines> object)
    {
        object->CalcWireframeAt({}, 4);
        object->GenerateStitches(1);
        Dress(*object);
        document.BeginUndoAction(kWholeDesignSet);
        document.GetCurrentDesign()->AddChild(std::move(object));
        document.EndUndoAction(false, kInsertObjectCommand, kElementInsertedHint);
    }

    /// What a fixture gives each object, stitched, before it is inserted.
    virtual void Dress(COutlines&) { }

    /// Imports a small picture, one pixel half-transparent red, and keeps it inside the design file.
    void AddPictureKeptInside()
    {
        Picture pixels(4, 3, 0xff204060);
        pixels.SetPixel(1, 2, 0x80ff0000);
        const auto picturePath = files.Path() / "Swatch.png";
        ASSERT_EQ(WritePng(pixels, picturePath), "");
        ASSERT_TRUE(document.ImportPictureFile(picturePath));
        auto keepInside = std::make_unique<CActionImage>(document, document.Pictures().back().get());
        document.Pictures().back()->SetStoredInternally(true);
        document.Commit(std::move(keepInside), kPictureChangedHint, 0);
    }

    TempFolder patterns;
    CCustomFactory library{patterns.Path()};
    TempFolder alphabets;
    CAlphabetMap map{alphabets.Path()};
    CAlphabetLetterSource letters{map};
    RecordingPrompts prompts;
    COru4Doc document{&prompts};
    ScratchFolder files;
};

} // namespace corvantia::testing
