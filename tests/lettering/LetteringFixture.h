#pragma once

#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/container/OfaFile.h"
#include "lettering/letters/LetterPayload.h"
#include "lettering/letters/LetterSave.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectBaseClasses.h"
#include "objects/runs/RunClasses.h"
#include "objects/runs/Walk.h"
#include "styles/PrjDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace corvantia::testing {

/// An OFA alphabet "Fixture" of stroked capitals 100 units high: A, B, C, D, E and H, each one or two walks.
class LetteringFixture : public ::testing::Test {
protected:
    static constexpr double kCapitalHeight = 100.0;

    static void SetUpTestSuite()
    {
        RegisterObjectBaseClasses();
        RegisterDesignCoreClasses();
        RegisterRunClasses();
        RegisterLetteringClasses();
    }

    void SetUp() override
    {
        WriteAlphabet();
        map = std::make_unique<CAlphabetMap>(folder.Path());
        source = std::make_unique<CAlphabetLetterSource>(*map);
        SetCurrentLetterSource(source.get());
    }
    void TearDown() override { SetCurrentLetterSource(nullptr); }

    static CAlphabetIdentifier FixtureAlphabet()
    {
        CAlphabetIdentifier identifier;
        identifier.AlphabetName = "Fixture";
        identifier.AlphabetType = CAlphabetMap::ofaType;
        return identifier;
    }

    /// A lettering of the text in the fixture alphabet, at the origin, laid out and stitched.
    std::unique_ptr<CLettering> MakeLettering(const std::u16string& text, int baseline = BaselineKind::Straight)
    {
        auto lettering = std::make_unique<CLettering>(&defaults);
        lettering->LockLayout(true);
        lettering->SetAlphabet(FixtureAlphabet(), false);
        lettering->SetBaselineType(baseline);
        lettering->SetText(text);
        lettering->LockLayout(false);
        lettering->GenerateStitches(0);
        return lettering;
    }

    static std::vector<CLetter*> Letters(const CLettering& lettering, bool stitchOrder = false)
    {
        std::vector<CLetter*> letters;
        lettering.GetLetters(letters, false, stitchOrder);
        return letters;
    }

    static std::u16string Codes(const std::vector<CLetter*>& letters)
    {
        std::u16string codes;
        for (const CLetter* letter : letters)
            codes.push_back(letter->GetChar());
        return codes;
    }

    TempFolder folder;
    std::unique_ptr<CAlphabetMap> map;
    std::unique_ptr<CAlphabetLetterSource> source;
    static inline CPrjDefaults defaults;

private:
    using Stroke = std::vector<CPoint2D>;

    static std::unique_ptr<CLetterSave> Letter(const std::vector<Stroke>& strokes)
    {
        auto letter = std::make_unique<CLetterSave>();
        for (const Stroke& stroke : strokes) {
            auto walk = std::make_unique<CWalk>(&defaults);
            for (const CPoint2D& p : stroke)
                walk->m_mainPoints.Append(p, PointKind::Corner);
            letter->GetObjects().push_back(std::move(walk));
        }
        return letter;
    }

    void WriteAlphabet()
    {
        const std::map<char16_t, std::vector<Stroke>> shapes{
            {u'A', {{{0, 0}, {30, 100}, {60, 0}}, {{12, 40}, {48, 40}}}},
            {u'B', {{{0, 0}, {0, 100}, {35, 100}, {50, 75}, {35, 52}, {0, 52}, {40, 52}, {55, 25}, {40, 0}, {0, 0}}}},
            {u'C', {{{55, 85}, {40, 100}, {15, 100}, {0, 75}, {0, 25}, {15, 0}, {40, 0}, {55, 15}}}},
            {u'D', {{{0, 0}, {0, 100}, {30, 100}, {55, 75}, {55, 25}, {30, 0}, {0, 0}}}},
            {u'E', {{{50, 0}, {0, 0}, {0, 100}, {50, 100}}, {{0, 50}, {40, 50}}}},
            {u'H', {{{0, 0}, {0, 100}}, {{0, 50}, {55, 50}}, {{55, 100}, {55, 0}}}},
        };
        COfaFile container;
        ASSERT_TRUE(container.Create(folder / "Fixture.ofa", u""));
        for (const auto& [code, strokes] : shapes)
            container.WriteLetter(code, WriteLetterPayload(*Letter(strokes), &defaults), false);
        container.WriteIndex();
    }
};

} // namespace corvantia::testing
