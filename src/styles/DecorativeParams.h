#pragma once

#include "platform/serial/Object.h"

#include <memory>
#include <string>

namespace corvantia {

class CCustomID;

/// The decorative parameters of walks and fills: the pattern ids of decorative and sequin runs, and the
/// switches that say how they are sewn.
class CDecorativeParams : public CObject {
public:
    static constexpr int CurrentSchema = 2;
    /// Mode of a sequin record.
    static constexpr int kSequinMode = 1;

    CDecorativeParams();
    CDecorativeParams(const CDecorativeParams& other);
    CDecorativeParams& operator=(const CDecorativeParams& other);
    ~CDecorativeParams() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// Written and read through the object writer and reader of the class archive.
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// Makes the record a sequin record: both sequin switches set.
    void MarkSequin();
    bool IsSequin() const { return Mode == kSequinMode && SequinSwitch != 0; }

    void SetPatternId(const CCustomID* id);
    void SetSequinIds(const CCustomID* pattern, const CCustomID* sequin);

    std::string DecorativePattern; ///< "DecorativePattern"
    std::string SequinPattern; ///< "SequinPattern"
    std::string SequinShape; ///< "SequinShape"
    int Spacing = 0; ///< "Spacing"
    double DecHeight = 100.0; ///< "DecHeight", percent
    double DecWidth = 100.0; ///< "DecWidth", percent
    int SequinColor = 0; ///< "SequinColor"
    double VerticalSpacing = 0.0; ///< "VerticalSpacing"
    int StitchMode = 1; ///< "StitchMode" of decorative fills
    int FeedDirection = 0;
    /// 118 on, 0 off.
    int SequinCompensation = 0;
    int Mode = 0;
    int SequinSwitch = 0;
    /// "AutoAdjust": 1 "Size" for decorations; sequin records know only "Space" (0) and "None" (2).
    int AutoAdjust = 1;
    /// The decorative effects switch of fill pattern 209.
    int EffectsOn = 0;
    /// The length of one copy of the pattern before it is scaled; 0 while the pattern's own length holds.
    double PatternBaseWidth = 0.0;
    /// The decorative kind of a custom column's pattern. A sequin record of kind 2 is framed like a pattern.
    int Kind = 0;
    std::unique_ptr<CCustomID> PatternId;
    std::unique_ptr<CCustomID> SequinPatternId;
    std::unique_ptr<CCustomID> SequinId;
};

} // namespace corvantia
