/*
 * Feeds the OSC parser well-formed and damaged packets and checks the address, the arguments and
 * the exact trace lines it leaves. Most of it is one table, where each row gives a packet and
 * everything expected from it, and a parameterised test runs each row by itself. Two further tests
 * cover what the table cannot: a message record used for several packets, and the string helpers
 * called directly with odd end pointers.
 */
#include "osc/osc_parser.h"

#include <gtest/gtest.h>

#include "core/trace.h"
#include "osc/osc_test_support.h"

namespace {

// Whole trace lines are compared, so these texts must match the parser letter for letter,
// "intetger" included.
const std::string kAddedInt = "OSC_Parser::HeuristicallyTypeGuessedArgs: Added intetger value";
const std::string kAddedFloat = "OSC_Parser::HeuristicallyTypeGuessedArgs: Added float value";
const std::string kGuessed = "OSC_Parser->HeuristicallyTypeGuessedArgs: ";
const std::string kPacket = "OSC_Parser->ParsePacket: ";
const std::string kTagged = "OSC_Parser::TypeTaggedArgs: ";
const std::string kLongString = "OSC_Parser->DataAfterAlignedString: Error, unreasonably long string";
const std::string kBadName = "OSC_Parser->ParsePacket: Bad message name string, dropping entire message";

// Arguments hold their value as 32 raw bits beside a type, so negative integers and floats are
// converted to the same bits here.
OscArgument I(int32_t v) { return {static_cast<uint32_t>(v), kOscInt32}; }
OscArgument F(float f) { return {std::bit_cast<uint32_t>(f), kOscFloat32}; }
// For types whose value is fixed or not kept: true is 1, and nil, infinitum and the 64-bit types
// are expected as 0.
OscArgument T(int32_t type, uint32_t value = 0) { return {value, type}; }

// One packet with all that parsing it must produce. Arguments and traces are complete lists in
// order, so an empty traces list demands that the parser stays silent.
struct ParseCase {
  const char* name;
  Bytes bytes;
  std::string address;
  std::vector<OscArgument> arguments;
  std::vector<std::string> traces;
};

// Rows go from packet and bundle framing through untyped arguments to typed ones. A bundle starts
// with 16 bytes, "#bundle" with its zero and an 8-byte time tag, so the one of 12 is too small. An
// element's count must be a multiple of four and fit in what is left: 16 is refused with 8 bytes
// remaining, and -4 is reported in the same way. Elements read before a bad count keep their
// effect.
std::vector<ParseCase> Cases() {
  // Two small messages used in the bundle rows. Their addresses differ, so a row shows that the
  // last address wins while the arguments of both are kept.
  Bytes typedA = Str("/a") + Str(",i") + Int(1);
  Bytes typedB = Str("/bb") + Str(",f") + Float(2.5f);
  return {
      {"size not a multiple of four",
       Raw(std::string("/ab\0\0\0", 6)),
       "",
       {},
       {kPacket + "packet size (6) not a multiple of 4 bytes: dropping"}},
      {"empty bundle", Bundle({}), "", {}, {}},
      {"bundle without room for the time tag",
       Str("#bundle") + Word(0),
       "",
       {},
       {kPacket + "Bundle message too small (12 bytes) for time tag"}},
      {"bundle of two messages", Bundle({typedA, typedB}), "/bb", {I(1), F(2.5f)}, {}},
      {"nested bundles", Bundle({Bundle({typedA}), typedB}), "/bb", {I(1), F(2.5f)}, {}},
      {"bundle element overrunning the packet",
       Bundle({typedA}) + Int(16) + Word(0) + Word(0),
       "/a",
       {I(1)},
       {kPacket + "Bad size count 16 in bundle (only 8 bytes left in entire bundle)"}},
      {"bundle count not a multiple of four",
       Bundle({}) + Int(5) + Word(0),
       "",
       {},
       {kPacket + "Bad size count 5 in bundle (not a multiple of 4)"}},
      {"negative bundle count",
       Bundle({}) + Int(-4) + Word(0),
       "",
       {},
       {kPacket + "Bad size count -4 in bundle (only 4 bytes left in entire bundle)"}},
      {"empty bundle element", Bundle({Bytes{}}), "", {}, {kLongString, kBadName}},
      {"four-byte message", Raw(std::string("/a\0\0", 4)), "/a", {}, {}},
      {"four-character address", Str("/abc") + Word(1), "/abc", {I(1)}, {kAddedInt}},
      {"address without its zero byte", Raw("/abc"), "/abc", {}, {kLongString, kBadName}},
      {"address with non-zero padding",
       Raw(std::string("/a\0x", 4)),
       "/a",
       {},
       {"OSC_Parser->DataAfterAlignedString: Error, incorrectly padded string.", kBadName}},
      {"untyped 0, 1.0 and infinity",
       Str("/x") + Word(0) + Word(0x3f800000) + Word(0x7f800000),
       "/x",
       {I(0), F(1.0f)},
       {kAddedInt, kAddedFloat, kGuessed + "0x807f"}},
      {"untyped integer and float bounds",
       Str("/x") + Int(-1000) + Int(1000000) + Float(-1000.0f) + Float(1000000.0f) + Float(0.000001f) + Float(-0.5f),
       "/x",
       {I(-1000), I(1000000), F(-1000.0f), F(1000000.0f), F(0.000001f), F(-0.5f)},
       {kAddedInt, kAddedInt, kAddedFloat, kAddedFloat, kAddedFloat, kAddedFloat}},
      // Just past each bound: neither a number nor a string.
      {"untyped words outside every guess",
       Str("/x") + Int(1000001) + Int(-1001) + Word(0x358637bc) + Word(0x49742401) + Word(0x7fc00000),
       "/x",
       {},
       {kGuessed + "0x41420f00", kGuessed + "0x17fcffff", kGuessed + "0xbc378635", kGuessed + "0x1247449",
        kGuessed + "0xc07f"}},
      {"untyped string of eight bytes",
       Str("/x") + Str("abcdefg") + Int(5),
       "/x",
       {I(5)},
       {kGuessed + "[A string] \"abcdefg\" ", kAddedInt}},
      {"untyped four-character string",
       Str("/x") + Str("WXYZ") + Int(5),
       "/x",
       {I(5)},
       {kGuessed + "[A string] \"WXYZ\" ", kAddedInt}},
      {"escaped comma", Str("/e") + Str(",,ab") + Int(3), "/e", {I(3)}, {kGuessed + "[A string] \",ab\" ", kAddedInt}},
      {"typed i, f and s",
       Str("/t") + Str(",ifs") + Int(3) + Float(2.5f) + Str("a"),
       "/t",
       {I(3), F(2.5f)},
       {kTagged + "[A string] \"a\" "}},
      {"typed c, m and r as integers",
       Str("/t") + Str(",cmr") + Int(65) + Int(-2) + Word(0xff0000ff),
       "/t",
       {I(65), I(-2), I(static_cast<int32_t>(0xff0000ff))},
       {}},
      {"typed values without data",
       Str("/t") + Str(",TFNIhtd") + Word(1) + Word(2) + Word(3) + Word(4) + Word(5) + Word(6),
       "/t",
       {T(kOscBoolean, 1), T(kOscBoolean, 0), T(kOscNil), T(kOscInfinitum), T(kOscInt64), T(kOscInt64), T(kOscFloat64)},
       {kTagged + "[A 64-bit int]", kTagged + "[A 64-bit int]", kTagged + "[A 64-bit float]"}},
      {"tag string of a comma alone", Str("/p") + Str(",") + Int(9), "/p", {}, {}},
      {"tag string not printable",
       Str("/t") + Raw(std::string(",\x01i\0", 4)) + Int(7),
       "/t",
       {I(7)},
       {kGuessed + "0x69012c", kAddedInt}},
      {"unrecognised tag",
       Str("/t") + Str(",iXi") + Int(1) + Int(2),
       "/t",
       {I(1)},
       {kTagged + "[Unrecognized type tag X]"}},
      // Current OSC software sends blobs; the installation never took them, so a blob ends the list.
      {"blob tag",
       Str("/t") + Str(",ibi") + Int(1) + Int(4) + Int(9) + Int(2),
       "/t",
       {I(1)},
       {kTagged + "[Unrecognized type tag b]"}},
      {"typed symbol read as a string",
       Str("/t") + Str(",Si") + Str("sym") + Int(2),
       "/t",
       {I(2)},
       {kTagged + "[A string] \"sym\" "}},
      {"tag says string, data is not",
       Str("/t") + Str(",si") + Raw(std::string("\x01\0\0\0", 4)) + Int(2),
       "/t",
       {},
       {kTagged + "Type tag said this arg is a string but it's not!"}},
      {"typed string at the very end",
       Str("/t") + Str(",is") + Int(4),
       "/t",
       {I(4)},
       {kTagged + "Type tag said this arg is a string but it's not!"}},
      {"typed integer cut off",
       Str("/t") + Str(",if") + Int(1),
       "/t",
       {I(1)},
       {kTagged + "[Argument data for type tag f runs past the end of the message]"}},
      {"typed 64-bit value cut off",
       Str("/t") + Str(",d") + Int(1),
       "/t",
       {},
       {kTagged + "[Argument data for type tag d runs past the end of the message]"}},
  };
}

// GoogleTest finds this by its parameter type and prints the row's name on a failure instead of
// the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class ParsePacketTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsePacketTable, AddressArgumentsAndTraces) {
  const ParseCase& c = GetParam();
  // A copy of exactly the packet's size, so the address sanitiser sees any read past it.
  std::unique_ptr<uint8_t[]> data(new uint8_t[c.bytes.size()]);
  std::memcpy(data.get(), c.bytes.data(), c.bytes.size());
  OscMessage message;
  // In place before the parser runs, so that every line it traces is caught.
  TraceCapture trace;
  OSC_Parser().ParsePacket(data.get(), static_cast<int32_t>(c.bytes.size()), &message);

  // A dropped message can still leave its address: "/abc" without a zero byte is refused, yet the
  // address is expected in the record.
  EXPECT_EQ(message.address, c.address);
  // Stops the test on a mismatch, so the loop below cannot index past the shorter list.
  ASSERT_EQ(message.ArgumentCount(), static_cast<int32_t>(c.arguments.size()));
  for (size_t i = 0; i < c.arguments.size(); ++i) {
    EXPECT_EQ(message.arguments[i].type, c.arguments[i].type) << "argument " << i;
    // Compares raw bits, so floats must match exactly.
    EXPECT_EQ(message.arguments[i].value, c.arguments[i].value) << "argument " << i;
  }
  // Equality of the whole list also catches extra, missing or reordered lines.
  EXPECT_EQ(trace.Lines(), c.traces);
}

// GoogleTest allows only letters, digits and underscores in these names, so other characters
// become underscores: "typed i, f and s" turns into "typed_i__f_and_s". Row names must still
// differ after that, because duplicate test names are refused.
INSTANTIATE_TEST_SUITE_P(Packets, ParsePacketTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ParseCase>& info) {
                           std::string name;
                           // The cast below matters because std::isalnum is undefined for negative
                           // char values.
                           for (const char* p = info.param.name; *p != 0; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(OscParser, BundleElementsAccumulateIntoTheSameMessage) {
  // A record that already holds arguments keeps them: a bundle's messages append.
  OscMessage message;
  Bytes first = Str("/one") + Str(",ii") + Int(1) + Int(2);
  Bytes second = Str("/two") + Str(",i") + Int(3);
  OSC_Parser parser;
  parser.ParsePacket(first.data(), static_cast<int32_t>(first.size()), &message);
  parser.ParsePacket(second.data(), static_cast<int32_t>(second.size()), &message);
  // The second packet replaces the address but adds its 3 after the 1 and 2 of the first.
  EXPECT_EQ(message.address, "/two");
  ASSERT_EQ(message.ArgumentCount(), 3);
  EXPECT_EQ(message.arguments[2].AsInt(), 3);
}

TEST(OscParser, StringHelpersRejectAMisalignedEnd) {
  // Eight bytes: "abc" with its zero fills the first word, and a zero word follows.
  Bytes text = Str("abc") + Word(0);
  OSC_Parser parser;
  TraceCapture trace;
  // Ends 3 and 5 bytes from the start are not on a four-byte boundary, so both helpers refuse and
  // trace an error, although the string itself is well formed.
  EXPECT_EQ(parser.DataAfterAlignedString(text.data(), text.data() + 3), nullptr);
  EXPECT_FALSE(parser.IsNiceString(text.data(), text.data() + 5));
  EXPECT_EQ(trace.Lines(),
            (std::vector<std::string>{"OSC_Parser->DataAfterAlignedString: Error, bad boundary",
                                      "OSC_Parser->IsNiceString: Internal error: IsNiceString: bad boundary"}));
  // With an aligned end the result points just past the padded string, here at the second word.
  EXPECT_EQ(parser.DataAfterAlignedString(text.data(), text.data() + 8), text.data() + 4);
  EXPECT_TRUE(parser.IsNiceString(text.data(), text.data() + 4));
  // The string must end before the end given, padding included.
  Bytes unpadded = Raw(std::string("abcd\0\0\0\0", 8));
  // The first four bytes hold no zero, so the string is not finished by that end; with eight bytes
  // the zero at offset 4 ends it.
  EXPECT_FALSE(parser.IsNiceString(unpadded.data(), unpadded.data() + 4));
  EXPECT_TRUE(parser.IsNiceString(unpadded.data(), unpadded.data() + 8));
}

}  // namespace
