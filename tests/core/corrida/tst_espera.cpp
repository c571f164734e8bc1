/*
 * Checks that a wait given in seconds lasts its full time while timers keep firing, and that zero
 * or negative waits process no events.
 */
#include "corrida/Espera.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

class TstEspera : public QObject
{
    Q_OBJECT

private slots:
    void esperaYAtiendeEventos();
    void ceroNoEspera();
};

void TstEspera::esperaYAtiendeEventos()
{
    int atendidos = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++atendidos; });
    // About ten ticks fit in the one-second wait; requiring just one tolerates a slow machine.
    t.start(100);
    QElapsedTimer medido;
    medido.start();
    Espera(1);
    // It never returns early; and the window's events ran meanwhile.
    QVERIFY2(medido.elapsed() >= 1000, qPrintable(QString::number(medido.elapsed())));
    QVERIFY(atendidos > 0);
}

void TstEspera::ceroNoEspera()
{
    bool atendido = false;
    // Due on the next event pass, so pumping in either call below would set the flag.
    QTimer::singleShot(0, [&] { atendido = true; });
    Espera(0);
    Espera(-3);
    QVERIFY(!atendido); // returned at once, pumping nothing
}

QTEST_GUILESS_MAIN(TstEspera)
#include "tst_espera.moc"
