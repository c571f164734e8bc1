// Draws the program's windows, one picture each (the main window once per tab),
// for the README:
//   xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb quorvik_capturas docs
// The administration windows work on a small database in a temporary folder and
// on an emulated clock; no reader or server is needed.
#include "CicloProgramadoCliente.h"
#include "DialogosGuion.h"
#include "DialogosQt.h"
#include "ElectorArchivo.h"
#include "EmuladorReloj.h"
#include "EstadoPrograma.h"
#include "FormTest.h"
#include "MotorHuellas.h"
#include "TraduccionQt.h"
#include "VentanasAdministracion.h"
#include "comun/BaseLocal.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/Configuracion.h"
#include "formPEN.h"
#include "formResultado.h"
#include "frmDownload.h"
#include "frmODBC.h"
#include "frmPersonas.h"
#include "frmPrincipal.h"
#include "frmRegistradores.h"
#include "frmURU.h"
#include "frmUpload.h"
#include "registradores/AbmRegistradores.h"
#include "registradores/PruebaConexion.h"
#include "reloj/ControlZk.h"

#include <QApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <iterator>
#include <memory>

namespace {

// A reader that is always there and never gets a press: the enrolment window
// as the operator first sees it.
class MotorQuieto : public MotorHuellas
{
public:
    int InicializaLector() override { return 0; }
    void IniciaEnrolamiento() override {}
    int VecesEnrolamiento() const override { return 4; }
    void LiberaLector() override {}
};

// The main window's pictures open no administration window.
class SinAdministracion final : public VentanasAdministracion
{
public:
    Fallo MuestraFrmPersonas(QWidget*) override { return {}; }
    Fallo MuestraFrmRegistradores(QWidget*) override { return {}; }
};

// Draws the widget into a picture, in the format that the extension of its name gives. The folder
// must exist already, since save creates none; main makes it before the first call.
bool Graba(QWidget& ventana, const QString& destino, const char* nombre)
{
    const QString ruta = QDir(destino).filePath(QLatin1String(nombre));
    if (ventana.grab().save(ruta))
        return true;
    std::fprintf(stderr, "no se pudo grabar %s\n", qPrintable(ruta));
    return false;
}

// Shows, saves and closes a window; true only if it came up and its picture was saved. Callers
// gather the results with &=, so one failure does not keep the later windows from being drawn.
bool Muestra(QWidget& ventana, const QString& destino, const char* nombre)
{
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana))
        return false;
    // Waits with the event loop running, so paints and work started by showing the window can go
    // on before the grab.
    QTest::qWait(200);
    const bool grabada = Graba(ventana, destino, nombre);
    ventana.close();
    return grabada;
}

// Three clocks, the last one the emulated clock (the clock window shows the first); four persons, three of them
// with templates.
bool LlenaBase(const QString& ruta, quint16 puerto, Registrador& emulado)
{
    // This call, like Graba and Abre below, gives something that tests true on failure.
    if (CreaBaseLocalVacia(ruta))
        return false;
    const struct
    {
        const char* descripcion;
        const char* ip;
        qint16 modelo;
    } relojes[] = {{"Entrada principal", "192.168.1.201", ModeloByN},
                   {"Deposito", "192.168.1.202", ModeloColor},
                   {"Oficinas piso 2", "127.0.0.1", ModeloByN}};
    int numero = 0;
    for (const auto& d : relojes) {
        Registrador r;
        r.idreloj = QStringLiteral("0");
        r.rel_numero = QString::number(++numero);
        r.rel_descripcion = QString::fromLatin1(d.descripcion);
        r.rel_tipo_comunicacion = 1;
        r.rel_serie = QStringLiteral("COM1");
        r.rel_velocidad = QStringLiteral("115200");
        r.rel_ip = QString::fromLatin1(d.ip);
        r.rel_tcp = numero == 3 ? QString::number(puerto) : QStringLiteral("4370");
        r.rel_activo = 1;
        r.rel_modelo = d.modelo;
        r.rel_archivo = QStringLiteral("/srv/quorvik/Reg-%1.vlt").arg(numero);
        AbmRegistradores::Grabacion g{};
        if (AbmRegistradores::Graba(ruta, r, true, g))
            return false;
        // Handed back to the caller for the upload and download windows and the connection test.
        if (numero == 3)
            emulado = r;
    }

    ConexionLocal c(ruta);
    if (c.Abre())
        return false;
    const struct
    {
        const char* apellido;
        const char* nombre;
        int numero;
        int tipo;
        int tarjeta;
        int huellas;
    } personas[] = {{"Fernández", "María José", 101, 0, 4521, 2},
                    {"Gómez", "Luis", 102, 0, 0, 1},
                    {"Ibáñez", "Ana", 103, 3, 7730, 1},
                    {"Peña", "Óscar", 104, 1, 0, 0}};
    for (const auto& p : personas) {
        QSqlQuery q(c.Db());
        q.prepare(QStringLiteral("insert into personas (per_apellido, per_nombre, per_nombre_corto, per_fecha_alta, "
                                 "per_numero, per_tipo, per_tarjeta) values (?, ?, ?, '20240105', ?, ?, ?)"));
        const QString nombre = QString::fromUtf8(p.nombre);
        const QString apellido = QString::fromUtf8(p.apellido);
        // Bound by position, so the order must follow the column list; the date is a literal in
        // the statement and takes no value. The short name is the first name and the surname's
        // initial, as in "Luis G".
        for (const QVariant& v :
             {QVariant(apellido), QVariant(nombre), QVariant(nombre + QLatin1Char(' ') + apellido[0]),
              QVariant(p.numero), QVariant(p.tipo), QVariant(p.tarjeta)})
            q.addBindValue(v);
        if (!q.exec())
            return false;
        const QVariant id = q.lastInsertId();
        // Fingers run from 6: a count of 2 stores 6 and 7, and 0 stores none.
        for (int dedo = 6; dedo < 6 + p.huellas; ++dedo) {
            QSqlQuery h(c.Db());
            h.prepare(QStringLiteral("insert into huellas values (?, ?, 'AAECAw==')"));
            h.addBindValue(id);
            h.addBindValue(QString::number(dedo));
            if (!h.exec())
                return false;
        }
    }
    return true;
}

// The emulated clock holds three users, two of them with a template.
void LlenaReloj(EmuladorReloj& emulador)
{
    OpcionesEmulador o;
    o.tamanoUsuario = 28;
    // Set before anyone connects, since the session encodes the users it sends and checks those it
    // is given by this record size.
    emulador.Opciones(o);
    const char* nombres[] = {"Gomez L", "Ana I", "Rios P"}; // names of eight letters at most
    for (int i = 0; i < 3; ++i) {
        RegistrosZk::UsuarioZk u;
        u.uid = quint16(i + 1);
        u.nombre = QLatin1String(nombres[i]);
        // Gives 102, 103 and 105, as i / 2 is 0, 0 and 1. The first two are also numbers of
        // persons in LlenaBase, while nobody there has 105.
        u.enrolamiento = QString::number(102 + i + i / 2);
        // The second user has the same card as person 103 in the database.
        u.tarjeta = i == 1 ? 7730 : 0;
        emulador.AgregaUsuario(u);
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end. Finger 6 is also the first one LlenaBase stores.
        if (i < 2)
            emulador.AgregaPlantilla(u.uid, 6, QByteArray("\x00\x01\x02\x03", 4));
    }
}

std::unique_ptr<ControlZk> Control(const FuenteTiempo& tiempo)
{
    auto c = std::make_unique<ControlZk>(tiempo);
    // GrabaAdministracion opens just the emulator's TCP port, so the transport is fixed to match.
    c->FijaRed(ControlZk::Red::Tcp);
    c->FijaEsperaMs(3000);
    return c;
}

// The administration windows, on the fixture database and the emulated clock.
bool GrabaAdministracion(const QString& destino, const QString& carpeta)
{
    // Declared first and so destroyed last: the clock is still there while the windows and their
    // controls are being destroyed.
    EmuladorReloj emulador;
    // No port number is asked for, so the system gives a free one and two runs at once do not
    // clash.
    const quint16 puerto = emulador.EscuchaTcp();
    LlenaReloj(emulador);
    EstadoPrograma estado;
    estado.carpetaPrograma = carpeta;
    estado.cfg = ConfiguracionPredeterminada();
    estado.cfg.DirQuorvikBD = QDir(carpeta).filePath(QStringLiteral("quorvik.mdb"));
    Registrador reloj;
    // Without a port the database is not even created. LlenaBase also fills reloj, which the later
    // windows need.
    if (puerto == 0 || !LlenaBase(estado.cfg.DirQuorvikBD, puerto, reloj)) {
        std::fprintf(stderr, "no se pudo armar la base de prueba\n");
        return false;
    }
    RelojFijo tiempo(QDateTime(QDate(2024, 3, 5), QTime(10, 0))); // the same pictures on every run
    DialogosGuion dialogos;
    bool bien = true;
    {
        frmRegistradores ventana(estado, dialogos, Control(tiempo), tiempo);
        ventana.findChild<QTreeWidget*>(QStringLiteral("lvRegistradores"))
            ->topLevelItem(1)
            ->setCheckState(0, Qt::Checked);
        bien &= Muestra(ventana, destino, "frmRegistradores.png");
    }
    {
        frmPersonas ventana(estado, dialogos, tiempo, [] { return std::make_unique<MotorQuieto>(); });
        bien &= Muestra(ventana, destino, "frmPersonas.png");
    }
    {
        // Declared before the window, which gets it by reference and must be destroyed first.
        MotorQuieto motor;
        frmURU ventana(motor, dialogos, estado.PersonaActual, estado.cfg.DirQuorvikBD);
        bien &= Muestra(ventana, destino, "frmURU.png");
    }
    {
        frmUpload ventana(estado, reloj, Control(tiempo), dialogos, tiempo);
        bien &= Muestra(ventana, destino, "frmUpload.png");
    }
    {
        frmDownload ventana(estado, reloj, Control(tiempo), dialogos, tiempo);
        // Shown here as well as in Muestra, so that the wait below runs with the window open; a
        // second show on a visible window changes nothing.
        ventana.show();
        auto* lista = ventana.findChild<QTreeWidget*>(QStringLiteral("lvPersonasREG"));
        // Allows up to 10 s for the users to appear in the list. When none come, the message is
        // printed and the picture is taken all the same.
        if (!QTest::qWaitFor([&] { return lista->topLevelItemCount() > 0; }, 10000))
            std::fprintf(stderr, "el reloj emulado no dio usuarios\n");
        bien &= Muestra(ventana, destino, "frmDownload.png");
    }
    {
        auto control = Control(tiempo);
        PruebaConexion::Valores v;
        v.numero = reloj.rel_numero;
        v.ip = reloj.rel_ip;
        v.puertoTcp = reloj.rel_tcp;
        formResultado ventana;
        ventana.Muestra(PruebaConexion::Prueba(*control, dialogos, v).lineas);
        bien &= Muestra(ventana, destino, "formResultado.png");
    }
    // The boxes gathered in cajas are printed, as a hint when a picture looks wrong.
    for (const DialogosGuion::Caja& c : dialogos.cajas)
        std::fprintf(stderr, "caja: %s\n", qPrintable(c.texto));
    return bien;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CargaTraduccionQt(app);
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
    QTemporaryDir carpeta;
    QTemporaryDir config;
    // Set before the objects below are made, so that code following this variable finds an empty
    // folder and not the user's own settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    EstadoPrograma estado;
    estado.carpetaPrograma = carpeta.path();
    estado.cfg = ConfiguracionPredeterminada();
    estado.cfg.DirQuorvikBD = QStringLiteral("/opt/quorvik/quorvik.mdb");
    estado.cfg.DirTXT = QStringLiteral("/srv/fichadas/fichadas.txt");
    estado.cfg.LinkTXT = 1;
    estado.cfg.DirVX = QStringLiteral("localhost:/srv/veltra/veltra.fdb");
    estado.cfg.DirFBVX = QStringLiteral("/usr/lib/x86_64-linux-gnu/libfbclient.so.2");
    estado.cfg.ArchivoPen = QStringLiteral("/srv/fichadas/pen.txt");
    estado.cfg.LinkORVO = 1;
    estado.cfg.DirORVO = QStringLiteral("/srv/orvo/base");
    estado.cfg.DirINIorvo = QStringLiteral("/srv/orvo/Orvowpro.ini");
    estado.cfg.borrarORVO = 1;
    estado.cfg.DirQ73 = QStringLiteral("/srv/q73win/q73.mdb");
    RelojSistema reloj;
    // The window needs the dialogs and the dialogs need a parent, so they start with none and
    // FijaPadre gives them the window once it exists.
    DialogosQt dialogos(nullptr, carpeta.path());
    ElectorArchivoQt elector;
    ControlZk czkem(reloj);
    SinAdministracion administracion;
    CicloProgramadoCliente ciclo; // no run: nothing but the picture is wanted
    frmPrincipal ventana(estado, {dialogos, reloj, elector, ciclo, administracion, czkem});
    dialogos.FijaPadre(&ventana);
    // Fixed texts, so that these labels do not carry the time of the run.
    ventana.EscribeProximoProceso(QStringLiteral("Proxima ejecucion: 10:10:00 - Hora actual: 10:00:05"));
    ventana.FijaLblInfo(QStringLiteral("DETENIDO"));
    ventana.FijaLblLastDate(QStringLiteral("Ultima lectura: 05/03/2024 10:00:00"));
    ventana.setWindowTitle(QStringLiteral("Interfaz VELTRA - ZK. Version ") + QStringLiteral(QUORVIK_VERSION));
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana))
        return 1;

    QDir().mkpath(destino);
    auto* pestanas = ventana.findChild<QTabWidget*>(QStringLiteral("tabDestino"));
    // In the order of the tabs, since name and tab share the index. The loop stops at the shorter
    // of the two, so a sixth tab would get no picture.
    const char* nombres[] = {"principal-administrar.png", "principal-texto.png", "principal-veltra.png",
                             "principal-orvo.png", "principal-q73.png"};
    for (int i = 0; i < pestanas->count() && i < int(std::size(nombres)); ++i) {
        pestanas->setCurrentIndex(i);
        QTest::qWait(200);
        // A failure here ends the run, while the windows further down are all tried before the
        // result is given.
        if (!Graba(ventana, destino, nombres[i]))
            return 1;
    }

    bool bien = true;
    {
        // Each window has a block of its own, so it is destroyed before the next one is made.
        formPEN pen(estado.cfg, dialogos, elector, ventana, &ventana);
        bien &= Muestra(pen, destino, "formPEN.png");
    }
    {
        FormTest prueba(estado.cfg, dialogos, ventana, &ventana);
        bien &= Muestra(prueba, destino, "FormTest.png");
    }
    {
        frmODBC odbc(QStringLiteral("/opt/quorvik"), dialogos, elector, &ventana);
        bien &= Muestra(odbc, destino, "frmODBC.png");
    }
    bien &= GrabaAdministracion(destino, carpeta.path());
    // Any picture that failed since the tabs makes the exit code 1, so a calling script can tell.
    return bien ? 0 : 1;
}
