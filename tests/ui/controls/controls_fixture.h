#pragma once

#include "platform/clock.h"
#include "support/message_log.h"
#include "support/printers.h"
#include "support/test_window.h"
#include "ui/controls/controls.h"

#include <gtest/gtest.h>

namespace tavelmor {

/// A window on 20.03.2024, without a session.
class ControlsTest : public testing::Test {
protected:
    ControlsTest() { SetToday({2024, 3, 20}); }
    ~ControlsTest() override
    {
        ResetClock();
        EXPECT_TRUE(messages.unclaimed.isEmpty()) << Describe(messages.unclaimed.value(0)).toStdString();
    }

    /// Lays the control out before another edit, and focuses it.
    template <class T>
    T& Place(T& control)
    {
        Form{control, window.Add<TKovEdit>(control.Name() + "_next")}.AttachTo(window);
        control.SetFocus();
        return control;
    }

    MessageLog messages{[](const QString& problem) { ADD_FAILURE() << problem.toStdString(); }};
    TestWindow window;
};

} // namespace tavelmor
