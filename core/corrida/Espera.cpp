#include "corrida/Espera.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

void Espera(qint16 segundos)
{
    if (segundos <= 0)
        return;
    const qint64 total = qint64(segundos) * 1000;
    QElapsedTimer reloj;
    reloj.start();
    // The timer only wakes the loop at the end; the elapsed timer decides.
    QTimer despertador;
    despertador.setSingleShot(true);
    despertador.setTimerType(Qt::PreciseTimer);
    while (reloj.elapsed() < total) {
        despertador.start(int(total - reloj.elapsed()));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}
