// "Temperature Display Edit", opened on the real main window: the scale, the
// degree symbol and the sample value on the sample, the shared tool bar's
// size rule, and what reaches the element and the saved layout.
#include "editor/dialogs/temperaturedspdialog.h"
#include "editor/widgets/fonttoolbar.h"
#include "editor/widgets/samplepanel.h"
#include "editortestutil.h"
#include "usertyping.h"
#include "surface/tempdisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zp::test {
namespace {

// Opens the temperature editor on an element of a saved layout, works its controls from a callback
// and checks what arrives in the element and the file. SetUp leaves the design saved and
// unmodified, so a set flag or changed bytes come from the edit. Edit selects the element with a
// click, registers the callback for the dialog, runs the edit command and renews the element
// pointer. The callback has to close the dialog itself, by a button or an action. Where one test
// edits several times, the element keeps the state the previous pass left in it.
class TemperatureDspTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        layoutPath = WriteLayout(QStringLiteral("a.zyn"));
        OpenForEditing(layoutPath);
        temp = dynamic_cast<TTempDisplay *>(
            Panel().AppendChild(TElementClasses::Instance().Create(QStringLiteral("TTempDisplay"))));
        ASSERT_NE(temp, nullptr);
        temp->SetBounds(450, 20, 150, 60);
        temp->SetDisplayState(Panel().DisplayState());
        ASSERT_TRUE(form->Document().FileSave());
        ASSERT_FALSE(form->Document().IsDesignModified());
    }
    // Selects the element, runs the edit command and the dialog with run.
    void Edit(const std::function<void(TTemperatureDspDialog &)> &run)
    {
        int opened = 0;
        // Registered before the edit command, because the dialog runs inside that call. It is
        // removed afterwards so that the next Edit is not answered by this callback, whose
        // captures are gone by then.
        const int handler = RunEditorWith<TTemperatureDspDialog>(dialogs, opened, run);
        // The point lies inside the element, which covers x 450 to 600 and y 20 to 80; the edit
        // command works on the current control, so this selection comes first.
        Click(QPoint(500, 50));
        ASSERT_EQ(form->CurrentControl(), temp);
        const int index = Panel().IndexOf(temp);
        form->EditCurrentControl();
        dialogs.Remove(handler);
        // Exactly one dialog must have come up. With none, run would never have been called and
        // its checks would be skipped unnoticed.
        EXPECT_EQ(opened, 1);
        temp = dynamic_cast<TTempDisplay *>(Element(index));
    }
    static void PressButton(TTemperatureDspDialog &d, QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(d.ButtonBox()->button(which), Qt::LeftButton);
    }
    QString Saved()
    {
        EXPECT_TRUE(form->Document().FileSave());
        return QString::fromUtf8(ReadBytes(layoutPath));
    }

    QString layoutPath;
    TTempDisplay *temp = nullptr;
};

TEST_F(TemperatureDspTest, ScaleDegreeAndSampleValueShowOnTheSampleAndReachTheElement)
{
    // Scale 0 converts Fahrenheit to Celsius in whole numbers and drops the fraction towards zero:
    // -5 gives -185 / 9 = -20.6, shown as -20, and a blank gives -160 / 9 = -17.8, shown as -17.
    // Scales 1 and 2 show the typed number as it is.
    struct Case {
        int scale;
        bool degree;
        const char *value;
        QString shown;
    } cases[] = {
        {0, true, "-5", QStringLiteral(u"-20\u00BAC")}, // typed in the incoming unit (F): (-25 - 160) / 9
        {0, true, "", QStringLiteral(u"-17\u00BAC")},   // blank counts as 0
        {1, false, "70", QStringLiteral("70")},
        {2, true, "12", QStringLiteral(u"12\u00BAF")},
    };
    for (const Case &c : cases) {
        Edit([&](TTemperatureDspDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Temperature Display Edit"));
            d.ScaleButton(c.scale)->click();
            d.DegreeBox()->setChecked(c.degree);
            d.SampleValueEdit()->clear();
            QTest::keyClicks(d.SampleValueEdit(), QLatin1String(c.value));
            EXPECT_EQ(d.TempSample()->Text(), c.shown) << c.value;
            PressButton(d, QDialogButtonBox::Ok);
        });
        EXPECT_EQ(temp->Text(), c.shown) << c.value;
        EXPECT_EQ(temp->OutputFormat(), c.scale);
        // An empty display format means the degree symbol is shown; switching the box off leaves a
        // format of its own in the element.
        EXPECT_EQ(temp->DisplayFormat().isEmpty(), !c.degree);
        // Each pass ends with a save, so the flag set here belongs to this pass.
        EXPECT_TRUE(form->Document().IsDesignModified());
        const QString saved = Saved();
        EXPECT_TRUE(saved.contains(QStringLiteral("OutputFormat=%1").arg(c.scale))) << saved.toStdString();
        // Only the number before the degree sign is looked for, so "-20ºC" is searched as
        // Temperature=-20. "70" has no such sign: indexOf gives -1, and left(-1) returns the whole
        // string.
        EXPECT_TRUE(saved.contains(QStringLiteral("Temperature=") + c.shown.left(c.shown.indexOf(u'\u00BA'))))
            << saved.toStdString();
        EXPECT_FALSE(form->Document().IsDesignModified());
    }
    // The sample value box takes a sign and three characters at most.
    Edit([&](TTemperatureDspDialog &d) {
        d.SampleValueEdit()->clear();
        // The x is rejected, 1, 2 and 3 fill the box, and the 4 no longer fits.
        QTest::keyClicks(d.SampleValueEdit(), QStringLiteral("1x234"));
        EXPECT_EQ(d.SampleValueEdit()->text(), QStringLiteral("123"));
        PressButton(d, QDialogButtonBox::Cancel);
    });
}

TEST_F(TemperatureDspTest, FontSizeOneAnd1000AreRefusedTwoAnd999Accepted)
{
    // Both limits named in the message are themselves refused, so 2 and 999 are the outermost
    // sizes accepted. The refused cases come first, while the element still has the 15 set below.
    struct Case {
        const char *typed;
        int size; // what the element has afterwards
        bool refused;
    } cases[] = {{"1", 15, true}, {"1000", 15, true}, {"2", 2, false}, {"999", 999, false}};
    TItemFont font = temp->GetFont();
    font.size = 15;
    temp->SetFont(font);
    for (const Case &c : cases) {
        ui.messages.clear();
        // The size left by the previous pass, so 15, 15, 15 and then 2. A refused entry has to
        // fall back to it, both in the box and in the element.
        const int before = temp->GetFont().size;
        Edit([&](TTemperatureDspDialog &d) {
            QLineEdit *size = d.ToolBar()->FontSizeBox()->lineEdit();
            EXPECT_EQ(size->text(), QString::number(before));
            TypeInto(d.ToolBar()->FontSizeBox(), QLatin1String(c.typed), Qt::Key_Return);
            EXPECT_TRUE(d.isVisible()); // Enter in the box is no OK
            EXPECT_EQ(size->text(), c.refused ? QString::number(before) : QLatin1String(c.typed));
            PressButton(d, QDialogButtonBox::Ok);
        });
        EXPECT_EQ(temp->GetFont().size, c.refused ? before : c.size) << c.typed;
        EXPECT_EQ(ui.texts(), c.refused ? QStringList{QStringLiteral("The number must be between 1 and 1000")}
                                        : QStringList{})
            << c.typed;
    }
    EXPECT_EQ(temp->GetFont().size, 999);
    EXPECT_TRUE(Saved().contains(QStringLiteral("Font=Arial,999,")));
}

TEST_F(TemperatureDspTest, CancelLeavesTheElementUntouched)
{
    const QByteArray before = ReadBytes(layoutPath);
    const QString text = temp->Text();
    // NoButton is only a marker here: it selects the exit action instead of a button, so both ways
    // of leaving are tried.
    for (QDialogButtonBox::StandardButton closing : {QDialogButtonBox::Cancel, QDialogButtonBox::NoButton}) {
        Edit([&](TTemperatureDspDialog &d) {
            d.ScaleButton(0)->click();
            d.DegreeBox()->setChecked(false);
            QTest::keyClicks(d.SampleValueEdit(), QStringLiteral("9"));
            d.ToolBar()->BoldAction()->trigger();
            d.ToolBar()->AlignAction(taRightJustify)->trigger();
            // Makes sure the dialog really changed something; otherwise the unchanged element
            // below would prove nothing.
            EXPECT_NE(d.TempSample()->Text(), text);
            if (closing == QDialogButtonBox::Cancel)
                PressButton(d, closing);
            else
                d.ExitAction()->trigger();
        });
        EXPECT_EQ(temp->Text(), text);
        EXPECT_EQ(temp->GetFont().style, 0);
        EXPECT_EQ(temp->OutputFormat(), TTempDisplay::FollowInput);
        EXPECT_FALSE(form->Document().IsDesignModified());
    }
    // No save happens in this test after SetUp, so equal bytes show that the dialog does not write
    // the layout on its own.
    EXPECT_EQ(ReadBytes(layoutPath), before);
}

TEST_F(TemperatureDspTest, SampleStandsOnTheDesignUnderTheElement)
{
    Panel().SetColor(0x00004000); // dark green design
    Edit([&](TTemperatureDspDialog &d) {
        EXPECT_EQ(d.SamplePanel()->Background().size(), QSize(150, 60));
        // TColor keeps green in the middle byte: 0x00004000 has 0x40 there, which is 64.
        EXPECT_EQ(QColor(d.SamplePanel()->Background().pixel(0, 0)), QColor(0, 64, 0));
        // The sample has the element's size but starts at its panel's own corner, not at the
        // element's place (450, 20).
        EXPECT_EQ(d.TempSample()->BoundsRect(), QRect(0, 0, 150, 60));
        EXPECT_EQ(d.TempSample()->Text(), temp->Text());
        // The tool bar shows the element's font.
        EXPECT_EQ(d.ToolBar()->FontSizeBox()->currentText(), QString::number(temp->GetFont().size));
        // Ok on the tool bar and Save and Exit close with OK.
        d.OkAction()->trigger();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
}

} // namespace
} // namespace zp::test
