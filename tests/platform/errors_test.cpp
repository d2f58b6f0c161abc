/*
 * Tests how errors, messages, questions and services reach the user or the caller. Guarded turns
 * exceptions into shown messages, message numbers become texts or a visible placeholder, a
 * question from a worker thread is answered through the main thread's event loop, and services are
 * looked up by type.
 */
#include "platform/message_box.h"
#include "platform/services.h"
#include "support/message_log.h"
#include "support/printers.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

#include <future>

namespace tavelmor {
namespace {

struct Greeter {
    // The name that the error for a missing service must contain.
    static constexpr const char* kServiceName = "Selamlama";
    int number = 1;
};

TEST(Guarded, ShowsEveryErrorButAnAbort)
{
    MessageLog log([](const QString& text) { ADD_FAILURE() << qPrintable(text); });
    EXPECT_TRUE(Guarded([] {}));
    // An abort makes Guarded return false but shows nothing, hence the empty log below.
    EXPECT_FALSE(Guarded(Abort));
    EXPECT_TRUE(log.unclaimed.isEmpty());

    Guarded([] { RaiseWarning(-1885); });
    Guarded([] { throw std::out_of_range("index"); });
    ASSERT_EQ(log.unclaimed.size(), 2);
    EXPECT_EQ(log.unclaimed[0].kind, MessageKind::Warning);
    // The negative number -1885 stands for message 1885 of the general module.
    EXPECT_EQ(log.unclaimed[0].source, Message(1885, kGeneralMessageModule));
    EXPECT_EQ(log.unclaimed[1].kind, MessageKind::Error);
    EXPECT_TRUE(log.unclaimed[1].text.contains("index"));
}

TEST(Messages, AMissingNumberIsReported)
{
    QList<Message> missing;
    // The handler refers to the local list, so the previous one must be put back before the test
    // ends.
    const auto previous = SetMissingMessageHandler([&](Message message) { missing += message; });
    EXPECT_EQ(GetMesaj(-1885), Message(1885, kGeneralMessageModule).Text());
    // Number 0 is an empty caption and not a missing message: the list below holds 999999 alone.
    EXPECT_TRUE(Caption(0).Text().isEmpty());
    EXPECT_EQ(GetMesaj(999999), "[12/999999]");
    EXPECT_EQ(missing, QList<Message>{999999});
    SetMissingMessageHandler(previous);
}

TEST(MessageBox, AWorkersQuestionIsAskedByTheMainThread)
{
    const auto ask = [](MessageKind kind, Qt::Key key) {
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [key] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, key);
        });
        // Fires repeatedly, because the box may not be open yet at the first ticks.
        user.start(1);
        auto answer = std::async(std::launch::async, [kind] { return MesajGoster("<b>Silinsin mi?", kind); });
        // The main thread has to keep processing events while it waits. Calling get() at once
        // would block the thread that must show the box, and neither side would go on.
        while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return answer.get();
    };
    EXPECT_EQ(ask(MessageKind::Question, Qt::Key_Return), Answer::Yes);
    // Escape gives the mildest answer of each kind: Cancel here, No for a yes-or-no question, Ok
    // for a warning.
    EXPECT_EQ(ask(MessageKind::Question, Qt::Key_Escape), Answer::Cancel);
    EXPECT_EQ(ask(MessageKind::YesNo, Qt::Key_Escape), Answer::No);
    EXPECT_EQ(ask(MessageKind::Warning, Qt::Key_Escape), Answer::Ok);
}

TEST(Services, TheNewestSupplierIsFoundAndNoneIsAdmitted)
{
    {
        const Provide<Greeter, Greeter> provided;
        {
            // Hides the service provided outside until the inner block ends; then number 1 is
            // found again.
            Greeter other{2};
            const ScopedService<Greeter> scoped(other);
            EXPECT_EQ(RequireService<Greeter>().number, 2);
        }
        EXPECT_EQ(RequireService<Greeter>().number, 1);
    }
    // Both suppliers are gone here, so the lookup throws instead of returning anything.
    EXPECT_THAT([] { RequireService<Greeter>(); },
                testing::ThrowsMessage<EUnavailable>(testing::HasSubstr("Selamlama")));
}

} // namespace
} // namespace tavelmor
