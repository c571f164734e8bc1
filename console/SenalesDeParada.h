#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (what a desktop sends at log-out and shut-down)
// taken through the event loop: the handler only writes the signal's number
// into a pipe, and Pedida comes from the loop, so the program can stop where
// it is safe to. A second signal while the first is being handled ends the
// program at once. One per process; the handlers it replaced come back when
// it goes.
class SenalesDeParada final : public QObject
{
    Q_OBJECT

public:
    SenalesDeParada();
    ~SenalesDeParada() override;

    // "SIGTERM", "SIGINT" or "SIGHUP" once one has come; empty before.
    QString Senal() const { return m_senal; }

signals:
    void Pedida();

private:
    void Lee();

    QSocketNotifier* m_aviso = nullptr;
    QString m_senal;
};
