#include "ControlRelojGrabado.h"
#include "DialogosGuion.h"
#include "EmuladorReloj.h"
#include "comun/FuenteTiempo.h"
#include "registradores/OperacionesMarcados.h"
#include "reloj/ControlZk.h"

#include <QTcpServer>
#include <QTest>
#include <memory>

using namespace OperacionesMarcados;
using namespace RegistrosZk;
using I = Dialogos::Icono;

Q_DECLARE_METATYPE(OperacionesMarcados::Operacion)

namespace {

struct Textos
{
    QString exito, fallo, sinConexion, tituloExito, tituloFallo, tituloSinConexion, tituloSinMarca;
    I iconoExito, iconoFallo, iconoSinConexion;
};

Textos TextosDe(Operacion op)
{
    switch (op) {
    case Operacion::BorraRegistraciones:
        return {QStringLiteral("Registraciones borradas con exito del registrador "),
                QStringLiteral("No se puedieron borrar las registraciones del registrador "),
                QStringLiteral("No se pudo establecer conexion con el registrador "),
                {},
                {},
                {},
                QStringLiteral("Borrado de registraciones"),
                I::Ninguno,
                I::Ninguno,
                I::Ninguno};
    case Operacion::BorraAdministradores:
        return {QStringLiteral("Administradores borrados con exito del registrador "),
                QStringLiteral("No se pudieron borrar los administradores del registrador "),
                QStringLiteral("No se puedo establecer la conexion con el registrador "),
                {},
                {},
                {},
                QStringLiteral("Borrado de administradores"),
                I::Ninguno,
                I::Ninguno,
                I::Ninguno};
    case Operacion::ActualizaFechaHora:
        break;
    }
    return {QStringLiteral("Fecha y hora actualizada correctamente en el regsitrador "),
            QStringLiteral("No se pudo actualizar fecha y hora en el regsitrador "),
            QStringLiteral("No se pudo estableceer la conexion con el registrador "),
            QStringLiteral("Operacion exitosa"),
            QStringLiteral("Error en la operacion"),
            QStringLiteral("Error de conexion"),
            QStringLiteral("Actualizacion Fecha y hora"),
            I::Informacion,
            I::Advertencia,
            I::Advertencia};
}

const char* NombreOperacion(Operacion op)
{
    switch (op) {
    case Operacion::BorraRegistraciones:
        return "registraciones";
    case Operacion::BorraAdministradores:
        return "administradores";
    case Operacion::ActualizaFechaHora:
        return "fecha y hora";
    }
    return "";
}

// A port on 127.0.0.1 where nothing listens.
quint16 PuertoMudo()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

} // namespace

// The marked-clock operations against two emulated clocks.
class TstOperacionesMarcados : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dosMarcasEnOrden_data() { Operaciones(); }
    void dosMarcasEnOrden();
    void sinMarca_data() { Operaciones(); }
    void sinMarca();
    void claveRechazadaIgualConecta_data() { Operaciones(); }
    void claveRechazadaIgualConecta();
    void conexionFallidaPasaAlSiguiente_data() { Operaciones(); }
    void conexionFallidaPasaAlSiguiente();
    void operacionFallida_data() { Operaciones(); }
    void operacionFallida();
    void descripcionRepetidaOperaSoloElMarcado();
    void valoresQueNoSonNumero();
    void marcaSinRelojNoDaCaja();
    void relojSerie();

private:
    static void Operaciones();
    Registrador Reloj(const QString& id, const QString& descripcion, quint16 puerto) const;
    void Carga(const QList<Registrador>& relojes);
    QStringList Textos() const;
    QStringList Conexiones() const;
    int Fichadas(EmuladorReloj& e)
    {
        return e.Con([](DatosEmulador& d) { return int(d.fichadas.size()); });
    }
    bool Intacto(EmuladorReloj& e)
    {
        return e.Con([](DatosEmulador& d) { return d.ordenes.isEmpty(); });
    }

    RelojFijo m_tiempo{QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10))};
    std::unique_ptr<EmuladorReloj> m_uno, m_dos;
    quint16 m_puertoUno = 0, m_puertoDos = 0;
    std::unique_ptr<ControlZk> m_zk;
    std::unique_ptr<ControlRelojGrabado> m_control;
    std::unique_ptr<DialogosGuion> m_dialogos;
    std::unique_ptr<TablaRegistradores> m_tabla;
    qint16 m_cargados = 0;
};

void TstOperacionesMarcados::Operaciones()
{
    QTest::addColumn<Operacion>("op");
    for (Operacion op :
         {Operacion::BorraRegistraciones, Operacion::BorraAdministradores, Operacion::ActualizaFechaHora})
        QTest::newRow(NombreOperacion(op)) << op;
}

void TstOperacionesMarcados::init()
{
    m_uno = std::make_unique<EmuladorReloj>();
    m_dos = std::make_unique<EmuladorReloj>();
    m_puertoUno = m_uno->EscuchaTcp();
    m_puertoDos = m_dos->EscuchaTcp();
    QVERIFY(m_puertoUno && m_puertoDos);
    for (EmuladorReloj* e : {m_uno.get(), m_dos.get()}) {
        UsuarioZk u;
        u.uid = 1;
        u.enrolamiento = QStringLiteral("1");
        u.privilegio = BytePrivilegio(3, true);
        e->AgregaUsuario(u);
        e->AgregaFichadas(5);
    }
    m_zk = std::make_unique<ControlZk>(m_tiempo);
    m_zk->FijaRed(ControlZk::Red::Tcp);
    m_zk->FijaEsperaMs(3000);
    m_control = std::make_unique<ControlRelojGrabado>(*m_zk);
    m_dialogos = std::make_unique<DialogosGuion>();
    m_tabla = std::make_unique<TablaRegistradores>();
    m_cargados = 0;
}

void TstOperacionesMarcados::cleanup()
{
    m_control.reset();
    m_zk.reset();
    m_uno.reset();
    m_dos.reset();
}

Registrador TstOperacionesMarcados::Reloj(const QString& id, const QString& descripcion, quint16 puerto) const
{
    Registrador r;
    r.idreloj = id;
    r.rel_numero = QStringLiteral("5");
    r.rel_descripcion = descripcion;
    r.rel_tipo_comunicacion = 1;
    r.rel_serie = QStringLiteral("COM1");
    r.rel_velocidad = QStringLiteral("115200");
    r.rel_ip = QStringLiteral("127.0.0.1");
    r.rel_tcp = QString::number(puerto);
    r.rel_modelo = ModeloByN;
    return r;
}

void TstOperacionesMarcados::Carga(const QList<Registrador>& relojes)
{
    for (const Registrador& r : relojes)
        (*m_tabla)[++m_cargados] = r;
}

QStringList TstOperacionesMarcados::Textos() const
{
    QStringList t;
    for (const auto& c : m_dialogos->cajas)
        t << c.texto;
    return t;
}

QStringList TstOperacionesMarcados::Conexiones() const
{
    QStringList c;
    for (const QString& l : m_control->llamadas)
        if (l.startsWith(QLatin1String("Conecta")))
            c << l;
    return c;
}

void TstOperacionesMarcados::dosMarcasEnOrden()
{
    QFETCH(Operacion, op);
    const auto t = TextosDe(op);
    Carga({Reloj(QStringLiteral("2"), QStringLiteral("Entrada"), m_puertoUno),
           Reloj(QStringLiteral("10"), QStringLiteral("Salida"), m_puertoDos)});
    // "10" sorts before "2" on screen.
    Opera(op, {QStringLiteral("10"), QStringLiteral("2")}, *m_tabla, m_cargados, *m_control, *m_dialogos);

    QCOMPARE(Conexiones(), (QStringList{QStringLiteral("ConectaTCP(127.0.0.1,%1)").arg(m_puertoDos),
                                        QStringLiteral("ConectaTCP(127.0.0.1,%1)").arg(m_puertoUno)}));
    QCOMPARE(Textos(), (QStringList{t.exito + QStringLiteral("Salida"), t.exito + QStringLiteral("Entrada")}));
    for (const auto& c : m_dialogos->cajas) {
        QCOMPARE(c.titulo, t.tituloExito);
        QCOMPARE(c.icono, t.iconoExito);
    }
    QCOMPARE(m_control->llamadas.count(QStringLiteral("Desconecta()")), 2);
    for (EmuladorReloj* e : {m_uno.get(), m_dos.get()}) {
        switch (op) {
        case Operacion::BorraRegistraciones:
            QCOMPARE(Fichadas(*e), 0);
            break;
        case Operacion::BorraAdministradores:
            QCOMPARE(e->Con([](DatosEmulador& d) { return NivelPrivilegio(d.usuarios.first().privilegio); }), 0);
            QCOMPARE(Fichadas(*e), 5);
            break;
        case Operacion::ActualizaFechaHora:
            QVERIFY(e->Con([](DatosEmulador& d) { return d.horaFijada; }) != 0);
            QCOMPARE(Fichadas(*e), 5);
            break;
        }
    }
}

void TstOperacionesMarcados::sinMarca()
{
    QFETCH(Operacion, op);
    Carga({Reloj(QStringLiteral("1"), QStringLiteral("Entrada"), m_puertoUno)});
    Opera(op, {}, *m_tabla, m_cargados, *m_control, *m_dialogos);
    QCOMPARE(m_dialogos->cajas.size(), 1);
    QCOMPARE(m_dialogos->cajas[0].texto, QStringLiteral("No selecciono ningun reloj para operar"));
    QCOMPARE(m_dialogos->cajas[0].titulo, TextosDe(op).tituloSinMarca);
    QCOMPARE(m_dialogos->cajas[0].icono, I::Advertencia);
    QVERIFY(m_control->llamadas.isEmpty());
    QVERIFY(Intacto(*m_uno));
}

void TstOperacionesMarcados::claveRechazadaIgualConecta()
{
    QFETCH(Operacion, op);
    Registrador r = Reloj(QStringLiteral("1"), QStringLiteral("Entrada"), m_puertoUno);
    r.rel_clave = -7;
    Carga({r});
    Opera(op, {QStringLiteral("1")}, *m_tabla, m_cargados, *m_control, *m_dialogos);
    QCOMPARE(Textos(),
             (QStringList{QStringLiteral("Error al establecer la clave de comunicacion al registrador Entrada"),
                          TextosDe(op).exito + QStringLiteral("Entrada")}));
    QCOMPARE(m_dialogos->cajas[0].icono, I::Ninguno);
    QCOMPARE(Conexiones().size(), 1);
}

void TstOperacionesMarcados::conexionFallidaPasaAlSiguiente()
{
    QFETCH(Operacion, op);
    const auto t = TextosDe(op);
    const quint16 mudo = PuertoMudo();
    Carga({Reloj(QStringLiteral("1"), QStringLiteral("Mudo"), mudo),
           Reloj(QStringLiteral("2"), QStringLiteral("Salida"), m_puertoDos)});
    Opera(op, {QStringLiteral("1"), QStringLiteral("2")}, *m_tabla, m_cargados, *m_control, *m_dialogos);
    QCOMPARE(Textos(), (QStringList{t.sinConexion + QStringLiteral("Mudo"), t.exito + QStringLiteral("Salida")}));
    QCOMPARE(m_dialogos->cajas[0].titulo, t.tituloSinConexion);
    QCOMPARE(m_dialogos->cajas[0].icono, t.iconoSinConexion);
    // The failed clock is disconnected before the next one is served.
    const QStringList& ll = m_control->llamadas;
    QCOMPARE(ll.at(ll.indexOf(QStringLiteral("ConectaTCP(127.0.0.1,%1)").arg(mudo)) + 1),
             QStringLiteral("Desconecta()"));
}

void TstOperacionesMarcados::operacionFallida()
{
    QFETCH(Operacion, op);
    const auto t = TextosDe(op);
    Carga({Reloj(QStringLiteral("1"), QStringLiteral("Entrada"), m_puertoUno)});
    m_control->falla = [](const QString& l) {
        return l == QLatin1String("BorraFichadas(1)") || l == QLatin1String("BorraAdministradores(1)") ||
               l == QLatin1String("FijaFechaHora(1)");
    };
    Opera(op, {QStringLiteral("1")}, *m_tabla, m_cargados, *m_control, *m_dialogos);
    QCOMPARE(Textos(), QStringList{t.fallo + QStringLiteral("Entrada")});
    QCOMPARE(m_dialogos->cajas[0].titulo, t.tituloFallo);
    QCOMPARE(m_dialogos->cajas[0].icono, t.iconoFallo);
}

void TstOperacionesMarcados::descripcionRepetidaOperaSoloElMarcado()
{
    // Two clocks came to share a description; only the marked one is cleared.
    Carga({Reloj(QStringLiteral("1"), QStringLiteral("Reloj"), m_puertoUno),
           Reloj(QStringLiteral("2"), QStringLiteral("Reloj"), m_puertoDos)});
    Opera(Operacion::BorraRegistraciones, {QStringLiteral("2")}, *m_tabla, m_cargados, *m_control, *m_dialogos);
    QCOMPARE(Fichadas(*m_dos), 0);
    QCOMPARE(Fichadas(*m_uno), 5);
    QVERIFY(Intacto(*m_uno));
    QCOMPARE(Textos(), QStringList{QStringLiteral("Registraciones borradas con exito del registrador Reloj")});
}

void TstOperacionesMarcados::valoresQueNoSonNumero()
{
    Registrador tcp = Reloj(QStringLiteral("1"), QStringLiteral("Puerto roto"), 0);
    tcp.rel_tcp = QStringLiteral("43x0");
    Registrador serie = Reloj(QStringLiteral("2"), QStringLiteral("Serie rota"), 0);
    serie.rel_tipo_comunicacion = 0;
    serie.rel_velocidad = QString();
    Carga({tcp, serie, Reloj(QStringLiteral("3"), QStringLiteral("Salida"), m_puertoDos)});
    Opera(Operacion::BorraRegistraciones, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, *m_tabla,
          m_cargados, *m_control, *m_dialogos);
    const QString sin = QStringLiteral("No se pudo establecer conexion con el registrador ");
    QCOMPARE(Textos(), (QStringList{sin + QStringLiteral("Puerto roto"), sin + QStringLiteral("Serie rota"),
                                    QStringLiteral("Registraciones borradas con exito del registrador Salida")}));
    QCOMPARE(Conexiones().size(), 1);
}

void TstOperacionesMarcados::marcaSinRelojNoDaCaja()
{
    Carga({Reloj(QStringLiteral("1"), QStringLiteral("Entrada"), m_puertoUno)});
    // A marked row beyond the loaded clocks: no box, and no "nothing marked" either.
    (*m_tabla)[2] = Reloj(QStringLiteral("2"), QStringLiteral("Viejo"), m_puertoDos);
    Opera(Operacion::BorraRegistraciones, {QStringLiteral("2")}, *m_tabla, m_cargados, *m_control, *m_dialogos);
    QVERIFY(m_dialogos->cajas.isEmpty());
    QVERIFY(m_control->llamadas.isEmpty());
    QVERIFY(Intacto(*m_dos));
}

void TstOperacionesMarcados::relojSerie()
{
    const QString pty = m_uno->AbreSerie();
    if (pty.isEmpty())
        QSKIP("no pseudo-terminal here");
    m_zk->FijaRutaSerie(pty);
    Registrador r = Reloj(QStringLiteral("1"), QStringLiteral("Serie"), 0);
    r.rel_tipo_comunicacion = 0;
    r.rel_serie = QStringLiteral("COM4");
    r.rel_numero = QStringLiteral("3");
    r.rel_velocidad = QStringLiteral("9600");
    Carga({r});
    Opera(Operacion::BorraRegistraciones, {QStringLiteral("1")}, *m_tabla, m_cargados, *m_control, *m_dialogos);
    QCOMPARE(Conexiones(), QStringList{QStringLiteral("ConectaSerie(4,3,9600)")});
    // The operation itself always names machine 1.
    QVERIFY(m_control->llamadas.contains(QStringLiteral("BorraFichadas(1)")));
    QCOMPARE(Fichadas(*m_uno), 0);
}

QTEST_GUILESS_MAIN(TstOperacionesMarcados)
#include "tst_operacionesmarcados.moc"
