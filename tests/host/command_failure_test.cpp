/*
 * Raises an error that carries details, as an unwritable file does, and checks how it is told. The
 * message and its details go to standard error in both cases, and the same two go apart into an
 * error box only when one is asked for.
 */
#include "host/commands/command_failure.h"
#include "platform/errors.h"
#include "support/message_log.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(CommandFailure, TellsTheDetailsOnTheTerminalAndInTheBoxOfADesktopStart)
{
    std::exception_ptr failure;
    try {
        RaiseUnwritable("/kayitlar/giris.ini", "Permission denied");
    } catch (...) {
        failure = std::current_exception();
    }
    const QString message = ExceptionMessage(failure);
    for (const bool inABox : {false, true}) {
        MessageLog messages([](const QString& problem) { ADD_FAILURE() << problem.toStdString(); });
        testing::internal::CaptureStderr();
        TellCommandFailure(failure, inABox);
        const QString printed = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_EQ(printed, message + "\nPermission denied\n") << inABox;
        // An assertion that ends the test on a wrong count, since first() below needs a list that
        // is not empty.
        ASSERT_EQ(messages.unclaimed.size(), inABox ? 1 : 0);
        if (inABox) {
            const Notice& box = messages.unclaimed.first();
            EXPECT_EQ(box.kind, MessageKind::Error);
            EXPECT_EQ(box.text, message);
            EXPECT_EQ(box.details, "Permission denied");
        }
    }
}

} // namespace
} // namespace tavelmor
