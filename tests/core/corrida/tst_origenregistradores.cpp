/*
 * Runs the clock-reading branch of the collection run from start to finish against emulated clocks
 * and checks what it leaves behind: log lines, rows of the local database, text files, labels,
 * boxes, and the punches and commands each clock saw. A test builds a Banco, adds clocks to it,
 * bends settings, emulator options or writers, and then calls EjecutaComunicacion once or twice.
 * That order matters, because the run takes its rows and options from what was stored before it
 * began. Log checks go through Bloque, which cuts out one clock's lines, and TrasResultados, which
 * keeps the part that explains whether the clock was cleared. Small guard types lower the
 * process's rights or file size limit while they live and put them back when destroyed.
 */
#include "BancoCorrida.h"
#include "ControlRelojGrabado.h"
#include "EmuladorReloj.h"
#include "RegistradoresPrueba.h"
#include "comun/BaseLocal.h"
#include "corrida/Corrida.h"
#include "corrida/EscritoresCorrida.h"
#include "reloj/ControlZk.h"
#include "reloj/ProtocoloZk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>
#include <linux/capability.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using namespace RegistrosZk;

namespace {

// Puts in front of a log text the stamp that the bench's fixed time gives to step lines. Outcome
// lines, which begin with four spaces and a dash, are compared without it; kFin carries the time
// at its end instead.
QString F(const QString& texto)
{
    return QStringLiteral("07/12/2009 20:10:18") + texto;
}

// A run on a temporary program folder whose clocks are emulated, each on its
// own port, reached through the real clock control over TCP. The local store
// and the text export are the program's own; the other destinations link but
// open nothing, so they take no punch.
class Banco : public BancoCorrida
{
public:
    Banco()
    {
        // The recording writers are put aside before the real ones take their place. Swapping
        // these two lines would lose them, and the families test needs them back to look at each
        // punch as it was handed over.
        grabadores = dep.escritores;
        dep.escritores = EscritoresReales();
        cfg.Origen = 0;
        cfg.DigitosTarjeta = 5;
        cfg.LinkTXT = 1;
        cfg.DirTXT = Ruta(QStringLiteral("fichadas.txt"));
        // CreaBaseLocalVacia gives something that tests true on failure, hence the negation. The
        // result is only kept here; Listo reports it to the test.
        baseCreada = !CreaBaseLocalVacia(cfg.DirQuorvikBD);
        control.FijaRed(ControlZk::Red::Tcp);
        // This wait decides how long the tests with a silent or dripping clock take: a drip of one
        // byte every 2 s stays inside 3 s, so only a limit on the whole answer can end it.
        control.FijaEsperaMs(3000);
        // The run reaches the clocks through this pointer, which a test may point at a wrapper
        // around control before it starts the run.
        ventana.reloj = &control;
    }

    // A clock holding n punches (cards 1001.. on the first clock, 1101.. on the
    // second and so on, a minute apart from 08:15:42, in and out by turns),
    // stored as the next row of registradores.
    EmuladorReloj& AgregaReloj(int n, qint16 modelo = ModeloByN, const std::function<void(Registrador&)>& ajusta = {})
    {
        // The emulator is added first, so the size already counts it: the first clock gets cards
        // from 1001 and number 1, the second cards from 1101 and number 2. Cards of two clocks
        // stay apart as long as a clock holds no more than 100 punches; the minute, 15 + i, has to
        // stay under 60, which allows 45.
        emuladores.push_back(std::make_unique<EmuladorReloj>());
        EmuladorReloj& e = *emuladores.back();
        // The emulator has to be listening before the row is built, because the port it gives back
        // goes into that row.
        const quint16 puerto = e.EscuchaTcp();
        const int base = 1001 + 100 * int(emuladores.size() - 1);
        for (int i = 0; i < n; ++i)
            e.AgregaFichada(
                FichadaDePrueba(QString::number(base + i), QDateTime(QDate(2009, 12, 7), QTime(8, 15 + i, 42)), i % 2));
        Registrador r = RegistradorDePrueba(int(emuladores.size()), puerto, modelo);
        // The adjustment runs on the finished row just before it is stored, so a test can override
        // any default, the port included.
        if (ajusta)
            ajusta(r);
        // Once one insert has failed the flag stays set and the short circuit skips the later
        // inserts, so a later success cannot hide the failure.
        falloAlta = falloAlta || AgregaRegistrador(cfg.DirQuorvikBD, r).hay();
        return e;
    }

    // Takes the position in emuladores, not the clock number: R1 is 0 and R2 is 1. The same holds
    // for Recibio.
    int Quedan(int i)
    {
        return emuladores[i]->Con([](DatosEmulador& d) { return int(d.fichadas.size()); });
    }
    // Tells whether the command reached the clock at all, whatever the clock answered. A test that
    // expects no clear uses this as well as the punch count, since a refused clear would leave the
    // count unchanged too.
    bool Recibio(int i, quint16 orden)
    {
        return emuladores[i]->Con([orden](DatosEmulador& d) { return d.ordenes.contains(orden); });
    }
    // Set-up failures are kept in flags and not asserted where they happen, so a test asks here
    // after adding its clocks and before the run.
    bool Listo() const { return baseCreada && !falloAlta; }

    EscritoresCorrida grabadores; // writers that record what they get
    ControlZk control{reloj};
    // Held by pointer so that the reference AgregaReloj returns stays valid when adding another
    // clock makes the vector grow. Several tests still use the first clock's reference after
    // adding a second.
    std::vector<std::unique_ptr<EmuladorReloj>> emuladores;
    bool baseCreada = false;
    bool falloAlta = false;
};

// The lines of a clock read to its results: n punches of a ByN clock, all of
// them stored and exported.
QStringList Lectura(const QString& reloj, int n)
{
    // Five lines up to the start of the download, three for each punch and three to close: 14
    // lines for two punches. The list stops at the results, so callers append what they expect of
    // the clear and the disconnection.
    QStringList l{F(QStringLiteral("  > Registrador: ") + reloj), F(QStringLiteral(" > Conectando al registrador")),
                  F(QStringLiteral(" > Fin conectando al registrador")),
                  F(QStringLiteral(" >> Evaluando si hay registraciones almacenadas")),
                  F(QStringLiteral(" >> Ciclo de descarga de registraciones"))};
    for (int i = 0; i < n; ++i)
        l << F(QStringLiteral(" >> Se recibe un registro del reloj")) << F(QStringLiteral(" >> Grabacion quorv"))
          << F(QStringLiteral(" >> Grabacion txt"));
    l << F(QStringLiteral(" >> fin ciclo descarga de fichadas"))
      << F(QStringLiteral(" grabando datos de ultima lectura en archivo cfg"))
      << QStringLiteral("    - Resultados: Leidas: %1. VX: 0. Txt: %1. Local: %1").arg(n);
    // One arg call fills each %1 in the results line, so read, text and local counts are all n
    // here, while VX stays at 0 because that destination takes nothing.
    return l;
}

const QString kBorrado = QStringLiteral("    - Borrado de registraciones exitoso");
const QString kDesconectado = F(QStringLiteral(" > Desconectado del registrador"));
const QString kFin = QStringLiteral("    - Fin del proceso. 07/12/2009 20:10:18");

// The lines from a clock's first line to the line before the next clock or the end.
QStringList Bloque(const QStringList& log, const QString& reloj)
{
    // The whole line is matched, so asking for R1 would not find a clock called R10. A clock that
    // was never started gives an empty list, which the inactive clock test relies on.
    const qsizetype i = log.indexOf(F(QStringLiteral("  > Registrador: ") + reloj));
    if (i < 0)
        return {};
    qsizetype j = i + 1;
    // Without a next clock or a closing line the block runs to the end of the log. That is the
    // case when a refused key ends the run early and kFin is never written.
    while (j < log.size() && !log[j].startsWith(F(QStringLiteral("  > Registrador: "))) && log[j] != kFin)
        ++j;
    return log.mid(i, j - i);
}

// What the delete rule logged: the lines between the results and the disconnection.
QStringList TrasResultados(const QStringList& bloque)
{
    // An empty result is a valid expectation, since some outcomes log nothing between these two
    // lines. A block lacking either line therefore gives a marker text instead, so that it cannot
    // pass for such an outcome.
    qsizetype i = 0;
    while (i < bloque.size() && !bloque[i].startsWith(QStringLiteral("    - Resultados: ")))
        ++i;
    // The index is -1 when the clock was never disconnected, which the j < i test below catches
    // together with the wrong order.
    const qsizetype j = bloque.indexOf(kDesconectado);
    if (i >= bloque.size() || j < i)
        return {QStringLiteral("(sin resultados)")};
    return bloque.mid(i + 1, j - i - 1);
}

// Root writes through any file mode. Without the rights to override them, the
// mode of a read-only file holds for the test (this thread only) as for anyone.
class SinDerechosDeRoot
{
public:
    SinDerechosDeRoot()
    {
        // A header with pid 0 means the calling thread, and version 3 of the interface uses two
        // data blocks, hence the arrays of two. If the current rights cannot be read, m_hecho
        // stays false and the destructor changes nothing.
        if (syscall(SYS_capget, &m_cabecera, m_antes) != 0)
            return;
        __user_cap_data_struct sin[2] = {m_antes[0], m_antes[1]};
        // The bits are cleared only in the effective set. They stay in the permitted set, which is
        // what lets the destructor raise them again. All four capabilities have numbers below 32,
        // so the second block is passed on unchanged.
        sin[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER) | (1u << CAP_FSETID));
        m_hecho = syscall(SYS_capset, &m_cabecera, sin) == 0;
    }
    ~SinDerechosDeRoot()
    {
        if (m_hecho)
            syscall(SYS_capset, &m_cabecera, m_antes);
    }
    // A copy would put the rights back when the first of the two is destroyed, while the other
    // still counts on their absence.
    SinDerechosDeRoot(const SinDerechosDeRoot&) = delete;
    SinDerechosDeRoot& operator=(const SinDerechosDeRoot&) = delete;

private:
    __user_cap_header_struct m_cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_antes[2]{};
    bool m_hecho = false;
};

// Whole lines of filler, exactly `tamano` bytes.
QByteArray Relleno(int tamano)
{
    // Lines are 100 bytes, 98 letters and the line end, and the last one takes what is left. For
    // 289935 bytes that is 2899 full lines and one of 35, made of 33 letters and the line end. A
    // remainder of 1 would keep the size but leave a lone carriage return, so callers should pick
    // a size that leaves 0 or at least 2.
    QByteArray r;
    while (r.size() < tamano) {
        const int largo = qMin(100, tamano - int(r.size()));
        r += QByteArray(qMax(largo - 2, 0), 'x') + QByteArray("\r\n").left(largo);
    }
    return r;
}

// No file this process writes may grow past `tope` bytes while this lives: the
// system refuses the rest of a write as it does on a full disk.
class TopeDeArchivo
{
public:
    explicit TopeDeArchivo(rlim_t tope)
    {
        // The old limits are read first because they serve twice: as the base for the new ones and
        // as what the destructor restores.
        getrlimit(RLIMIT_FSIZE, &m_antes);
        m_senal = std::signal(SIGXFSZ, SIG_IGN); // else the system kills the process
        rlimit r = m_antes;
        // Only the soft limit goes down. The hard one stays as it was, so a process without
        // special rights can raise the soft limit again afterwards.
        r.rlim_cur = tope;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~TopeDeArchivo()
    {
        // The reverse order of the constructor: the limit goes back up before the signal gets its
        // old handler, so the low limit is never in force while the signal could end the process.
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_senal);
    }
    TopeDeArchivo(const TopeDeArchivo&) = delete;
    TopeDeArchivo& operator=(const TopeDeArchivo&) = delete;

private:
    rlimit m_antes{};
    void (*m_senal)(int) = nullptr;
};

// Every line after the filler is a whole export line, and the file ends on one.
void SoloLineasEnteras(const QString& ruta, int relleno)
{
    // The checks in here return only from this helper. A failure marks the test as failed, but the
    // calling test goes on with its next line.
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray todo = f.readAll();
    // A text cut in the middle of a line would fail here. The length check of each line comes from
    // the pattern below, which is anchored at both ends and so refuses two lines run together.
    QVERIFY2(todo.endsWith("\r\n"), qPrintable(ruta));
    const QRegularExpression linea(QStringLiteral("^\\d{5} \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d \\d\\d \\d\\d$"));
    QStringList lineas = QString::fromLatin1(todo.mid(relleno)).split(QStringLiteral("\r\n"));
    // Splitting a text that ends in a line end leaves one empty string after it. It is taken off
    // before the loop, where it would not match the pattern. A file holding nothing but filler
    // passes, with no lines to check.
    QCOMPARE(lineas.takeLast(), QString());
    for (const QString& l : lineas)
        QVERIFY2(linea.match(l).hasMatch(), qPrintable(l));
}

// One statement on a database of the test's own, outside the program.
bool Sql(const QString& ruta, const QStringList& sentencias)
{
    // Statements run in order and the first failure skips the rest. A database that does not open
    // returns false without running any of them.
    bool ok = true;
    {
        // The inner block ends the life of the connection handle and the query before
        // removeDatabase is called. Qt requires that no handle or query of a connection is left
        // when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prueba-sql"));
        db.setDatabaseName(ruta);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& s : sentencias)
            if (ok && !q.exec(s)) {
                qWarning("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
                ok = false;
            }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prueba-sql"));
    return ok;
}

} // namespace

// The clocks origin of the collection run, end to end against emulated clocks.
class TstOrigenRegistradores : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row that the slot of the same name ending in _data adds.
    // The tests share no bench: each builds its own Banco, with its own folder, clocks and
    // settings.
    void unRelojDePrincipioAFin();
    void reglaDeBorrado_data();
    void reglaDeBorrado();
    void borradoConElRelojQuieto_data();
    void borradoConElRelojQuieto();
    void archivoReemplazadoDuranteLaCorrida_data();
    void archivoReemplazadoDuranteLaCorrida();
    void cajaTrasSoltarElReloj();
    void discoLlenoDejaSoloLineasEnteras();
    void loQueNoSeGraboQuedaEnElReloj_data();
    void loQueNoSeGraboQuedaEnElReloj();
    void fallosDeConexion_data();
    void fallosDeConexion();
    void corteEnMediaLecturaSigueConElProximo();
    void relojQueRetiene_data();
    void relojQueRetiene();
    void numeroDeMaquinaNoNumerico_data();
    void numeroDeMaquinaNoNumerico();
    void familias_data();
    void familias();
    void archivoDelRelojQueEsLaExportacion();
    void byNConEnrolamientoDeTexto_data();
    void byNConEnrolamientoDeTexto();
    void recorreUnaCopiaDeRegistradores();
    void inactivoNoDejaLineas();
    void sinRelojesQueLeer_data();
    void sinRelojesQueLeer();
};

// The plain good case, with every visible result checked once so that the other tests can look at
// their own point only. Two punches go to the local table, the export and the clock's own file,
// and then the clock is emptied.
void TstOrigenRegistradores::unRelojDePrincipioAFin()
{
    Banco b;
    b.AgregaReloj(2, ModeloByN, [&b](Registrador& r) { r.rel_archivo = b.Ruta(QStringLiteral("Reg-1.vlt")); });
    QVERIFY(b.Listo());
    EjecutaComunicacion(b.dep);

    const QStringList log = b.LineasLog();
    // The first 11 lines are written before the origin of the punches is evaluated and are not
    // compared here. From there to the end the log must match line by line, so an extra line fails
    // as well as a missing one.
    QCOMPARE(log.mid(11), (QStringList{F(QStringLiteral(" > Evaluando origen de fichadas")),
                                       F(QStringLiteral(" >> origen registradores"))} +
                           Lectura(QStringLiteral("R1"), 2) + QStringList{kBorrado, kDesconectado, kFin}));
    // The second field is the minute of the day: 08:15 gives 8 * 60 + 15 = 495 and the next punch
    // 496. The card 1001 becomes 01001 because the bench sets DigitosTarjeta to 5. The last field
    // is the in or out mark, 0 and 1 by turns.
    QCOMPARE(FilasFichadas(b.cfg.DirQuorvikBD),
             (QStringList{QStringLiteral("20091207 495 01001 1 0"), QStringLiteral("20091207 496 01002 1 1")}));
    const QStringList exportadas{QStringLiteral("01001 07/12/2009 08:15 01 20"),
                                 QStringLiteral("01002 07/12/2009 08:16 01 21")};
    QCOMPARE(LineasArchivo(b.cfg.DirTXT), exportadas);
    QCOMPARE(LineasArchivo(b.Ruta(QStringLiteral("Reg-1.vlt"))), exportadas);
    QCOMPARE(b.Quedan(0), 0);

    QCOMPARE(b.cfg.LastDate, QStringLiteral("07/12/2009 20:10:18"));
    QCOMPARE(b.guardados, 2); // after the clock and in the close-down
    QCOMPARE(b.ventana.lblinfo, QStringLiteral("Leidas: 2. VX: 0. Txt: 2. Local: 2"));
    QCOMPARE(b.ventana.lblLastDate,
             QStringLiteral("Ultimo proceso: 07/12/2009 20:10. Reg: R1. Info: Leidas: 2. VX: 0. Txt: 2. Local: 2"));
    // The history is compared whole, so the order of the texts counts: the number of records to
    // download is shown after connecting and before the totals.
    QCOMPARE(b.ventana.historiaLblInfo,
             (QStringList{QStringLiteral("Estableciendo vinculos ..."), QStringLiteral("Archivo de Texto OK..."),
                          QStringLiteral("Leyendo informacion de registradores..."),
                          QStringLiteral("Conectando con registrador: R1 ..."),
                          QStringLiteral("Connexion exitosa, descargando 2 registros ..."),
                          QStringLiteral("Leidas: 2. VX: 0. Txt: 2. Local: 2")}));
    QVERIFY(b.ventana.repintados.contains(QStringLiteral("Conectando con registrador: R1 ...")));
    QVERIFY(b.dialogos.cajas.isEmpty());
}

// Each row states one reason to keep or clear the punches, with the lines that must explain it and
// the count left on the clock. A row that expects kBorrado expects 0 left. An empty list of lines
// means that the log gives no reason at this point, not that the clock was cleared.
void TstOrigenRegistradores::reglaDeBorrado_data()
{
    QTest::addColumn<QString>("destino");    // linked, takes nothing: orvo, q73, vx
    QTest::addColumn<qint16>("bandera");     // its borrar flag
    QTest::addColumn<QString>("texto");      // bien, falla (clock file), inseguro (export never reaches the disk),
                                             // ayer (the clock file's copy of the day before never does),
                                             // leida (a reader keeps the local database from reaching the disk)
    QTest::addColumn<int>("manual");         // -1: no question; 0 answers No, 1 Si
    QTest::addColumn<int>("fichadas");       // on the clock
    QTest::addColumn<int>("llegada");        // a punch arrives: 1 after the count, 2 after the read
    QTest::addColumn<QStringList>("lineas"); // between the results and the disconnection
    QTest::addColumn<int>("quedan");         // on the clock afterwards

    const QString bien = QStringLiteral("bien");
    const QStringList borrado{kBorrado};
    QTest::newRow("todo en orden") << QString() << qint16(0) << bien << -1 << 2 << 0 << borrado << 0;
    // The punch arrives after the count and before the read, so the run counts 2 and reads 3. The
    // clock then keeps all 3, and nothing is logged about it between the results and the
    // disconnection.
    QTest::newRow("leidas distinto de almacenadas")
        << QString() << qint16(0) << bien << -1 << 2 << 1 << QStringList() << 3;
    // With the flag at 1 a linked destination that took nothing blocks the clear; with the flag at
    // 0 in the next row the same destination is ignored and the clock is emptied. The Q73 and VX
    // pairs below follow the same pattern.
    QTest::newRow("borrarORVO sin nada en orvo")
        << QStringLiteral("orvo") << qint16(1) << bien << -1 << 2 << 0
        << QStringList{QStringLiteral(
               "    - No se borraron las registraciones por que no se pudo grabar en la base de ORVO")}
        << 2;
    QTest::newRow("borrarORVO en 0") << QStringLiteral("orvo") << qint16(0) << bien << -1 << 2 << 0 << borrado << 0;
    QTest::newRow("borrarQ73 sin nada en q73")
        << QStringLiteral("q73") << qint16(1) << bien << -1 << 2 << 0
        << QStringList{QStringLiteral(
               "    - No se borraron las registraciones por que no se pudo grabar en la base de Q73")}
        << 2;
    QTest::newRow("borrarQ73 en 0") << QStringLiteral("q73") << qint16(0) << bien << -1 << 2 << 0 << borrado << 0;
    QTest::newRow("borrarVX sin nada en veltra")
        << QStringLiteral("vx") << qint16(1) << bien << -1 << 2 << 0
        << QStringList{QStringLiteral(
               "    - No se borraron las registraciones por que no se pudo grabar en la base de Veltra Control")}
        << 2;
    QTest::newRow("borrarVX en 0") << QStringLiteral("vx") << qint16(0) << bien << -1 << 2 << 0 << borrado << 0;
    // The clock's own file cannot be opened, and that alone keeps both punches on the clock even
    // though the export and the local table took them. The reason is logged once per punch, before
    // the results, so the list of lines here is empty.
    QTest::newRow("falla el archivo del reloj")
        << QString() << qint16(0) << QStringLiteral("falla") << -1 << 2 << 0 << QStringList() << 2;
    QTest::newRow("la exportacion no llega al disco")
        << QString() << qint16(0) << QStringLiteral("inseguro") << -1 << 2 << 0
        << QStringList{QStringLiteral("    - No se borraron las registraciones por que no se pudo asegurar el archivo "
                                      "de texto: 75 Error de acceso a la ruta o el archivo (Invalid argument)")}
        << 2;
    // A read begun before midnight rotates the clock's file under the day before's name.
    QTest::newRow("la copia de ayer no llega al disco")
        << QString() << qint16(0) << QStringLiteral("ayer") << -1 << 2 << 0
        << QStringList{QStringLiteral("    - No se borraron las registraciones por que no se pudo asegurar el archivo "
                                      "de texto: 75 Error de acceso a la ruta o el archivo (Invalid argument)")}
        << 2;
    QTest::newRow("la base local no llega al disco")
        << QString() << qint16(0) << QStringLiteral("leida") << -1 << 2 << 0
        << QStringList{QStringLiteral("    - No se borraron las registraciones por que no se pudo asegurar la base "
                                      "local: -2147467259 La base de datos esta en uso; no se pudo llevar al disco "
                                      "lo grabado.")}
        << 2;
    QTest::newRow("el operador dice No")
        << QString() << qint16(0) << bien << 0 << 2 << 0
        << QStringList{QStringLiteral(
               "    - No se borraron las registraciones por que el operador no confirmo la operacion.")}
        << 2;
    QTest::newRow("el operador dice Si") << QString() << qint16(0) << bien << 1 << 2 << 0 << borrado << 0;
    // With no punch read the question is still asked, and a Yes leads to no clear: the empty list
    // makes the test require that the command was never sent.
    QTest::newRow("nada leido, se pregunta igual")
        << QString() << qint16(0) << bien << 1 << 0 << 0 << QStringList() << 0;
    // Here the punch comes after the read, so 2 were read and 3 are stored. A clear would take the
    // one nobody has read, so all 3 stay and the log gives both numbers.
    QTest::newRow("llega una fichada durante la lectura")
        << QString() << qint16(0) << bien << -1 << 2 << 2
        << QStringList{QStringLiteral("    - No se borraron las registraciones por que el registrador recibio nuevas "
                                      "durante la lectura (leidas: 2, almacenadas: 3)")}
        << 3;
}

void TstOrigenRegistradores::reglaDeBorrado()
{
    QFETCH(QString, destino);
    QFETCH(qint16, bandera);
    QFETCH(QString, texto);
    QFETCH(int, manual);
    QFETCH(int, fichadas);
    QFETCH(int, llegada);
    QFETCH(QStringList, lineas);
    QFETCH(int, quedan);

    Banco b;
    // The destination is linked and its flag set, but no punch can be stored in it, which is the
    // situation the three pairs of rows need.
    if (destino == QLatin1String("orvo")) {
        b.cfg.LinkORVO = 1;
        b.cfg.borrarORVO = bandera;
        b.cfg.DirORVO = b.Ruta(QStringLiteral("orvo"));
        b.cfg.DirINIorvo = b.Ruta(QStringLiteral("orvo/orvo.ini"));
        EscribeArchivo(b.cfg.DirORVO + QStringLiteral("/registra.db"), "px");
        EscribeArchivo(b.cfg.DirINIorvo, "[Orvo]\r\nUltimaLectura=01/01/2009 00:00\r\n");
    } else if (destino == QLatin1String("q73")) {
        b.cfg.LinkQ73 = 1;
        b.cfg.borrarQ73 = bandera;
    } else if (destino == QLatin1String("vx")) {
        b.cfg.LinkVX = 1;
        b.cfg.borrarVX = bandera;
    }
    if (texto == QLatin1String("inseguro"))
        b.cfg.DirTXT = QStringLiteral("/dev/null"); // takes every line, refuses to sync
    // With BorrarManual on, the run waits for an answer, so the scripted one has to be in place
    // before it starts. The value -1 leaves the question off, and then any box fails the test.
    if (manual >= 0) {
        b.cfg.BorrarManual = 1;
        b.dialogos.Responde(manual == 1 ? Dialogos::Respuesta::Si : Dialogos::Respuesta::No);
    }
    EmuladorReloj& e = b.AgregaReloj(fichadas, ModeloByN, [&](Registrador& r) {
        if (texto == QLatin1String("falla"))
            r.rel_archivo = b.Ruta(QStringLiteral("no/hay/carpeta/Reg-1.vlt"));
        if (texto == QLatin1String("ayer")) {
            r.rel_archivo = b.Ruta(QStringLiteral("Reg-1.vlt"));
            // The link stands where the copy of the day before will be, named after the file plus
            // the date before 07/12/2009. Lines written there are accepted, but the request to
            // bring them to disk fails. A failed check inside this lambda leaves only the lambda,
            // not the test.
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), r.rel_archivo + QStringLiteral("-2009.12.06")));
        }
    });
    QVERIFY(b.Listo());
    // Another program reading the file from before the run began, and still at it when the clock is cleared.
    QSqlDatabase lectora;
    std::optional<QSqlQuery> lectura;
    if (texto == QLatin1String("leida")) {
        QVERIFY(FilasFichadas(b.cfg.DirQuorvikBD).isEmpty());
        lectora = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lectora"));
        lectora.setDatabaseName(b.cfg.DirQuorvikBD);
        QVERIFY(lectora.open());
        lectura.emplace(lectora);
        // In SQLite a plain begin takes no lock by itself. The select that follows starts the
        // read, and the open transaction keeps that view of the database until the connection is
        // closed after the run.
        QVERIFY(lectura->exec(QStringLiteral("begin")));
        QVERIFY(lectura->exec(QStringLiteral("select count(*) from fichadas")));
        QVERIFY(lectura->next());
    }
    // The options are taken as a copy, changed and handed back. Without the last call the emulator
    // would go on with its old ones.
    OpcionesEmulador o = e.Opciones();
    o.llegaTrasEstado = llegada == 1;
    o.llegaTrasLectura = llegada == 2;
    o.llegada = FichadaDePrueba(QStringLiteral("4444"), QDateTime(QDate(2009, 12, 7), QTime(20, 10)));
    e.Opciones(o);
    EjecutaComunicacion(b.dep);
    if (lectura) {
        // The query goes first, then the connection is closed and its handle emptied, and only
        // then is the name removed, because Qt wants no user of a connection left at that point.
        lectura.reset();
        lectora.close();
        lectora = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("lectora"));
    }

    const QStringList bloque = Bloque(b.LineasLog(), QStringLiteral("R1"));
    QCOMPARE(TrasResultados(bloque), lineas);
    QCOMPARE(b.Quedan(0), quedan);
    // The command must have been sent exactly when the log reports a clear. This catches a clear
    // that was sent but not reported, and one that was reported but not sent.
    QCOMPARE(b.Recibio(0, ProtocoloZk::CmdBorraFichadas), lineas == QStringList{kBorrado});
    // A punch that arrives after the count is part of the read, so 2 becomes 3. One that arrives
    // after the read is not, so the number stays at 2 although the clock then holds 3.
    const int leidas = fichadas + (llegada == 1 ? 1 : 0);
    QCOMPARE(bloque.filter(QStringLiteral("Resultados: Leidas: %1.").arg(leidas)).size(), 1);
    if (texto == QLatin1String("falla"))
        QCOMPARE(bloque.count(QStringLiteral("    - Error con el archivo de texto de destino.")), fichadas);
    if (manual >= 0) {
        // One question per clock, not one per punch, and it names the number read, not the number
        // counted at the start.
        QCOMPARE(b.dialogos.cajas.size(), 1);
        const DialogosGuion::Caja& c = b.dialogos.cajas[0];
        QCOMPARE(c.texto, QStringLiteral("Se completo la lectura del registrador R1. Fichadas leidas: %1. Desea borrar "
                                         "las registraciones?")
                              .arg(leidas));
        QCOMPARE(c.titulo, QStringLiteral("Confirme"));
        QCOMPARE(c.botones, Dialogos::Botones::SiNo);
        QCOMPARE(c.icono, Dialogos::Icono::Ninguno);
    } else {
        QVERIFY(b.dialogos.cajas.isEmpty());
    }
    // Whatever stays on the clock, everything read reached the local table.
    QCOMPARE(FilasFichadas(b.cfg.DirQuorvikBD).size(), leidas);
}

void TstOrigenRegistradores::borradoConElRelojQuieto_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("lineas"); // between the results and the disconnection
    QTest::addColumn<int>("quedan");         // on the clock afterwards

    QTest::newRow("en orden") << QStringLiteral("en orden") << QStringList{kBorrado} << 0;
    // Made while the answer to the recount is on its way: the clock is still then, so the punch lands after the
    // clear and stays on the clock for the next run.
    QTest::newRow("llega una fichada mientras se retiene el recuento")
        << QStringLiteral("llegada") << QStringList{kBorrado} << 1;
    // The emulator acknowledges the clear and keeps its punches. Only the count after the clear
    // can show it, and it gives the 2 that appear in the line.
    QTest::newRow("el reloj informa el borrado y no borra")
        << QStringLiteral("sin borrar")
        << QStringList{QStringLiteral("    - El registrador informo el borrado pero aun tiene 2 registraciones")} << 2;
    QTest::newRow("falla el recuento")
        << QStringLiteral("recuento")
        << QStringList{QStringLiteral(
               "    - No se borraron las registraciones por que no se pudo volver a contar las del registrador")}
        << 2;
    // A clear that fails outright adds no line here. The count of 2 and the closing commands are
    // what the test checks in this case.
    QTest::newRow("falla el borrado") << QStringLiteral("borrado") << QStringList() << 2;
}

// The clear takes only what was read: the clock is held still from the
// recount to the count after the clear, and enabled again on every way out.
void TstOrigenRegistradores::borradoConElRelojQuieto()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, lineas);
    QFETCH(int, quedan);

    Banco b;
    // The wrapper stands between the run and the real control, so a row can make one call fail
    // before it reaches the clock, while the other calls travel over TCP as usual.
    ControlRelojGrabado grabado(b.control);
    b.ventana.reloj = &grabado;
    int estados = 0;
    // Asked with the text of each call; returning true makes that call fail. The recount is the
    // second LeeEstado, since the first is the count before the read.
    grabado.falla = [&](const QString& llamada) {
        if (llamada.startsWith(QLatin1String("LeeEstado(")))
            ++estados;
        return (caso == QLatin1String("recuento") && llamada.startsWith(QLatin1String("LeeEstado(")) && estados == 2) ||
               (caso == QLatin1String("borrado") && llamada.startsWith(QLatin1String("BorraFichadas(")));
    };
    EmuladorReloj& e = b.AgregaReloj(2);
    QVERIFY(b.Listo());
    OpcionesEmulador o = e.Opciones();
    o.llegaTrasRecuento = caso == QLatin1String("llegada");
    o.llegada = FichadaDePrueba(QStringLiteral("4444"), QDateTime(QDate(2009, 12, 7), QTime(20, 10)));
    o.borraSinBorrar = caso == QLatin1String("sin borrar");
    e.Opciones(o);
    EjecutaComunicacion(b.dep);

    QCOMPARE(TrasResultados(Bloque(b.LineasLog(), QStringLiteral("R1"))), lineas);
    QCOMPARE(b.Quedan(0), quedan);
    // The two punches that were read are gone and the late one is now first, so the clear took
    // just what had been stored elsewhere.
    if (caso == QLatin1String("llegada"))
        QCOMPARE(e.Con([](DatosEmulador& d) { return d.fichadas.value(0).enrolamiento; }), QStringLiteral("4444"));
    // What the clock saw: the read, then the clock still for the recount, the clear and the count after it.
    const QList<quint16> vistas{ProtocoloZk::CmdConecta,      ProtocoloZk::CmdSale,    ProtocoloZk::CmdHabilita,
                                ProtocoloZk::CmdDeshabilita,  ProtocoloZk::CmdTamanos, ProtocoloZk::CmdBorraFichadas,
                                ProtocoloZk::CmdPreparaBuffer};
    QList<quint16> ordenes;
    for (quint16 orden : e.Con([](DatosEmulador& d) { return d.ordenes; }))
        if (vistas.contains(orden))
            ordenes.append(orden);
    // The clock is asked for its sizes twice here although the run calls LeeEstado only once
    // before the recount: the read itself asks again. The final disable belongs to the clear and
    // opens the still period.
    const QList<quint16> lectura{ProtocoloZk::CmdConecta,    ProtocoloZk::CmdTamanos,       ProtocoloZk::CmdDeshabilita,
                                 ProtocoloZk::CmdTamanos,    ProtocoloZk::CmdPreparaBuffer, ProtocoloZk::CmdHabilita,
                                 ProtocoloZk::CmdDeshabilita};
    QCOMPARE(ordenes.mid(0, lectura.size()), lectura);
    // In these three rows the clear is sent, so the sequence is the same: recount, clear, count,
    // enable, exit. In the two failing rows the middle part differs, and only the last two
    // commands are required: the clock enabled and then let go.
    if (caso == QLatin1String("en orden") || caso == QLatin1String("llegada") || caso == QLatin1String("sin borrar"))
        QCOMPARE(ordenes.mid(lectura.size()),
                 (QList<quint16>{ProtocoloZk::CmdTamanos, ProtocoloZk::CmdBorraFichadas, ProtocoloZk::CmdTamanos,
                                 ProtocoloZk::CmdHabilita, ProtocoloZk::CmdSale}));
    else
        QCOMPARE(ordenes.mid(ordenes.size() - 2), (QList<quint16>{ProtocoloZk::CmdHabilita, ProtocoloZk::CmdSale}));
    QVERIFY(e.Con([](DatosEmulador& d) { return d.habilitado; }));
    QCOMPARE(FilasFichadas(b.cfg.DirQuorvikBD).size(), 2);
}

// Both rows replace a file that the run has open, one by moving it away and one by putting another
// on top. The %1 in the export line stands for a path known only once the bench exists, so the
// test fills it in.
void TstOrigenRegistradores::archivoReemplazadoDuranteLaCorrida_data()
{
    QTest::addColumn<QString>("archivo");    // which file another program replaces once the first punch is in it
    QTest::addColumn<QStringList>("lineas"); // between the results and the disconnection

    QTest::newRow("la exportacion, tomada por cambio de nombre")
        << QStringLiteral("exportacion")
        << QStringList{QStringLiteral("    - No se borraron las registraciones por que no se pudo asegurar el archivo "
                                      "de texto: 75 El archivo %1 fue reemplazado durante la corrida: lo grabado quedo "
                                      "en el anterior")};
    QTest::newRow("la base local, por una copia que se le pone encima")
        << QStringLiteral("base local")
        << QStringList{QStringLiteral("    - No se borraron las registraciones por que la base local quorvik.mdb fue "
                                      "reemplazada por otro archivo durante la corrida")};
}

// A file replaced while the run writes it is never taken for the one written:
// the clock keeps its punches, and nothing more of the run goes into the new file.
void TstOrigenRegistradores::archivoReemplazadoDuranteLaCorrida()
{
    QFETCH(QString, archivo);
    QFETCH(QStringList, lineas);

    Banco b;
    b.AgregaReloj(3);
    QVERIFY(b.Listo());
    const QString copia = b.Ruta(QStringLiteral("copia.mdb"));
    // The replacement is made ahead of the run and holds empty tables. Its lack of a row in
    // registradores later tells it apart from the original, which has the row of R1.
    QVERIFY(!CreaBaseLocalVacia(copia));
    const QString tomado = b.Ruta(QStringLiteral("tomado.txt"));
    bool reemplazado = false;
    // The writers call this after each punch, but exchange returns the old value and sets the
    // flag, so the swap happens at the first call only. The flag also shows afterwards that the
    // swap took place at all.
    auto reemplaza = [&] {
        if (std::exchange(reemplazado, true))
            return;
        if (archivo == QLatin1String("exportacion")) {
            // An open file follows its renaming, so what the run writes through its handle goes on
            // into the file now called tomado.txt, while a new empty file takes the old path.
            QVERIFY(QFile::rename(b.cfg.DirTXT, tomado));
            EscribeArchivo(b.cfg.DirTXT, {});
        } else {
            // The system's rename is used because it replaces a file already at the target in one
            // step; QFile::rename refuses when the target exists.
            QVERIFY(::rename(QFile::encodeName(copia).constData(), QFile::encodeName(b.cfg.DirQuorvikBD).constData()) ==
                    0);
        }
    };
    // A copy of the writers is kept before they are replaced, or the wrappers would call
    // themselves. Each wrapper writes first and swaps afterwards, so the first punch is in the old
    // file when the path changes hands.
    const EscritoresCorrida reales = b.dep.escritores;
    b.dep.escritores.local = [&](Fichada& f, EntornoEscritura& e) {
        const qint16 r = reales.local(f, e);
        if (archivo == QLatin1String("base local"))
            reemplaza();
        return r;
    };
    b.dep.escritores.texto = [&](Fichada& f, QString& a, QFile& exportacion, EntornoEscritura& e) {
        const qint16 r = reales.texto(f, a, exportacion, e);
        if (archivo == QLatin1String("exportacion"))
            reemplaza();
        return r;
    };
    EjecutaComunicacion(b.dep);

    QVERIFY(reemplazado);
    if (archivo == QLatin1String("exportacion"))
        lineas[0] = lineas[0].arg(b.cfg.DirTXT);
    QCOMPARE(TrasResultados(Bloque(b.LineasLog(), QStringLiteral("R1"))), lineas);
    QCOMPARE(b.Quedan(0), 3);
    QVERIFY(!b.Recibio(0, ProtocoloZk::CmdBorraFichadas));
    if (archivo == QLatin1String("exportacion")) {
        // All three punches are in the file that was moved away, including the two written after
        // the swap, and the new file at the path stays empty.
        QCOMPARE(LineasArchivo(tomado).size(), 3);
        QVERIFY(LineasArchivo(b.cfg.DirTXT).isEmpty());
        return;
    }
    // The copy now at the path took nothing, and it was never read through the old file's log.
    SueltaBaseLocalEnReposo();
    // For a sound database integrity_check returns a single row that says ok. Each damage found
    // gives a row of its own, so the whole list is compared.
    QStringList sano;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("revision"));
        db.setDatabaseName(b.cfg.DirQuorvikBD);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("pragma integrity_check")));
        while (q.next())
            sano << q.value(0).toString();
        QVERIFY(q.exec(QStringLiteral("select count(*) from fichadas")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // The original has one row here, for R1. Finding none proves that the file being looked at
        // is the copy and that nothing of the original was mixed into it.
        QVERIFY(q.exec(QStringLiteral("select count(*) from registradores")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("revision"));
    QCOMPARE(sano, QStringList{QStringLiteral("ok")});
}

// The local database deleted while punches are stored: the settings' box
// comes once the clock has been let go and the log has said why.
void TstOrigenRegistradores::cajaTrasSoltarElReloj()
{
    // The bench normally only counts the saves of the settings. Here the real save is put in so
    // that it fails against the deleted database and brings up its box.
    Banco b;
    b.AgregaReloj(2);
    QVERIFY(b.Listo());
    b.dep.grabaConfiguracion = [&b](Dialogos& cajas) { return GrabaConfiguracion(b.cfg, b.Carpeta(), cajas); };
    const EscritoresCorrida reales = b.dep.escritores;
    b.dep.escritores.local = [&](Fichada& f, EntornoEscritura& e) {
        const qint16 r = reales.local(f, e);
        // Runs after each punch; from the second one on there may be nothing to delete, and the
        // result is ignored.
        QFile::remove(b.cfg.DirQuorvikBD);
        return r;
    };
    struct Momento
    {
        bool soltado;    // the clock had got its enable and its exit
        QStringList log; // the run log so far
    };
    QList<Momento> momentos;
    // The state is taken at the moment each box comes up. Looking only after the run could not
    // tell whether the clock had been let go before or after the operator was asked to answer.
    b.dialogos.alMostrar = [&](const DialogosGuion::Caja&) {
        momentos.append(
            {b.Recibio(0, ProtocoloZk::CmdSale) && b.emuladores[0]->Con([](DatosEmulador& d) { return d.habilitado; }),
             b.LineasLog()});
    };
    EjecutaComunicacion(b.dep);

    const QString texto = QStringLiteral("-2147467259 No se encuentra el archivo de base de datos.");
    const QString causa = QStringLiteral("    - No se pudo grabar la configuracion en la base local: ") + texto;
    // After the clock, and at the close-down.
    QCOMPARE(b.dialogos.cajas.size(), 2);
    QCOMPARE(momentos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(b.dialogos.cajas[i].texto, texto);
        QVERIFY(momentos[i].soltado);
        // The first box must find the reason in the log once and the second twice, which shows
        // that the line is written before its own box and not after it.
        QCOMPARE(momentos[i].log.count(causa), i + 1);
    }
    QVERIFY(momentos[0].log.contains(kDesconectado));
    QCOMPARE(b.Quedan(0), 2);
}

// A full disk is imitated by a file size limit. The first run has to drop the pieces of line it
// could not finish and keep the punches on the clock; the second, without the limit, must then
// complete both files.
void TstOrigenRegistradores::discoLlenoDejaSoloLineasEnteras()
{
    Banco b;
    b.AgregaReloj(6, ModeloByN, [&b](Registrador& r) { r.rel_archivo = b.Ruta(QStringLiteral("Reg-1.vlt")); });
    QVERIFY(b.Listo());
    // Each line is 30 bytes. Under the limit the clock's file takes its first
    // line and cuts the second; the export takes three and cuts the fourth.
    constexpr int kTope = 290040;
    // Leaves 290040 - 290000 = 40 bytes of room: one line of 30 and 10 bytes of the second.
    constexpr int kRelojPrevio = 290000;
    // Leaves 105 bytes: three lines make 90 and the fourth gets only 15. The two files thus stop
    // at different punches. The limit counts for each file the process writes, not just for these
    // two.
    constexpr int kExportPrevio = kTope - 105;
    EscribeArchivo(b.Ruta(QStringLiteral("Reg-1.vlt")), Relleno(kRelojPrevio));
    EscribeArchivo(b.cfg.DirTXT, Relleno(kExportPrevio));
    {
        // The guard lives in its own block, so the limit is gone before the checks and before the
        // second run.
        TopeDeArchivo tope(kTope);
        EjecutaComunicacion(b.dep);
    }
    SoloLineasEnteras(b.cfg.DirTXT, kExportPrevio);
    SoloLineasEnteras(b.Ruta(QStringLiteral("Reg-1.vlt")), kRelojPrevio);
    // The filler is 290000 / 100 = 2900 lines, and the one above that is the line that fitted
    // whole.
    QCOMPARE(LineasArchivo(b.Ruta(QStringLiteral("Reg-1.vlt"))).size() - kRelojPrevio / 100, 1);
    // Filler lines consist of the letter x, so this start picks out only the exported cards 01001
    // to 01006.
    QCOMPARE(LineasArchivo(b.cfg.DirTXT).filter(QRegularExpression(QStringLiteral("^0100"))).size(), 3);
    QCOMPARE(b.Quedan(0), 6);

    // With room again the next run appends whole lines after whole lines.
    EjecutaComunicacion(b.dep);
    SoloLineasEnteras(b.cfg.DirTXT, kExportPrevio);
    SoloLineasEnteras(b.Ruta(QStringLiteral("Reg-1.vlt")), kRelojPrevio);
    QCOMPARE(b.Quedan(0), 0);
    // Only the presence of each card is required. The second run reads all six punches again, so
    // those that fitted the first time can appear twice.
    for (int i = 0; i < 6; ++i) {
        const QString tarjeta = QStringLiteral("0100%1 ").arg(i + 1);
        QVERIFY(!LineasArchivo(b.cfg.DirTXT).filter(tarjeta).isEmpty());
        QVERIFY(!LineasArchivo(b.Ruta(QStringLiteral("Reg-1.vlt"))).filter(tarjeta).isEmpty());
    }
}

// Here a destination fails while punches are being stored. The local database always counts for
// the clear, while a failure in Q73 counts only when borrarQ73 is 1.
void TstOrigenRegistradores::loQueNoSeGraboQuedaEnElReloj_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<qint16>("borrarQ73");
    QTest::addColumn<int>("fichadas");       // on the clock
    QTest::addColumn<QStringList>("lineas"); // between the results and the disconnection
    QTest::addColumn<int>("quedan");         // on the clock afterwards

    // The number appears twice because in these rows no punch can be stored: 2 of 2, or 1 of 1 for
    // the locked database, which gets a single punch to keep the wait short.
    auto local = [](int n) {
        return QStringList{QStringLiteral("    - No se borraron las registraciones por que no se pudieron grabar %1 "
                                          "de %1 en la base local quorvik.mdb")
                               .arg(n)};
    };
    QTest::newRow("falta la tabla fichadas") << QStringLiteral("sin tabla") << qint16(0) << 2 << local(2) << 2;
    QTest::newRow("base de solo lectura") << QStringLiteral("solo lectura") << qint16(0) << 2 << local(2) << 2;
    // Held by another program past the busy timeout: each punch waits it out once.
    QTest::newRow("base bloqueada") << QStringLiteral("bloqueada") << qint16(0) << 1 << local(1) << 1;
    // One of the two punches is refused. With the flag at 1 that single one keeps both on the
    // clock; with the flag at 0 the next row clears them.
    QTest::newRow("Q73 falla a mitad, borrarQ73 en 1")
        << QStringLiteral("q73 a mitad") << qint16(1) << 2
        << QStringList{QStringLiteral(
               "    - No se borraron las registraciones por que no se pudieron grabar 1 de 2 en la base de Q73")}
        << 2;
    QTest::newRow("Q73 falla a mitad, borrarQ73 en 0")
        << QStringLiteral("q73 a mitad") << qint16(0) << 2 << QStringList{kBorrado} << 0;
    // A punch Q73Win holds already is skipped on purpose, and nothing is missing.
    QTest::newRow("Q73 salta un duplicado, borrarQ73 en 1")
        << QStringLiteral("q73 duplicado") << qint16(1) << 2 << QStringList{kBorrado} << 0;
}

void TstOrigenRegistradores::loQueNoSeGraboQuedaEnElReloj()
{
    QFETCH(QString, caso);
    QFETCH(qint16, borrarQ73);
    QFETCH(int, fichadas);
    QFETCH(QStringList, lineas);
    QFETCH(int, quedan);

    Banco b;
    b.AgregaReloj(fichadas);
    QVERIFY(b.Listo());
    const QString& base = b.cfg.DirQuorvikBD;
    // Created only in the read-only row and ended right after the run. A plain local object would
    // either cover the other rows too or end with its branch, before the run starts.
    std::unique_ptr<SinDerechosDeRoot> sinRoot;
    QSqlDatabase otro;
    if (caso == QLatin1String("sin tabla")) {
        QVERIFY(Sql(base, {QStringLiteral("drop table fichadas")}));
    } else if (caso == QLatin1String("solo lectura")) {
        QVERIFY(QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        // The fixture's set-up left the file open for writing underneath; a
        // program that starts on a read-only file never had it so.
        SueltaBaseLocalEnReposo();
        sinRoot = std::make_unique<SinDerechosDeRoot>();
    } else if (caso == QLatin1String("bloqueada")) {
        otro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro-programa"));
        otro.setDatabaseName(base);
        QVERIFY(otro.open());
        QSqlQuery q(otro);
        // An immediate begin takes SQLite's write lock at once, without having to write anything,
        // and holds it until the connection is closed after the run. Other programs can still
        // read, but not store.
        QVERIFY2(q.exec(QStringLiteral("begin immediate")), qPrintable(q.lastError().text()));
    } else {
        // Only in these rows does Q73 really take punches: the test builds an SQLite file with the
        // two tables and has the bench use it.
        b.cfg.LinkQ73 = 1;
        b.cfg.borrarQ73 = borrarQ73;
        b.cfg.DirQ73 = b.Ruta(QStringLiteral("q73.mdb"));
        b.fabrica.q73Real = true;
        QStringList esquema{
            QStringLiteral("create table emp (empid integer primary key, emptrj integer, empleg text)"),
            QStringLiteral("create table reg (regid integer primary key, regtar integer, reghor integer, "
                           "regfec integer, regrel text, reglec text, regdwn integer, regleg text, regmnl integer)")};
        // The trigger counts the rows before each insert: the first punch finds 0 and goes in, the
        // second finds 1 and is refused. In the other row the table already holds the first punch,
        // card 1001 at minute 495 on 20091207, so that one is a duplicate.
        if (caso == QLatin1String("q73 a mitad"))
            // The product's database takes the first punch and refuses the rest.
            esquema << QStringLiteral("create trigger lleno before insert on reg when (select count(*) from reg) >= 1 "
                                      "begin select raise(abort, 'base llena'); end");
        else
            esquema << QStringLiteral("insert into reg (regtar, reghor, regfec, regrel) values (1001, 495, 20091207, "
                                      "'1')");
        QVERIFY(Sql(b.cfg.DirQ73, esquema));
    }
    EjecutaComunicacion(b.dep);
    // The rights come back and the lock is released before the checks below open the same files.
    sinRoot.reset();
    if (otro.isValid()) {
        otro.close();
        otro = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("otro-programa"));
    }

    const QStringList bloque = Bloque(b.LineasLog(), QStringLiteral("R1"));
    QCOMPARE(TrasResultados(bloque), lineas);
    QCOMPARE(b.Quedan(0), quedan);
    QCOMPARE(b.Recibio(0, ProtocoloZk::CmdBorraFichadas), quedan == 0);
    // Every punch still reached the export file.
    QCOMPARE(LineasArchivo(b.cfg.DirTXT).size(), fichadas);
    // When Q73 is the one that fails, the local table still takes every punch. In the other rows
    // it is the local table that fails, so its count in the results must be 0 while the text count
    // is complete.
    if (caso.startsWith(QLatin1String("q73")))
        QCOMPARE(FilasFichadas(base).size(), fichadas);
    else
        QCOMPARE(bloque.filter(QStringLiteral("Resultados: Leidas: %1. VX: 0. Txt: %1. Local: 0").arg(fichadas)).size(),
                 1);
}

// The second clock shows how far a failure reaches: in most rows R1 is skipped and R2 read as
// usual, but a key that the control refuses ends the whole run.
void TstOrigenRegistradores::fallosDeConexion_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("lineas"); // R1's block
    QTest::addColumn<bool>("sigue");         // R2 is read
    QTest::addColumn<int>("guardados");

    // A failed connection has no results and no disconnection line, so the block is just these
    // four lines, followed by the cause when the control was asked.
    const QStringList conecta{
        F(QStringLiteral("  > Registrador: R1")), F(QStringLiteral(" > Conectando al registrador")),
        F(QStringLiteral(" > Fin conectando al registrador")), QStringLiteral("    - Fallo la conexion.")};
    // When the control was asked, its failure says what to fix.
    auto porque = [&conecta](const QString& causa) {
        return conecta + QStringList{QStringLiteral("    - Causa: ") + causa};
    };
    // The control refuses a key it cannot send; the close-down still saves.
    QTest::newRow("clave rechazada") << QStringLiteral("clave rechazada")
                                     << QStringList{F(QStringLiteral("  > Registrador: R1")),
                                                    F(QStringLiteral("  >> Error al establecer clave de conexion."))}
                                     << false << 1;
    // A key the clock does not take shows when connecting: that clock only.
    QTest::newRow("clave equivocada") << QStringLiteral("clave equivocada")
                                      << porque(QStringLiteral("el reloj rechazo la clave de comunicacion")) << true
                                      << 2;
    QStringList puerto = conecta;
    // Position 2 lies between the line that starts the connection and the one that ends it. The
    // port is converted there, so the control is not asked and no cause follows.
    puerto.insert(2, QStringLiteral("Error: 13. No coinciden los tipos (rel_tcp)"));
    QTest::newRow("puerto no numerico") << QStringLiteral("puerto no numerico") << puerto << true << 2;
    QTest::newRow("nadie escucha") << QStringLiteral("nadie escucha")
                                   << porque(QStringLiteral("conexion rechazada (nadie escucha en ese puerto)")) << true
                                   << 2;
    // A save count of 2 comes from reading R2 and from the close-down. The clock that failed to
    // connect adds none, which is why the count is not 3.
    QTest::newRow("no contesta") << QStringLiteral("no contesta")
                                 << porque(QStringLiteral("tiempo agotado esperando al reloj")) << true << 2;
}

void TstOrigenRegistradores::fallosDeConexion()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, lineas);
    QFETCH(bool, sigue);
    QFETCH(int, guardados);

    Banco b;
    // A bad key or port goes into the stored row, while the clock's own behaviour is set through
    // the emulator's options below. A wrong key needs both sides: 99 in the row against 1234 in
    // the clock.
    EmuladorReloj& e = b.AgregaReloj(2, ModeloByN, [&](Registrador& r) {
        if (caso == QLatin1String("clave rechazada"))
            r.rel_clave = -1;
        else if (caso == QLatin1String("clave equivocada"))
            r.rel_clave = 99;
        else if (caso == QLatin1String("puerto no numerico"))
            r.rel_tcp = QStringLiteral("x43");
        else if (caso == QLatin1String("nadie escucha"))
            r.rel_tcp = QStringLiteral("1");
    });
    OpcionesEmulador o = e.Opciones();
    o.clave = caso == QLatin1String("clave equivocada") ? 1234 : 0;
    o.mudo = caso == QLatin1String("no contesta");
    e.Opciones(o);
    b.AgregaReloj(2);
    QVERIFY(b.Listo());
    EjecutaComunicacion(b.dep);

    const QStringList log = b.LineasLog();
    QCOMPARE(Bloque(log, QStringLiteral("R1")), lineas);
    QCOMPARE(b.Quedan(0), 2);
    QCOMPARE(b.guardados, guardados);
    if (sigue) {
        QCOMPARE(Bloque(log, QStringLiteral("R2")),
                 (Lectura(QStringLiteral("R2"), 2) + QStringList{kBorrado, kDesconectado}));
        QCOMPARE(log.last(), kFin);
        QCOMPARE(b.Quedan(1), 0);
    } else {
        // The run stops at the error: the log ends with R1's last line instead of kFin, and the
        // second clock is not even connected to.
        QCOMPARE(log.last(), lineas.last());
        QVERIFY(!b.Recibio(1, ProtocoloZk::CmdConecta));
        QCOMPARE(b.Quedan(1), 2);
    }
    QVERIFY(!b.ventana.historiaLblInfo.contains(QStringLiteral("Conectando con registrador: R2 ...")) || sigue);
}

// The link drops while the punches are being transferred. None of the partial read may be stored,
// so the results show 0, the three punches stay, and the next clock is read as if nothing had
// happened.
void TstOrigenRegistradores::corteEnMediaLecturaSigueConElProximo()
{
    Banco b;
    EmuladorReloj& e = b.AgregaReloj(3);
    OpcionesEmulador o = e.Opciones();
    o.cortaEnLectura = true;
    e.Opciones(o);
    b.AgregaReloj(2);
    QVERIFY(b.Listo());
    EjecutaComunicacion(b.dep);

    const QStringList log = b.LineasLog();
    QCOMPARE(Bloque(log, QStringLiteral("R1")),
             (QStringList{F(QStringLiteral("  > Registrador: R1")), F(QStringLiteral(" > Conectando al registrador")),
                          F(QStringLiteral(" > Fin conectando al registrador")),
                          F(QStringLiteral(" >> Evaluando si hay registraciones almacenadas")),
                          QStringLiteral("    - No se pudieron leer las fichadas del registrador: lectura de fichadas: "
                                         "enlace cortado"),
                          F(QStringLiteral(" grabando datos de ultima lectura en archivo cfg")),
                          QStringLiteral("    - Resultados: Leidas: 0. VX: 0. Txt: 0. Local: 0"), kDesconectado}));
    QCOMPARE(b.Quedan(0), 3);
    QVERIFY(!b.Recibio(0, ProtocoloZk::CmdBorraFichadas));
    QCOMPARE(Bloque(log, QStringLiteral("R2")),
             (Lectura(QStringLiteral("R2"), 2) + QStringList{kBorrado, kDesconectado}));
    QCOMPARE(b.Quedan(1), 0);
    // Both rows come from R2; a punch kept from the broken read would raise the number.
    QCOMPARE(FilasFichadas(b.cfg.DirQuorvikBD).size(), 2);
}

// Each row makes R1 answer in a way that keeps the line busy without giving a usable answer. When
// the held command is 0 the connection itself fails; with a single command the run gets as far as
// that command.
void TstOrigenRegistradores::relojQueRetiene_data()
{
    QTest::addColumn<int>("goteoMs");
    QTest::addColumn<int>("viejasMs");
    QTest::addColumn<bool>("otraSesion");
    QTest::addColumn<quint16>("orden");         // the command whose answers are held; 0: all
    QTest::addColumn<QStringList>("comienzos"); // R1's lines that say why, by their start, in order

    const QString causa = QStringLiteral("    - Causa: tiempo agotado esperando al reloj");
    const QString lectura =
        QStringLiteral("    - No se pudieron leer las fichadas del registrador: lectura de fichadas: tiempo agotado "
                       "esperando al reloj");
    // Ends at the open bracket because measured values follow. The test compares only how lines
    // begin, so those values may change from run to run.
    const QString lento = QStringLiteral(": la respuesta llegaba demasiado lenta (");
    const QString viejas = QStringLiteral("; el reloj respondio ");
    const QString sesion = QStringLiteral("; el reloj respondio 1 vez con otra sesion");
    const quint16 lee = ProtocoloZk::CmdPreparaBuffer;
    // One byte every 2 s: each byte comes well within the wait of one answer.
    QTest::newRow("gotea todo") << 2000 << 0 << false << quint16(0) << QStringList{causa + lento};
    QTest::newRow("gotea la lectura") << 2000 << 0 << false << lee << QStringList{lectura + lento};
    QTest::newRow("numeros viejos siempre") << 0 << 300 << false << quint16(0) << QStringList{causa + viejas};
    QTest::newRow("numeros viejos en la lectura") << 0 << 300 << false << lee << QStringList{lectura + viejas};
    // Two lines are expected: the count fails first, and the read that is tried anyway fails too,
    // because it asks for the same sizes itself.
    QTest::newRow("otra sesion en el estado")
        << 0 << 0 << true << quint16(ProtocoloZk::CmdTamanos)
        << QStringList{QStringLiteral("    - No se pudo leer la cantidad de fichadas del registrador: estado: tiempo "
                                      "agotado esperando al reloj") +
                           sesion,
                       QStringLiteral("    - No se pudieron leer las fichadas del registrador: estado: tiempo agotado "
                                      "esperando al reloj") +
                           sesion};
    QTest::newRow("otra sesion en la lectura") << 0 << 0 << true << lee << QStringList{lectura + sesion};
}

// A clock that answers too slowly, or with answers that are not ours, costs
// the run a bounded wait: it is left as it was, the log says why, and the
// next clock is read.
void TstOrigenRegistradores::relojQueRetiene()
{
    QFETCH(int, goteoMs);
    QFETCH(int, viejasMs);
    QFETCH(bool, otraSesion);
    QFETCH(quint16, orden);
    QFETCH(QStringList, comienzos);

    Banco b;
    b.cfg.ActualizarFechaHora = 1;
    EmuladorReloj& e = b.AgregaReloj(2);
    b.AgregaReloj(2);
    QVERIFY(b.Listo());
    // Only the first clock gets the bad behaviour. The second keeps its default options and shows
    // that the run recovers.
    OpcionesEmulador o = e.Opciones();
    o.goteoMs = goteoMs;
    o.viejasMs = viejasMs;
    o.otraSesion = otraSesion;
    o.ordenFalla = orden;
    e.Opciones(o);
    QElapsedTimer reloj;
    reloj.start();
    EjecutaComunicacion(b.dep);
    // Only against a hang: with the 3 s wait each clock costs a few waits.
    QVERIFY2(reloj.elapsed() < 60000, qPrintable(QString::number(reloj.elapsed())));

    const QStringList log = b.LineasLog();
    const QStringList bloque = Bloque(log, QStringLiteral("R1"));
    // The position only moves forward, and past each line found, so the expected starts must
    // appear in the given order and on different lines. Other lines may stand between them.
    qsizetype desde = 0;
    for (const QString& comienzo : comienzos) {
        while (desde < bloque.size() && !bloque[desde].startsWith(comienzo))
            ++desde;
        QVERIFY2(desde < bloque.size(), qPrintable(comienzo + QStringLiteral("\n") + bloque.join(QLatin1Char('\n'))));
        ++desde;
    }
    QVERIFY(!bloque.contains(kBorrado));
    QVERIFY(!b.Recibio(0, ProtocoloZk::CmdBorraFichadas));
    QCOMPARE(b.Quedan(0), 2);
    // The block is compared only as far as the clear. This test turns the time setting on, so R2
    // has further lines after it, which are not the point here.
    QCOMPARE(Bloque(log, QStringLiteral("R2")).mid(0, Lectura(QStringLiteral("R2"), 2).size() + 1),
             Lectura(QStringLiteral("R2"), 2) + QStringList{kBorrado});
    QCOMPARE(b.Quedan(1), 0);
    QCOMPARE(log.last(), kFin);
}

// A machine number that is not a number has a different weight by kind of link. Over the network
// the punches are still read, and only the clear and the time setting fail. On a serial link the
// number is already needed to connect.
void TstOrigenRegistradores::numeroDeMaquinaNoNumerico_data()
{
    QTest::addColumn<qint16>("tipo"); // 1 network, 0 serial
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QStringList>("lineas"); // R1's block
    QTest::addColumn<bool>("horaFijada");

    const QString tipos = QStringLiteral("Error: 13. No coinciden los tipos (rel_numero)");
    const QString hora = F(QStringLiteral(" > Actualizacion fecha y hora"));
    // Read as machine 1, yet neither cleared nor set.
    QTest::newRow("red") << qint16(1) << QStringLiteral("A1")
                         << Lectura(QStringLiteral("R1"), 2) +
                                QStringList{tipos, hora, tipos,
                                            QStringLiteral("    - No se pudo actualizar fecha y hora"), kDesconectado}
                         << false;
    QTest::newRow("serie") << qint16(0) << QStringLiteral("A1")
                           << QStringList{F(QStringLiteral("  > Registrador: R1")),
                                          F(QStringLiteral(" > Conectando al registrador")), tipos,
                                          F(QStringLiteral(" > Fin conectando al registrador")),
                                          QStringLiteral("    - Fallo la conexion.")}
                           << false;
    QTest::newRow("red, numero valido")
        << qint16(1) << QStringLiteral("1")
        << Lectura(QStringLiteral("R1"), 2) +
               QStringList{kBorrado, hora,
                           QStringLiteral("    - Fecha y hora actualizada correctamente en el regsitrador"),
                           kDesconectado}
        << true;
}

void TstOrigenRegistradores::numeroDeMaquinaNoNumerico()
{
    QFETCH(qint16, tipo);
    QFETCH(QString, numero);
    QFETCH(QStringList, lineas);
    QFETCH(bool, horaFijada);

    Banco b;
    b.cfg.ActualizarFechaHora = 1;
    EmuladorReloj& e = b.AgregaReloj(2, ModeloByN, [&](Registrador& r) {
        r.rel_tipo_comunicacion = tipo;
        r.rel_numero = numero;
    });
    QVERIFY(b.Listo());
    EjecutaComunicacion(b.dep);

    QCOMPARE(Bloque(b.LineasLog(), QStringLiteral("R1")), lineas);
    quint32 esperada = 0;
    // The expected value is packed from the bench's own time with the protocol's coding, so it can
    // be compared with what the clock received. A clock whose time was never set holds 0.
    QVERIFY(CodificaHora(b.reloj.Ahora(), esperada));
    QCOMPARE(e.Con([](DatosEmulador& d) { return d.horaFijada; }), horaFijada ? esperada : 0u);
    const bool leido = tipo == 1;
    // Only the valid number over the network leads to a clear. In the first row the punches are
    // read and stored but stay on the clock; in the serial row they were never read.
    QCOMPARE(b.Quedan(0), leido && numero == QLatin1String("1") ? 0 : 2);
    // The clock number goes on to the writers as it is in the table.
    if (leido)
        QCOMPARE(FilasFichadas(b.cfg.DirQuorvikBD).value(0), QStringLiteral("20091207 495 01001 %1 0").arg(numero));
}

// The two families differ in the wording of the log, in whether seconds are kept, and in how the
// card is read: ByN gives it as a number, so 0042 becomes 42, while Color keeps the text. A model
// number that is not known, such as 7, is handled as Color.
void TstOrigenRegistradores::familias_data()
{
    QTest::addColumn<qint16>("modelo");
    QTest::addColumn<qint16>("linkTXT");
    QTest::addColumn<QStringList>("ciclo");
    QTest::addColumn<QString>("fechaHora");
    QTest::addColumn<QString>("tarjeta");

    const QString byn = QStringLiteral("07/12/2009 08:15:42");
    const QString color = QStringLiteral("07/12/2009 08:15:00"); // these clocks' seconds are never taken
    auto ciclo = [](bool esByN, bool txt) {
        QStringList l;
        l << F(esByN ? QStringLiteral(" >> Ciclo de descarga de registraciones")
                     : QStringLiteral(" >> ciclo descarga de fichadas"))
          << F(esByN ? QStringLiteral(" >> Se recibe un registro del reloj")
                     : QStringLiteral(" >> se recibe una fichada"))
          << F(esByN ? QStringLiteral(" >> Grabacion quorv") : QStringLiteral(" >> Grabacion en quorv"));
        // ByN logs the text step even when no text is linked; Color logs it only when it is. The
        // rows without text exist to hold this difference.
        if (esByN)
            l << F(QStringLiteral(" >> Grabacion txt"));
        else if (txt)
            l << F(QStringLiteral(" >> Grabacion en txt"));
        l << F(esByN ? QStringLiteral(" >> Grabacion Veltra control")
                     : QStringLiteral(" >> Grabacion en veltra control"))
          << F(QStringLiteral(" >> fin ciclo descarga de fichadas"));
        return l;
    };
    QTest::newRow("ByN con texto") << ModeloByN << qint16(1) << ciclo(true, true) << byn << QStringLiteral("42");
    QTest::newRow("ByN sin texto") << ModeloByN << qint16(0) << ciclo(true, false) << byn << QStringLiteral("42");
    QTest::newRow("Color con texto") << ModeloColor << qint16(1) << ciclo(false, true) << color
                                     << QStringLiteral("0042");
    QTest::newRow("Color sin texto") << ModeloColor << qint16(0) << ciclo(false, false) << color
                                     << QStringLiteral("0042");
    QTest::newRow("modelo desconocido es Color")
        << qint16(7) << qint16(1) << ciclo(false, true) << color << QStringLiteral("0042");
}

void TstOrigenRegistradores::familias()
{
    QFETCH(qint16, modelo);
    QFETCH(qint16, linkTXT);
    QFETCH(QStringList, ciclo);
    QFETCH(QString, fechaHora);
    QFETCH(QString, tarjeta);

    Banco b;
    // The writers that record are needed here because the test looks at the fields of the punch as
    // handed over, before a real writer could pad or shorten them.
    b.dep.escritores = b.grabadores;
    b.cfg.DigitosTarjeta = 0; // the card as the clock gave it
    b.cfg.LinkTXT = linkTXT;
    // VX is linked to bring out its step in the log. Q73 is linked as well, yet the expected cycle
    // has no line for it, and the comparison below allows none in between.
    b.cfg.LinkVX = 1;
    b.cfg.LinkQ73 = 1;
    EmuladorReloj& e = b.AgregaReloj(0, modelo);
    e.AgregaFichada(FichadaDePrueba(QStringLiteral("0042"), QDateTime(QDate(2009, 12, 7), QTime(8, 15, 42)), 1));
    QVERIFY(b.Listo());
    EjecutaComunicacion(b.dep);

    const QStringList bloque = Bloque(b.LineasLog(), QStringLiteral("R1"));
    const qsizetype i = bloque.indexOf(F(QStringLiteral(" >> Evaluando si hay registraciones almacenadas")));
    QVERIFY(i >= 0);
    QCOMPARE(bloque.mid(i + 1, ciclo.size()), ciclo);
    const QList<Fichada> locales = b.Entregadas(QStringLiteral("local"));
    QCOMPARE(locales.size(), 1);
    QCOMPARE(locales[0].fechaHora, fechaHora);
    QCOMPARE(locales[0].hora, QStringLiteral("08:15"));
    QCOMPARE(locales[0].tarjeta, tarjeta);
    QCOMPARE(locales[0].registrador, QStringLiteral("1"));
    QCOMPARE(locales[0].evento, QStringLiteral("1"));
    // The link value doubles as the expected count: 1 hands the single punch to the text writer, 0
    // hands it nothing, whatever the log says about the step.
    QCOMPARE(b.Entregadas(QStringLiteral("texto")).size(), int(linkTXT));
}

// When the clock's own file and the export are the same file, writing both would put each punch
// there twice. The two spellings of the path must be seen as one file, so two punches give two
// lines.
void TstOrigenRegistradores::archivoDelRelojQueEsLaExportacion()
{
    Banco b;
    // The same file by another spelling of its path.
    b.AgregaReloj(2, ModeloByN, [&b](Registrador& r) { r.rel_archivo = b.Ruta(QStringLiteral("./fichadas.txt")); });
    QVERIFY(b.Listo());
    EjecutaComunicacion(b.dep);

    QCOMPARE(LineasArchivo(b.cfg.DirTXT), (QStringList{QStringLiteral("01001 07/12/2009 08:15 01 20"),
                                                       QStringLiteral("01002 07/12/2009 08:16 01 21")}));
    const QStringList bloque = Bloque(b.LineasLog(), QStringLiteral("R1"));
    // The notice is given once for the clock and not once per punch: two punches were read and the
    // count is 1.
    QCOMPARE(bloque.count(QStringLiteral("    - El archivo del registrador es el archivo de texto de salida: cada "
                                         "fichada se graba en el una sola vez.")),
             1);
    QCOMPARE(TrasResultados(bloque), QStringList{kBorrado});
    QCOMPARE(b.Quedan(0), 0);
}

// Enrolments a ByN clock cannot give as a number: a letter at either end, and digits only but too
// large for 32 bits. The letter at the end matters because a lenient conversion would take 12A for
// 12.
void TstOrigenRegistradores::byNConEnrolamientoDeTexto_data()
{
    QTest::addColumn<QString>("enrolamiento");
    QTest::newRow("letra delante") << QStringLiteral("A12");
    QTest::newRow("letra detras") << QStringLiteral("12A");
    QTest::newRow("fuera de 32 bits") << QStringLiteral("99999999999");
}

void TstOrigenRegistradores::byNConEnrolamientoDeTexto()
{
    QFETCH(QString, enrolamiento);
    Banco b;
    EmuladorReloj& e = b.AgregaReloj(0, ModeloByN);
    // The bad enrolment sits between two good ones, which shows where the read stops: 1001 is
    // stored, while 1003, though valid, is not reached. All three stay on the clock.
    for (const QString& t : {QStringLiteral("1001"), enrolamiento, QStringLiteral("1003")})
        e.AgregaFichada(FichadaDePrueba(t, QDateTime(QDate(2009, 12, 7), QTime(8, 15, 42))));
    QVERIFY(b.Listo());
    EjecutaComunicacion(b.dep);

    const QStringList bloque = Bloque(b.LineasLog(), QStringLiteral("R1"));
    const QString linea = QStringLiteral("    - No se borraron las registraciones por que el registrador tiene "
                                         "enrolamientos que no son numeros (El enrolamiento \"%1\" no es un numero). "
                                         "Verifique el modelo del registrador: ByN lee solo numeros.")
                              .arg(enrolamiento);
    QCOMPARE(bloque.count(linea), 1);
    QCOMPARE(b.Quedan(0), 3);
    QVERIFY(!b.Recibio(0, ProtocoloZk::CmdBorraFichadas));
    // The text never became a card: only the punch before it went anywhere.
    QCOMPARE(FilasFichadas(b.cfg.DirQuorvikBD), QStringList{QStringLiteral("20091207 495 01001 1 0")});
    QCOMPARE(LineasArchivo(b.cfg.DirTXT), QStringList{QStringLiteral("01001 07/12/2009 08:15 01 20")});
}

// The run must work on its own copy of the clock rows. The table is changed while the first clock
// is being read, and the second must still be read under its old name and port.
void TstOrigenRegistradores::recorreUnaCopiaDeRegistradores()
{
    Banco b;
    b.AgregaReloj(1);
    b.AgregaReloj(1);
    QVERIFY(b.Listo());
    // The clock window reloads the table while the first download pumps events.
    bool recargada = false;
    // A timer of 0 ms fires only when events are processed, which first happens inside the run.
    // The change therefore falls after the run has begun and not before it.
    QTimer::singleShot(0, [&recargada, &b] {
        Registrador& r = b.registradores[2];
        r.rel_descripcion = QStringLiteral("otro");
        r.rel_tcp = QStringLiteral("1");
        recargada = true;
    });
    EjecutaComunicacion(b.dep);

    // Without this check the test would also pass if the timer had never fired and nothing had
    // changed during the run.
    QVERIFY(recargada);
    const QStringList log = b.LineasLog();
    QCOMPARE(Bloque(log, QStringLiteral("R2")),
             (Lectura(QStringLiteral("R2"), 1) + QStringList{kBorrado, kDesconectado}));
    QCOMPARE(b.Quedan(1), 0);
    // The labels end on the last clock read.
    QVERIFY(b.ventana.lblLastDate.contains(QStringLiteral(". Reg: R2. ")));
}

// A clock marked inactive is passed over without a trace: no line in the log, no connection, and
// its punches untouched. The active one after it is read as usual.
void TstOrigenRegistradores::inactivoNoDejaLineas()
{
    Banco b;
    b.AgregaReloj(2, ModeloByN, [](Registrador& r) { r.rel_activo = 0; });
    b.AgregaReloj(1);
    QVERIFY(b.Listo());
    EjecutaComunicacion(b.dep);

    const QStringList log = b.LineasLog();
    QVERIFY(Bloque(log, QStringLiteral("R1")).isEmpty());
    QVERIFY(log.filter(QStringLiteral("R1")).isEmpty());
    QVERIFY(!b.Recibio(0, ProtocoloZk::CmdConecta));
    QCOMPARE(b.Quedan(0), 2);
    // The two extra lines are the clear and the disconnection, which Lectura leaves out.
    QCOMPARE(Bloque(log, QStringLiteral("R2")).size(), Lectura(QStringLiteral("R2"), 1).size() + 2);
}

// An empty table and a table that cannot be read both leave no clock to read, but each needs its
// own message, and only the failed load also brings a box and a wait.
void TstOrigenRegistradores::sinRelojesQueLeer_data()
{
    QTest::addColumn<bool>("baseRota");
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("lblinfo");
    QTest::newRow("tabla vacia") << false << QStringLiteral("    - No hay registradores para leer.")
                                 << QStringLiteral("No hay registradores para leer. Verifique.");
    QTest::newRow("la carga falla")
        << true
        << QStringLiteral(
               "    - No se pudo leer la informacion de los registradores. Verifique el archivo registradores.dat")
        << QStringLiteral("No se pudo leer la informacion de los registradores. Verifique.");
}

void TstOrigenRegistradores::sinRelojesQueLeer()
{
    QFETCH(bool, baseRota);
    QFETCH(QString, linea);
    QFETCH(QString, lblinfo);

    Banco b;
    // The path is moved to a file that does not exist after the bench created the real one, so the
    // load fails and does not find an empty table.
    if (baseRota)
        b.cfg.DirQuorvikBD = b.Ruta(QStringLiteral("no-esta.mdb"));
    EjecutaComunicacion(b.dep);

    const QStringList log = b.LineasLog();
    // The reason is the last line of the log: with no clock to read, the run writes no kFin.
    QCOMPARE(log.mid(11), (QStringList{F(QStringLiteral(" > Evaluando origen de fichadas")),
                                       F(QStringLiteral(" >> origen registradores")), linea}));
    QCOMPARE(b.ventana.lblinfo, lblinfo);
    QCOMPARE(b.esperas, baseRota ? QList<qint16>{1} : QList<qint16>{});
    QCOMPARE(b.dialogos.cajas.size(), baseRota ? 1 : 0);
    QCOMPARE(b.guardados, 1); // the close-down
}

// Starts a core application only, so the tests need no display, while timers and sockets still
// have an event loop to work with. The include after it is needed because the class with Q_OBJECT
// is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstOrigenRegistradores)
#include "tst_origenregistradores.moc"
