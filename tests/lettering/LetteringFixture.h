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
#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace corvantia::testing {

/// Letterings over the fixture alphabet, written afresh for each test as "Fixture".
class LetteringFixture : public ::testing::Test {
protected:
    static constexpr double kCapitalHeight = kFixtureCapitalHeight;

    static void SetUpTestSuite()
    {
        RegisterObjectBaseClasses();
        RegisterDesignCoreClasses();
        RegisterRunClasses();
        RegisterLetteringClasses();
    }

    void SetUp() override
    {
        ASSERT_TRUE(WriteFixtureAlphabet(folder / "Fixture.ofa", defaults));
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
};

} // namespace corvantia::testing
