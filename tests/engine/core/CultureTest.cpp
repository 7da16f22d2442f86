/*
 * Pins the strings Engine::Culture produces for English, German and Turkish, and checks that it
 * does not leave the ICU library mapped. A table of numbers runs through four formatters, and
 * single tests cover exponents, eight-digit output, culture names, upper-casing and month lengths.
 * Results are compared byte for byte as UTF-8. The current culture is shared by the process, so
 * the test that changes it ends on en-US.
 */
#include "engine/core/Culture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char* culture;
    double value;
    const char* general;  // "G" of the value as a float
    const char* f0;
    const char* f2;
    const char* upTo7;
};

class CultureFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CultureFormats, WritesNumbersTheCultureWay) {
    const auto& c = GetParam();
    Engine::Culture culture(c.culture);
    // The narrowing to float matters: the output must be the short text that names the float, so
    // 0.1 gives "0.1" and not the digits of its nearest binary value.
    EXPECT_EQ(culture.FormatGeneral(static_cast<float>(c.value)), c.general);
    EXPECT_EQ(culture.FormatFixed(c.value, 0), c.f0);
    EXPECT_EQ(culture.FormatFixed(c.value, 2), c.f2);
    EXPECT_EQ(culture.FormatUpTo7(c.value), c.upTo7);
}

// Exact halves go to the even neighbour in the f0 column: 12.5 gives 12, but 41.5 gives 42 and
// 45.5 gives 46. No row has group separators, and f2 pads with zeros where upTo7 drops them
// (800.00 against 800).
INSTANTIATE_TEST_SUITE_P(
    EnglishAndGerman, CultureFormats,
    ::testing::Values(FormatCase{"en-US", 800.0, "800", "800", "800.00", "800"},
                      FormatCase{"en-US", 12.5, "12.5", "12", "12.50", "12.5"},
                      FormatCase{"en-US", 41.5, "41.5", "42", "41.50", "41.5"},
                      FormatCase{"en-US", 0.1, "0.1", "0", "0.10", "0.1"},
                      FormatCase{"en-US", 12345.678, "12345.678", "12346", "12345.68", "12345.678"},
                      FormatCase{"en-US", -3.25, "-3.25", "-3", "-3.25", "-3.25"},
                      FormatCase{"de-DE", 12.5, "12,5", "12", "12,50", "12,5"},
                      FormatCase{"de-DE", 0.0, "0", "0", "0,00", "0"},
                      FormatCase{"de_DE.UTF-8", 45.5, "45,5", "46", "45,50", "45,5"},
                      FormatCase{"de-DE", 1234567.0, "1234567", "1234567", "1234567,00",
                                 "1234567"}));

TEST(Culture, GeneralFormatUsesExponentForHugeAndTinyFloats) {
    Engine::Culture en("en-US");
    EXPECT_EQ(en.FormatGeneral(1e20f), "1E+20");
    EXPECT_EQ(en.FormatGeneral(1e-7f), "1E-07");
    // Four places after the point still print plainly; the exponent form, with at least two
    // exponent digits, shows at 1e-7.
    EXPECT_EQ(en.FormatGeneral(0.0001f), "0.0001");
}

TEST(Culture, General8KeepsEightSignificantDigits) {
    Engine::Culture en("en-US"), de("de-DE");
    EXPECT_EQ(en.FormatGeneral8(3.14159265358979), "3.1415927");
    EXPECT_EQ(de.FormatGeneral8(3.14159265358979), "3,1415927");
    EXPECT_EQ(en.FormatGeneral8(2.5), "2.5");
    // Nine digits do not fit into eight, so the last is rounded away and the size moves into the
    // exponent.
    EXPECT_EQ(en.FormatGeneral8(123456789.0), "1.2345679E+08");
}

TEST(Culture, DecimalSeparatorAndNames) {
    EXPECT_EQ(Engine::Culture("de-DE").DecimalSeparator(), ",");
    EXPECT_EQ(Engine::Culture("en-GB").DecimalSeparator(), ".");
    EXPECT_EQ(Engine::Culture("C").Name(), "en-US");
    EXPECT_EQ(Engine::Culture("de_AT.UTF-8").Name(), "de-AT");
}

TEST(Culture, UpperCaseFollowsTheCulture) {
    EXPECT_EQ(Engine::Culture("en-US").ToUpper("coin_count"), "COIN_COUNT");
    // One letter becomes two here, which a letter-by-letter mapping could not produce.
    EXPECT_EQ(Engine::Culture("de-DE").ToUpper("straße"), "STRASSE");
    EXPECT_EQ(Engine::Culture("tr-TR").ToUpper("i"), "\xC4\xB0");  // dotted capital I
}

TEST(Culture, SetCurrentReplacesTheSharedCulture) {
    Engine::Culture::SetCurrent("de-DE");
    EXPECT_EQ(Engine::Culture::Current().FormatFixed(2.5, 2), "2,50");
    Engine::Culture::SetCurrent("en-US");
    EXPECT_EQ(Engine::Culture::Current().FormatFixed(2.5, 2), "2.50");
}

TEST(Culture, DaysInGregorianMonths) {
    struct Case {
        int year, month, days;
    };
    // 1900 is divisible by 100 but not by 400, so it is no leap year, while 2000 is. Months
    // outside 1 to 12 give 0 days.
    for (auto c : {Case{2025, 1, 31}, Case{2025, 2, 28}, Case{2024, 2, 29}, Case{1900, 2, 28},
                   Case{2000, 2, 29}, Case{2025, 4, 30}, Case{2025, 12, 31}, Case{2025, 13, 0},
                   Case{2025, 0, 0}}) {
        EXPECT_EQ(Engine::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    }
}

bool IcuMapped() {
    // RTLD_NOLOAD yields a handle only if the library is already mapped, so asking does not load
    // it.
    void* handle = dlopen("libicuuc.so." ICU_MAJOR_TEXT, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);  // drops only the reference NOLOAD added
    return handle != nullptr;
}

TEST(Culture, IcuIsLoadedOnlyWhileItIsAsked) {
    if (IcuMapped())
        GTEST_SKIP() << "something else in this process keeps ICU loaded";
    const Engine::Culture turkish("tr-TR");
    EXPECT_EQ(turkish.DecimalSeparator(), ",");
    EXPECT_EQ(turkish.ToUpper("istanbul"), "\xC4\xB0STANBUL");
    EXPECT_EQ(turkish.ToUpper("istanbul"), "\xC4\xB0STANBUL");  // the second from what it kept
    // The culture object is still alive here, so the library must go once the answers are given,
    // not when the object is destroyed.
    EXPECT_FALSE(IcuMapped());
}

}  // namespace
