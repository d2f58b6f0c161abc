#include "core/db/sql.h"
#include "ledger/statements/statement_figures.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

namespace tavelmor {
namespace {

class StatementSettingsTest : public LedgerTest {};

// The balance sheet's window keeps one row of what it last ran with. Two stations closing it at once leave one: the
// second waits for the first and takes its place, instead of each deleting the row before and adding its own.
TEST_F(StatementSettingsTest, TwoStationsKeepingTheirsAtOnceLeaveOneRow)
{
    SaveStatementSettings("KOVBIL", {{"AY", 1}, {"YIL", 2025}});
    Transaction first;
    SaveStatementSettings("KOVBIL", {{"AY", 2}, {"YIL", 2025}});
    OtherStation second(database, [] { SaveStatementSettings("KOVBIL", {{"AY", 3}, {"YIL", 2025}}); });
    EXPECT_TRUE(second.Waited());
    first.Commit();
    EXPECT_EQ(second.Finish(), "");
    EXPECT_EQ(Sql("SELECT AY, YIL FROM KOVBIL"), "3|2025");
}

} // namespace
} // namespace tavelmor
