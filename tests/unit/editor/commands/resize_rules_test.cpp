/*
 * Feeds the text and number rules of a resize request with fixed inputs, without any dialog. Text
 * is parsed into optional values, percentages are formatted back, and sides are scaled or stepped.
 * EvaluateResizeRequest takes both texts with the unit and the old size, and yields either a new
 * size with BadField None or the field at fault with a reason.
 */
#include "editor/resize_rules.h"

#include <gtest/gtest.h>

namespace huebench {
namespace {

TEST(ResizeRules, NumbersInTheBoxesFollowTheLocaleSeparator)
{
    struct Case {
        const char* Text;
        char Sep;
        bool Valid;
        double Value;
    };
    const Case cases[] = {
        {"33.3", '.', true, 33.3}, {"33,3", ',', true, 33.3}, {"33.3", ',', false, 0},
        {" 50 ", '.', true, 50},   {"-5", '.', true, -5},     {"1.2.3", '.', false, 0},
        {"", '.', false, 0},       {".", '.', false, 0},      {"12a", '.', false, 0},
        {"1e3", '.', false, 0},
    };
    for (const Case& c : cases) {
        const auto v = ParseDecimalNumber(c.Text, c.Sep);
        // Must be an ASSERT: it leaves the test before an empty optional could be dereferenced
        // below. The Value of an invalid row is not read.
        ASSERT_EQ(v.has_value(), c.Valid) << c.Text;
        if (c.Valid) {
            EXPECT_DOUBLE_EQ(*v, c.Value) << c.Text;
        }
    }
    EXPECT_EQ(ParseWholeNumber("640"), 640);
    EXPECT_EQ(ParseWholeNumber("-3"), -3);
    EXPECT_FALSE(ParseWholeNumber("6.5"));
    EXPECT_FALSE(ParseWholeNumber("99999999999"));  // does not fit 32 bits
    EXPECT_FALSE(ParseWholeNumber(""));
}

TEST(ResizeRules, PercentShownWithUpToTwoDecimals)
{
    // The value is rounded to two decimals first and trailing zeros are then dropped, so 7.001
    // becomes 7.00 and shows as 7.
    EXPECT_EQ(FormatPercent(50, ','), "50");
    EXPECT_EQ(FormatPercent(33.3, ','), "33,3");
    EXPECT_EQ(FormatPercent(12.345678, '.'), "12.35");
    EXPECT_EQ(FormatPercent(7.001, '.'), "7");
}

TEST(ResizeRules, LockedSideAndSteps)
{
    // The new height is the new width times the old height over the old width: 320 * 480 / 640 =
    // 240. An old width of 0 gives no ratio and so no result.
    EXPECT_EQ(ProportionalSide(640, 480, 320), 240);
    EXPECT_EQ(ProportionalSide(640, 480, 641), 481);  // 480.75
    EXPECT_EQ(ProportionalSide(4, 2, 5), 2);          // 2.5: halves to even
    EXPECT_FALSE(ProportionalSide(0, 480, 10));

    // A step goes to the next whole number in its direction instead of adding or taking 1, so 10.4
    // and 10.6 both step down to 10.
    EXPECT_EQ(StepNumber(10.4, true), 11);
    EXPECT_EQ(StepNumber(10.4, false), 10);
    EXPECT_EQ(StepNumber(10.6, false), 10);
    EXPECT_EQ(StepNumber(10, true), 11);
    EXPECT_EQ(StepNumber(1, false), 0);  // the dialog then leaves 1 in the box
}

TEST(ResizeRules, WhatOkAccepts)
{
    using F = TResizeRequest::TField;
    // 33.3 % gives 213.12 and 159.84, so the sides are rounded to the nearest pixel; cutting off
    // would make the height 159.
    TResizeRequest r = EvaluateResizeRequest("33,3", "33,3", TResizeUnit::Percent, 640, 480, ',');
    EXPECT_EQ(r.BadField, F::None);
    EXPECT_EQ(r.Width, 213);
    EXPECT_EQ(r.Height, 160);

    // The sides are taken as typed, with no proportion enforced: 320 wide would call for 240.
    r = EvaluateResizeRequest("320", "200", TResizeUnit::Pixels, 640, 480, '.');
    EXPECT_EQ(r.BadField, F::None);
    EXPECT_EQ(r.Width, 320);
    EXPECT_EQ(r.Height, 200);

    using R = TResizeRequest::TReason;
    struct Bad {
        const char* W;
        const char* H;
        TResizeUnit Unit;
        F Field;
        R Reason;
    };
    // A negative number still parses, so its reason is BelowOnePixel and not NotANumber. In the
    // 50000 row the width passes alone and the product of 2500000000 pixels is blamed on the
    // height.
    const Bad bad[] = {
        {"abc", "x", TResizeUnit::Pixels, F::Width, R::NotANumber},         // the width is checked first
        {"10", "", TResizeUnit::Pixels, F::Height, R::NotANumber},          //
        {"0", "10", TResizeUnit::Pixels, F::Width, R::BelowOnePixel},       // below one pixel
        {"10", "-4", TResizeUnit::Pixels, F::Height, R::BelowOnePixel},     //
        {"0.1", "100", TResizeUnit::Percent, F::Width, R::BelowOnePixel},   // 0.1 % of 64 pixels rounds to 0
        {"100", "0.1", TResizeUnit::Percent, F::Height, R::BelowOnePixel},  //
        {"50000", "50000", TResizeUnit::Pixels, F::Height, R::TooLarge},    // beyond the pixel budget
        {"2000000000", "1", TResizeUnit::Pixels, F::Width, R::TooLarge},    // one side alone
        {"10.5", "10", TResizeUnit::Pixels, F::Width, R::NotANumber},       // pixels are whole
    };
    for (const Bad& b : bad) {
        r = EvaluateResizeRequest(b.W, b.H, b.Unit, 64, 48, '.');
        EXPECT_EQ(r.BadField, b.Field) << b.W << " x " << b.H;
        EXPECT_EQ(r.Reason, b.Reason) << b.W << " x " << b.H;
    }
}

}  // namespace
}  // namespace huebench
