/*
 * Runs the calls that a script makes on a declaration's window: writing a grid cell, reading one
 * back and asking for an account balance. A write is only posted to the window and takes effect
 * when its events are handled, while a read answers at once from what the grid holds. A test must
 * therefore handle the posted events between a write and the read that should see it.
 */
#include "declarations/framework/declaration_script_messages.h"
#include "declarations/framework/parameters/sample_declaration.h"
#include "declarations/framework/sample/xxx_1.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"
#include "support/printers.h"

#include <QCoreApplication>

namespace tavelmor {
namespace {

/// A script on the sample declaration of 2025/03, over the books of 191.
class ScriptMessages : public SampleDeclarationTest {
protected:
    void SetUp() override
    {
        SampleDeclarationTest::SetUp();
        window = std::make_unique<TFrmBeyannameXXX_1>(ProgramContext{}, TBeyannameBaseData::Read(kSample));
        window->Show();
    }

    static void HandlePostedWrites()
    {
        // The queued messages are delivered first; processEvents then handles what their handling
        // has raised.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TFrmBeyannameXXX_1> window;
};

TEST_F(ScriptMessages, AWriteAppendsRecordsUpToItsRowOnceTheWindowHandlesIt)
{
    TableView& diger = window->cxgrdDigerIslemler;
    diger.AppendRecord();
    diger.AppendRecord();
    // Rows and columns count from 1 here. Row 5 with two records just appended makes the window
    // append up to the fifth before it writes.
    ScriptGridDegerYaz(*window, "cxgrdDigerIslemler", 5, 2, "500");
    // The script went on before the window wrote.
    EXPECT_EQ(ScriptGridDegerOku(*window, "cxgrdDigerIslemler", 5, 2), Variant());
    HandlePostedWrites();
    EXPECT_EQ(diger.RecordCount(), 5);
    // The text "500" comes back as the number 500, and the total of the window has followed the
    // cell.
    EXPECT_EQ(ScriptGridDegerOku(*window, "cxgrdDigerIslemler", 5, 2), Variant(500));
    EXPECT_EQ(window->txtToplamMatrah.Text(), "500,00");
    // An empty text cell reads as the empty text, an empty amount as 0.
    EXPECT_EQ(ScriptGridDegerOku(*window, "cxgrdDigerIslemler", 1, 1), Variant(QString()));
    EXPECT_EQ(ScriptGridDegerOku(*window, "cxgrdDigerIslemler", 1, 2), Variant(0));
    EXPECT_EQ(ScriptGridDegerOku(*window, "cxgrdGelirTablosu", 1, 1), Variant("A. Brüt Satışlar"));

    // A name that is no grid of the window, or a place outside it.
    ScriptGridDegerYaz(*window, "cxgrdYok", 1, 1, "x");
    // txtDipnot is a control of the window but no grid, so the write passes it by and its text
    // stays empty.
    ScriptGridDegerYaz(*window, "txtDipnot", 1, 1, "x");
    HandlePostedWrites();
    EXPECT_EQ(window->txtDipnot.Text(), "");
    EXPECT_EQ(ScriptGridDegerOku(*window, "cxgrdYok", 1, 1), Variant());
    // Reading never appends: with five records, row 6 gives an empty Variant.
    EXPECT_EQ(ScriptGridDegerOku(*window, "cxgrdDigerIslemler", 6, 1), Variant());
    EXPECT_EQ(ScriptGridDegerOku(*window, "cxgrdDigerIslemler", 1, 4), Variant());
}

TEST_F(ScriptMessages, ATextThatTheColumnCannotTakeIsToldAndWritesNothing)
{
    ScriptGridDegerYaz(*window, "cxgrdDigerIslemler", 1, 2, "beş yüz");
    HandlePostedWrites();
    EXPECT_FALSE(messages.unclaimed.isEmpty());
    messages.unclaimed.clear();
    // The refused text leaves an empty amount, which reads as 0.
    EXPECT_EQ(ScriptGridDegerOku(*window, "cxgrdDigerIslemler", 1, 2), Variant(0));
}

TEST_F(ScriptMessages, ABalanceSumsItsCodesWithoutTheSign)
{
    // Period and kind go over as plain integers, as a script passes them.
    const auto bakiye = [&](const QStringList& codes, TBynBakiyeTip kind = TBynBakiyeTip::btBakiye) {
        return ScriptTavelmorHesapBakiye(*window, codes, int(TBynDonem::dAylik), int(kind));
    };
    // 191.02 alone gives 100, so 191.01 brings the other 550.
    EXPECT_EQ(bakiye({"191.01", "191.02"}), 650);
    EXPECT_EQ(bakiye({"191.02"}), 100);
    // "%" at the end stands for whatever follows, so the sum takes the accounts that begin with
    // 191.
    EXPECT_EQ(bakiye({"191%"}, TBynBakiyeTip::btAlacakTutar), 350);
    EXPECT_EQ(bakiye({}), 0);
    EXPECT_THROW(ScriptTavelmorHesapBakiye(*window, {"191%"}, 5, 0), EKovrelWarning);
}

} // namespace
} // namespace tavelmor
