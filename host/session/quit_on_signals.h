// Ctrl+C, SIGTERM and SIGHUP handed to the event loop, so that a long-running command ends
// through its usual way out (its folders removed, its project lock released).
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

// While it lives, each of those signals calls onSignal from the event loop (not from the
// signal handler, which only writes the signal's number to a pipe).
class QuitOnSignals {
public:
    explicit QuitOnSignals(std::function<void()> onSignal);
    ~QuitOnSignals();
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

private:
    static void handle(int signal);
    static inline int s_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};
