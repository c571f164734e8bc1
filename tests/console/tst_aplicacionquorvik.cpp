/*
 * Queues a standard exception and a plain int, then a later timer that can only fire if the event
 * loop survived both.
 */
#include "AplicacionQuorvik.h"

#include <QTest>
#include <QTimer>
#include <stdexcept>

// A slot that throws must not take the program down with it.
class TstAplicacionQuorvik : public QObject
{
    Q_OBJECT

private slots:
    void unSlotQueFallaNoTerminaElPrograma();
};

void TstAplicacionQuorvik::unSlotQueFallaNoTerminaElPrograma()
{
    bool despues = false;
    QTimer::singleShot(0, this, [] { throw std::runtime_error("prueba"); });
    QTimer::singleShot(0, this, [] { throw 42; });
    QTimer::singleShot(5, this, [&despues] { despues = true; });
    QTRY_VERIFY(despues);
}

int main(int argc, char** argv)
{
    // A main of its own is needed because QTEST_MAIN would create a plain Qt application instead
    // of this class.
    AplicacionQuorvik app(argc, argv);
    TstAplicacionQuorvik t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_aplicacionquorvik.moc"
