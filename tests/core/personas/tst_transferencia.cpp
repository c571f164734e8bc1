#include "BasePrueba.h"
#include "ControlRelojGrabado.h"
#include "DialogosGuion.h"
#include "EmuladorReloj.h"
#include "comun/BaseLocal.h"
#include "comun/FuenteTiempo.h"
#include "personas/DescargaPersonas.h"
#include "personas/SubePersonasRegistrador.h"
#include "personas/TransferenciaRegistrador.h"
#include "reloj/ControlZk.h"
#include "reloj/ProtocoloZk.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <memory>

using namespace RegistrosZk;

namespace {

QString Plantilla(int semilla, int largo)
{
    QByteArray b(largo, '\0');
    for (int i = 0; i < largo; ++i)
        b[i] = char(i * semilla + 11);
    return QString::fromLatin1(b.toBase64());
}

// A local database, an emulated clock on 127.0.0.1 and a clock control that
// talks to it, seen through a recorder.
class Banco : public BasePrueba
{
public:
    explicit Banco(bool byN = true, const QString& nombreBase = QStringLiteral("quorvik.mdb"))
        : BasePrueba(nombreBase), tiempo(QDateTime(QDate(2025, 6, 7), QTime(9, 30))), control(tiempo), grabado(control)
    {
        control.FijaEsperaMs(3000);
        control.FijaRed(ControlZk::Red::Tcp);
        OpcionesEmulador o;
        o.tamanoUsuario = byN ? 28 : 72;
        emulador.Opciones(o);
        const quint16 puerto = emulador.EscuchaTcp();
        QVERIFY(puerto != 0);
        reloj.rel_numero = QStringLiteral("1");
        reloj.rel_descripcion = QStringLiteral("Entrada");
        reloj.rel_tipo_comunicacion = 1;
        reloj.rel_ip = QStringLiteral("127.0.0.1");
        reloj.rel_tcp = QString::number(puerto);
        reloj.rel_modelo = byN ? ModeloByN : ModeloColor;
    }

    TransferenciaRegistrador T()
    {
        return {grabado, reloj, dialogos, ruta, [this](const QString& t) { informes.append(t); }};
    }

    QStringList Filas(const QString& sql)
    {
        QStringList filas;
        ConexionLocal c(ruta);
        if (c.Abre())
            return filas;
        QSqlQuery q(c.Db());
        q.exec(sql);
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos.append(q.value(i).toString());
            filas.append(campos.join(QLatin1Char('|')));
        }
        return filas;
    }

    qint32 Persona(const QString& corto, qint32 numero, qint32 tipo, qint32 tarjeta,
                   const QString& alta = QStringLiteral("20240105"))
    {
        return BasePrueba::Persona(QStringLiteral("A"), QStringLiteral("N"), corto, alta, numero, tipo, tarjeta);
    }

    QList<quint16> Ordenes(std::initializer_list<quint16> solo)
    {
        QList<quint16> filtradas;
        for (quint16 o : emulador.Con([](DatosEmulador& d) { return d.ordenes; }))
            if (std::find(solo.begin(), solo.end(), o) != solo.end())
                filtradas.append(o);
        return filtradas;
    }

    QStringList Cajas() const
    {
        QStringList textos;
        for (const auto& c : dialogos.cajas)
            textos.append(c.texto);
        return textos;
    }

    RelojFijo tiempo;
    EmuladorReloj emulador;
    ControlZk control;
    ControlRelojGrabado grabado;
    Registrador reloj;
    DialogosGuion dialogos;
    QStringList informes;
};

const QStringList kEscrituras{
    QStringLiteral("BorraHuellaByN"),      QStringLiteral("BorraHuellaColor"), QStringLiteral("EscribeUsuarioByN"),
    QStringLiteral("EscribeUsuarioColor"), QStringLiteral("LeeUsuarioByN"),    QStringLiteral("LeeUsuarioColor"),
    QStringLiteral("FijaNumeroTarjeta"),   QStringLiteral("EscribeHuellaByN"), QStringLiteral("EscribeHuellaColor")};

} // namespace

// Upload, deletion and download against the emulated clock over TCP, on real
// database files.
class TstTransferencia : public QObject
{
    Q_OBJECT

private slots:
    void idaYVuelta_data();
    void idaYVuelta();
    void reemplazoBorraAntesDeCadaHuella();
    void sinHuellaSubeCadaPersona();
    void fallosDeUsuarioYTarjeta();
    void seleccionDeLaSubida();
    void borradoSoloDeLasElegidas();
    void borradoConFallos();
    void descargaSoloNuevas();
    void sobrescribir_data();
    void sobrescribir();
    void descargaSeleccionVacia();
    void filaNoNumericaSinTomar();
    void personaSinIdSeSalta();
    void usuarioSinNombre();
    void conexionFallida_data();
    void conexionFallida();
    void claveRechazada();
    void falloDeBaseDesconecta();
};

void TstTransferencia::idaYVuelta_data()
{
    QTest::addColumn<bool>("byN");
    QTest::newRow("ByN") << true;
    QTest::newRow("Color") << false;
}

void TstTransferencia::idaYVuelta()
{
    QFETCH(bool, byN);
    Banco b(byN);
    const qint32 ana = b.Persona(QStringLiteral("Ana Gil"), 501, 3, 700123);
    const qint32 luis = b.Persona(QStringLiteral("Luis"), 502, 1, 0);
    b.Persona(QStringLiteral("Sin huella"), 503, 0, 9);
    const QStringList plantillas{Plantilla(3, 500), Plantilla(5, 1200), Plantilla(7, 3)};
    b.InsertaHuella(ana, 6, plantillas[0]);
    b.InsertaHuella(luis, 0, Plantilla(9, 40));
    b.InsertaHuella(ana, 0, plantillas[1]);
    b.InsertaHuella(ana, 9, plantillas[2]);

    OpcionesSubida o;
    o.seleccion = SeleccionSubida::Todas;
    o.tarjetas = true;
    const ResultadoSubida r = SubePersonasRegistrador(b.T(), o, {}, QStringLiteral("7"));
    QCOMPARE(r.subidas, 4);
    QCOMPARE(r.rechazadas, 0);
    QCOMPARE(b.Cajas(), QStringList{QStringLiteral("FIN. Huellas subidas correctamente = 4. Huellas NO subidas = 0")});

    // Ana: one user write, one card step (read, card, write), three template writes.
    const QString u = byN ? QStringLiteral("EscribeUsuarioByN") : QStringLiteral("EscribeUsuarioColor");
    const QString l = byN ? QStringLiteral("LeeUsuarioByN") : QStringLiteral("LeeUsuarioColor");
    const QString h = byN ? QStringLiteral("EscribeHuellaByN") : QStringLiteral("EscribeHuellaColor");
    const QString t = QStringLiteral("FijaNumeroTarjeta");
    QCOMPARE(b.grabado.Llamadas(kEscrituras), QStringList({u, l, t, u, h, h, h, u, l, t, u, h}));
    using namespace ProtocoloZk;
    QCOMPARE(b.Ordenes({CmdUsuarioEscribe, CmdPlantillaEscribe}),
             QList<quint16>({CmdUsuarioEscribe, CmdUsuarioEscribe, CmdPlantillaEscribe, CmdPlantillaEscribe,
                             CmdPlantillaEscribe, CmdUsuarioEscribe, CmdUsuarioEscribe, CmdPlantillaEscribe}));
    QCOMPARE(b.grabado.Llamadas().last(), QStringLiteral("Desconecta"));
    QVERIFY(b.informes.contains(QStringLiteral("Subiendo a Ana Gil, tarjeta: 700123 OK")));
    QVERIFY(b.informes.contains(QStringLiteral("Subiendo a Ana Gil, idenroll: 501, dedo: 9 OK")));
    // The installation's password went with every user.
    b.emulador.Con([](DatosEmulador& d) {
        QCOMPARE(d.usuarios.size(), 2);
        for (const UsuarioZk& usuario : d.usuarios)
            QCOMPARE(usuario.clave, QStringLiteral("7"));
    });

    // Back into an empty database.
    Banco vuelta(byN, QStringLiteral("vacia.mdb"));
    vuelta.control.FijaEsperaMs(3000);
    TransferenciaRegistrador tv{b.grabado, b.reloj, vuelta.dialogos, vuelta.ruta, {}};
    QList<FilaReloj> usuarios;
    QVERIFY(BuscaPersonasEnRegistrador(tv, usuarios));
    QCOMPARE(usuarios.size(), 2);
    QCOMPARE(usuarios[0].enrolamiento, QStringLiteral("501"));
    QCOMPARE(usuarios[0].privilegio, QStringLiteral("Supervisor"));
    QCOMPARE(usuarios[1].privilegio, QStringLiteral("Enrolador"));
    OpcionesDescarga od;
    od.seleccion = SeleccionDescarga::Nuevas;
    od.huellaEInformacion = true;
    const ResultadoDescarga rd = DescargaPersonas(tv, od, usuarios, QDate(2025, 6, 7));
    QCOMPARE(rd.personas, 2);
    QCOMPARE(rd.leidas, 4);
    QCOMPARE(rd.grabadas, 4);
    QCOMPARE(vuelta.Cajas(), QStringList{QStringLiteral("Personas leidas: 2. Huellas leidas: 4. Huellas grabadas: 4")});
    QCOMPARE(vuelta.dialogos.cajas.first().titulo, QStringLiteral("FIN DE LA DESCARGA"));
    QCOMPARE(vuelta.Filas(QStringLiteral("select per_numero, per_nombre_corto, per_tipo, per_tarjeta, per_apellido, "
                                         "per_nombre, per_fecha_alta from personas order by per_numero")),
             QStringList(
                 {QStringLiteral("501|Ana Gil|3|700123| | |20250607"), QStringLiteral("502|Luis|1|0| | |20250607")}));
    QCOMPARE(vuelta.Filas(QStringLiteral("select p.per_numero, h.hue_dedo, h.hue_tmp from huellas h join personas p "
                                         "on p.idpersona = h.idpersona order by p.per_numero, h.hue_dedo")),
             QStringList({QStringLiteral("501|0|") + plantillas[1], QStringLiteral("501|6|") + plantillas[0],
                          QStringLiteral("501|9|") + plantillas[2], QStringLiteral("502|0|") + Plantilla(9, 40)}));
    QCOMPARE(b.grabado.Llamadas().last(), QStringLiteral("Desconecta"));
}

void TstTransferencia::reemplazoBorraAntesDeCadaHuella()
{
    Banco b(false);
    const qint32 ana = b.Persona(QStringLiteral("Ana"), 501, 0, 0);
    b.InsertaHuella(ana, 1, Plantilla(3, 50));
    b.InsertaHuella(ana, 2, Plantilla(4, 50));
    OpcionesSubida o;
    o.seleccion = SeleccionSubida::Todas;
    o.forzarHuella = true;
    SubePersonasRegistrador(b.T(), o, {}, QString());
    // The first delete finds no user yet on the clock; it is not looked at.
    QCOMPARE(b.grabado.Llamadas(kEscrituras),
             QStringList({QStringLiteral("BorraHuellaColor"), QStringLiteral("EscribeUsuarioColor"),
                          QStringLiteral("EscribeHuellaColor"), QStringLiteral("BorraHuellaColor"),
                          QStringLiteral("EscribeHuellaColor")}));
    QCOMPARE(b.Cajas().last(), QStringLiteral("FIN. Huellas subidas correctamente = 2. Huellas NO subidas = 0"));
}

void TstTransferencia::sinHuellaSubeCadaPersona()
{
    Banco b;
    b.Persona(QStringLiteral("Ana"), 501, 0, 0);
    b.Persona(QStringLiteral("Luis"), 502, 0, 0);
    OpcionesSubida o;
    o.seleccion = SeleccionSubida::Todas;
    o.huella = false;
    o.forzarHuella = true;
    SubePersonasRegistrador(b.T(), o, {}, QString());
    QCOMPARE(b.grabado.Llamadas(kEscrituras),
             QStringList({QStringLiteral("EscribeUsuarioByN"), QStringLiteral("EscribeUsuarioByN")}));
    QCOMPARE(b.Cajas(), QStringList{QStringLiteral("FIN. Huellas subidas correctamente = 0. Huellas NO subidas = 0")});
}

void TstTransferencia::fallosDeUsuarioYTarjeta()
{
    // A ByN clock takes no negative enrolment: every step fails and the upload goes on.
    Banco b;
    const qint32 id = b.Persona(QStringLiteral("Neg"), -5, 0, 12);
    b.InsertaHuella(id, 1, Plantilla(3, 20));
    OpcionesSubida o;
    o.seleccion = SeleccionSubida::Todas;
    o.tarjetas = true;
    SubePersonasRegistrador(b.T(), o, {}, QString());
    QCOMPARE(b.Cajas(),
             QStringList({QStringLiteral("error setuserinfo1"), QStringLiteral("error get info F7"),
                          QStringLiteral("error set user imfo 2 f7"),
                          QStringLiteral("FIN. Huellas subidas correctamente = 0. Huellas NO subidas = 1")}));
    QCOMPARE(b.informes.last(), QStringLiteral("Subiendo a Neg, idenroll: -5, dedo: 1 ERR"));

    // A Color clock shows only the user write's box. This one takes only short records.
    Banco c(true);
    c.reloj.rel_modelo = ModeloColor;
    c.Persona(QStringLiteral("Corto"), 7, 0, 12);
    o.huella = false;
    SubePersonasRegistrador(c.T(), o, {}, QString());
    QCOMPARE(c.Cajas(),
             QStringList({QStringLiteral("error ssr_set userinfo"),
                          QStringLiteral("FIN. Huellas subidas correctamente = 0. Huellas NO subidas = 0")}));
}

void TstTransferencia::seleccionDeLaSubida()
{
    Banco b;
    const qint32 hoy = b.Persona(QStringLiteral("Hoy"), 501, 0, 0, QStringLiteral("20250607"));
    const qint32 manana = b.Persona(QStringLiteral("Manana"), 502, 0, 0, QStringLiteral("20250608"));
    const qint32 nueva = b.Persona(QStringLiteral("Sin fila"), 503, 0, 0);
    for (qint32 id : {hoy, manana, nueva})
        b.InsertaHuella(id, 1, Plantilla(id, 10));
    OpcionesSubida o;
    o.seleccion = SeleccionSubida::Fecha;
    o.desde = b.tiempo.Ahora();
    SubePersonasRegistrador(b.T(), o, {}, QString());
    QCOMPARE(b.emulador.Con([](DatosEmulador& d) { return d.usuarios.size(); }), 1);
    QCOMPARE(b.informes.last(), QStringLiteral("Subiendo a Manana, idenroll: 502, dedo: 1 OK"));

    // An unchecked row leaves its person out; a person added after the list was
    // filled has no row and goes up with the checked ones.
    o.seleccion = SeleccionSubida::Seleccion;
    b.informes.clear();
    SubePersonasRegistrador(b.T(), o, {{QString::number(hoy), true}, {QString::number(manana), false}}, QString());
    QCOMPARE(b.informes, QStringList({QStringLiteral("Subiendo a Hoy, tarjeta:  OK"),
                                      QStringLiteral("Subiendo a Hoy, idenroll: 501, dedo: 1 OK"),
                                      QStringLiteral("Subiendo a Sin fila, tarjeta:  OK"),
                                      QStringLiteral("Subiendo a Sin fila, idenroll: 503, dedo: 1 OK")}));
}

void TstTransferencia::borradoSoloDeLasElegidas()
{
    Banco b;
    const qint32 ana = b.Persona(QStringLiteral("Ana"), 501, 0, 0);
    const qint32 luis = b.Persona(QStringLiteral("Luis"), 502, 0, 0);
    b.Persona(QStringLiteral("Nueva"), 503, 0, 0);
    OpcionesSubida o;
    o.seleccion = SeleccionSubida::Todas;
    o.huella = false;
    SubePersonasRegistrador(b.T(), o, {}, QString());
    QCOMPARE(b.emulador.Con([](DatosEmulador& d) { return d.usuarios.size(); }), 3);

    b.dialogos.cajas.clear();
    b.informes.clear();
    o.seleccion = SeleccionSubida::Seleccion;
    BorraPersonasRegistrador(b.T(), o, {{QString::number(ana), true}, {QString::number(luis), false}});
    const auto quedan = b.emulador.Con([](DatosEmulador& d) {
        QStringList numeros;
        for (const UsuarioZk& u : d.usuarios)
            numeros.append(u.enrolamiento);
        return numeros;
    });
    QCOMPARE(quedan, QStringList({QStringLiteral("502"), QStringLiteral("503")}));
    QCOMPARE(b.informes, QStringList{QStringLiteral("Procesando a: Ana = OK")});
    QCOMPARE(b.Cajas(),
             QStringList{QStringLiteral("FIN. Se han borrado correctamente todas las personas seleccionadas")});
    QCOMPARE(b.grabado.Llamadas().last(), QStringLiteral("Desconecta"));
}

void TstTransferencia::borradoConFallos()
{
    Banco b(false);
    b.Persona(QStringLiteral("Ana"), 501, 0, 0);
    b.Persona(QStringLiteral("Luis"), 502, 0, 0);
    OpcionesSubida o;
    o.seleccion = SeleccionSubida::Todas;
    BorraPersonasRegistrador(b.T(), o, {});
    QCOMPARE(b.informes,
             QStringList({QStringLiteral("Procesando a: Ana = ERR"), QStringLiteral("Procesando a: Luis = ERR")}));
    QCOMPARE(b.Cajas(), QStringList{QStringLiteral("FIN. Alguna de las personas seleccionadas puede no haberse borrado "
                                                   "completamente ya que no se pudieron borrar 2 huellas")});
    QCOMPARE(b.grabado.Llamadas({QStringLiteral("BorraUsuarioColor")}).size(), 2);
}

namespace {

// A clock holding users 501 (Ana, fingers 3 and 5) and 502 (Luis, finger 1).
void CargaReloj(Banco& b)
{
    for (int i : {1, 2}) {
        UsuarioZk u;
        u.uid = quint16(i);
        u.enrolamiento = QString::number(500 + i);
        u.nombre = i == 1 ? QStringLiteral("Ana") : QStringLiteral("Luis");
        u.tarjeta = quint32(900 + i);
        b.emulador.AgregaUsuario(u);
    }
    b.emulador.AgregaPlantilla(1, 3, "tres");
    b.emulador.AgregaPlantilla(1, 5, "cinco");
    b.emulador.AgregaPlantilla(2, 1, "uno");
}

QList<FilaReloj> Lista(bool marcados = false)
{
    return {{QStringLiteral("502"), QStringLiteral("Luis"), QStringLiteral("Persona"), marcados},
            {QStringLiteral("501"), QStringLiteral("Ana"), QStringLiteral("Persona"), marcados}};
}

} // namespace

void TstTransferencia::descargaSoloNuevas()
{
    Banco b;
    CargaReloj(b);
    const qint32 ana = b.Persona(QStringLiteral("Ana local"), 501, 2, 5);
    const ResultadoDescarga r = DescargaPersonas(b.T(), {}, Lista(), b.tiempo.Ahora().date());
    QCOMPARE(r.personas, 1);
    QCOMPARE(r.leidas, 1);
    QCOMPARE(r.grabadas, 1);
    QCOMPARE(b.Filas(QStringLiteral("select per_numero, per_nombre_corto, per_tarjeta from personas order by 1")),
             QStringList({QStringLiteral("501|Ana local|5"), QStringLiteral("502|Luis|0")}));
    QCOMPARE(b.Ejecuta(QStringLiteral("select count(*) from huellas where idpersona = ?"), {ana}).toInt(), 0);
    QCOMPARE(b.informes.last(),
             QStringLiteral("Fin de la descarga. 1 personas, 1 huellas leidas, 1 huellas grabadas."));
    QVERIFY(b.informes.contains(QStringLiteral("descargando= Luis huella= 1")));
}

void TstTransferencia::sobrescribir_data()
{
    QTest::addColumn<bool>("sobrescribir");
    QTest::newRow("sobrescribe") << true;
    QTest::newRow("conserva") << false;
}

void TstTransferencia::sobrescribir()
{
    QFETCH(bool, sobrescribir);
    Banco b;
    CargaReloj(b);
    const qint32 ana = b.Persona(QStringLiteral("Ana"), 501, 0, 0);
    b.InsertaHuella(ana, 3, QStringLiteral("guardada"));
    OpcionesDescarga o;
    o.seleccion = SeleccionDescarga::Todas;
    o.sobrescribir = sobrescribir;
    const ResultadoDescarga r = DescargaPersonas(b.T(), o, Lista(), b.tiempo.Ahora().date());
    QCOMPARE(r.personas, 2);
    QCOMPARE(r.leidas, 3);
    QCOMPARE(r.grabadas, sobrescribir ? 3 : 2);
    const QString tres = sobrescribir ? QString::fromLatin1(QByteArray("tres").toBase64()) : QStringLiteral("guardada");
    QCOMPARE(b.Filas(QStringLiteral("select hue_dedo, hue_tmp from huellas where idpersona = %1 order by 1").arg(ana)),
             QStringList({QStringLiteral("3|") + tres,
                          QStringLiteral("5|") + QString::fromLatin1(QByteArray("cinco").toBase64())}));
}

void TstTransferencia::descargaSeleccionVacia()
{
    Banco b;
    CargaReloj(b);
    OpcionesDescarga o;
    o.seleccion = SeleccionDescarga::Seleccion;
    DescargaPersonas(b.T(), o, Lista(false), b.tiempo.Ahora().date());
    QCOMPARE(b.Cajas(), QStringList{QStringLiteral("Personas leidas: 0. Huellas leidas: 0. Huellas grabadas: 0")});
    QList<FilaReloj> una = Lista(false);
    una[1].marcado = true;
    b.dialogos.cajas.clear();
    DescargaPersonas(b.T(), o, una, b.tiempo.Ahora().date());
    QCOMPARE(b.Cajas(), QStringList{QStringLiteral("Personas leidas: 1. Huellas leidas: 2. Huellas grabadas: 2")});
}

void TstTransferencia::filaNoNumericaSinTomar()
{
    Banco b;
    CargaReloj(b);
    QList<FilaReloj> filas = Lista(true);
    filas.prepend({QStringLiteral("A-17"), QStringLiteral("Texto"), QStringLiteral("Persona"), false});
    OpcionesDescarga o;
    o.seleccion = SeleccionDescarga::Seleccion;
    const ResultadoDescarga r = DescargaPersonas(b.T(), o, filas, b.tiempo.Ahora().date());
    QCOMPARE(r.personas, 2);
    QCOMPARE(b.Cajas(), QStringList{QStringLiteral("Personas leidas: 2. Huellas leidas: 3. Huellas grabadas: 3")});

    // Taken, the row cannot become a person: the download stops there, and still lets go of the clock.
    filas[0].marcado = true;
    b.dialogos.cajas.clear();
    b.grabado.llamadas.clear();
    DescargaPersonas(b.T(), o, filas, b.tiempo.Ahora().date());
    QCOMPARE(b.Cajas().size(), 1);
    QVERIFY2(b.Cajas().first().startsWith(QStringLiteral("se ha producido el error 13 ")), qPrintable(b.Cajas()[0]));
    QCOMPARE(b.grabado.Llamadas().last(), QStringLiteral("Desconecta"));
}

void TstTransferencia::personaSinIdSeSalta()
{
    Banco b;
    CargaReloj(b);
    b.Ejecuta(QStringLiteral("create trigger rechaza before insert on personas when new.per_numero = 502 begin "
                             "select raise(abort, 'sin alta'); end"));
    const ResultadoDescarga r = DescargaPersonas(b.T(), {}, Lista(), b.tiempo.Ahora().date());
    QCOMPARE(r.personas, 2);
    QCOMPARE(r.leidas, 2);
    QCOMPARE(b.Cajas().size(), 2);
    QVERIFY(b.Cajas()[0].startsWith(QStringLiteral("Se ha producido el error bajando el idEnroll 502. Error: ")));
    QCOMPARE(b.Cajas()[1], QStringLiteral("Personas leidas: 2. Huellas leidas: 2. Huellas grabadas: 2"));
    QCOMPARE(b.Ejecuta(QStringLiteral("select count(*) from huellas where idpersona <= 0")).toInt(), 0);
    QCOMPARE(b.Ejecuta(QStringLiteral("select count(*) from huellas")).toInt(), 2);
}

void TstTransferencia::usuarioSinNombre()
{
    Banco b;
    UsuarioZk u;
    u.uid = 1;
    u.enrolamiento = QStringLiteral("77");
    u.privilegio = BytePrivilegio(2, true);
    b.emulador.AgregaUsuario(u);
    QList<FilaReloj> filas;
    QVERIFY(BuscaPersonasEnRegistrador(b.T(), filas));
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas[0].nombre, QStringLiteral("NUll"));
    QCOMPARE(filas[0].privilegio, QStringLiteral("Administrador"));
    DescargaPersonas(b.T(), {}, filas, b.tiempo.Ahora().date());
    QCOMPARE(b.Filas(QStringLiteral("select per_nombre_corto, per_tipo, per_tarjeta from personas")),
             QStringList{QStringLiteral("NUll|2|0")});
}

void TstTransferencia::conexionFallida_data()
{
    QTest::addColumn<int>("operacion");
    QTest::newRow("subida") << 0;
    QTest::newRow("borrado") << 1;
    QTest::newRow("descarga") << 2;
    QTest::newRow("busqueda") << 3;
}

void TstTransferencia::conexionFallida()
{
    QFETCH(int, operacion);
    Banco b;
    b.Persona(QStringLiteral("Ana"), 501, 0, 0);
    b.reloj.rel_tcp = QStringLiteral("1"); // nothing listens there
    OpcionesSubida o;
    o.seleccion = SeleccionSubida::Todas;
    QList<FilaReloj> filas = Lista(true);
    QStringList esperadas{QStringLiteral("No se pudo establecer la conexion con el registrador.")};
    switch (operacion) {
    case 0:
        SubePersonasRegistrador(b.T(), o, {}, QString());
        esperadas.append(QStringLiteral("FIN. Huellas subidas correctamente = 0. Huellas NO subidas = 0"));
        break;
    case 1:
        BorraPersonasRegistrador(b.T(), o, {});
        break;
    case 2:
        DescargaPersonas(b.T(), {}, filas, b.tiempo.Ahora().date());
        break;
    case 3:
        QVERIFY(!BuscaPersonasEnRegistrador(b.T(), filas));
        QCOMPARE(filas.size(), 2);
        esperadas = QStringList{
            QStringLiteral("no se pudo comunicar con el registrador, verifique los parametros y vuelva a intentar.")};
        break;
    }
    QCOMPARE(b.Cajas(), esperadas);
    if (operacion != 3) {
        QCOMPARE(b.dialogos.cajas.first().titulo, QStringLiteral("Error de conexion."));
        QCOMPARE(b.dialogos.cajas.first().icono, Dialogos::Icono::Advertencia);
        QVERIFY(b.grabado.Llamadas().contains(QStringLiteral("Desconecta")));
    }
    QCOMPARE(b.Ejecuta(QStringLiteral("select count(*) from personas")).toInt(), 1);
}

void TstTransferencia::claveRechazada()
{
    Banco b;
    b.reloj.rel_clave = -1;
    OpcionesSubida o;
    SubePersonasRegistrador(b.T(), o, {}, QString());
    BorraPersonasRegistrador(b.T(), o, {});
    DescargaPersonas(b.T(), {}, {}, b.tiempo.Ahora().date());
    const QString caja = QStringLiteral("Error al establecer la clave de comunicacion al registrador Entrada");
    QCOMPARE(b.Cajas(), QStringList({caja, caja, caja}));
    QVERIFY(!b.grabado.Llamadas().contains(QStringLiteral("ConectaTCP")));
    QVERIFY(!b.grabado.Llamadas().contains(QStringLiteral("Desconecta")));
    QList<FilaReloj> filas;
    QVERIFY(!BuscaPersonasEnRegistrador(b.T(), filas));
    QCOMPARE(b.Cajas().last(), QStringLiteral("Error de datos, no se puede establecer la clave de comunicacion"));
}

void TstTransferencia::falloDeBaseDesconecta()
{
    Banco b;
    b.Ejecuta(QStringLiteral("drop table huellas"));
    // The connection the thread keeps to the file between operations, and no other.
    const QStringList locales = QSqlDatabase::connectionNames().filter(QStringLiteral("quorvik-local-"));
    OpcionesSubida o;
    SubePersonasRegistrador(b.T(), o, {}, QString());
    QCOMPARE(b.Cajas().size(), 1);
    QVERIFY2(b.Cajas()[0].startsWith(QStringLiteral("se ha producido el error ")), qPrintable(b.Cajas()[0]));
    QCOMPARE(b.grabado.Llamadas().last(), QStringLiteral("Desconecta"));

    b.dialogos.cajas.clear();
    b.ruta = b.dir.filePath(QStringLiteral("no-esta.mdb"));
    BorraPersonasRegistrador(b.T(), o, {});
    QCOMPARE(b.Cajas().size(), 1);
    QVERIFY(b.Cajas()[0].startsWith(QStringLiteral("se ha producido el error -2147467259 ")));
    QCOMPARE(b.grabado.Llamadas().last(), QStringLiteral("Desconecta"));

    b.dialogos.cajas.clear();
    DescargaPersonas(b.T(), {}, Lista(), b.tiempo.Ahora().date());
    QCOMPARE(b.Cajas().size(), 1);
    QCOMPARE(b.grabado.Llamadas().last(), QStringLiteral("Desconecta"));
    // No connection to a local database was left behind by the failures.
    QCOMPARE(QSqlDatabase::connectionNames().filter(QStringLiteral("quorvik-local-")), locales);
}

QTEST_GUILESS_MAIN(TstTransferencia)
#include "tst_transferencia.moc"
