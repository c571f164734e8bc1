/*
 * Opens the two administration windows through VentanasAdministracionQt, over a new empty local
 * database and a fixed clock, and checks the class of the window that appears. A queued callback
 * notes the class name and closes the window, which lets the opening call return.
 */
#include "DialogosGuion.h"
#include "EstadoPrograma.h"
#include "VentanasAdministracionQt.h"
#include "comun/BaseLocal.h"
#include "comun/FuenteTiempo.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The Persons and Clocks buttons must reach the real windows, not a stand-in.
class TstVentanasAdministracion : public QObject
{
    Q_OBJECT

private slots:
    void abreLaVentanaReal_data();
    void abreLaVentanaReal();
};

void TstVentanasAdministracion::abreLaVentanaReal_data()
{
    QTest::addColumn<bool>("personas");
    QTest::addColumn<QString>("clase");
    QTest::newRow("relojes") << false << "frmRegistradores";
    QTest::newRow("personas") << true << "frmPersonas";
}

void TstVentanasAdministracion::abreLaVentanaReal()
{
    QFETCH(bool, personas);
    QFETCH(QString, clase);
    QTemporaryDir dir;
    EstadoPrograma estado;
    estado.carpetaPrograma = dir.path();
    estado.cfg.DirQuorvikBD = dir.filePath(QStringLiteral("quorvik.mdb"));
    // A Fallo tests true when something failed, so the negation means success.
    QVERIFY(!CreaBaseLocalVacia(estado.cfg.DirQuorvikBD));
    DialogosGuion dialogos;
    RelojFijo reloj(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
    VentanasAdministracionQt ventanas(estado, dialogos, reloj);

    QString vista;
    // Queued before the window opens, because the opening call blocks in the modal loop. If no
    // modal window appears, vista stays empty and the comparison with clase fails.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (w) {
            vista = QString::fromLatin1(w->metaObject()->className());
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        }
    });
    const Fallo f = personas ? ventanas.MuestraFrmPersonas(nullptr) : ventanas.MuestraFrmRegistradores(nullptr);
    QVERIFY(!f);
    QCOMPARE(vista, clase);
}

QTEST_MAIN(TstVentanasAdministracion)
#include "tst_ventanasadministracion.moc"
