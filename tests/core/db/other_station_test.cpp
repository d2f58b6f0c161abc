#include "support/other_station.h"

#include "core/db/sql.h"
#include "platform/message_box.h"
#include "support/company_fixture.h"

namespace tavelmor {
namespace {

using OtherStationTest = CompanyTest;

/// A station's step that tells something, before its wait for a lock or after it, is heard by the test as a window's
/// would be, and its end is waited for, where the test and the step each waited for the other until the test's time
/// ran out.
TEST_F(OtherStationTest, HearsWhatItsStepTellsAndEnds)
{
    const auto step = [] {
        Tell("önce");
        SelectValue("SELECT pg_advisory_xact_lock(42)");
        Tell("sonra");
    };
    {
        Transaction hold;
        SelectValue("SELECT pg_advisory_xact_lock(42)");
        OtherStation station(database, step);
        EXPECT_TRUE(station.Waited());
        EXPECT_TRUE(messages.Told("önce"));
        hold.Commit();
        EXPECT_EQ(station.Finish(), "");
        EXPECT_TRUE(messages.Told("sonra"));
    }
    const EndedRun ended = EndRunAt(database, RunEnd::Stop, 0, [] { Tell("bitti"); });
    EXPECT_TRUE(ended.ended) << ended.milliseconds << " ms";
    EXPECT_TRUE(messages.Told("bitti"));
}

} // namespace
} // namespace tavelmor
