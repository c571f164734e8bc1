#include "BasePrueba.h"
#include "DialogosGuion.h"
#include "MotorHuellasGuion.h"
#include "comun/BaseLocal.h"
#include "frmURU.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

const QString kListo =
    QStringLiteral("Dispositivo URU inicializado. Seleccione el dedo y haga clic en Enrolar (huella verde)");
// Expected after an accepted, cancelled, duplicate, failed or unsaveable enrolment alike. It does
// not tell the outcomes apart, so the tests also check the boxes and the rows.
const QString kFin =
    QStringLiteral("Fin de registracion de huella. Para registrar otra, seleccione el dedo y haga clic en Enrolar");
const QString kPregunta = QStringLiteral("Se ha registrado correctamente la huella. Desea grabarla definitivamente?.");

QString Enrolando(int veces)
{
    return QStringLiteral("ENROLANDO: Apoye el dedo en el dispositivo URU. Veces restantes = ") +
           QString::number(veces);
}

struct Huella
{
    int idpersona;
    // The stored finger code, which is not the position in cbDedo. Counting from 0, Indice DER is
    // item 8 and is stored as 6, while Meñique DER is item 5 and is stored as 9; Meñique IZQ is 0
    // in both.
    QString dedo;
    QString plantilla;
    bool operator==(const Huella& o) const = default;
};

// QtTest finds this overload through the argument's namespace and prints rows with it when a
// comparison fails. It releases the result with delete[], which is why the text is copied with
// qstrdup. The two strings go into one arg call so that a percent sign inside dedo is not taken
// for a place marker.
char* toString(const Huella& h)
{
    return qstrdup(QStringLiteral("(%1, %2, %3)").arg(h.idpersona).arg(h.dedo, h.plantilla).toUtf8().constData());
}

// An empty local database with one person, a scripted engine and scripted boxes.
class Banco : public BasePrueba
{
public:
    // A resultadoInicial of 0 makes the engine report a reader and any other value makes it report
    // none; veces is the number of presses it asks for. The person is inserted first so that the
    // window works with an id that exists in the database.
    explicit Banco(int resultadoInicial = 0, int veces = 3) : motor(resultadoInicial, veces)
    {
        persona.idPersona =
            Persona(QStringLiteral("Pérez"), QStringLiteral("Juan José"), QVariant(), QVariant(), 1234, 0, QVariant());
        persona.per_apellido = QStringLiteral("Pérez");
        persona.per_nombre = QStringLiteral("Juan José");
        persona.per_numero = 1234;
    }

    frmURU& Abre()
    {
        ventana = std::make_unique<frmURU>(motor, dialogos, persona, ruta);
        ventana->show();
        return *ventana;
    }

    // Reads the table on a fresh connection, sorted by person and finger so that the expected
    // lists have a fixed order. Abre yields a true value on failure, and then the list is empty.
    // The query is declared after the connection and so is destroyed before it.
    QList<Huella> Huellas()
    {
        QList<Huella> filas;
        ConexionLocal c(ruta);
        if (c.Abre())
            return filas;
        QSqlQuery q(c.Db());
        q.exec(QStringLiteral("select idpersona, hue_dedo, hue_tmp from huellas order by idpersona, hue_dedo"));
        while (q.next())
            filas.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
        return filas;
    }

    // Looks a widget up by object name and type, so Abre has to come first. A name or type that
    // does not match gives null, and the helpers below use the pointer without checking it.
    template <typename T> T* Control(const char* nombre) { return ventana->findChild<T*>(QLatin1String(nombre)); }
    QString Status() { return Control<QLabel>("lblStatus")->text(); }
    QComboBox* Dedo() { return Control<QComboBox>("cbDedo"); }
    // Goes through QAbstractButton::click, which does nothing on a disabled button. Tests can
    // therefore click a disabled button to prove that no action follows.
    void Click(const char* boton) { Control<QToolButton>(boton)->click(); }

    // One enrolment whose engine ends with success and this template.
    void Enrola(const QString& plantilla, Dialogos::Respuesta respuesta = Dialogos::Respuesta::Aceptar)
    {
        // Three captures match the default veces of the bench. The pixels are left uninitialised
        // because just the size and the arrival of an image matter here. The answer is queued
        // ahead of Termina because the question is raised inside that call.
        Click("cmdEnrolar");
        for (int i = 0; i < 3; ++i)
            motor.Captura(QImage(300, 400, QImage::Format_Grayscale8));
        dialogos.Responde(respuesta);
        motor.Termina(true, plantilla);
    }

    // Declared before ventana so that the window is destroyed first: its destructor still releases
    // the reader, which needs a living motor.
    DialogosGuion dialogos;
    MotorHuellasGuion motor;
    DatosPersona persona;
    std::unique_ptr<frmURU> ventana;
};

} // namespace

class TstFrmURU : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sinLectorApagaLosBotones_data();
    void sinLectorApagaLosBotones();
    void cargaMuestraPersonaYDedos();
    void personaNoGuardadaNoEnrola_data();
    void personaNoGuardadaNoEnrola();
    void imagenAMitadDeTamano_data();
    void imagenAMitadDeTamano();
    void cuentaPresionesDelLector_data();
    void cuentaPresionesDelLector();
    void segundaPresionEmpiezaDeNuevo();
    void aceptarGrabaLaHuella();
    void duplicadaConservaLaAnterior();
    void cancelarNoGuardaNada();
    void enrolamientoFallidoNoGuarda();
    void cuentaElDedoElegidoAlFinal();
    void dosDedosDosFilas();
    void borrarQuitaUnSoloDedo();
    void falloDeBaseAlGrabar_data();
    void falloDeBaseAlGrabar();
    void falloDeBaseAlBorrarCalla();
    void panelSeOcultaYMuestra();
    void todoCierreLiberaElLector_data();
    void todoCierreLiberaElLector();
};

void TstFrmURU::initTestCase()
{
    // Runs once, after QTEST_MAIN has built the application and before the first test, so the
    // value holds for every test in the process.
    qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toLocal8Bit());
}

void TstFrmURU::sinLectorApagaLosBotones_data()
{
    QTest::addColumn<int>("resultado");
    // The rows cover both signs and a value too large for 16 bits, since the rule is that anything
    // other than 0 means no reader.
    QTest::newRow("1") << 1;
    QTest::newRow("-1") << -1;
    QTest::newRow("grande") << 70000;
}

void TstFrmURU::sinLectorApagaLosBotones()
{
    QFETCH(int, resultado);
    Banco b(resultado);
    b.Abre();
    QCOMPARE(b.Status(), QStringLiteral("No se encontro ningun dispositivo URU"));
    QVERIFY(!b.Control<QToolButton>("cmdEnrolar")->isEnabled());
    QVERIFY(!b.Control<QToolButton>("cmdBorrar")->isEnabled());
    QVERIFY(b.Control<QToolButton>("cmdSalir")->isEnabled());
    // The person is still shown without a reader; just the two buttons that need one are off.
    QCOMPARE(b.Control<QLabel>("lblApynom")->text(), QStringLiteral("Pérez Juan José"));
    QCOMPARE(b.Control<QLabel>("lblEnroll")->text(), QStringLiteral("1234"));
    // Exit releases the reader even though none was found.
    b.Click("cmdSalir");
    QCOMPARE(b.motor.liberaciones, 1);
}

void TstFrmURU::cargaMuestraPersonaYDedos()
{
    Banco b;
    frmURU& w = b.Abre();
    QCOMPARE(w.windowTitle(), QStringLiteral("Enrolamiento via Dispositivo URU"));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(b.motor.inicializaciones, 1);
    QCOMPARE(b.Status(), kListo);
    QVERIFY(b.Control<QToolButton>("cmdEnrolar")->isEnabled());
    QVERIFY(b.Control<QToolButton>("cmdBorrar")->isEnabled());
    QCOMPARE(b.Control<QToolButton>("cmdEnrolar")->toolTip(), QString());
    QCOMPARE(b.Control<QLabel>("lblApynom")->text(), QStringLiteral("Pérez Juan José"));

    QComboBox* cb = b.Dedo();
    QVERIFY(!cb->isEditable());
    // The preselected finger is item 8, not the first. Tests that never touch the box therefore
    // work on finger code 6.
    QCOMPARE(cb->currentText(), QStringLiteral("Indice DER"));
    QStringList nombres;
    for (int i = 0; i < cb->count(); ++i)
        nombres << cb->itemText(i);
    QCOMPARE(nombres,
             QStringList({QStringLiteral("Meñique IZQ"), QStringLiteral("Anular IZQ"), QStringLiteral("Mayor IZQ"),
                          QStringLiteral("Indice IZQ"), QStringLiteral("Pulgar IZQ"), QStringLiteral("Meñique DER"),
                          QStringLiteral("Anular DER"), QStringLiteral("Mayor DER"), QStringLiteral("Indice DER"),
                          QStringLiteral("Pulgar DER")}));
    // Typing into the box cannot produce a name outside the list.
    cb->setFocus();
    // No item starts with z, so the keyboard search of a non-editable box finds nothing to jump
    // to.
    QTest::keyClicks(cb, QStringLiteral("zzz"));
    QVERIFY(nombres.contains(cb->currentText()));
    QCOMPARE(w.Enrolando(), false);
}

void TstFrmURU::personaNoGuardadaNoEnrola_data()
{
    QTest::addColumn<int>("id");
    // Three ids that belong to no stored person. All of them must lock the window in the same way,
    // so a check for 0 alone would not be enough.
    QTest::newRow("nueva sin grabar") << 0;
    QTest::newRow("rechazada por duplicada") << -2;
    QTest::newRow("ninguna") << -1;
}

void TstFrmURU::personaNoGuardadaNoEnrola()
{
    QFETCH(int, id);
    Banco b;
    // The row is planted under the invalid id and on the preselected finger, exactly where a
    // delete that slipped through would hit. The id has to be set before Abre, because the window
    // receives its person on construction.
    b.InsertaHuella(id, 6, QStringLiteral("DE NADIE"));
    b.persona.idPersona = id;
    frmURU& w = b.Abre();
    QCOMPARE(b.Status(), QStringLiteral("Grabe la persona antes de registrar sus huellas"));
    QVERIFY(!b.Control<QToolButton>("cmdEnrolar")->isEnabled());
    QVERIFY(!b.Control<QToolButton>("cmdBorrar")->isEnabled());
    b.Click("cmdEnrolar");
    b.Click("cmdBorrar");
    QCOMPARE(b.motor.enrolamientos, 0);
    QVERIFY(!w.Enrolando());
    // Even an end the engine reports on its own stores nothing under nobody.
    b.dialogos.Responde(Dialogos::Respuesta::Aceptar);
    // Termina is called with no enrolment running and with an accepting answer queued, so a
    // missing id check on the saving path would show up as a changed or added row.
    b.motor.Termina(true, QStringLiteral("PLANTILLA"));
    QCOMPARE(b.Huellas(), QList<Huella>({{id, QStringLiteral("6"), QStringLiteral("DE NADIE")}}));
}

void TstFrmURU::imagenAMitadDeTamano_data()
{
    QTest::addColumn<QSize>("captura");
    QTest::addColumn<QSize>("dibujo");
    // Halves are rounded to the nearest whole number and exact ties go to the even one. 255 / 2 =
    // 127.5 becomes 128, 253 / 2 = 126.5 becomes 126, 289 / 2 = 144.5 becomes 144 and 3 / 2 = 1.5
    // becomes 2. Plain truncation or rounding up would each fail some row.
    QTest::newRow("300x400") << QSize(300, 400) << QSize(150, 200);
    QTest::newRow("ancho 255") << QSize(255, 400) << QSize(128, 200);
    QTest::newRow("ancho 253") << QSize(253, 400) << QSize(126, 200);
    QTest::newRow("uru4000") << QSize(384, 289) << QSize(192, 144);
    QTest::newRow("alto 3") << QSize(301, 3) << QSize(150, 2);
}

void TstFrmURU::imagenAMitadDeTamano()
{
    QFETCH(QSize, captura);
    QFETCH(QSize, dibujo);
    Banco b;
    b.Abre();
    QImage img(captura, QImage::Format_Grayscale8);
    img.fill(0);
    b.motor.Captura(img);
    auto* imagen = b.Control<QLabel>("imagenHuella");
    QVERIFY(imagen->isVisible());
    // The label itself takes the size of the drawing, with its top left corner fixed at (310, 45),
    // so a smaller capture leaves no stale border.
    QCOMPARE(imagen->geometry(), QRect(QPoint(310, 45), dibujo));
    QCOMPARE(imagen->pixmap().size(), dibujo);
    // Outside an enrolment an image is drawn and not counted.
    QCOMPARE(b.ventana->CantidadVeces(), qint16(0));
    QCOMPARE(b.Status(), kListo);
}

void TstFrmURU::cuentaPresionesDelLector_data()
{
    QTest::addColumn<int>("veces");
    // Two different totals prove that the window takes the number from the engine instead of
    // assuming three.
    QTest::newRow("3 presiones") << 3;
    QTest::newRow("libfprint, 5") << 5;
}

void TstFrmURU::cuentaPresionesDelLector()
{
    QFETCH(int, veces);
    Banco b(0, veces);
    frmURU& w = b.Abre();
    b.Click("cmdEnrolar");
    QCOMPARE(b.motor.enrolamientos, 1);
    QVERIFY(w.Enrolando());
    QCOMPARE(w.CantidadVeces(), qint16(veces));
    QCOMPARE(b.Status(), Enrolando(veces));
    // No lower bound: an engine that takes more images runs the count negative.
    for (int i = 1; i <= veces + 2; ++i) {
        b.motor.Captura(QImage(300, 400, QImage::Format_Grayscale8));
        QCOMPARE(w.CantidadVeces(), qint16(veces - i));
        QCOMPARE(b.Status(), Enrolando(veces - i));
    }
    // A press without an image still counts.
    b.motor.Captura(QImage());
    QCOMPARE(w.CantidadVeces(), qint16(-3));
}

void TstFrmURU::segundaPresionEmpiezaDeNuevo()
{
    Banco b;
    frmURU& w = b.Abre();
    b.Click("cmdEnrolar");
    b.motor.Captura(QImage(300, 400, QImage::Format_Grayscale8));
    b.motor.Captura(QImage(300, 400, QImage::Format_Grayscale8));
    // Two of three presses are used up, leaving 1. The second click has to bring the count back to
    // 3 and start the engine again, not carry on from 1.
    QCOMPARE(w.CantidadVeces(), qint16(1));
    b.Click("cmdEnrolar");
    QCOMPARE(w.CantidadVeces(), qint16(3));
    QCOMPARE(b.Status(), Enrolando(3));
    QCOMPARE(b.motor.enrolamientos, 2);
}

void TstFrmURU::aceptarGrabaLaHuella()
{
    Banco b;
    frmURU& w = b.Abre();
    b.Enrola(QStringLiteral("RlAzAAECAw=="));
    // One box means that a successful save is silent: the question is the only thing the user
    // sees.
    QCOMPARE(b.dialogos.cajas.size(), 1);
    const DialogosGuion::Caja caja = b.dialogos.cajas.at(0);
    QCOMPARE(caja.texto, kPregunta);
    QCOMPARE(caja.titulo, QStringLiteral("Exito de registracion"));
    QCOMPARE(caja.botones, Dialogos::Botones::AceptarCancelar);
    QCOMPARE(caja.icono, Dialogos::Icono::Informacion);
    QCOMPARE(b.Huellas(), QList<Huella>({{b.persona.idPersona, QStringLiteral("6"), QStringLiteral("RlAzAAECAw==")}}));
    QVERIFY(!w.Enrolando());
    QCOMPARE(b.Status(), kFin);
}

void TstFrmURU::duplicadaConservaLaAnterior()
{
    Banco b;
    // The old row sits on finger 6, the preselected one, so the enrolment below collides with it.
    b.InsertaHuella(b.persona.idPersona, 6, QStringLiteral("VIEJA"));
    b.Abre();
    b.Enrola(QStringLiteral("NUEVA"));
    // Box 0 is the question and box 1 the warning. The duplicate is thus reported after the user
    // has accepted, and the stored template stays as it was.
    QCOMPARE(b.dialogos.cajas.size(), 2);
    const DialogosGuion::Caja caja = b.dialogos.cajas.at(1);
    QCOMPARE(caja.texto, QStringLiteral("La huella que intenta grabar ya esta registrada. Si desea cambiarla, primero "
                                        "debe borrar la huella (clic en boton huella roja) y repetir el proceso de "
                                        "enrolado"));
    QCOMPARE(caja.titulo, QStringLiteral("Huella duplucada"));
    QCOMPARE(caja.icono, Dialogos::Icono::Advertencia);
    QCOMPARE(b.Huellas(), QList<Huella>({{b.persona.idPersona, QStringLiteral("6"), QStringLiteral("VIEJA")}}));
    QCOMPARE(b.Status(), kFin);

    // Deleting it first lets the new one in.
    b.Click("cmdBorrar");
    b.Enrola(QStringLiteral("NUEVA"));
    QCOMPARE(b.Huellas(), QList<Huella>({{b.persona.idPersona, QStringLiteral("6"), QStringLiteral("NUEVA")}}));
}

void TstFrmURU::cancelarNoGuardaNada()
{
    Banco b;
    frmURU& w = b.Abre();
    b.Enrola(QStringLiteral("PLANTILLA"), Dialogos::Respuesta::Cancelar);
    QCOMPARE(b.dialogos.cajas.size(), 1);
    QCOMPARE(b.Huellas(), QList<Huella>());
    QVERIFY(!w.Enrolando());
    QCOMPARE(b.Status(), kFin);
}

void TstFrmURU::enrolamientoFallidoNoGuarda()
{
    Banco b;
    frmURU& w = b.Abre();
    b.Click("cmdEnrolar");
    // The failed end carries a non-empty template on purpose: the success flag decides, and the
    // text must be ignored. No answer is queued, as the box has a single button.
    b.motor.Termina(false, QStringLiteral("BASURA"));
    QCOMPARE(b.dialogos.cajas.size(), 1);
    const DialogosGuion::Caja caja = b.dialogos.cajas.at(0);
    QCOMPARE(caja.texto,
             QStringLiteral("No se ha podido registrar la huella, por favor repita la operacion nuevamente."));
    QCOMPARE(caja.titulo, QStringLiteral("Error de enrolamiento"));
    QCOMPARE(caja.botones, Dialogos::Botones::Aceptar);
    QCOMPARE(caja.icono, Dialogos::Icono::Advertencia);
    QCOMPARE(b.Huellas(), QList<Huella>());
    QVERIFY(!w.Enrolando());
    QCOMPARE(b.Status(), kFin);
}

void TstFrmURU::cuentaElDedoElegidoAlFinal()
{
    Banco b;
    b.Abre();
    b.Click("cmdEnrolar");
    b.motor.Captura(QImage(300, 400, QImage::Format_Grayscale8));
    // The finger is changed twice during the enrolment, and just the choice standing when Termina
    // arrives counts: Meñique DER, code 9. Only two of the three presses are made, which shows
    // that the engine's report ends the enrolment, not the count.
    b.Dedo()->setCurrentText(QStringLiteral("Pulgar IZQ"));
    b.motor.Captura(QImage(300, 400, QImage::Format_Grayscale8));
    b.Dedo()->setCurrentText(QStringLiteral("Meñique DER"));
    b.dialogos.Responde(Dialogos::Respuesta::Aceptar);
    b.motor.Termina(true, QStringLiteral("T"));
    QCOMPARE(b.Huellas(), QList<Huella>({{b.persona.idPersona, QStringLiteral("9"), QStringLiteral("T")}}));
}

void TstFrmURU::dosDedosDosFilas()
{
    Banco b;
    b.Abre();
    b.Enrola(QStringLiteral("A"));
    b.Dedo()->setCurrentText(QStringLiteral("Meñique IZQ"));
    b.Enrola(QStringLiteral("B"));
    const int id = b.persona.idPersona;
    // Rows come back ordered by hue_dedo, so the finger enrolled second, code 0, is listed first.
    QCOMPARE(b.Huellas(), QList<Huella>({{id, QStringLiteral("0"), QStringLiteral("B")},
                                         {id, QStringLiteral("6"), QStringLiteral("A")}}));
}

void TstFrmURU::borrarQuitaUnSoloDedo()
{
    Banco b;
    const int id = b.persona.idPersona;
    // The neighbours differ from the target in one key column each: same person with finger 5, and
    // next person with finger 6. A delete that filtered on one column alone would take one of them
    // as well.
    b.InsertaHuella(id, 5, QStringLiteral("PULGAR"));
    b.InsertaHuella(id, 6, QStringLiteral("INDICE"));
    b.InsertaHuella(id + 1, 6, QStringLiteral("OTRA PERSONA"));
    b.Abre();
    b.Click("cmdBorrar");
    QCOMPARE(b.Huellas(), QList<Huella>({{id, QStringLiteral("5"), QStringLiteral("PULGAR")},
                                         {id + 1, QStringLiteral("6"), QStringLiteral("OTRA PERSONA")}}));
    QCOMPARE(b.dialogos.cajas.size(), 1);
    const DialogosGuion::Caja caja = b.dialogos.cajas.at(0);
    QCOMPARE(caja.texto, QStringLiteral("Se borro la huella correctamente"));
    QCOMPARE(caja.titulo, QString());
    QCOMPARE(caja.botones, Dialogos::Botones::Aceptar);
    QCOMPARE(caja.icono, Dialogos::Icono::Ninguno);
    // Nothing left to delete: the same box all the same.
    b.Click("cmdBorrar");
    QCOMPARE(b.dialogos.cajas.size(), 2);
    QCOMPARE(b.dialogos.cajas.at(1).texto, QStringLiteral("Se borro la huella correctamente"));
    QCOMPARE(b.Huellas().size(), 2);
}

void TstFrmURU::falloDeBaseAlGrabar_data()
{
    QTest::addColumn<bool>("sinArchivo");
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("sin base") << true
                              << QStringLiteral("^No se pudo lograr conexion con la base de quorvik\\. Verique\\.$")
                              << QStringLiteral("Error de conexion.");
    // Any other failure: its number, two blanks and its description.
    QTest::newRow("sin tabla") << false << QStringLiteral("^-\\d+  \\S") << QStringLiteral("Error.");
}

void TstFrmURU::falloDeBaseAlGrabar()
{
    QFETCH(bool, sinArchivo);
    QFETCH(QString, patron);
    QFETCH(QString, titulo);
    Banco b;
    // The damage is done before the window opens, and the window must still open and enrol. The
    // failure surfaces when saving, as box 1 after the question.
    if (sinArchivo)
        QVERIFY(QFile::remove(b.ruta));
    else
        b.Ejecuta(QStringLiteral("drop table huellas"));
    b.Abre();
    b.Enrola(QStringLiteral("PLANTILLA"));
    QCOMPARE(b.dialogos.cajas.size(), 2);
    const DialogosGuion::Caja caja = b.dialogos.cajas.at(1);
    QVERIFY2(QRegularExpression(patron).match(caja.texto).hasMatch(), qPrintable(caja.texto));
    QCOMPARE(caja.titulo, titulo);
    QCOMPARE(caja.icono, Dialogos::Icono::Advertencia);
    QCOMPARE(b.Status(), kFin);
    // A missing database is never created on the way.
    QCOMPARE(QFileInfo::exists(b.ruta), !sinArchivo);
}

void TstFrmURU::falloDeBaseAlBorrarCalla()
{
    Banco b;
    QVERIFY(QFile::remove(b.ruta));
    b.Abre();
    b.Click("cmdBorrar");
    // With no database a delete raises neither the success box nor an error, and it must not
    // create the file either.
    QCOMPARE(b.dialogos.cajas.size(), 0);
    QVERIFY(!QFileInfo::exists(b.ruta));
}

void TstFrmURU::panelSeOcultaYMuestra()
{
    Banco b;
    b.Abre();
    auto* panel = b.Control<QLabel>("lblHuella");
    QVERIFY(panel->isVisible());
    // The signals are emitted straight from the engine object, so the test covers the window's
    // connections alone. The window has to be shown, because isVisible is false for a child of a
    // hidden window.
    emit b.motor.EventoOcultaPanel();
    QVERIFY(!panel->isVisible());
    emit b.motor.EventoMuestraPanel();
    QVERIFY(panel->isVisible());
}

void TstFrmURU::todoCierreLiberaElLector_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("boton salir") << QStringLiteral("salir");
    QTest::newRow("caja de cierre") << QStringLiteral("cierre");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("destruida") << QStringLiteral("destruida");
}

void TstFrmURU::todoCierreLiberaElLector()
{
    QFETCH(QString, como);
    Banco b;
    frmURU& w = b.Abre();
    // An enrolment is left running so that each way of closing has to release a reader in use, not
    // an idle one.
    b.Click("cmdEnrolar");
    QVERIFY(b.motor.Abierto());
    if (como == QLatin1String("salir"))
        b.Click("cmdSalir");
    else if (como == QLatin1String("cierre"))
        w.close(); // the title bar's close box sends the same close event
    else if (como == QLatin1String("escape"))
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        b.ventana.reset();
    // After the reset in the last branch w refers to a destroyed window, so it may be touched only
    // while ventana still holds one.
    if (b.ventana)
        QVERIFY(!w.isVisible());
    QVERIFY(!b.motor.Abierto());
    QCOMPARE(b.motor.liberaciones, 1);
    // Destroying a window that was already closed must not release the reader again, so the total
    // stays at 1. In the destroyed case this reset does nothing.
    b.ventana.reset();
    QCOMPARE(b.motor.liberaciones, 1);

    // The next opening finds the reader again.
    b.Abre();
    QCOMPARE(b.Status(), kListo);
    QVERIFY(b.motor.Abierto());
}

QTEST_MAIN(TstFrmURU)
#include "tst_frmuru.moc"
