#include "BaseLocal.h"
#include "Configuracion.h"
#include "DialogosGuion.h"
#include "EstadoPrograma.h"
#include "frmPrincipal.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TstFrmPrincipal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ventanaNueva();
    void txtDirQuorvikEsElAjuste();
    void laRutaElegidaAlCargarSeVe();
    void muestraModalHastaDescargarse();

private:
    QTemporaryDir m_xdg;
};

void TstFrmPrincipal::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
}

void TstFrmPrincipal::ventanaNueva()
{
    EstadoPrograma e;
    frmPrincipal w(e);
    QCOMPARE(w.windowTitle(), QStringLiteral("Interfaz VELTRA - ZK."));
    QVERIFY(!w.isVisible());
    w.EscribeProximoProceso(QStringLiteral("Proxima ejecucion: 08:00:00. Hora actual: 07:59:59"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblProximoProceso"))->text(),
             QStringLiteral("Proxima ejecucion: 08:00:00. Hora actual: 07:59:59"));
}

void TstFrmPrincipal::txtDirQuorvikEsElAjuste()
{
    EstadoPrograma e;
    e.cfg.DirQuorvikBD = QStringLiteral("App.Path");
    frmPrincipal w(e);
    w.show();
    auto* txt = w.findChild<QLineEdit*>(QStringLiteral("txtDirQuorvik"));
    QVERIFY(txt);
    txt->clear();
    QTest::keyClicks(txt, QStringLiteral("/datos/q.mdb"));
    QCOMPARE(e.cfg.DirQuorvikBD, QStringLiteral("/datos/q.mdb"));
    w.EscribeDirQuorvik(QStringLiteral("/otra/base.mdb"));
    QCOMPARE(txt->text(), QStringLiteral("/otra/base.mdb"));
    QCOMPARE(e.cfg.DirQuorvikBD, QStringLiteral("/otra/base.mdb"));
}

void TstFrmPrincipal::laRutaElegidaAlCargarSeVe()
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("elegida.mdb"));
    QVERIFY(!CreaBaseLocalVacia(base));
    QVERIFY(!CreaConfiguracion(dir.path()));
    EstadoPrograma e;
    e.carpetaPrograma = dir.path();
    frmPrincipal w(e);
    DialogosGuion d;
    d.Responde(Dialogos::Respuesta::Si);
    d.EligeRuta(base);
    QVERIFY(!LeeConfiguracion(e, d, w));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("txtDirQuorvik"))->text(), base);
    QCOMPARE(e.cfg.DirQuorvikBD, base);
}

void TstFrmPrincipal::muestraModalHastaDescargarse()
{
    // Hiding the window (the tray) does not end the program; unloading does.
    EstadoPrograma e;
    frmPrincipal w(e);
    bool seguiaOculta = false;
    QTimer::singleShot(0, &w, [&] {
        QVERIFY(w.isVisible());
        w.hide();
        QTimer::singleShot(0, &w, [&] {
            seguiaOculta = !w.isVisible();
            w.close();
        });
    });
    w.MuestraModal();
    QVERIFY(seguiaOculta);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TstFrmPrincipal)
#include "tst_frmprincipal.moc"
