/*
 * Pins the save format in both directions: DecodeSave must read the reference files to the listed
 * values, and EncodeSave must write them back byte for byte. ReferenceFiles supplies the rows for
 * the parameterized tests, with the expected raw values and the steps that rebuild them. Cut
 * files, and files with bytes replaced through Apply, must give an error; a file with a flipped
 * byte may also decode, provided the result is stable. The remaining tests build a record in code
 * or cover trailing bytes, empty input and a very large capacity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "SaveTestFiles.h"
#include "state/save/SaveCodec.h"

namespace zb {
namespace {

using testing::ReadReferenceSave;

DotNetDateTime Day(int32_t year, int32_t month, int32_t day) {
    return DotNetDateTime::FromCalendar({year, month, day, 0, 0, 0}).value();
}

// What each reference file holds, stated as raw values.
struct ListContents {
    std::vector<Level> items;
    // Slots allocated, not items held: three adds give 4, five give 8, and Clear leaves the number
    // as it was.
    int32_t capacity;
    // Counts changes to the list: an Add or a Clear adds one, while editing an item in place adds
    // none.
    int32_t version;
};

// One row of the table. The expected values are written out apart from build, so a mistake in the
// list operations cannot hide in both.
struct ReferenceFile {
    std::string name;
    bool muteMusic, muteSfx;
    ListContents levels;
    int32_t nextPromo;
    bool notificationsEnabled;
    int32_t levelKeys, concurrentDays;
    int64_t lastConnectionTicks;
    int32_t totalScore;
    ListContents keyLevelsUnlocked;
    // Produces the same record through the list operations the game uses.
    std::function<DatosAGuardar()> build;
};

// The table is built once, on first use, without opening a file; only calling build may read one.
const std::vector<ReferenceFile>& ReferenceFiles() {
    static const std::vector<ReferenceFile> files = {
        {"defaults.dat", false, false, {{}, 0, 0}, 0, true, 0, 0, 0, 0, {{}, 0, 0}, [] { return DatosAGuardar{}; }},
        {"progress.dat",
         true,
         false,
         {{{1, 1, 3, 100000}, {1, 2, 1, 92000}, {1, 3, 2, 97000}}, 4, 3},
         5,
         true,
         2,
         1,
         639334944000000000,
         289000,
         {{{1, 17, 0, 0}}, 4, 1},
         [] {
             // Three adds take the list to capacity 4 and version 3; the total is 100000 + 92000 +
             // 97000 = 289000.
             DatosAGuardar d;
             d.muteMusic = true;
             d.levels.Add({1, 1, 3, 100000});
             d.levels.Add({1, 2, 1, 92000});
             d.levels.Add({1, 3, 2, 97000});
             d.nextPromo = 5;
             d.levelKeys = 2;
             d.concurrentDays = 1;
             d.lastConnection = Day(2026, 12, 22);
             d.totalScore = 289000;
             d.keyLevelsUnlocked.Add({1, 17, 0, 0});
             return d;
         }},
        {"five-levels.dat",
         false,
         true,
         {{{2, 1, 2, 91000}, {2, 2, 3, 110000}, {2, 3, 1, 93000}, {2, 4, 2, 94000}, {2, 5, 3, 95000}}, 8, 5},
         -7,
         false,
         0,
         2,
         639393696000000000,
         INT32_MAX,
         {{}, 0, 0},
         [] {
             DatosAGuardar d;
             d.muteSfx = true;
             d.levels.Add({2, 1, 2, 91000});
             // This item enters with 1 star and 90000 and ends with 3 stars and 110000, yet the
             // version stays at 5, one for each Add.
             d.levels.Add({2, 2, 1, 90000});
             d.levels.Add({2, 3, 1, 93000});
             d.levels.Add({2, 4, 2, 94000});
             d.levels.Add({2, 5, 3, 95000});
             d.levels[1].numStars = 3;  // improved in place: no new version
             d.levels[1].highScore = 110000;
             d.nextPromo = -7;
             d.notificationsEnabled = false;
             d.concurrentDays = 2;
             d.lastConnection = Day(2027, 2, 28);
             // The largest int32 and not the sum of the scores, so the codec must carry the number
             // without recomputing it.
             d.totalScore = INT32_MAX;
             return d;
         }},
        {"progress-reloaded-plus-two.dat",
         true,
         false,
         {{{1, 1, 3, 100000}, {1, 2, 1, 92000}, {1, 3, 2, 97000}, {1, 4, 1, 90000}, {1, 5, 2, 95000}}, 8, 5},
         5,
         true,
         2,
         1,
         639334944000000000,
         474000,
         {{{1, 17, 0, 0}}, 4, 1},
         [] {
             // Carries on from a loaded list, so capacity and version must have been restored:
             // version 3 plus two adds is 5, and the fifth item grows the capacity from 4 to 8.
             // The file is read when build is called, after the test has made its skip check.
             DatosAGuardar d = DecodeSave(ReadReferenceSave("progress.dat")).value();
             d.levels.Add({1, 4, 1, 90000});
             d.levels.Add({1, 5, 2, 95000});
             d.totalScore = 474000;
             return d;
         }},
        {"cleared-list.dat",
         false,
         false,
         {{}, 4, 2},
         0,
         true,
         0,
         0,
         864000000000,
         0,
         {{}, 0, 0},
         [] {
             DatosAGuardar d;
             // Add brings capacity 4 and version 1; Clear keeps the capacity and makes the version
             // 2, so this empty list differs from a new one.
             d.levels.Add({1, 1, 1, 90000});
             d.levels.Clear();
             d.lastConnection = Day(1, 1, 2);
             return d;
         }},
    };
    return files;
}

void PrintTo(const ReferenceFile& file, std::ostream* out) { *out << file.name; }

class ReferenceSaveTest : public ::testing::TestWithParam<ReferenceFile> {};

// Compares capacity and version as well as items, because both are stored in the file and a
// byte-for-byte result depends on them.
void ExpectList(const SerializedList<Level>& list, const ListContents& expected) {
    EXPECT_EQ(list.items(), expected.items);
    EXPECT_EQ(list.capacity(), expected.capacity);
    EXPECT_EQ(list.version(), expected.version);
}

TEST_P(ReferenceSaveTest, DecodesToTheListedContents) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    const ReferenceFile& file = GetParam();
    const std::vector<uint8_t> bytes = ReadReferenceSave(file.name);
    // A file missing from an existing folder reads as empty; stopping here names it instead of
    // reporting a decode error.
    ASSERT_FALSE(bytes.empty()) << file.name;
    const SaveResult<DatosAGuardar> decoded = DecodeSave(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    const DatosAGuardar& d = decoded.value();
    EXPECT_EQ(d.muteMusic, file.muteMusic);
    EXPECT_EQ(d.muteSfx, file.muteSfx);
    ExpectList(d.levels, file.levels);
    EXPECT_EQ(d.nextPromo, file.nextPromo);
    EXPECT_EQ(d.notificationsEnabled, file.notificationsEnabled);
    EXPECT_EQ(d.levelKeys, file.levelKeys);
    EXPECT_EQ(d.concurrentDays, file.concurrentDays);
    EXPECT_EQ(d.lastConnection.Ticks(), file.lastConnectionTicks);
    EXPECT_EQ(d.lastConnection.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(d.totalScore, file.totalScore);
    ExpectList(d.keyLevelsUnlocked, file.keyLevelsUnlocked);
}

// Shows that the list operations grow, count and clear as the files record it, since a differing
// capacity or version would change the bytes.
TEST_P(ReferenceSaveTest, EncodingTheSameStepsGivesTheFileByteForByte) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    const ReferenceFile& file = GetParam();
    const DatosAGuardar built = file.build();
    EXPECT_EQ(EncodeSave(built), ReadReferenceSave(file.name));
}

// Starts from the file rather than from build, so anything the decoder dropped or normalised would
// show up as a difference in the bytes.
TEST_P(ReferenceSaveTest, DecodeThenEncodeGivesTheFileBack) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    const std::vector<uint8_t> bytes = ReadReferenceSave(GetParam().name);
    const SaveResult<DatosAGuardar> decoded = DecodeSave(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(EncodeSave(decoded.value()), bytes);
}

// Every proper prefix lacks at least the end record.
TEST_P(ReferenceSaveTest, EveryTruncationIsAnError) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    const std::vector<uint8_t> bytes = ReadReferenceSave(GetParam().name);
    // Stops one short of the full size, since the whole file does decode; length 0 is the empty
    // input.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const SaveResult<DatosAGuardar> decoded = DecodeSave(std::span(bytes).first(length));
        ASSERT_FALSE(decoded.ok()) << "prefix of " << length << " bytes decoded";
        EXPECT_FALSE(decoded.error().empty());
    }
}

// A changed byte is either refused or read as a record that survives another
// encode and decode unchanged.
TEST_P(ReferenceSaveTest, FlippedBytesAreRefusedOrReadConsistently) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    const std::vector<uint8_t> original = ReadReferenceSave(GetParam().name);
    // Flips the lowest bit, the highest bit or all eight, one byte at a time.
    for (const uint8_t mask : {0x01, 0x80, 0xFF}) {
        for (size_t at = 0; at < original.size(); ++at) {
            std::vector<uint8_t> bytes = original;
            bytes[at] ^= mask;
            const SaveResult<DatosAGuardar> decoded = DecodeSave(bytes);
            if (!decoded.ok()) {
                continue;
            }
            // Compares records and not bytes, as the changed input may hold a form that the
            // encoder writes differently.
            const SaveResult<DatosAGuardar> again = DecodeSave(EncodeSave(decoded.value()));
            // int{mask} prints a number; a uint8_t would be streamed as a character.
            ASSERT_TRUE(again.ok()) << "byte " << at << " ^ " << int{mask} << ": " << again.error();
            EXPECT_EQ(again.value(), decoded.value()) << "byte " << at << " ^ " << int{mask};
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ReferenceFiles, ReferenceSaveTest, ::testing::ValuesIn(ReferenceFiles()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // progress-reloaded-plus-two.dat becomes progressreloadedplustwo.
                             std::string name = info.param.name.substr(0, info.param.name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

TEST(SaveCodecTest, RoundTripKeepsEveryFieldKindAndListState) {
    DatosAGuardar d;
    d.muteMusic = true;
    d.muteSfx = true;
    // The capacity doubles from 4 until it can hold 300 items: 4, 8, 16 and on to 256, then 512.
    for (int32_t i = 1; i <= 300; ++i) {
        d.levels.Add({1 + i / 20, 1 + i % 20, 1 + i % 3, i * 1000});
    }
    d.nextPromo = INT32_MIN;
    d.notificationsEnabled = false;
    d.levelKeys = 7;
    d.concurrentDays = 3;
    // The largest tick count together with a kind other than Unspecified, which none of the
    // reference files has.
    d.lastConnection = DotNetDateTime::FromTicks(DotNetDateTime::kMaxTicks, DateTimeKind::Local).value();
    d.totalScore = -1;
    // Two adds, a clear and one more add leave one item with version 4, a state that the item
    // count alone could not give back.
    d.keyLevelsUnlocked.Add({1, 17, 0, 0});
    d.keyLevelsUnlocked.Add({1, 18, 0, 0});
    d.keyLevelsUnlocked.Clear();
    d.keyLevelsUnlocked.Add({2, 20, 0, 0});
    ASSERT_EQ(d.levels.capacity(), 512);  // 212 nulls: the four-byte null run

    const SaveResult<DatosAGuardar> decoded = DecodeSave(EncodeSave(d));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value(), d);
}

// ---------------------------------------------------------------- damaged input

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Least significant byte first: 7 gives 07 00 00 00 and -1 gives FF FF FF FF. Going through
// uint32_t makes the shifts work on the plain bit pattern.
std::vector<uint8_t> Int32Bytes(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A reference file with the occurrence-th (from 0) copy of `find` replaced.
struct Damage {
    // Also the name of the test, so it must be unique and made of letters, digits or underscores.
    std::string label;
    std::string file;
    std::vector<uint8_t> find;
    std::vector<uint8_t> replace;
    int occurrence;
    // A part of the message, not all of it; left empty where decoding is expected to work.
    std::string expectedError;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.label; }

// Returns the damaged copy, or an empty vector after a recorded failure when the pattern does not
// occur often enough, so callers must check for empty.
std::vector<uint8_t> Apply(const Damage& damage) {
    std::vector<uint8_t> bytes = ReadReferenceSave(damage.file);
    auto at = bytes.begin();
    for (int i = 0;; ++i) {
        at = std::search(at, bytes.end(), damage.find.begin(), damage.find.end());
        if (at == bytes.end()) {
            ADD_FAILURE() << damage.label << ": pattern not found";
            return {};
        }
        if (i == damage.occurrence) {
            break;
        }
        // Steps one byte on, not past the match, so overlapping matches count: 00 00 occurs twice
        // in 00 00 00.
        ++at;
    }
    // erase returns the position after the removed bytes, which is where the replacement goes; the
    // old iterator must not be used once the vector has changed. The two may differ in length, and
    // the bytes behind them move along.
    at = bytes.erase(at, at + static_cast<std::ptrdiff_t>(damage.find.size()));
    bytes.insert(at, damage.replace.begin(), damage.replace.end());
    return bytes;
}

const std::vector<uint8_t> kHeaderStart = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
// 0x42 is the length of the string that starts with Z. The cases swap it for longer prefixes that
// carry seven bits a byte: FF FF FF FF 07 gives 28 one bits and three more, which is 2147483647.
const std::vector<uint8_t> kLibraryLength = {0x02, 0x00, 0x00, 0x00, 0x42, 'Z'};
const std::vector<uint8_t> kTenMembers = Concat({Bytes("DatosAGuardar"), {0x0A, 0, 0, 0}});
// One byte for each of the ten members in order; the two 3s fall on levels and keyLevelsUnlocked,
// the third and the tenth.
const std::vector<uint8_t> kRecordTypes = {0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03};
// A reference to object 3. Its first match in defaults.dat belongs to levels, as the expected
// messages show.
const std::vector<uint8_t> kRefToList3 = {0x09, 0x03, 0, 0, 0};
// An array with id 5 and length 0; the cases change its shape byte or its length.
const std::vector<uint8_t> kEmptyArray = Concat({{0x07, 0x05, 0, 0, 0, 0x00, 0x01, 0, 0, 0}, Int32Bytes(0)});
const std::vector<uint8_t> kListValues3 = {0x09, 0x05, 0, 0, 0, 0x03, 0, 0, 0, 0x03, 0, 0, 0};

class DamagedSaveTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSaveTest, IsRefusedWithAClearMessage) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    const std::vector<uint8_t> bytes = Apply(GetParam());
    // Apply gives an empty vector when its pattern is missing, which DecodeSave would refuse for a
    // reason of its own.
    ASSERT_FALSE(bytes.empty());
    const SaveResult<DatosAGuardar> decoded = DecodeSave(bytes);
    ASSERT_FALSE(decoded.ok());
    EXPECT_NE(decoded.error().find(GetParam().expectedError), std::string::npos) << decoded.error();
}

// Each case changes one spot and names the message that the matching check must give. Changed
// names keep their length, as in "ZimbleBombs, V" and "ZimbleBomb, VV" with 14 characters each, so
// the length byte before them stays right and the name check is what fails. WrongListClass uses
// occurrence 2, the third match. The array lengths probe the limit: INT32_MAX is refused as a
// length, while INT32_MAX - 100 passes that check and fails only because the next record is no
// element.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSaveTest,
    ::testing::Values(
        Damage{"NoHeader", "defaults.dat", kHeaderStart, {0x01}, 0, "no stream header"},
        Damage{"OtherVersion",
               "defaults.dat",
               {0xFF, 0xFF, 0xFF, 0xFF, 0x01},
               {0xFF, 0xFF, 0xFF, 0xFF, 0x02},
               0,
               "unsupported format version 2.0"},
        Damage{"ForeignLibrary", "defaults.dat", Bytes("ZimbleBombs, V"), Bytes("ZimbleBomb, VV"), 0,
               "foreign library 'ZimbleBomb, VV"},
        Damage{"HugeStringLength",
               "defaults.dat",
               kLibraryLength,
               {0x02, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'Z'},
               0,
               "string of 2147483647 bytes but only"},
        Damage{"OverlongLengthPrefix",
               "defaults.dat",
               kLibraryLength,
               {0x02, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 'Z'},
               0,
               "longer than 5 bytes"},
        Damage{"WrongClassName", "defaults.dat", Bytes("DatosAGuardar"), Bytes("DatosAGuardas"), 0,
               "unexpected class 'EstadoJuego+DatosAGuardas'"},
        Damage{"WrongMemberCount", "defaults.dat", kTenMembers, Concat({Bytes("DatosAGuardar"), {0x0B, 0, 0, 0}}), 0,
               "has 11 members, expected 10"},
        Damage{"HugeMemberCount", "defaults.dat", kTenMembers, Concat({Bytes("DatosAGuardar"), Int32Bytes(INT32_MAX)}),
               0, "has 2147483647 members"},
        Damage{"WrongMemberName", "defaults.dat", Bytes("totalScore"), Bytes("totalScora"), 0,
               "member 'totalScora' where 'totalScore'"},
        Damage{"WrongMemberKind",
               "defaults.dat",
               kRecordTypes,
               {0, 0, 0x04, 0, 0, 0, 0, 0, 0, 0x03},
               0,
               "member levels has type kind 4"},
        Damage{"WrongPrimitiveType",
               "defaults.dat",
               {0x08, 0x0D, 0x08},
               {0x08, 0x09, 0x08},
               0,
               "member lastConnection has primitive type 9"},
        Damage{"WrongListClass", "defaults.dat", Bytes("Generic.List`1[[Level"), Bytes("Generic.List`1[[Lever"), 2,
               "unexpected system class"},
        Damage{"WrongListMember", "defaults.dat", Bytes("_version"), Bytes("_versiom"), 0, "member '_versiom'"},
        Damage{"BooleanNotZeroOrOne",
               "defaults.dat",
               {0x02, 0, 0, 0, 0x00, 0x00, 0x09},
               {0x02, 0, 0, 0, 0x00, 0x02, 0x09},
               0,
               "Boolean value 2"},
        Damage{"DateBeyondMaximum",
               "defaults.dat",
               {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
               {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3F},
               0,
               "beyond the maximum date"},
        Damage{"NullList", "defaults.dat", kRefToList3, {0x0A}, 0, "levels is null"},
        Damage{"DanglingReference",
               "defaults.dat",
               kRefToList3,
               {0x09, 0x63, 0, 0, 0},
               0,
               "levels refers to missing object 99"},
        Damage{"ReferenceToWrongKind",
               "defaults.dat",
               kRefToList3,
               {0x09, 0x01, 0, 0, 0},
               0,
               "levels refers to object 1, which is the save record"},
        Damage{
            "NegativeObjectId", "defaults.dat", kRefToList3, {0x09, 0xFE, 0xFF, 0xFF, 0xFF}, 0, "invalid object id -2"},
        Damage{"DuplicateObjectId",
               "defaults.dat",
               {0x01, 0x04, 0, 0, 0, 0x03},
               {0x01, 0x03, 0, 0, 0, 0x03},
               0,
               "object id 3 used twice"},
        Damage{"UndeclaredMetadata",
               "defaults.dat",
               {0x01, 0x04, 0, 0, 0, 0x03},
               {0x01, 0x04, 0, 0, 0, 0x04},
               0,
               "undeclared class metadata 4"},
        Damage{"UndeclaredLibrary", "defaults.dat", Concat({Bytes("Level"), {0x02}}), Concat({Bytes("Level"), {0x07}}),
               0, "undeclared library id 7"},
        Damage{"NegativeArrayLength", "defaults.dat", kEmptyArray,
               Concat({{0x07, 0x05, 0, 0, 0, 0x00, 0x01, 0, 0, 0}, Int32Bytes(-1)}), 0, "invalid array length -1"},
        Damage{"HugeArrayLengthWithoutElements", "defaults.dat", kEmptyArray,
               Concat({{0x07, 0x05, 0, 0, 0, 0x00, 0x01, 0, 0, 0}, Int32Bytes(INT32_MAX - 100)}), 0,
               "record type 11 inside an array"},
        Damage{"ArrayLongerThanTheRuntimeAllows", "defaults.dat", kEmptyArray,
               Concat({{0x07, 0x05, 0, 0, 0, 0x00, 0x01, 0, 0, 0}, Int32Bytes(INT32_MAX)}), 0,
               "invalid array length 2147483647"},
        Damage{"ArrayOfOtherClass", "defaults.dat", Concat({{0x04, 0x05}, Bytes("Level")}),
               Concat({{0x04, 0x05}, Bytes("Lever")}), 0, "array of unexpected class 'Lever'"},
        Damage{"RectangularArray", "defaults.dat", kEmptyArray,
               Concat({{0x07, 0x05, 0, 0, 0, 0x02, 0x01, 0, 0, 0}, Int32Bytes(0)}), 0, "unsupported array shape 2"},
        Damage{"NullRunPastTheArray", "cleared-list.dat", {0x0D, 0x04}, {0x0D, 0x05}, 0, "null run of 5 with 4"},
        Damage{"SizeBeyondCapacity",
               "defaults.dat",
               {0x09, 0x05, 0, 0, 0, 0, 0, 0, 0},
               {0x09, 0x05, 0, 0, 0, 0x01, 0, 0, 0},
               0,
               "size 1 outside the item array of length 0"},
        Damage{
            "NullItemWithinSize", "progress.dat", {0x09, 0x07, 0, 0, 0}, {0x0A}, 0, "2 items in the array for size 3"},
        Damage{"ItemAfterSize",
               "progress.dat",
               kListValues3,
               {0x09, 0x05, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0},
               0,
               "3 items in the array for size 2"},
        Damage{"ItemOfWrongKind",
               "progress.dat",
               {0x09, 0x08, 0, 0, 0},
               {0x09, 0x03, 0, 0, 0},
               0,
               "levels item 1 refers to object 3, which is a list"},
        Damage{"UnsupportedRecord",
               "defaults.dat",
               {0x0B},
               {0x06, 0x0C, 0, 0, 0, 0x00, 0x0B},
               0,
               "unexpected record type 6"}),
    [](const auto& info) { return info.param.label; });

TEST(SaveCodecTest, BytesAfterTheEndRecordAreCountedAndIgnored) {
    // The .NET reader stops at the end record; so does ours.
    std::vector<uint8_t> bytes = testing::ReadReferenceSave("progress.dat");
    const SaveResult<DatosAGuardar> plain = DecodeSave(bytes);
    ASSERT_TRUE(plain.ok()) << plain.error();
    // Tails of one and four bytes: the count must match the tail, and the record must be the same
    // as without it.
    for (const std::vector<uint8_t>& tail :
         {std::vector<uint8_t>{0x00}, std::vector<uint8_t>{0x0B, 0x0B, 0xFF, 0x10}}) {
        std::vector<uint8_t> followed = bytes;
        followed.insert(followed.end(), tail.begin(), tail.end());
        size_t trailing = 0;
        const SaveResult<DatosAGuardar> decoded = DecodeSave(followed, &trailing);
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded.value(), plain.value());
        EXPECT_EQ(trailing, tail.size());
        EXPECT_EQ(EncodeSave(decoded.value()), bytes) << "the next save leaves them out";
    }
    // Starts at 99 so that the 0 expected below must have been written by DecodeSave.
    size_t none = 99;
    ASSERT_TRUE(DecodeSave(bytes, &none).ok());
    EXPECT_EQ(none, 0u);
}

TEST(SaveCodecTest, EmptyInputIsRefused) {
    const SaveResult<DatosAGuardar> decoded = DecodeSave({});
    ASSERT_FALSE(decoded.ok());
    EXPECT_NE(decoded.error().find("unexpected end of data"), std::string::npos) << decoded.error();
}

// A huge capacity costs five bytes in the file and nothing in memory.
TEST(SaveCodecTest, HugeCapacityIsOnlyANumber) {
    ZB_SKIP_WITHOUT_REFERENCE_SAVES();
    // Apply does not use the expected error, so it stays empty. The new array has INT32_MAX - 100
    // = 2147483547 slots, filled by a single null run of the same count.
    Damage huge{"HugeCapacity",
                "defaults.dat",
                Concat({kEmptyArray, {0x04, 0x05}, Bytes("Level"), Int32Bytes(2)}),
                Concat({{0x07, 0x05, 0, 0, 0, 0x00, 0x01, 0, 0, 0},
                        Int32Bytes(INT32_MAX - 100),
                        {0x04, 0x05},
                        Bytes("Level"),
                        Int32Bytes(2),
                        {0x0E},
                        Int32Bytes(INT32_MAX - 100)}),
                0,
                ""};
    const std::vector<uint8_t> bytes = Apply(huge);
    const SaveResult<DatosAGuardar> decoded = DecodeSave(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value().levels.capacity(), INT32_MAX - 100);
    // One array record was replaced and both lists changed, because in defaults.dat they refer to
    // the same empty array.
    EXPECT_EQ(decoded.value().keyLevelsUnlocked.capacity(), INT32_MAX - 100);
    const std::vector<uint8_t> again = EncodeSave(decoded.value());
    // A null written for each slot would take over two billion bytes; a run keeps the file under a
    // kilobyte.
    EXPECT_LT(again.size(), 1024u);
    const SaveResult<DatosAGuardar> redecoded = DecodeSave(again);
    ASSERT_TRUE(redecoded.ok()) << redecoded.error();
    EXPECT_EQ(redecoded.value(), decoded.value());
}

}  // namespace
}  // namespace zb
