/*
 * Keeps a lettering as a list of letters, one for each character with spaces and line feeds
 * included, and fills each from the current letter source. Changes to the text, alphabet or font
 * values go through FetchOutlines, which gives a letter its outlines and the lettering's sewing
 * values. Setters that affect how the letters lie end in NoteLayoutChange, which lays them out at
 * once or, while the layout is locked, marks it as pending. The baseline values live both in
 * m_params and in m_baseline: the setters write both, and SyncParams copies the baseline's back
 * into the parameters.
 */
#include "lettering/object/Lettering.h"

#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/letters/LetterSave.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/OldLettering.h"
#include "objects/core/ObjectTypes.h"
#include "platform/serial/TextCodec.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"

#include <algorithm>

namespace corvantia {

namespace {

/// The text of the lettering command, whose second line names a new lettering.
constexpr int kLetteringNameText = 33084;
constexpr double kPercent = 100.0;

/// Alphabets whose letters a font makes: fonts, and TrueType-mapped alphabets for the letters they do not store.
bool IsFontAlphabet(const CAlphabetIdentifier& alphabet)
{
    return alphabet.Kind() == CAlphabetMap::trueTypeType || alphabet.Kind() == CAlphabetMap::mappedType;
}

} // namespace

CLettering::CLettering() : CLettering(nullptr)
{
}

CLettering::CLettering(const CPrjDefaults* defaults) : COutlines(ObjectTypeCode::kLettering, defaults)
{
    SetNameFromResource(kLetteringNameText);
    TakeDefaults(defaults);
}

void RegisterLetteringTexts()
{
    static constexpr TextEntry kTexts[] = {{kLetteringNameText, "Place a lettering with a click\nLettering"}};
    AddTexts(kTexts);
}

CLettering::~CLettering() = default;

void CLettering::TakeDefaults(const CPrjDefaults* defaults)
{
    // Without defaults the parameters keep their initial values, but the steps after this block
    // still run, so the object type and the baseline are set either way.
    if (defaults) {
        const CLetteringParams& params = defaults->NewLetteringParams();
        m_params = params;
        // The lettering parameters' own copy leaves the TrueType parameters out.
        m_params.LetterParams.TrueTypeParams = params.LetterParams.TrueTypeParams;
        m_stitchParam.CopyParams(defaults->LetterStitchParams);
    }
    // Set after the copy above, so that the type is the lettering's whatever the copied parameters
    // held.
    m_stitchParam.m_nObjectType = ObjectTypeCode::kLettering;
    m_baseline.SetKind(m_params.BaselineType);
    m_baseline.SetArc(m_params.Radius, m_params.BaselineAngle, m_params.CCW != 0);
}

int CLettering::ObjectType() const
{
    return ObjectTypeCode::kLettering;
}

std::string CLettering::GetKindName() const
{
    return "Lettering";
}

int CLettering::IsLetteringObject() const
{
    return 1;
}

// Without crlf, the index of a character is also the index of its letter in m_letterList. With it,
// each line feed gains a carriage return, so "A", line feed, "B" comes out as four characters and
// the indexes no longer match.
std::u16string CLettering::GetText(bool crlf) const
{
    std::u16string text;
    for (const auto& letter : m_letterList) {
        if (crlf && letter->GetChar() == LetterControl::LineFeed)
            text.push_back(LetterControl::CarriageReturn);
        text.push_back(letter->GetChar());
    }
    return text;
}

void CLettering::SetText(const std::u16string& text)
{
    // Carriage returns never become letters, so a line break is a single line feed in the list.
    std::u16string plain;
    for (char16_t c : text)
        if (c != LetterControl::CarriageReturn)
            plain.push_back(c);
    // Unchanged text returns here and keeps the letters as they are, with their selection and
    // their own alphabets. Past this point all letters are made anew in the lettering's alphabet.
    if (plain == GetText())
        return;
    m_letterList.clear();
    BuildLetters(0, plain);
    NoteLayoutChange();
}

void CLettering::InsertText(int position, const std::u16string& text)
{
    // A position outside the text is moved to its nearest end: with five letters, -3 inserts at 0
    // and 99 appends at 5.
    const auto at = static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(m_letterList.size())));
    std::u16string plain;
    for (char16_t c : text)
        if (c != LetterControl::CarriageReturn)
            plain.push_back(c);
    if (plain.empty())
        return;
    BuildLetters(at, plain);
    NoteLayoutChange();
}

void CLettering::DeleteCharacters(int position, int count, bool countLineBreaks)
{
    if (position < 0 || count <= 0 || position >= static_cast<int>(m_letterList.size()))
        return;
    // With countLineBreaks, a count of 3 from the start of "A", line feed, "B" removes the first
    // two letters: A leaves 2 and the line feed leaves 0. A count that ends inside a line break
    // takes the whole break, and one that runs past the text stops at its end.
    auto end = m_letterList.begin() + position;
    // A line break of the text as the user sees it is two characters, carriage return and line feed.
    for (int left = count; left > 0 && end != m_letterList.end(); ++end)
        left -= countLineBreaks && (*end)->GetChar() == LetterControl::LineFeed ? 2 : 1;
    m_letterList.erase(m_letterList.begin() + position, end);
    NoteLayoutChange();
}

std::u16string CLettering::GetMissingCharacters() const
{
    std::u16string missing;
    // A letter whose fetch found nothing has no outlines, and that is how it is recognised here. A
    // character missing twice is listed twice, in text order.
    for (const auto& letter : m_letterList)
        if (!letter->IsControl() && letter->GetChar() != LetterControl::Space && !letter->HasOutlines())
            missing.push_back(letter->GetChar());
    return missing;
}

void CLettering::BuildLetters(std::size_t from, const std::u16string& text)
{
    // The letters are all made before the list is touched, so an exception from a fetch leaves the
    // text as it was. The caller has to note the layout change.
    std::vector<std::unique_ptr<CLetter>> made;
    for (char16_t code : text)
        made.push_back(MakeLetter(code));
    m_letterList.insert(m_letterList.begin() + static_cast<std::ptrdiff_t>(from), std::make_move_iterator(made.begin()),
        std::make_move_iterator(made.end()));
}

std::unique_ptr<CLetter> CLettering::MakeLetter(char16_t code) const
{
    auto letter = std::make_unique<CLetter>();
    // The letter takes a non-const pointer to its lettering while this method is const, hence the
    // cast.
    letter->SetLettering(const_cast<CLettering*>(this));
    letter->SetCode(code);
    // The code and the alphabet have to be set before FetchOutlines, which reads both from the
    // letter.
    letter->SetAlphabet(m_params.LetterParams.Alphabet);
    FetchOutlines(*letter);
    return letter;
}

void CLettering::FetchOutlines(CLetter& letter) const
{
    const bool stitched = !letter.IsControl() && letter.GetChar() != LetterControl::Space;
    std::unique_ptr<CLetterSave> outlines = stitched ? CurrentLetterSource().FetchLetter(letter.GetAlphabet(),
                                                letter.GetChar(), m_params.LetterParams.TrueTypeParams)
                                                     : nullptr;
    // A control, a space or a character that the source lacks gets an empty set, so that outlines
    // from an earlier alphabet do not stay behind.
    if (!outlines)
        outlines = std::make_unique<CLetterSave>();
    letter.SetOutlines(*outlines);
    // The letters sew in the lettering's colour, with its ties and its stitch length for runs.
    for (const auto& object : letter.GetObjects()) {
        object->SetColorInfo(&m_colorInfo, 0);
        object->m_nLockFlags = m_nLockFlags;
        // Only runs take the lettering's stitch length here; other objects keep the one stored in
        // the alphabet until ApplyParamsToLetters pushes it to them.
        if (object->ObjectType() == ObjectTypeCode::kWalk)
            object->StitchParam().m_dStitchLength = m_stitchParam.m_dStitchLength;
    }
}

void CLettering::RebuildLetters()
{
    // Each letter is fetched from its own alphabet, so letters with different alphabets stay
    // different. Values pushed into the old outlines are lost.
    for (auto& letter : m_letterList)
        FetchOutlines(*letter);
    NoteLayoutChange();
}

void CLettering::ApplyParamsToLetters(int mode)
{
    constexpr int kPushValues = 1;
    // Any other mode leaves the letters alone.
    if (mode != kPushValues)
        return;
    using Value = CStitchParam::UnderlayValue;
    for (const auto& letter : m_letterList)
        for (const auto& object : letter->GetObjects()) {
            CStitchParam& own = object->StitchParam();
            const int type = object->ObjectType();
            if (type == ObjectTypeCode::kWalk) {
                own.m_dStitchLength = m_stitchParam.m_dStitchLength;
                continue;
            }
            // Manual and complex fill objects keep all their own values.
            if (type == ObjectTypeCode::kManual || type == ObjectTypeCode::kComplexFill)
                continue;
            own.m_dStitchLength = m_stitchParam.m_dStitchLength;
            own.m_dDensity = m_stitchParam.m_dDensity;
            // Only these two underlay values are pushed; the other underlay settings stay as the
            // letter's object has them.
            for (const Value value : {CStitchParam::kUnderlayStitchLength, CStitchParam::kUnderlaySpacing}) {
                own.m_underlay1[value] = m_stitchParam.m_underlay1[value];
                own.m_underlay2[value] = m_stitchParam.m_underlay2[value];
            }
        }
}

int CLettering::GetLetterCount() const
{
    // Only letters with outlines count, so "A B" gives 2.
    return CountLetters(true);
}

void CLettering::GetLetters(std::vector<CLetter*>& letters, bool selectedOnly, bool stitchOrder) const
{
    // The result is appended to `letters`, which is not cleared first. The pointers still belong
    // to the lettering and end with its letters.
    std::vector<CLetter*> all;
    if (stitchOrder) {
        for (const auto& line : StitchLines())
            all.insert(all.end(), line.begin(), line.end());
    } else {
        for (const auto& letter : m_letterList)
            all.push_back(letter.get());
    }
    for (CLetter* letter : all)
        if (!selectedOnly || letter->IsSelected())
            letters.push_back(letter);
}

int CLettering::CountLetters(bool withOutlines, bool stop) const
{
    int count = 0;
    for (const auto& letter : m_letterList) {
        if (withOutlines && !letter->HasOutlines())
            continue;
        ++count;
        // With `stop` the answer is 0 or 1, enough to learn whether there is such a letter without
        // walking the whole list.
        if (stop)
            break;
    }
    return count;
}

int CLettering::CountSelectedLetters() const
{
    return static_cast<int>(std::count_if(
        m_letterList.begin(), m_letterList.end(), [](const auto& letter) { return letter->IsSelected(); }));
}

bool CLettering::ClearLetterSelection()
{
    bool any = false;
    for (auto& letter : m_letterList) {
        // The old state has to be read before the next line clears it.
        any = any || letter->IsSelected();
        letter->SetSelected(false);
    }
    return any;
}

CLetter* CLettering::GetSingleSelectedLetter() const
{
    CLetter* single = nullptr;
    for (const auto& letter : m_letterList) {
        if (!letter->IsSelected())
            continue;
        // A second selected letter gives null, the same answer as no selection.
        if (single)
            return nullptr;
        single = letter.get();
    }
    return single;
}

void CLettering::GetLetterObjects(OutlineList& objects) const
{
    std::vector<CLetter*> letters;
    // With a selection only the selected letters give their objects; without one they all do.
    // Either way they come in stitch order.
    GetLetters(letters, CountSelectedLetters() > 0, true);
    for (const CLetter* letter : letters)
        letter->AppendObjectsTo(objects);
}

void CLettering::CollectSelectedLetters(OutlineList& letters)
{
    for (auto& letter : m_letterList)
        if (letter->IsSelected())
            letters.push_back(letter.get());
}

CAlphabetIdentifier CLettering::GetCommonAlphabet() const
{
    const bool selectedOnly = CountSelectedLetters() > 0;
    const CAlphabetIdentifier* common = nullptr;
    for (const auto& letter : m_letterList) {
        if (letter->IsControl() || (selectedOnly && !letter->IsSelected()))
            continue;
        const CAlphabetIdentifier& alphabet = letter->GetAlphabet();
        if (!common) {
            common = &alphabet;
        } else if (common->AlphabetName != alphabet.AlphabetName || common->AlphabetType != alphabet.AlphabetType) {
            // Letters with different alphabets are reported by an identifier whose name is
            // cleared.
            CAlphabetIdentifier mixed;
            mixed.AlphabetName.clear();
            return mixed;
        }
    }
    // When no letter was compared, as in an empty lettering, the alphabet for new letters is the
    // answer.
    return common ? *common : m_params.LetterParams.Alphabet;
}

void CLettering::SetAlphabet(const CAlphabetIdentifier& alphabet, bool apply)
{
    // The lettering's own alphabet changes even when only selected letters are refetched, so
    // letters typed later use the new one.
    m_params.LetterParams.Alphabet = alphabet;
    if (!apply)
        return;
    const bool selectedOnly = CountSelectedLetters() > 0;
    for (auto& letter : m_letterList) {
        if (selectedOnly && !letter->IsSelected())
            continue;
        letter->SetAlphabet(alphabet);
        FetchOutlines(*letter);
    }
    NoteLayoutChange();
}

void CLettering::TakeLettersFrom(CLettering& other)
{
    // The letters are appended with their alphabets and outlines unchanged, and each is pointed at
    // its new lettering before it moves. `other` has to be a different lettering, since the loop
    // adds to this list while it walks that one.
    for (auto& letter : other.m_letterList) {
        letter->SetLettering(this);
        m_letterList.push_back(std::move(letter));
    }
    // The moves leave null entries behind, which have to go before the other lettering is laid out
    // again.
    other.m_letterList.clear();
    other.NoteLayoutChange();
    NoteLayoutChange();
}

void CLettering::ReverseOrder()
{
    // Orders other than these two are left as they are.
    int& order = m_params.HorizontalStitchOrder;
    if (order == LetterOrder::LeftToRight)
        order = LetterOrder::RightToLeft;
    else if (order == LetterOrder::RightToLeft)
        order = LetterOrder::LeftToRight;
    NoteLayoutChange();
}

std::unique_ptr<CLettering> CLettering::CloneLettering(bool withoutGroupNames) const
{
    std::unique_ptr<COutlines> copy = Clone();
    std::unique_ptr<CLettering> lettering(dynamic_cast<CLettering*>(copy.get()));
    // Ownership passes to `lettering` only after the cast has succeeded. If it fails, `copy` still
    // owns the object and deletes it, and the result is null.
    if (lettering)
        copy.release();
    if (lettering && withoutGroupNames) {
        lettering->m_params.LetteringSwitch = 0;
        lettering->m_groupNames.Enable = 0;
    }
    return lettering;
}

void CLettering::SetHeight(double height)
{
    // Zero, negative and not-a-number heights are ignored, and an unchanged height causes no new
    // layout.
    if (height > 0.0 && height != m_params.Height) {
        m_params.Height = height;
        NoteLayoutChange();
    }
}

void CLettering::GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors)
{
    COutlines::GetParamsRecord(style, objectType, toStyle, skipColors);
    // A style without lettering values leaves the lettering as it is.
    if (!toStyle && !style.HasLetteringParams())
        return;
    CStyleLetteringParams& record = *style.GetLetteringParams();
    if (toStyle) {
        // Brings the baseline's current values into m_params before these are written to the
        // style.
        SyncParams();
        record.LetteringParams = m_params;
        record.LetteringParams.LetterParams.TrueTypeParams = m_params.LetterParams.TrueTypeParams;
        // The text goes out with a carriage return before each line feed; SetText drops them again
        // on the way back.
        record.TextString = Utf16ToUtf8(GetText(true));
        record.GroupNames = m_groupNames;
        return;
    }
    // Copied before m_params is overwritten, so that the comparison below can tell whether the
    // alphabet changed and the letters need fetching.
    const CAlphabetIdentifier before = m_params.LetterParams.Alphabet;
    const std::u16string text = Utf8ToUtf16Replacing(record.TextString);
    m_params = record.LetteringParams;
    m_params.LetterParams.TrueTypeParams = record.LetteringParams.LetterParams.TrueTypeParams;
    m_groupNames = record.GroupNames;
    m_baseline.SetKind(m_params.BaselineType);
    m_baseline.SetArc(m_params.Radius, m_params.BaselineAngle, m_params.CCW != 0);
    const CAlphabetIdentifier& after = m_params.LetterParams.Alphabet;
    if (before.AlphabetName != after.AlphabetName || before.AlphabetType != after.AlphabetType)
        SetAlphabet(after, true);
    // An empty text in the style keeps the present one. This comes after the alphabet and
    // parameters are taken, so new letters are made under the new values.
    if (!text.empty())
        SetText(text);
    // Needed even after the calls above, since neither runs when only spacing, height or baseline
    // values differ.
    NoteLayoutChange();
}

void CLettering::SetStitchLength(double length)
{
    // Written as a negated comparison so that not-a-number is refused along with zero and negative
    // lengths.
    if (!(length > 0.0))
        return;
    m_stitchParam.m_dStitchLength = length;
    for (const auto& letter : m_letterList)
        for (const auto& object : letter->GetObjects())
            if (object->ObjectType() == ObjectTypeCode::kWalk)
                object->StitchParam().m_dStitchLength = length;
}

double CLettering::GetWidthPercent() const
{
    // The stretch of the placement is part of the width shown: a stored 1.2 with a stretch of 1.5
    // reads as 180 percent. SetWidthPercent divides it out again, so 180 is stored as 1.2.
    return m_params.WidthPercent * PlacementStretch() * kPercent;
}

void CLettering::SetWidthPercent(double percent)
{
    m_params.WidthPercent = percent / kPercent / PlacementStretch();
    NoteLayoutChange();
}

void CLettering::SetSlantAngle(double degrees)
{
    m_params.SlantAngle = degrees;
    NoteLayoutChange();
}

void CLettering::SetLineSpacing(double spacing)
{
    m_params.Line = spacing;
    NoteLayoutChange();
}

void CLettering::SetHorizontalSpacing(double spacing)
{
    m_params.Horizontal = spacing;
    NoteLayoutChange();
}

void CLettering::SetVerticalSpacing(double spacing)
{
    m_params.Vertical = spacing;
    NoteLayoutChange();
}

void CLettering::SetJustification(int justification)
{
    m_params.Justification = justification;
    NoteLayoutChange();
}

void CLettering::SetHorizontalStitchOrder(int order)
{
    m_params.HorizontalStitchOrder = order;
    NoteLayoutChange();
}

void CLettering::SetVerticalStitchOrder(int order)
{
    m_params.VerticalStitchOrder = order;
    NoteLayoutChange();
}

void CLettering::SetConnections(int connection)
{
    // Returning early avoids fetching every letter again for a value that is already set.
    if (connection == m_params.ConnectionType)
        return;
    m_params.ConnectionType = connection;
    // Entries and exits placed for the old connection go back to the alphabet's.
    RebuildLetters();
}

void CLettering::SetWordSpace(double percent)
{
    m_params.WordSpace = percent;
    NoteLayoutChange();
}

void CLettering::SetUseDefaultWordSpace(bool useDefault)
{
    m_params.UseDefaultWordSpace = useDefault ? 1 : 0;
    NoteLayoutChange();
}

void CLettering::SetTrueTypeParams(const CTrueTypeParams& params)
{
    CTrueTypeParams& own = m_params.LetterParams.TrueTypeParams;
    // The set values are merged into a copy, so that a call which changes nothing is noticed
    // before any letter is made again.
    CTrueTypeParams changed = own;
    changed.TakeSetValues(params);
    if (changed == own)
        return;
    // Has to be stored before the loop, because FetchOutlines reads the TrueType values from
    // m_params.
    own = changed;
    // Letters that a font makes are made again under the new values.
    for (auto& letter : m_letterList)
        if (IsFontAlphabet(letter->GetAlphabet()))
            FetchOutlines(*letter);
    NoteLayoutChange();
}

void CLettering::SetMonogramMode(bool on)
{
    if (m_params.ModeEnabled == (on ? 1 : 0))
        return;
    m_params.ModeEnabled = on ? 1 : 0;
    // Densities the monogram gave its letters go back to the alphabet's.
    RebuildLetters();
}

void CLettering::SetMonogramHeight(int index, double height)
{
    // Index 0 is the first letter, 1 the middle and 2 the last. Another index, or a height that is
    // not above 0, changes nothing.
    double* heights[] = {&m_params.FirstLetterHeight, &m_params.MiddleLetterHeight, &m_params.LastLetterHeight};
    if (index < 0 || index > 2 || !(height > 0.0))
        return;
    *heights[index] = height;
    NoteLayoutChange();
}

void CLettering::SetMonogramDensity(int index, double density)
{
    double* densities[] = {&m_params.FirstLetterDensity, &m_params.MiddleLetterDensity, &m_params.LastLetterDensity};
    if (index < 0 || index > 2 || !(density > 0.0))
        return;
    *densities[index] = density;
    NoteLayoutChange();
}

void CLettering::SetBaselineType(int kind)
{
    m_params.BaselineType = kind;
    m_baseline.SetKind(kind);
    NoteLayoutChange();
}

void CLettering::SetBaselineRadius(double radius)
{
    m_params.Radius = radius;
    // SetArc takes all three arc values at once, so the angle and direction are read back from the
    // baseline and passed on unchanged.
    m_baseline.SetArc(radius, m_baseline.GetAngle(), m_baseline.IsCounterClockwise());
    NoteLayoutChange();
}

void CLettering::SetBaselineAngle(double radians)
{
    m_params.BaselineAngle = radians;
    m_baseline.SetArc(m_baseline.GetRadius(), radians, m_baseline.IsCounterClockwise());
    NoteLayoutChange();
}

void CLettering::SetBaselineDirection(int counterClockwise)
{
    m_params.CCW = counterClockwise;
    m_baseline.SetArc(m_baseline.GetRadius(), m_baseline.GetAngle(), counterClockwise != 0);
    NoteLayoutChange();
}

void CLettering::SyncParams()
{
    m_params.BaselineType = m_baseline.GetKind();
    m_params.Radius = m_baseline.GetRadius();
    m_params.BaselineAngle = m_baseline.GetAngle();
    m_params.CCW = m_baseline.IsCounterClockwise() ? 1 : 0;
    // The envelope's rectangle, width to height, as the lettering page shows it.
    if (const CLetteringDistortionBaseLine& envelope = m_baseline.Distortion(); envelope.IsSet()) {
        const CRect2D& rect = envelope.GetRect();
        // The height is top minus bottom because a design rectangle has its highest y on top: 60
        // wide with top 30 and bottom 0 gives 2.
        m_params.EnvelopeCurrentAspect = rect.Width() / (rect.top - rect.bottom);
    }
}

void CLettering::LockLayout(bool lock)
{
    m_layoutLocked = lock;
    // However many changes were noted while locked, unlocking lays the letters out once. The lock
    // is a flag and not a count, so one unlock ends several locks.
    if (!lock && m_layoutPending)
        KernAndConnectLetters();
}

void CLettering::NoteLayoutChange()
{
    // Callers may change several values under the lock; the letters then keep their old layout
    // until LockLayout(false).
    if (m_layoutLocked) {
        m_layoutPending = true;
        return;
    }
    KernAndConnectLetters();
}

} // namespace corvantia
