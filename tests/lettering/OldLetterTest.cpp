/*
 * Feeds hand-built records of older layouts to the archive and checks what the lettering classes
 * make of them. RecordBytes assembles the bytes, the fixture registers the classes and turns bytes
 * into objects, and two free functions build whole lettering records on top of that. Other tests
 * store an object through the archive and read it back, in the current or an older layout. The
 * order and width of each value put into a record is the file format itself, so neither may change
 * for convenience.
 */
#include "lettering/object/OldLetter.h"
#include "generator/params/LetterParams.h"
#include "generator/params/StitchParam.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "lettering/object/OldLettering.h"
#include "objects/core/ObjectBaseClasses.h"
#include "objects/runs/RunClasses.h"
#include "objects/runs/Walk.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace corvantia::testing {
namespace {

/// Bytes of an older record, put together value by value as the older versions wrote them.
class RecordBytes {
public:
    // Appends the value's bytes as they lie in memory, without padding. The type sets the width in
    // the record, which is why callers name it: Put(1) would take four bytes where
    // Put<std::uint8_t>(1) takes one.
    template <class T> RecordBytes& Put(T value)
    {
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof value);
        return *this;
    }
    /// A new class tag of the given schema: the tag, the schema, the name's length and the name.
    RecordBytes& Class(const std::string& name, std::uint16_t schema)
    {
        // The name's length takes two bytes and the name has no terminator.
        Put<std::uint16_t>(0xFFFF).Put(schema).Put(static_cast<std::uint16_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        return *this;
    }
    // A zero tag stands for an object pointer that is null.
    RecordBytes& Null() { return Put<std::uint16_t>(0); }
    RecordBytes& Doubles(std::initializer_list<double> values)
    {
        for (double value : values)
            Put(value);
        return *this;
    }
    std::vector<std::uint8_t> bytes;
};

class OlderLetters : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Reading finds a class by the name in the record, so the classes must be registered
        // before the first test reads one.
        RegisterObjectBaseClasses();
        RegisterRunClasses();
        RegisterLetteringClasses();
    }

    static CObject* ReadObject(const std::vector<std::uint8_t>& bytes)
    {
        // The caller owns the returned object. A CArchiveException from a bad record passes
        // through to the test.
        CMemFile file(bytes);
        CArchive load(&file, CArchive::load);
        return load.ReadObject(&CObject::classRecord);
    }

    static std::vector<std::uint8_t> Write(const CObject& object, int downRevIndex)
    {
        CMemFile file;
        {
            CArchive store(&file, CArchive::store);
            // The index selects the layout and must be set before the object is written: -1 stores
            // the current one, 0 an older one.
            store.SetDownRevIndex(downRevIndex);
            store.WriteObject(&object);
            store.Flush();
        }
        return file.Detach();
    }

    static std::unique_ptr<CLtr> ReadRecord(const std::vector<std::uint8_t>& bytes)
    {
        // The record is held as a CObject until its type is known. Ownership then passes to the
        // typed pointer, so the object is deleted only once.
        std::unique_ptr<CObject> read(ReadObject(bytes));
        auto* record = dynamic_cast<CLtr*>(read.get());
        EXPECT_NE(record, nullptr);
        read.release();
        return std::unique_ptr<CLtr>(record);
    }
};

TEST_F(OlderLetters, TheOldestCharacterRecordDerivesItsBoxAndAdvanceFromItsSize)
{
    RecordBytes record;
    // The schema appears twice, in the class tag and again as the record's first value. Then come
    // the character in one byte, two null objects, the point count and the points.
    record.Class("CLtr", 1).Put<std::uint32_t>(1).Put<std::uint8_t>('A').Null().Null().Put<std::uint32_t>(1);
    record.Doubles({5.0, 6.0});
    // angle, width, height, width factor, height factor, position, offset
    record.Doubles({0.25, 120.0, 254.0, 0.5, 1.0, 40.0, 7.0, 1.0, 2.0});
    const auto ltr = ReadRecord(record.bytes);
    EXPECT_EQ(ltr->m_character, u'A');
    ASSERT_EQ(ltr->m_points.size(), 1u);
    EXPECT_EQ(ltr->m_points[0], CPoint2D(5.0, 6.0));
    EXPECT_DOUBLE_EQ(ltr->m_advanceX, 31.75);
    EXPECT_EQ(ltr->m_advanceY, 0.0);
    // The box is built from other values: left is the position's x, right the width and bottom the
    // height. Right is 120 itself, not 40 + 120, and top stays 0 although the position's y is 7.
    EXPECT_EQ(ltr->m_boxLeft, 40.0);
    EXPECT_EQ(ltr->m_boxRight, 120.0);
    EXPECT_EQ(ltr->m_boxBottom, 254.0);
    EXPECT_EQ(ltr->m_boxTop, 0.0);
    EXPECT_EQ(ltr->m_angle, 0.25);
    EXPECT_EQ(ltr->m_offsetY, 2.0);
}

TEST_F(OlderLetters, TheSecondLayoutSkipsItsUnusedValue)
{
    RecordBytes record;
    record.Class("CLtr", 2).Put<std::uint32_t>(2).Put<std::uint8_t>('B').Null().Null().Put<std::uint32_t>(0);
    // This layout stores the box and the advance. The fifth value, 99, must be read and dropped;
    // if it were not, the advance would be 99 and the values after it would shift by one. The
    // vertical advance is not stored and stays 0.
    record.Doubles({1, 2, 3, 4, 99, 10}).Doubles({0, 30, 40, 1, 1, 0, 0, 0, 0});
    const auto ltr = ReadRecord(record.bytes);
    EXPECT_EQ(ltr->m_boxTop, 4.0);
    EXPECT_EQ(ltr->m_advanceX, 10.0);
    EXPECT_EQ(ltr->m_width, 30.0);
    EXPECT_EQ(ltr->m_advanceY, 0.0);
}

TEST_F(OlderLetters, ACharacterRecordKeepsItsValuesAndTheOlderLayoutStoresOneByteCharacters)
{
    // The character lies above 127 but still fits in one byte, so the older layout can hold it.
    // Reading that byte as a signed value would give a different character.
    CLtr ltr(u'\u00C9');
    ltr.m_points = {{1, 2}, {3, 4}};
    ltr.m_boxRight = 80;
    ltr.m_advanceY = 3;
    ltr.m_heightFactor = 1.5;
    ltr.m_offsetX = -4;
    const auto current = Write(ltr, -1);
    const auto older = Write(ltr, 0);
    EXPECT_EQ(current.size(), older.size() + 1) << "layout 3 keeps the character in one byte";
    for (const auto& bytes : {current, older}) {
        const auto read = ReadRecord(bytes);
        EXPECT_EQ(read->m_character, u'\u00C9');
        EXPECT_EQ(read->m_points, ltr.m_points);
        EXPECT_EQ(read->m_boxRight, 80);
        EXPECT_EQ(read->m_advanceY, 3);
        EXPECT_EQ(read->m_heightFactor, 1.5);
        EXPECT_EQ(read->m_offsetX, -4);
        EXPECT_EQ(read->m_pPlaced, nullptr);
    }
}

TEST_F(OlderLetters, DamagedRecordsAndUnwritableLayoutsAreRefused)
{
    RecordBytes unknown;
    unknown.Class("CLtr", 5).Put<std::uint32_t>(5);
    EXPECT_THROW(ReadRecord(unknown.bytes), CArchiveException);

    RecordBytes huge;
    // The record claims 0x10000000 points of 16 bytes, 4 GiB in all, and then ends. The count must
    // be refused with an archive error; a failed allocation would raise another exception and fail
    // the test.
    huge.Class("CLtr", 4).Put<std::uint32_t>(4).Put<std::uint16_t>('C').Null().Null().Put<std::uint32_t>(0x10000000);
    EXPECT_THROW(ReadRecord(huge.bytes), CArchiveException);

    CMemFile file;
    CArchive store(&file, CArchive::store);
    COldLetter letter;
    // A try block is used because the cause is checked as well as the type. The oldest layout can
    // be read, as a later test shows, but not stored.
    try {
        letter.SerializeRecord(store, 1);
        FAIL() << "the oldest letter layout is not written";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, CArchiveException::badIndex);
    }
}

TEST_F(OlderLetters, AnOlderLetterRecordCarriesItsObjectsVariantAndCharacterRecord)
{
    // Declared before the letter that points to it, so the record outlives that use.
    CLtr record(u'Q');
    record.m_width = 77;
    COldLetter letter;
    auto walk = std::make_unique<CWalk>();
    walk->m_mainPoints.Append(CPoint2D(0, 0), PointKind::Corner);
    // The two points differ in y, so the box has a height and the strict comparison at the end can
    // hold.
    walk->m_mainPoints.Append(CPoint2D(300, 100), PointKind::Corner);
    letter.Objects().push_back(std::move(walk));
    letter.SetRecord(&record);

    CMemFile file;
    {
        // The inner block ends the storing archive before Detach takes the bytes from its file.
        CArchive store(&file, CArchive::store);
        letter.SerializeRecord(store, 2);
        store.Flush();
    }
    CMemFile readFile(file.Detach());
    CArchive load(&readFile, CArchive::load);
    COldLetter read;
    read.SerializeRecord(load, 2);
    ASSERT_EQ(read.Objects().size(), 1u);
    EXPECT_EQ(read.Objects()[0]->ObjectType(), letter.Objects()[0]->ObjectType());
    ASSERT_NE(read.GetRecord(), nullptr);
    EXPECT_EQ(read.GetRecord()->m_character, u'Q');
    EXPECT_EQ(read.GetRecord()->m_width, 77);
    CRect2D box;
    ASSERT_TRUE(read.GetBoundingRect(box));
    EXPECT_GT(box.top, box.bottom) << "top is the larger y";
}

TEST_F(OlderLetters, ALetterOfTheOldestLayoutIsTheOlderLetterAlone)
{
    RecordBytes letter;
    // The whole letter is an object count of 0 and the variant. There is no character record in
    // this layout, so GetRecord returns null.
    letter.Class("CLetter", 1).Put<std::uint16_t>(0).Put<std::uint32_t>(100001);
    std::unique_ptr<CObject> read(ReadObject(letter.bytes));
    auto* wrapper = dynamic_cast<CLetter*>(read.get());
    ASSERT_NE(wrapper, nullptr);
    ASSERT_NE(wrapper->GetOldLetter(), nullptr);
    EXPECT_EQ(wrapper->GetOldLetter()->GetVariant(), 100001u);
    EXPECT_EQ(wrapper->GetOldLetter()->GetRecord(), nullptr);
    EXPECT_TRUE(wrapper->GetOldLetter()->Objects().empty());

    RecordBytes unknown;
    unknown.Class("CLetter", 3);
    EXPECT_THROW(read.reset(ReadObject(unknown.bytes)), CArchiveException);
}

/// The start of a lettering record of the older layouts, up to its character records: the class, the base
/// object's part, the letter parameters and the stitch parameters, each with its schema word.
RecordBytes OlderLetteringHead(
    std::uint16_t schema, const std::string& alphabet, int baseline = 2, bool withObject = true)
{
    RecordBytes record;
    // Without the object part the record starts at the letter parameters, which is where
    // COldLettering::ReadRecord begins.
    if (withObject)
        record.Class("CLettering", schema);
    CMemFile file;
    {
        CArchive store(&file, CArchive::store);
        if (withObject) {
            CLettering base;
            const std::uint32_t baseSchema = store.StoreSchemaOf(COutlines::classRecord);
            store << baseSchema;
            // Each part repeats the same steps: write the schema word, tell the archive about it,
            // then serialize. Serialize is called directly, so nothing else sets the schema for
            // it.
            store.SetObjectSchema(baseSchema);
            // The qualified call writes only the base object's part. A virtual call would store a
            // complete current lettering instead.
            base.COutlines::Serialize(store);
        }

        CLetterParam params;
        params.m_strText = alphabet;
        params.m_nBaselineKind = baseline;
        const std::uint32_t paramSchema = store.StoreSchemaOf(CLetterParam::classRecord);
        store << paramSchema;
        store.SetObjectSchema(paramSchema);
        params.Serialize(store);

        CStitchParam stitches;
        const std::uint32_t stitchSchema = store.StoreSchemaOf(CStitchParam::classRecord);
        store << stitchSchema;
        store.SetObjectSchema(stitchSchema);
        stitches.Serialize(store);
        store.Flush();
    }
    const std::vector<std::uint8_t> bytes = file.Detach();
    record.bytes.insert(record.bytes.end(), bytes.begin(), bytes.end());
    return record;
}

/// A schema-1 lettering: one character record for each character of the text, and `letters` letters without
/// objects in each letter array, their variants numbering them. Tags count on from the lettering's class (1)
/// and the lettering (2).
std::vector<std::uint8_t> OldestLettering(const std::string& text, std::size_t letters)
{
    const std::size_t records = text.size();
    RecordBytes record = OlderLetteringHead(1, "BLOCK");
    // A class and an object each take the next number when they first appear, and later tags refer
    // to a class by its number. For "ABC" the record class is 3, the records are 4 to 6 and the
    // letter class is 7.
    std::uint32_t next = 3;
    record.Put<std::uint16_t>(static_cast<std::uint16_t>(records));
    std::uint32_t recordClass = 0;
    for (std::size_t i = 0; i < records; ++i) {
        if (i == 0) {
            recordClass = next++;
            record.Class("CLtr", 1);
        } else {
            // The high bit marks a reference to a class already named. With class 3 the tag is
            // 0x8003.
            record.Put<std::uint16_t>(static_cast<std::uint16_t>(0x8000 | recordClass));
        }
        // The record itself takes a number too. Leaving this out would make the letter class
        // number wrong, and the later letters would refer to something else.
        ++next;
        record.Put<std::uint32_t>(1).Put<std::uint8_t>(static_cast<std::uint8_t>(text[i])).Null().Null();
        record.Put<std::uint32_t>(0).Doubles({0, 100, 254, 1, 1, 100.0 * i, 0, 0, 0});
    }
    // Kept outside the loop over the arrays, because the class may be named only once. The second
    // array refers back to it from its first letter on.
    std::uint32_t letterClass = 0;
    for (int array = 0; array < 2; ++array) {
        record.Put<std::uint16_t>(static_cast<std::uint16_t>(letters));
        for (std::size_t i = 0; i < letters; ++i) {
            if (letterClass == 0) {
                letterClass = next++;
                record.Class("CLetter", 1);
            } else {
                record.Put<std::uint16_t>(static_cast<std::uint16_t>(0x8000 | letterClass));
            }
            ++next;
            // No objects, then the variant. It starts again from 0 in each array, so letters of
            // the same index carry the same number in both.
            record.Put<std::uint16_t>(0).Put<std::uint32_t>(static_cast<std::uint32_t>(i));
        }
    }
    // The text has a length of one byte, so this helper can describe at most 255 characters.
    record.Put<std::uint8_t>(static_cast<std::uint8_t>(text.size()));
    record.bytes.insert(record.bytes.end(), text.begin(), text.end());
    record.Doubles({1.0, 0.0, 254.0, 1.0, 1.0, 0.0, 0.0, 0.0});
    record.Null();
    return record.bytes;
}

TEST_F(OlderLetters, AnOldestLetteringLinksEachCharacterRecordToItsLetters)
{
    std::unique_ptr<CObject> read(ReadObject(OldestLettering("ABC", 3)));
    auto* lettering = dynamic_cast<CLettering*>(read.get());
    ASSERT_NE(lettering, nullptr);
    std::vector<CLetter*> letters;
    lettering->GetLetters(letters);
    // Both arrays hold three letters, yet three are returned, not six. The letters of the other
    // array are reached through GetOldLetter.
    ASSERT_EQ(letters.size(), 3u);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(letters[i]->GetChar(), u"ABC"[i]);
        ASSERT_NE(letters[i]->GetOldLetter(), nullptr) << "letter " << i << " keeps its unbent older letter";
        EXPECT_EQ(letters[i]->GetOldLetter()->GetVariant(), i) << "the unbent letter of the same index";
    }
    EXPECT_EQ(lettering->GetText(), u"ABC");
    EXPECT_EQ(letters[0]->GetAlphabet().AlphabetName, "BLOCK           ") << "the name is padded to 16";

    // The number of character records must match the number of letters, since they are linked by
    // index. The text grows with the records here, so the letters alone are too few.
    EXPECT_THROW(read.reset(ReadObject(OldestLettering("ABCD", 3))), CArchiveException)
        << "four records, three letters";
}

TEST_F(OlderLetters, AnArcLetteringOfTheOlderLayoutsFindsItsCentreAndTheNewerKeepTheStoredOne)
{
    for (const std::uint16_t schema : {4, 5}) {
        RecordBytes record = OlderLetteringHead(schema, "SCRIPT", 3, false);
        // Three empty arrays, the character records and both letter arrays, then an empty text.
        record.Put<std::uint16_t>(0).Put<std::uint16_t>(0).Put<std::uint16_t>(0).Put<std::uint8_t>(0);
        // stored B, stored A, height, scales, start point (1000, 500), rotation
        record.Doubles({1.0, 0.0, 254.0, 1.0, 2.0, 1000.0, 500.0, 0.0});
        // Four numbers of the envelope box, then a null object. Schema 5 adds the arc centre after
        // them, while schema 4 ends here and the centre has to be worked out.
        record.Put<std::int32_t>(0).Put<std::int32_t>(10).Put<std::int32_t>(20).Put<std::int32_t>(0).Null();
        if (schema == 5)
            record.Doubles({7.0, 8.0});
        CMemFile file(record.bytes);
        CArchive load(&file, CArchive::load);
        COldLettering older;
        older.ReadRecord(load, schema);
        if (schema == 4) {
            // start − (radius 762 / vertical scale 2) × (cos, sin) of the start angle π/2
            EXPECT_NEAR(older.m_arcCentre.x, 1000.0, 1e-6);
            // The stored B = 1 and A = 0 give the start angle π/2, so only y moves: 762 / 2 = 381
            // down from 500 puts the centre at 119.
            EXPECT_NEAR(older.m_arcCentre.y, 500.0 - 381.0, 1e-6);
        } else {
            EXPECT_EQ(older.m_arcCentre, CPoint2D(7.0, 8.0));
        }
        EXPECT_EQ(older.m_letterParam.m_strText, "SCRIPT          ");
        EXPECT_EQ(older.m_envelopeBox[2], 20);
        EXPECT_TRUE(older.m_records.empty());
    }
}

} // namespace
} // namespace corvantia::testing
