#include "platform/widgets/ending_signals.h"

#include "platform/widgets/guarded.h"

#include <QApplication>
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tavelmor {
namespace {

/// A signal handler may do little more than write: it tells the event loop through a pipe.
std::array<int, 2> pipeEnds{-1, -1};

void Note(int signal)
{
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
}

void CloseWindows()
{
    std::array<char, 64> numbers{};
    while (::read(pipeEnds[0], numbers.data(), numbers.size()) > 0) {
    }
    // A window that its checks keep open keeps the program running; another request tries again. The last window
    // that closes ends the event loop, as when the user closes it.
    Guarded([] { QApplication::closeAllWindows(); });
}

} // namespace

void CloseWindowsOnEndingSignals()
{
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, CloseWindows);
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace tavelmor
