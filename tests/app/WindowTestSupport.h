#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThreadPool>

// Runs the event loop until `done` holds or `limitMs` has passed.
template <typename Condition>
bool ProcessEventsUntil(Condition done, int limitMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// What the program does after its window is gone: let every job finish.
inline void WaitForJobs() {
    QThreadPool::globalInstance()->waitForDone();
}
