/*
 * Checks that a handler removed while the event is being raised is no longer called in that same
 * round.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

namespace tavelmor {

TEST(Event, SkipsAHandlerThatAnEarlierOneRemoved)
{
    Event<int&> event;
    const int listener = 0;
    event += [&](int& sum) {
        sum += 1;
        event.Remove(&listener);
    };
    event.Add(&listener, [](int& sum) { sum += 10; });
    event += [](int& sum) { sum += 100; };

    int sum = 0;
    event(sum);
    // 1 + 100; had the removed handler still run, the sum would be 111.
    EXPECT_EQ(sum, 101);
}

} // namespace tavelmor
