/*
 * Passes signals to the event loop through a pipe, which is static because a handler gets no
 * object, so only one instance may live at a time.
 */
#include "host/session/quit_on_signals.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "host/base/host_error.h"

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

} // namespace

QuitOnSignals::QuitOnSignals(std::function<void()> onSignal)
{
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw HostError{QStringLiteral("cannot make a pipe for the signals"), 1};
    m_notifier = std::make_unique<QSocketNotifier>(s_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [onSignal = std::move(onSignal)] {
        unsigned char signal = 0;
        // Emptying the pipe folds several waiting signals into one call; the non-blocking read
        // ends the loop.
        while (::read(s_pipe[0], &signal, 1) == 1) {
        }
        onSignal();
    });
    struct sigaction action {};
    action.sa_handler = &QuitOnSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals()
{
    // The handlers go first, so that none writes to a closed pipe.
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    m_notifier.reset();
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
}

void QuitOnSignals::handle(int signal)
{
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe drops the byte, but those already in it wake the loop.
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
}
