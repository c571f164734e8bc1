#include "BancoCorrida.h"
#include "EmuladorReloj.h"
#include "RegistradoresPrueba.h"
#include "comun/BaseLocal.h"
#include "corrida/Corrida.h"
#include "corrida/EscritoresCorrida.h"
#include "reloj/ControlZk.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

// One more than a 16-bit counter can hold, and then some.
constexpr int kFichadas = 33000;

qint64 CuentaFilas(const QString& rutaBase)
{
    ConexionLocal c(rutaBase);
    if (c.Abre())
        return -1;
    QSqlQuery q(c.Db());
    return q.exec(QStringLiteral("select count(*) from fichadas")) && q.next() ? q.value(0).toLongLong() : -1;
}

qint64 CuentaLineas(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().count("\r\n");
}

} // namespace

// A clock that holds more punches than 16 bits count, read by a whole run into
// the real local store and text export.
class TstCorridaLarga : public QObject
{
    Q_OBJECT

private slots:
    void cuentasVerdaderas();
};

void TstCorridaLarga::cuentasVerdaderas()
{
    BancoCorrida b;
    b.dep.escritores = EscritoresReales();
    b.cfg.Origen = 0;
    b.cfg.DigitosTarjeta = 5;
    b.cfg.LinkTXT = 1;
    b.cfg.DirTXT = b.Ruta(QStringLiteral("fichadas.txt"));
    QVERIFY(!CreaBaseLocalVacia(b.cfg.DirQuorvikBD));

    // 50 cards a minute apart: no punch falls in another's duplicate window.
    EmuladorReloj emulador;
    emulador.AgregaFichadas(kFichadas);
    QVERIFY(!AgregaRegistrador(b.cfg.DirQuorvikBD, RegistradorDePrueba(1, emulador.EscuchaTcp())));
    ControlZk control(b.reloj);
    control.FijaRed(ControlZk::Red::Tcp);
    control.FijaEsperaMs(3000);
    b.ventana.reloj = &control;

    EjecutaComunicacion(b.dep);

    const QString resultados = QStringLiteral("Leidas: %1. VX: 0. Txt: %1. Local: %1").arg(kFichadas);
    QCOMPARE(b.ventana.lblinfo, resultados);
    QCOMPARE(b.ventana.lblLastDate, QStringLiteral("Ultimo proceso: 07/12/2009 20:10. Reg: R1. Info: ") + resultados);
    QVERIFY(b.ventana.historiaLblInfo.contains(
        QStringLiteral("Connexion exitosa, descargando %1 registros ...").arg(kFichadas)));
    const QStringList log = b.LineasLog();
    const qsizetype i = log.indexOf(QStringLiteral("    - Resultados: ") + resultados);
    QVERIFY2(i >= 0, qPrintable(log.filter(QStringLiteral("Resultados")).join(QLatin1Char('\n'))));
    // The recount matched what was read, so the clock was cleared.
    QCOMPARE(log.value(i + 1), QStringLiteral("    - Borrado de registraciones exitoso"));
    QCOMPARE(log.filter(QStringLiteral("No se borraron")), QStringList());
    QCOMPARE(emulador.Con([](DatosEmulador& d) { return int(d.fichadas.size()); }), 0);

    QCOMPARE(CuentaFilas(b.cfg.DirQuorvikBD), qint64(kFichadas));
    QCOMPARE(CuentaLineas(b.cfg.DirTXT), qint64(kFichadas));
    QVERIFY(b.dialogos.cajas.isEmpty());
}

QTEST_GUILESS_MAIN(TstCorridaLarga)
#include "tst_corridalarga.moc"
