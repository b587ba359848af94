/*
 * Checks how values become attribute text and are read back, first through the conversion
 * functions alone and then through the store. Parsing yields an empty optional for text it does
 * not accept, and the store's typed reads turn that into the caller's default. Tables pair each
 * text with its expected value, accepted forms first for integers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "xml/xml_config.h"
#include "xml/xml_value_text.h"

namespace mf {
namespace {

std::string IntegerText(std::int32_t value) {
  IntegerTextBuffer buffer;
  // Copies the text into a string of its own, since the buffer ends with this call.
  return std::string(FormatInteger(value, buffer));
}

TEST(XmlValueText, IntegerTextIsPlainDecimal) {
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(3), "3");
  EXPECT_EQ(IntegerText(-42), "-42");
  EXPECT_EQ(IntegerText(INT32_MIN), "-2147483648");
  EXPECT_EQ(IntegerText(INT32_MAX), "2147483647");
}

// The prefixes select the base: $, x and 0x are hexadecimal, & is octal and % is binary, so "&17"
// is 1*8+7 = 15. A sign goes before the prefix, and leading blanks are allowed but trailing ones
// are not. The range applies to the signed result: "-$80000000" fits, while "$FFFFFFFF" is refused
// and does not become -1. Likewise "4294967297", which is 2^32+1, must not turn into 1.
TEST(XmlValueText, IntegerReadingAcceptsTheDocumentedForms) {
  struct Case {
    std::string text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"12", 12},
      {"  \t 12", 12},
      {"+7", 7},
      {"-0", 0},
      {"-13", -13},
      {"$1F", 31},
      {"x1F", 31},
      {"X1f", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"-$10", -16},
      {"&17", 15},
      {"%101", 5},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"$7FFFFFFF", INT32_MAX},
      {"-$80000000", INT32_MIN},
      // Not accepted.
      {"12 ", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {"1.5", std::nullopt},
      {"abc", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"&8", std::nullopt},
      {"%2", std::nullopt},
      {"$1G", std::nullopt},
      {"\n12", std::nullopt},
      // Accepted by the syntax but outside the 32-bit range: never wrapped.
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"4294967297", std::nullopt},
      {"$FFFFFFFF", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseIntegerText(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(XmlValueText, IntegerTextsOf256BytesOrMoreAreRejected) {
  // 254 blanks and one digit make 255 bytes, the longest text accepted. One more blank reaches 256
  // and is refused, though the number is still 5.
  std::string padded_255(254, ' ');
  padded_255 += '5';
  EXPECT_EQ(ParseIntegerText(padded_255), 5);
  EXPECT_EQ(ParseIntegerText(" " + padded_255), std::nullopt);
}

TEST(XmlValueText, BooleanReadingIgnoresLetterCaseOnly) {
  struct Case {
    std::string text;
    std::optional<bool> value;
  };
  const Case cases[] = {
      {"true", true},   {"TRUE", true},       {"True", true}, {"tRuE", true},
      {"false", false}, {"FALSE", false},     {"yes", {}},    {"1", {}},
      {"0", {}},        {" true", {}},        {"true ", {}},  {"", {}},
      {"truth", {}},    {"\xC3\xA9true", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseBooleanText(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(XmlConfigValues, TypedReadsFallBackToTheDefaultAndTextReadsDoNot) {
  TXMLConfig store;
  store.SetValue("a/empty", "");
  store.SetValue("a/number", std::int32_t{-5});
  store.SetValue("a/flag", true);
  store.SetValue("a/word", "abc");

  EXPECT_EQ(store.GetValue("a/empty", "dflt"), "");
  EXPECT_EQ(store.GetValue("a/empty", std::int32_t{9}), 9);
  EXPECT_TRUE(store.GetValue("a/empty", true));
  // Asking with both defaults shows that the result is the default itself and not a fixed value
  // for empty text.
  EXPECT_FALSE(store.GetValue("a/empty", false));

  // Only text is kept, so a value set as one type can be read as another: -5 reads as "-5" and
  // true as "True".
  EXPECT_EQ(store.GetValue("a/number", "dflt"), "-5");
  EXPECT_EQ(store.GetValue("a/number", std::int32_t{9}), -5);
  EXPECT_EQ(store.GetValue("a/flag", "dflt"), "True");
  EXPECT_TRUE(store.GetValue("a/flag", false));
  EXPECT_EQ(store.GetValue("a/word", std::int32_t{9}), 9);
  EXPECT_FALSE(store.GetValue("a/word", false));

  EXPECT_EQ(store.GetValue("a/missing", "dflt"), "dflt");
  EXPECT_EQ(store.GetValue("a/missing", std::int32_t{-1}), -1);
  EXPECT_TRUE(store.GetValue("b/missing", true));
}

}  // namespace
}  // namespace mf
