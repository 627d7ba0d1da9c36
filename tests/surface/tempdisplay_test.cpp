#include "surface/tempdisplay.h"

#include "elementtestutil.h"
#include "surface/livedata.h"

#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

const QString C = TTempDisplay::DegreesC;
const QString F = TTempDisplay::DegreesF;

TEST(TempDisplay, NewElementShowsSeventyFahrenheitForNoCar)
{
    TTempDisplay t;
    EXPECT_EQ(t.Text(), QStringLiteral("70") + F);
    EXPECT_EQ(t.CarNumber(), -1);
    EXPECT_EQ(t.ElementName(), QStringLiteral("Temperature Display"));
    EXPECT_EQ(F, QString::fromUtf8("\xC2\xBA" "F")); // the ordinal sign, as the displays use it
}

TEST(TempDisplay, ConvertsIncomingValuesByUnit)
{
    const struct {
        int output, format, value;
        QString shown;
    } cases[] = {
        {TTempDisplay::Celsius, 1, 70, QStringLiteral("21") + C},      // (350 - 160) / 9
        {TTempDisplay::Fahrenheit, 0, 21, QStringLiteral("69") + F},   // 189 / 5 + 32
        {TTempDisplay::FollowInput, 1, 70, QStringLiteral("70") + F},
        {TTempDisplay::FollowInput, 0, 21, QStringLiteral("21") + C},
        {TTempDisplay::Celsius, 0, 21, QStringLiteral("21") + C},
        {TTempDisplay::Celsius, 1, 31, QStringLiteral("0") + C},       // -5 / 9 drops toward zero
        {TTempDisplay::Celsius, 1, -40, QStringLiteral("-40") + C},
        {TTempDisplay::Fahrenheit, 0, -40, QStringLiteral("-40") + F},
        {TTempDisplay::Fahrenheit, 0, -3, QStringLiteral("27") + F},   // -27 / 5 = -5, + 32
        {TTempDisplay::Fahrenheit, 0, 127, QStringLiteral("260") + F}, // beyond one byte, still right
        {TTempDisplay::FollowInput, 1, -127, QStringLiteral("Empty")},
        {TTempDisplay::Celsius, 1, -127, QStringLiteral("Empty")},     // no reading in either unit
    };
    for (const auto &c : cases) {
        TMasterPanel panel;
        auto *t = addElement(panel, std::make_unique<TTempDisplay>());
        t->SetOutputFormat(c.output);
        panel.Broadcast(MakeTemperature(c.value, c.format));
        EXPECT_EQ(t->Text(), c.shown) << "output " << c.output << " format " << c.format << " value " << c.value;
    }
}

TEST(TempDisplay, EachValueIsConvertedFromWhatArrivedNotFromTheShownValue)
{
    TMasterPanel panel;
    auto *t = addElement(panel, std::make_unique<TTempDisplay>());
    t->SetOutputFormat(TTempDisplay::Celsius);
    panel.Broadcast(MakeTemperature(70, 1));
    EXPECT_EQ(t->Text(), QStringLiteral("21") + C);
    // 21 ºF arrives: equal to the shown number, but it is a different temperature.
    panel.Broadcast(MakeTemperature(21, 1));
    EXPECT_EQ(t->Text(), QStringLiteral("-6") + C);
    // Changing the unit shown converts the value received, not the one shown.
    t->SetOutputFormat(TTempDisplay::Fahrenheit);
    EXPECT_EQ(t->Text(), QStringLiteral("21") + F);
    // A raw byte above 127 is a negative value.
    panel.Broadcast(MakeTemperature(0xF6, 1));
    EXPECT_EQ(t->Text(), QStringLiteral("-10") + F);
}

TEST(TempDisplay, EmptyUnitTextStaysBareAcrossUnitChanges)
{
    TMasterPanel panel;
    auto *t = addElement(panel, std::make_unique<TTempDisplay>());
    t->SetDisplayFormat(QString());
    EXPECT_EQ(t->Text(), QStringLiteral("70"));
    t->SetOutputFormat(TTempDisplay::Celsius);
    EXPECT_EQ(t->Text(), QStringLiteral("21"));
    panel.Broadcast(MakeTemperature(10, 0));
    EXPECT_EQ(t->Text(), QStringLiteral("10"));
    // Any unit text switched on becomes the unit actually shown.
    t->SetDisplayFormat(F);
    EXPECT_EQ(t->Text(), QStringLiteral("10") + C);
}

// A value received is shown, never saved: the layout keeps the value it
// holds, and shows it as it stands when read again.
TEST(TempDisplay, LayoutRoundTripShowsTheStoredValueNotTheOneReceived)
{
    TMasterPanel panel;
    auto *t = addElement(panel, std::make_unique<TTempDisplay>());
    t->SetOutputFormat(TTempDisplay::Celsius);
    const QStringList before = savedSection(panel, QStringLiteral("0"));
    EXPECT_TRUE(before.contains(QStringLiteral("OutputFormat=0")));
    EXPECT_TRUE(before.contains(QStringLiteral("Temperature=21"))); // 70 ºF, the value it was made with
    panel.Broadcast(MakeTemperature(50, 1));
    EXPECT_EQ(t->Text(), QStringLiteral("10") + C);
    EXPECT_EQ(savedSection(panel, QStringLiteral("0")), before);

    const auto again = savedAndReloaded(panel);
    auto *back = dynamic_cast<TTempDisplay *>(again->Child(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Text(), QStringLiteral("21") + C);
    EXPECT_EQ(back->OutputFormat(), TTempDisplay::Celsius);
    EXPECT_EQ(savedSection(*again, QStringLiteral("0")), before);
}

} // namespace
