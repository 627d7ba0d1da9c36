// "Stock Ticker Edit", opened on the real main window: the text and scroll
// settings on the sample, Run/Stop, Copy/Paste of the item, the close
// question, and what reaches the element and the saved layout.
#include "editor/dialogs/stocktickereditdialog.h"
#include "editor/widgets/fonttoolbar.h"
#include "editor/widgets/samplepanel.h"
#include "editortestutil.h"
#include "storage/privateclipboard.h"
#include "surface/stocktickerdisplay.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zp::test {
namespace {

// Edits a ticker through the popup command and compares three things: the dialog's own sample, the
// element on the panel and the layout file. SetUp adds the ticker and saves, so the modified flag
// starts cleared and a set flag later comes from the test. Edit opens the dialog and hands it to a
// callback that plays the user, then renews the element pointer. Checks inside the callback
// concern the sample, checks after it the element. Queued answers and colour handlers must be in
// place before the click that needs them, since the question comes up during that click.
class StockTickerEditTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The clipboard is reached through free functions and not through the fixture, so it is
        // emptied here; the paste test counts on finding nothing in it at first.
        ClearPrivateClipboard();
        layoutPath = WriteLayout(QStringLiteral("a.zyn"));
        OpenForEditing(layoutPath);
        ticker = dynamic_cast<TStockTickerDisplay *>(
            Panel().AppendChild(TElementClasses::Instance().Create(QStringLiteral("TStockTickerDisplay"))));
        ASSERT_NE(ticker, nullptr);
        ticker->SetBounds(20, 300, 300, 60);
        // The element is created by hand, so it is given the panel's state; the scroll test later
        // expects dsLayout to be set in it.
        ticker->SetDisplayState(Panel().DisplayState());
        ticker->SetText(QStringLiteral("ACME 12.50\r\nZEPH 3.25"));
        ASSERT_TRUE(form->Document().FileSave());
        ASSERT_FALSE(form->Document().IsDesignModified());
    }
    void Edit(const std::function<void(TStockTickerEditDialog &)> &run)
    {
        // The position is noted before the dialog runs and the element is looked up there again
        // afterwards, so no test depends on the old object surviving the edit. The popup point
        // (100, 330) lies inside the ticker, which covers x 20 to 320 and y 300 to 360.
        const int index = Panel().IndexOf(ticker);
        EXPECT_TRUE(EditFromPopup<TStockTickerEditDialog>(QPoint(100, 330), QStringLiteral("&Edit"), run));
        ticker = dynamic_cast<TStockTickerDisplay *>(Element(index));
    }
    // Saving clears the modified flag, so a test that wants to see the flag set has to check it
    // before calling this.
    QString Saved()
    {
        EXPECT_TRUE(form->Document().FileSave());
        return QString::fromLatin1(ReadBytes(layoutPath));
    }

    QString layoutPath;
    TStockTickerDisplay *ticker = nullptr;
};

TEST_F(StockTickerEditTest, RunScrollsTheSampleAndStopHoldsIt)
{
    Edit([&](TStockTickerEditDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Stock Ticker Edit"));
        TStockTickerDisplay *sample = d.TickerSample();
        EXPECT_TRUE(sample->DisplayState() & dsLayout);
        EXPECT_EQ(d.CaptionEdit()->toPlainText(), QStringLiteral("ACME 12.50\nZEPH 3.25"));
        d.StepBox()->setValue(7);
        // Taken after the step was changed and before Run, so the later comparisons with it show
        // the effect of running alone.
        const QImage still = d.SamplePanel()->RenderSample();

        QTest::mouseClick(d.RunButton(), Qt::LeftButton);
        // An ASSERT in here leaves only the callback; the checks after Edit still run.
        ASSERT_TRUE(d.Running());
        EXPECT_FALSE(sample->DisplayState() & dsLayout);
        // The frames the sample's timer runs, on the test's clock.
        QList<int> positions;
        QList<QImage> frames;
        for (int i = 0; i < 4; ++i) {
            // Moving the clock by exactly one delay makes exactly one frame due. The first frame
            // is shown at 0, so four frames with step 7 give 0, 7, 14 and 21.
            fClock.advance(std::uint32_t(sample->ScrollDelay()));
            EXPECT_EQ(sample->RunDueFrames(clock().tickCount()), 1);
            positions << sample->ShownAt();
            frames << d.SamplePanel()->RenderSample();
        }
        EXPECT_EQ(positions, (QList<int>{0, 7, 14, 21})); // the window moves by the step
        EXPECT_NE(frames[0], frames[1]);
        EXPECT_NE(frames[0], still);

        QTest::mouseClick(d.RunButton(), Qt::LeftButton);
        EXPECT_FALSE(d.Running());
        // A whole second passes, yet no frame may be due once the sample is stopped, and its
        // picture must be the one from before Run.
        fClock.advance(1000);
        EXPECT_EQ(sample->RunDueFrames(clock().tickCount()), 0);
        EXPECT_EQ(d.SamplePanel()->RenderSample(), still);
        ui.answers.enqueue(TMsgResult::mrNo); // the step changed: discard it
        QTest::mouseClick(d.ButtonBox()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Do you want to save the changes you have made?")});
    // The 7 set in the dialog was discarded, so the element still has the step it was created
    // with.
    EXPECT_EQ(ticker->ScrollStep(), 2);
    EXPECT_TRUE(ticker->DisplayState() & dsLayout);
    EXPECT_FALSE(form->Document().IsDesignModified());
}

TEST_F(StockTickerEditTest, OkCopiesTextFontAndScrollSettingsAndSavingWritesThem)
{
    Edit([&](TStockTickerEditDialog &d) {
        EXPECT_EQ(d.ToolBar()->FontSizeBox()->itemText(d.ToolBar()->FontSizeBox()->count() - 1),
                  QStringLiteral("100"));
        // The edit box separates lines with a bare line feed, while the element's text uses
        // carriage return and line feed.
        d.CaptionEdit()->setPlainText(QStringLiteral("ONE\nTWO"));
        EXPECT_EQ(d.TickerSample()->Text(), QStringLiteral("ONE\r\nTWO"));
        d.StepBox()->setValue(9);
        d.DelayBox()->setValue(150);
        d.OffsetBox()->setValue(4);
        dialogs.On<QColorDialog>([](QColorDialog &colour) {
            EXPECT_EQ(colour.windowTitle(), QStringLiteral("BackGround Color"));
            // QColor takes red, green, blue, whereas TColor holds blue in the higher byte: red
            // 0x30, green 0x20 and blue 0x10 become 0x00102030.
            colour.setCurrentColor(QColor(0x30, 0x20, 0x10));
            return true;
        });
        QTest::mouseClick(d.BackgroundButton(), Qt::LeftButton);
        EXPECT_EQ(d.TickerSample()->BackgroundColour(), TColor(0x00102030));
        d.ToolBar()->ItalicAction()->trigger();
        QTest::mouseClick(d.ButtonBox()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(ticker->Text(), QStringLiteral("ONE\r\nTWO"));
    EXPECT_EQ(ticker->ScrollStep(), 9);
    EXPECT_EQ(ticker->ScrollDelay(), 150);
    EXPECT_EQ(ticker->Offset(), 4);
    EXPECT_EQ(ticker->BackgroundColour(), TColor(0x00102030));
    EXPECT_EQ(ticker->GetFont().style, int(fsItalic));
    // Has to come before Saved(), which writes the file and thereby clears the flag.
    EXPECT_TRUE(form->Document().IsDesignModified());
    const QString saved = Saved();
    // The key holds delay, step, background colour and offset in that order: 150, 9, $00102030, 4.
    EXPECT_TRUE(saved.contains(QStringLiteral("ScrollInfo=150,9,$00102030,4"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("Text0=\"ONE\""))) << saved.toStdString();
    EXPECT_FALSE(form->Document().IsDesignModified());
}

TEST_F(StockTickerEditTest, CopyAndPasteCarryTheItemThroughTheProgramsClipboard)
{
    Edit([&](TStockTickerEditDialog &d) {
        d.PasteAction()->trigger(); // nothing there yet
        EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("Warning no elements to Paste")});
        EXPECT_EQ(d.CopyAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
        EXPECT_EQ(d.PasteAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
        d.ToolBar()->BoldAction()->trigger();
        d.CopyAction()->trigger();
        EXPECT_TRUE(GetPrivateClipboardText().contains(QStringLiteral("ACME 12.50")));
        d.CaptionEdit()->setPlainText(QStringLiteral("OTHER"));
        // The action toggles: the first trigger made the copied item bold, this one turns bold off
        // again. The paste therefore has a difference in the font to restore, not only in the
        // text.
        d.ToolBar()->BoldAction()->trigger();
        EXPECT_EQ(d.TickerSample()->GetFont().style, 0);
        d.PasteAction()->trigger();
        EXPECT_EQ(d.CaptionEdit()->toPlainText(), QStringLiteral("ACME 12.50\nZEPH 3.25"));
        EXPECT_EQ(d.TickerSample()->GetFont().style, int(fsBold));
        EXPECT_TRUE(d.ToolBar()->BoldAction()->isChecked());
        d.OkAction()->trigger();
    });
    EXPECT_EQ(ticker->Text(), QStringLiteral("ACME 12.50\r\nZEPH 3.25"));
    EXPECT_EQ(ticker->GetFont().style, int(fsBold));
}

TEST_F(StockTickerEditTest, ClosingAfterChangesAsks)
{
    struct Case {
        // With mrCancel the dialog stays open and the callback then uses Save and Exit, which is
        // why that case also counts as changed.
        TMsgResult answer;
        bool changed; // the element took the change
    } cases[] = {{TMsgResult::mrYes, true}, {TMsgResult::mrNo, false}, {TMsgResult::mrCancel, true}};
    for (const Case &c : cases) {
        // An earlier pass may have left 300 in the element, so each pass starts again from 20 with
        // an empty message list.
        ticker->SetScrollDelay(20);
        ui.messages.clear();
        Edit([&](TStockTickerEditDialog &d) {
            d.ExitAction()->trigger(); // nothing changed: closes without a word
            EXPECT_TRUE(ui.messages.isEmpty());
            EXPECT_FALSE(d.isVisible());
            // The first exit has closed the dialog, but the callback still holds it, so it is
            // shown again for the second half with a real change.
            d.show();
            d.DelayBox()->setValue(300);
            ui.answers.enqueue(c.answer);
            d.ExitAction()->trigger();
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkWarning);
            EXPECT_EQ(ui.messages[0].buttons, TMsgButtons::mbYesNoCancel);
            if (c.answer == TMsgResult::mrCancel) {
                EXPECT_TRUE(d.isVisible()); // stays open
                d.SaveAndExitAction()->trigger();
            }
        });
        EXPECT_EQ(ticker->ScrollDelay(), c.changed ? 300 : 20) << int(c.answer);
    }
}

} // namespace
} // namespace zp::test
