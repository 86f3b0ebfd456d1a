#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

// Turns SIGTERM and SIGINT into a quit of the event loop, so that everything is torn down
// in order (the PostgreSQL server included).
class ShutdownSignals : public QObject {
    Q_OBJECT

public:
    explicit ShutdownSignals(QObject* parent = nullptr);

private:
    static void onSignal(int signal);

    std::unique_ptr<QSocketNotifier> _notifier;
};
