#include "BasePrueba.h"
#include "DialogosGuion.h"
#include "comun/BaseLocal.h"
#include "configuracion/ClaveUsuarioReloj.h"
#include "personas/AltaPersona.h"
#include "personas/BuscaIdPersona.h"
#include "personas/CargaPersonas.h"
#include "personas/DatosPersona.h"
#include "personas/GrabaPersona.h"
#include "personas/Privilegios.h"
#include "personas/RevisionPersona.h"
#include "personas/SeleccionPersonas.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(CampoPersona)

namespace {

// An empty local database in a temporary folder.
class Base : public BasePrueba
{
public:
    qint32 Persona(const QString& apellido, const QString& nombre, qint32 numero, const QVariant& fecha = {},
                   const QVariant& tarjeta = {})
    {
        return BasePrueba::Persona(apellido, nombre, nombre.left(6),
                                   fecha.isValid() ? fecha : QVariant(QStringLiteral("20240105")), numero, 0, tarjeta);
    }

    DialogosGuion dialogos;
};

DatosPersona Nueva(const QString& apellido, const QString& nombre, qint32 numero)
{
    DatosPersona p;
    p.per_apellido = apellido;
    p.per_nombre = nombre;
    p.per_nombre_corto = nombre.left(6);
    p.per_fecha_alta = QStringLiteral("20250607");
    p.per_numero = numero;
    p.per_tarjeta = 55;
    return p;
}

} // namespace

// The person editor's checks, the shared person procedures and the selection
// rules of the transfers, on real database files.
class TstPersonas : public QObject
{
    Q_OBJECT

private slots:
    void revisaPersona_data();
    void revisaPersona();
    void cortesYNombreDisplay();
    void privilegios();
    void altaPersona();
    void altaPersonaSinVerificarNiDisplay();
    void altaPersonaFallaConSuCaja();
    void cargaPersonas_data();
    void cargaPersonas();
    void cargaPersonasValores();
    void cargaPersonasSinBase();
    void actualizaSinTocarLaFecha();
    void actualizaConNumeroAjenoNoEscribe();
    void buscaIdPersonaYFaltaHuella();
    void tablaFaltanteConSuNumero();
    void seleccionSubida_data();
    void seleccionSubida();
    void seleccionDescarga_data();
    void seleccionDescarga();
    void claveUsuarioReloj();
};

void TstPersonas::revisaPersona_data()
{
    QTest::addColumn<qint32>("id");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("tarjeta");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<CampoPersona>("foco");
    QTest::addColumn<qint32>("valor");

    const QString enroll = QStringLiteral("El campo ID ENROLL no puede tener mas de 10 digitos o ser 0 (cero).");
    const QString tarjeta = QStringLiteral("El campo TARJETA debe ser un valor numerico.");
    const auto N = CampoPersona::Numero;
    const auto T = CampoPersona::Tarjeta;
    const auto ok = CampoPersona::Ninguno;
    QTest::newRow("sin persona") << -1 << "5"
                                 << "1"
                                 << "Haga clic en el boton nueva persona para agregar un registro" << ok << 0;
    QTest::newRow("enroll vacio") << 0 << ""
                                  << "1"
                                  << "Debe completar el campo ID Enroll." << N << 0;
    QTest::newRow("enroll 0") << 0 << "0"
                              << "1" << enroll << N << 0;
    QTest::newRow("enroll abc") << 0 << "abc"
                                << "1" << enroll << N << 0;
    QTest::newRow("enroll 2^31") << 0 << "2147483648"
                                 << "1" << enroll << N << 0;
    QTest::newRow("enroll -2^31-1") << 0 << "-2147483649"
                                    << "1" << enroll << N << 0;
    QTest::newRow("enroll 0.4 redondea a 0") << 0 << "0.4"
                                             << "1" << enroll << N << 0;
    QTest::newRow("enroll -5") << 0 << "-5"
                               << "1"
                               << "" << ok << -5;
    QTest::newRow("enroll 2^31-1") << 7 << "2147483647"
                                   << "1"
                                   << "" << ok << 2147483647;
    QTest::newRow("enroll 2.5 al par") << 7 << " 2.5 "
                                       << "1"
                                       << "" << ok << 2;
    QTest::newRow("enroll 3.5 al par") << 7 << "3.5"
                                       << "1"
                                       << "" << ok << 4;
    QTest::newRow("tarjeta vacia") << 0 << "5"
                                   << "" << tarjeta << T << 5;
    QTest::newRow("tarjeta texto") << 0 << "5"
                                   << "12a" << tarjeta << T << 5;
    QTest::newRow("tarjeta 2^31") << 0 << "5"
                                  << "2147483648" << tarjeta << T << 5;
    QTest::newRow("tarjeta 0") << 0 << "5"
                               << "0"
                               << "" << ok << 5;
}

void TstPersonas::revisaPersona()
{
    QFETCH(qint32, id);
    QFETCH(QString, numero);
    QFETCH(QString, tarjeta);
    QFETCH(QString, aviso);
    QFETCH(CampoPersona, foco);
    QFETCH(qint32, valor);
    const RevisionPersona r =
        RevisaPersona(id, {QStringLiteral("Juan"), QStringLiteral("Perez"), QStringLiteral("JP"), numero, tarjeta});
    QCOMPARE(r.aviso, aviso);
    QCOMPARE(r.aceptada, aviso.isEmpty());
    QCOMPARE(r.foco, foco);
    if (id == -1) {
        // A plain box: no icon, the program's title.
        QVERIFY(!r.advertencia);
        QVERIFY(r.titulo.isEmpty());
    } else if (!r.aceptada) {
        QVERIFY(r.advertencia);
        QCOMPARE(r.titulo, QStringLiteral("Reingrese"));
    }
    if (r.aceptada || foco == CampoPersona::Tarjeta)
        QCOMPARE(r.numero, valor);
}

void TstPersonas::cortesYNombreDisplay()
{
    const QString treinta = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
    // The cuts stand in the boxes even when a later check refuses.
    RevisionPersona r = RevisaPersona(0, {treinta, treinta, QString(), QString(), QStringLiteral("1")});
    QVERIFY(!r.aceptada);
    QCOMPARE(r.cajas.nombre, treinta.left(25));
    QCOMPARE(r.cajas.apellido, treinta.left(25));
    QCOMPARE(r.cajas.nombreCorto, QStringLiteral("ABCDEF ABC"));

    r = RevisaPersona(0, {QStringLiteral("Alejandro"), QStringLiteral("Rodriguez"), QString(), QStringLiteral("9"),
                          QStringLiteral("1")});
    QVERIFY(r.aceptada);
    QCOMPARE(r.cajas.nombreCorto, QStringLiteral("Alejan Rod"));

    // A display name has no length limit.
    r = RevisaPersona(
        0, {QStringLiteral("Ana"), QStringLiteral("Gil"), treinta + treinta, QStringLiteral("9"), QStringLiteral("1")});
    QCOMPARE(r.cajas.nombreCorto, treinta + treinta);

    r = RevisaPersona(0, {QString(), QStringLiteral("Gil"), QString(), QStringLiteral("9"), QStringLiteral("1")});
    QCOMPARE(r.aviso, QStringLiteral("Debe completar el campo NOMBRE"));
    QCOMPARE(r.foco, CampoPersona::Nombre);
    QVERIFY(r.cajas.nombreCorto.isEmpty());
    r = RevisaPersona(0, {QStringLiteral("Ana"), QString(), QString(), QStringLiteral("9"), QStringLiteral("1")});
    QCOMPARE(r.aviso, QStringLiteral("Debe completar el campo APELLIDO."));
    QCOMPARE(r.foco, CampoPersona::Apellido);
}

void TstPersonas::privilegios()
{
    QCOMPARE(TextoPrivilegioLista(2), QStringLiteral("Administrdor"));
    QCOMPARE(TextosPrivilegioCaja(), QStringList({QStringLiteral("Persona"), QStringLiteral("Enrolador"),
                                                  QStringLiteral("Adminsitrador"), QStringLiteral("Supervisor")}));
    QCOMPARE(TextoPrivilegioReloj(2), QStringLiteral("Administrador"));
    QCOMPARE(TextoPrivilegioLista(7), QString());
    QCOMPARE(PrivilegioDeTextoReloj(QStringLiteral("Supervisor")), 3);
    QCOMPARE(PrivilegioDeTextoReloj(QStringLiteral("Administrdor")), 0);
    qint32 p = 9;
    QVERIFY(!PrivilegioDeTextoCaja(QStringLiteral("Administrador"), p));
    QCOMPARE(p, 9);
}

void TstPersonas::altaPersona()
{
    Base b;
    b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 100);
    ConexionLocal c(b.ruta);
    QVERIFY(!c.Abre());

    DatosPersona mismoNombre = Nueva(QStringLiteral("Perez"), QStringLiteral("Juan"), 200);
    QCOMPARE(AltaPersona(mismoNombre, c, 1, b.dialogos), -1);
    // Names and number both taken: the number wins.
    DatosPersona ambos = Nueva(QStringLiteral("Perez"), QStringLiteral("Juan"), 100);
    QCOMPARE(AltaPersona(ambos, c, 1, b.dialogos), -2);
    DatosPersona mismoNumero = Nueva(QStringLiteral("Gomez"), QStringLiteral("Ana"), 100);
    QCOMPARE(AltaPersona(mismoNumero, c, 1, b.dialogos), -2);
    QCOMPARE(b.Ejecuta(QStringLiteral("select count(*) from personas")).toInt(), 1);

    DatosPersona nueva = Nueva(QStringLiteral("Gomez"), QStringLiteral("Ana"), 300);
    const qint32 id = AltaPersona(nueva, c, 1, b.dialogos);
    QVERIFY(id > 1);
    // The caller's connection stays open.
    QVERIFY(c.Db().isOpen());
    QCOMPARE(b.Ejecuta(QStringLiteral("select per_numero from personas where idpersona = ?"), {id}).toInt(), 300);
    QCOMPARE(b.Ejecuta(QStringLiteral("select per_tarjeta from personas where idpersona = ?"), {id}).toInt(), 55);
    QVERIFY(b.dialogos.cajas.isEmpty());
}

void TstPersonas::altaPersonaSinVerificarNiDisplay()
{
    Base b;
    ConexionLocal c(b.ruta);
    QVERIFY(!c.Abre());
    DatosPersona p = Nueva(QStringLiteral(" "), QStringLiteral(" "), 7);
    p.per_nombre_corto.clear();
    const qint32 id = AltaPersona(p, c, 0, b.dialogos);
    QVERIFY(id > 0);
    QCOMPARE(p.per_nombre, QStringLiteral("Null"));
    QCOMPARE(b.Ejecuta(QStringLiteral("select per_nombre from personas")).toString(), QStringLiteral("Null"));
    QCOMPARE(b.Ejecuta(QStringLiteral("select per_nombre_corto from personas")).toString(), QString());
}

void TstPersonas::altaPersonaFallaConSuCaja()
{
    Base b;
    b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 100);
    b.Ejecuta(QStringLiteral("create trigger rechaza before insert on personas begin "
                             "select raise(abort, 'alta rechazada'); end"));
    ConexionLocal c(b.ruta);
    QVERIFY(!c.Abre());
    DatosPersona p = Nueva(QStringLiteral("Gomez"), QStringLiteral("Ana"), 7);
    QCOMPARE(AltaPersona(p, c, 1, b.dialogos), 0);
    QCOMPARE(b.dialogos.cajas.size(), 1);
    const auto caja = b.dialogos.cajas.first();
    QVERIFY2(caja.texto.startsWith(QStringLiteral("Se ha producido el error bajando el idEnroll 7. Error: ")),
             qPrintable(caja.texto));
    QVERIFY(caja.texto.contains(QStringLiteral("alta rechazada")));
    QVERIFY(caja.titulo.isEmpty());
    QCOMPARE(caja.icono, Dialogos::Icono::Ninguno);
    QVERIFY(c.Db().isOpen());
}

void TstPersonas::cargaPersonas_data()
{
    QTest::addColumn<int>("filas");
    QTest::addColumn<int>("ranuras");
    QTest::newRow("vacia") << 0 << 100;
    QTest::newRow("30") << 30 << 100;
    QTest::newRow("150") << 150 << 150;
}

void TstPersonas::cargaPersonas()
{
    QFETCH(int, filas);
    QFETCH(int, ranuras);
    Base b;
    for (int i = 1; i <= filas; ++i)
        b.Persona(QStringLiteral("A%1").arg(i), QStringLiteral("N"), i);
    TablaPersonas t;
    QCOMPARE(CargaPersonas(b.ruta, b.dialogos, t), filas);
    QCOMPARE(t.size() - 1, ranuras); // slot 0 is not used
    if (filas > 0) {
        QCOMPARE(t[1].per_apellido, QStringLiteral("A1"));
        QCOMPARE(t[filas].per_numero, filas);
    }
    QCOMPARE(t[ranuras].idPersona, filas == ranuras ? filas : 0);
    QVERIFY(b.dialogos.cajas.isEmpty());
}

void TstPersonas::cargaPersonasValores()
{
    Base b;
    b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 1, QStringLiteral("20091207"), 1234);
    b.Ejecuta(QStringLiteral("insert into personas (per_apellido, per_nombre, per_nombre_corto, per_numero, per_tipo) "
                             "values ('Gil', 'Ana', 'Ana', 2, 3)"));
    TablaPersonas t;
    QCOMPARE(CargaPersonas(b.ruta, b.dialogos, t), 2);
    QCOMPARE(t[1].per_fecha_alta, QStringLiteral("07/12/2009"));
    QCOMPARE(t[1].per_tarjeta, 1234);
    QCOMPARE(t[2].per_fecha_alta, QStringLiteral("//"));
    QCOMPARE(t[2].per_tarjeta, 0);
    QCOMPARE(t[2].per_tipo, 3);

    // A Null name stops the loading with its box; the count stands.
    b.Ejecuta(QStringLiteral("insert into personas (per_apellido, per_numero, per_tipo) values ('Sin', 3, 0)"));
    QCOMPARE(CargaPersonas(b.ruta, b.dialogos, t), 3);
    QCOMPARE(b.dialogos.cajas.size(), 1);
    QVERIFY(b.dialogos.cajas.first().texto.startsWith(QStringLiteral("94  ")));
    QCOMPARE(b.dialogos.cajas.first().titulo, QStringLiteral("Error."));
    QCOMPARE(t[2].per_apellido, QStringLiteral("Gil"));
    QCOMPARE(t[3].idPersona, 0);
}

void TstPersonas::cargaPersonasSinBase()
{
    QTemporaryDir dir;
    DialogosGuion dialogos;
    TablaPersonas t;
    QCOMPARE(CargaPersonas(dir.filePath(QStringLiteral("falta.mdb")), dialogos, t), 0);
    QCOMPARE(t.size(), 101);
    QCOMPARE(dialogos.cajas.size(), 1);
    QCOMPARE(dialogos.cajas.first().texto,
             QStringLiteral("No se pudo lograr conexion con la base de quorvik. Verique."));
    QCOMPARE(dialogos.cajas.first().titulo, QStringLiteral("Error de conexion."));
    QCOMPARE(dialogos.cajas.first().icono, Dialogos::Icono::Advertencia);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("falta.mdb"))));
}

void TstPersonas::actualizaSinTocarLaFecha()
{
    Base b;
    const qint32 id = b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 10, QStringLiteral("20091207"));
    DatosPersona p = Nueva(QStringLiteral("Perez"), QStringLiteral("Juan Jose"), 11);
    p.idPersona = id;
    p.per_tipo = 2;
    p.per_fecha_alta = QStringLiteral("20301231");
    QCOMPARE(GrabaPersona(p, false, b.ruta, b.dialogos), ResultadoGrabacion::Actualizada);
    QCOMPARE(b.Ejecuta(QStringLiteral("select per_nombre || '/' || per_numero || '/' || per_tipo || '/' || "
                                      "per_tarjeta || '/' || per_fecha_alta from personas"))
                 .toString(),
             QStringLiteral("Juan Jose/11/2/55/20091207"));
    QVERIFY(b.dialogos.cajas.isEmpty());
}

void TstPersonas::actualizaConNumeroAjenoNoEscribe()
{
    Base b;
    const qint32 id = b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 10, QStringLiteral("20091207"));
    b.Persona(QStringLiteral("Gil"), QStringLiteral("Ana"), 20);
    DatosPersona p = Nueva(QStringLiteral("Otro"), QStringLiteral("Nombre"), 20);
    p.idPersona = id;
    QCOMPARE(GrabaPersona(p, false, b.ruta, b.dialogos), ResultadoGrabacion::NumeroAjeno);
    QCOMPARE(b.dialogos.cajas.size(), 1);
    QCOMPARE(b.dialogos.cajas.first().texto,
             QStringLiteral("El IdEnroll que intenta grabar ya pertenece a otra persona."));
    QCOMPARE(b.dialogos.cajas.first().titulo, QStringLiteral("Verifique."));
    QCOMPARE(b.Ejecuta(QStringLiteral("select per_apellido || '/' || per_numero || '/' || per_fecha_alta from personas "
                                      "where idpersona = ?"),
                       {id})
                 .toString(),
             QStringLiteral("Perez/10/20091207"));
    // Its own number again is no conflict.
    p.per_numero = 10;
    QCOMPARE(GrabaPersona(p, false, b.ruta, b.dialogos), ResultadoGrabacion::Actualizada);
}

void TstPersonas::buscaIdPersonaYFaltaHuella()
{
    Base b;
    b.Ejecuta(QStringLiteral("insert into sqlite_sequence (name, seq) values ('personas', 40000)"));
    const qint32 id = b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 77);
    QVERIFY(id > 32767);
    Fallo f;
    QCOMPARE(BuscaIdPersona(b.ruta, 77, f), id);
    QVERIFY(!f);
    QCOMPARE(BuscaIdPersona(b.ruta, 78, f), -3);
    b.InsertaHuella(id, 3, QStringLiteral("AAAA"));
    ConexionLocal c(b.ruta);
    QVERIFY(!c.Abre());
    QVERIFY(!FaltaHuella(id, QStringLiteral("3"), c, f));
    QVERIFY(FaltaHuella(id, QStringLiteral("4"), c, f));
    QVERIFY(FaltaHuella(id + 1, QStringLiteral("3"), c, f));
    QVERIFY(c.Db().isOpen());
    QCOMPARE(BuscaIdPersona(QStringLiteral("/no/existe.mdb"), 77, f), -3);
    QCOMPARE(f.numero, Fallo::Generico);
}

// A missing table is reported as such, not as a refused statement.
void TstPersonas::tablaFaltanteConSuNumero()
{
    Base b;
    const qint32 id = b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 10);
    b.Ejecuta(QStringLiteral("drop table personas"));
    Fallo f;
    QCOMPARE(BuscaIdPersona(b.ruta, 10, f), -3);
    QCOMPARE(f.numero, Fallo::FaltaTabla);
    DatosPersona p = Nueva(QStringLiteral("Perez"), QStringLiteral("Juan"), 10);
    p.idPersona = id;
    QCOMPARE(GrabaPersona(p, false, b.ruta, b.dialogos), ResultadoGrabacion::Fallida);
    QVERIFY(!BorraPersona(id, b.ruta, b.dialogos));
    QCOMPARE(b.dialogos.cajas.size(), 2);
    for (const DialogosGuion::Caja& caja : std::as_const(b.dialogos.cajas)) {
        QVERIFY2(caja.texto.startsWith(QStringLiteral("-2147217865  ")), qPrintable(caja.texto));
        QCOMPARE(caja.titulo, QStringLiteral("Error."));
    }
}

void TstPersonas::seleccionSubida_data()
{
    QTest::addColumn<int>("seleccion");
    QTest::addColumn<qint32>("id");
    QTest::addColumn<QString>("alta");
    QTest::addColumn<bool>("sinFilaSeToma");
    QTest::addColumn<bool>("tomada");
    const int todas = int(SeleccionSubida::Todas), marcadas = int(SeleccionSubida::Seleccion),
              fecha = int(SeleccionSubida::Fecha);
    // The list: 1 checked, 2 unchecked, 10 checked; 3 is not listed.
    QTest::newRow("todas, sin fila") << todas << 3 << "20250101" << false << true;
    QTest::newRow("seleccion, marcada") << marcadas << 1 << "20250101" << false << true;
    QTest::newRow("seleccion, sin marcar") << marcadas << 2 << "20250101" << false << false;
    QTest::newRow("seleccion, 10 no es 1") << marcadas << 10 << "20250101" << false << true;
    QTest::newRow("seleccion, sin fila no se borra") << marcadas << 3 << "20250101" << false << false;
    QTest::newRow("seleccion, sin fila se sube") << marcadas << 3 << "20250101" << true << true;
    QTest::newRow("seleccion, sin marcar tampoco se sube") << marcadas << 2 << "20250101" << true << false;
    QTest::newRow("alta mayor a, hoy no") << fecha << 2 << "20250607" << false << false;
    QTest::newRow("alta mayor a, ayer no") << fecha << 2 << "20250606" << false << false;
    QTest::newRow("alta mayor a, manana si") << fecha << 2 << "20250608" << false << true;
}

void TstPersonas::seleccionSubida()
{
    QFETCH(int, seleccion);
    QFETCH(qint32, id);
    QFETCH(QString, alta);
    QFETCH(bool, sinFilaSeToma);
    QFETCH(bool, tomada);
    const QList<FilaMarcada> lista{{QStringLiteral("1"), true},
                                   {QStringLiteral("2"), false},
                                   {QStringLiteral("10"), true},
                                   {QStringLiteral("2"), true}};
    const QDateTime desde(QDate(2025, 6, 7), QTime(9, 30));
    Fallo f;
    QCOMPARE(PersonaSeleccionada(SeleccionSubida(seleccion), id, alta, lista, sinFilaSeToma, desde, f), tomada);
    QVERIFY(!f);
    // At midnight the picker's own day counts.
    if (seleccion == int(SeleccionSubida::Fecha) && alta == QStringLiteral("20250607"))
        QVERIFY(PersonaSeleccionada(SeleccionSubida::Fecha, id, alta, lista, sinFilaSeToma,
                                    QDate(2025, 6, 7).startOfDay(), f));
}

void TstPersonas::seleccionDescarga_data()
{
    QTest::addColumn<int>("seleccion");
    QTest::addColumn<bool>("marcado");
    QTest::addColumn<qint32>("id");
    QTest::addColumn<bool>("tomado");
    QTest::newRow("todas") << int(SeleccionDescarga::Todas) << false << 5 << true;
    QTest::newRow("seleccion marcado") << int(SeleccionDescarga::Seleccion) << true << 5 << true;
    QTest::newRow("seleccion sin marcar") << int(SeleccionDescarga::Seleccion) << false << -3 << false;
    QTest::newRow("nuevas, existe") << int(SeleccionDescarga::Nuevas) << true << 5 << false;
    QTest::newRow("nuevas, no existe") << int(SeleccionDescarga::Nuevas) << false << -3 << true;
}

void TstPersonas::seleccionDescarga()
{
    QFETCH(int, seleccion);
    QFETCH(bool, marcado);
    QFETCH(qint32, id);
    QFETCH(bool, tomado);
    QCOMPARE(UsuarioTomado(SeleccionDescarga(seleccion), marcado, id), tomado);
}

void TstPersonas::claveUsuarioReloj()
{
    QTemporaryDir dir;
    QCOMPARE(LeeClaveUsuarioReloj(dir.path()), QString());
    QFile f(RutaInstalacion(dir.path()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Otra=1\r\nClaveUsuarioReloj=a,b=c;#1\r\n");
    f.close();
    QCOMPARE(LeeClaveUsuarioReloj(dir.path()), QStringLiteral("a,b=c;#1"));
}

QTEST_GUILESS_MAIN(TstPersonas)
#include "tst_personas.moc"
