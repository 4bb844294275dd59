#pragma once

#include "generator/params/LetterParams.h"
#include "geometry/points/Point2D.h"
#include "lettering/object/OldLetter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CArchive;
class CTransGuide;

/// A lettering as older versions stored it: the text, the letter parameters, the letters as placed and bent by
/// an optional envelope, the same letters unbent, one record per character of the text, and the placement
/// values of the older layout. It exists only while a lettering record of those versions is read.
class COldLettering {
public:
    static constexpr std::uint32_t kFirstSchema = 1;
    static constexpr std::uint32_t kLastSchema = 6;

    COldLettering();
    ~COldLettering();
    COldLettering(const COldLettering&) = delete;
    COldLettering& operator=(const COldLettering&) = delete;

    /// Reads a lettering record of the given older schema.
    void ReadRecord(CArchive& ar, std::uint32_t schema);

    CLetterParam m_letterParam;
    CStitchParam m_stitchParam;
    std::string m_text;
    double m_storedA = 0;
    double m_storedB = 1.0;
    double m_height = 0;
    double m_horizontalScale = 1.0;
    double m_verticalScale = 1.0;
    double m_rotation = 0;
    CPoint2D m_start;
    CPoint2D m_arcCentre;
    std::int32_t m_envelopeBox[4] = {0, 0, 0, 0};
    std::uint32_t m_outlineValues[2] = {0, 0};
    std::unique_ptr<CTransGuide> m_envelope;
    std::vector<std::unique_ptr<COldLetter>> m_letters;
    std::vector<std::unique_ptr<COldLetter>> m_unbentLetters;
    std::vector<std::unique_ptr<CLtr>> m_records;
    bool m_trueTypeInterpreter = false;

private:
    void ReadRecords(CArchive& ar, std::uint32_t schema);
    void ReadLetters(CArchive& ar, std::uint32_t schema, std::vector<std::unique_ptr<COldLetter>>& letters);
    void ReadPlacement(CArchive& ar, std::uint32_t schema);
    /// A record may name a letter that neither array lists; that letter is gone with its wrapper.
    void ForgetUnlistedLetters();
    void LinkOldestRecords();
    void FinishReading(std::uint32_t schema);

    /// The letter records read so far; their older letters are handed to the two arrays.
    std::vector<std::unique_ptr<CObject>> m_readWrappers;
};

} // namespace corvantia
