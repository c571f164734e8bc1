/*
 * Checks that one program at most works on a folder, through a lock file taken with flock. Some
 * tests call TomaInstanciaUnica directly with scripted dialogs; others start the built program as
 * separate processes against an emulated clock and then count what was exported, stored and left
 * in the clock. The tests about other accounts need root, because they act as "nobody" or give a
 * file away. Each test gets a new folder and emulator from init, so no lock or punch carries over.
 */
#include "DialogosGuion.h"
#include "EmuladorReloj.h"
#include "ProgramaEnCarpeta.h"
#include "RegistradoresPrueba.h"
#include "comun/BaseLocal.h"
#include "configuracion/Configuracion.h"
#include "configuracion/InstanciaUnica.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace RegistrosZk;

// The real program, copied into a folder of its own, reading an emulated clock:
// only one program may run on a folder, and a killed one never keeps the next out.
class TstInstanciaUnica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unaPorCarpeta();
    void dosALaVezEntreganUnaVez();
    void cerrojoDeUnoMatadoNoImpideElSiguiente();
    void otraCuentaNoAbreElCerrojo();
    void cerrojoDeVersionAnteriorSeReemplaza();
    void enlaceEnLugarDelCerrojo();
    void cerrojoDeOtraCuenta();

private:
    // Punches loaded into the emulator by init; a single complete run must deliver exactly this
    // many.
    static constexpr int kFichadas = 5;

    void Arranca(QProcess& p);
    // Whether some program holds the folder's lock, asked the way the program asks.
    bool CerrojoTomado() const;
    // Punches still held by the emulated clock: kFichadas while no run has collected them, 0 once
    // one has finished.
    int Quedan()
    {
        return m_emulador->Con([](DatosEmulador& d) { return int(d.fichadas.size()); });
    }
    void CompruebaUnaVez();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EmuladorReloj> m_emulador;
    QString m_programa;
};

void TstInstanciaUnica::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_emulador = std::make_unique<EmuladorReloj>();
    // Each punch has its own card, 1001 to 1005, and its own minute, 8:15 to 8:19, so a repeated
    // line in the results can only be a punch delivered twice.
    for (int i = 0; i < kFichadas; ++i)
        m_emulador->AgregaFichada(
            FichadaDePrueba(QString::number(1001 + i), QDateTime(QDate(2009, 12, 7), QTime(8, 15 + i, 42)), i % 2));
    const quint16 puerto = m_emulador->EscuchaTcp();
    QVERIFY(puerto != 0);
    // One automatic run, 15 seconds after start, then the program closes.
    m_programa = ProgramaEnCarpeta::Prepara(m_dir->path(), QStringLiteral(QUORVIK_EXE), puerto);
    QVERIFY(!m_programa.isEmpty());
}

void TstInstanciaUnica::cleanup()
{
    m_emulador.reset();
    m_dir.reset();
}

void TstInstanciaUnica::Arranca(QProcess& p)
{
    ProgramaEnCarpeta::Arranca(p, m_programa, m_dir->path());
}

bool TstInstanciaUnica::CerrojoTomado() const
{
    const QByteArray ruta = QFile::encodeName(m_dir->filePath(InstanciaUnica::NombreArchivo()));
    // Opened without O_CREAT: a folder with no lock file counts as free, and asking does not
    // create one.
    const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // flock belongs to the open file, not to the process, so this new descriptor also conflicts
    // with a lock held by this same test. LOCK_NB makes it answer at once; if the lock was free,
    // the close below gives it back.
    const bool tomado = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return tomado;
}

void TstInstanciaUnica::CompruebaUnaVez()
{
    const QStringList exportadas = LineasArchivo(m_dir->filePath(QStringLiteral("fichadas.txt")));
    const QStringList locales = FilasFichadas(m_dir->filePath(QStringLiteral("quorvik.mdb")));
    QCOMPARE(exportadas.size(), kFichadas);
    // The size shows that nothing is missing or extra, and the set shows that no line is repeated;
    // four punches with one doubled would pass the size check alone.
    QCOMPARE(QSet<QString>(exportadas.begin(), exportadas.end()).size(), kFichadas);
    QCOMPARE(locales.size(), kFichadas);
    QCOMPARE(QSet<QString>(locales.begin(), locales.end()).size(), kFichadas);
    QCOMPARE(Quedan(), 0);
}

void TstInstanciaUnica::unaPorCarpeta()
{
    DialogosGuion dialogos;
    auto primera = TomaInstanciaUnica(m_dir->path(), dialogos);
    QVERIFY(primera);
    QVERIFY(dialogos.cajas.isEmpty());
    QVERIFY(!TomaInstanciaUnica(m_dir->path(), dialogos));
    QCOMPARE(dialogos.cajas.size(), 1);
    QVERIFY2(dialogos.cajas[0].texto.startsWith(QStringLiteral("El programa ya se esta ejecutando en la carpeta ")),
             qPrintable(dialogos.cajas[0].texto));
    QCOMPARE(dialogos.cajas[0].icono, Dialogos::Icono::Advertencia);
    // Destroying the returned object releases the lock; the next call succeeds in the same folder
    // and the box count stays at 1.
    primera.reset();
    QVERIFY(TomaInstanciaUnica(m_dir->path(), dialogos));
    QCOMPARE(dialogos.cajas.size(), 1);

    // A folder where no lock can be made says why, and refuses too.
    QVERIFY(!TomaInstanciaUnica(m_dir->filePath(QStringLiteral("no/existe")), dialogos));
    QCOMPARE(dialogos.cajas.size(), 2);
    QVERIFY(dialogos.cajas[1].texto.contains(QStringLiteral("Error: 76 ")));
}

void TstInstanciaUnica::dosALaVezEntreganUnaVez()
{
    // Slow answers keep a run going for seconds, so two programs that both
    // ran would both be in the middle of one.
    OpcionesEmulador o = m_emulador->Opciones();
    o.demoraMs = 200;
    m_emulador->Opciones(o);
    QProcess a, b;
    Arranca(a);
    Arranca(b);
    QVERIFY(a.waitForStarted());
    QVERIFY(b.waitForStarted());
    // The one that runs closes after its run; the other waits at its box.
    const bool termino =
        QTest::qWaitFor([&] { return a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning; }, 120000);
    QVERIFY2(termino, "ninguno llego a terminar su corrida");
    // Whichever process has ended is the one that ran. If both had ended, b would be taken as the
    // refused one and the Running check below would fail.
    QProcess& corrio = a.state() == QProcess::NotRunning ? a : b;
    QProcess& rechazado = &corrio == &a ? b : a;
    QCOMPARE(corrio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(corrio.exitCode(), 0);
    QVERIFY(rechazado.state() == QProcess::Running);
    // The refused program stays at its box with nobody to answer it, so it has to be killed before
    // the results are read.
    rechazado.kill();
    rechazado.waitForFinished();

    CompruebaUnaVez();
    QFile log(m_dir->filePath(QStringLiteral("quorvik.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // One start line in the log shows that the refused program never began a run, not merely that
    // it delivered nothing.
    QCOMPARE(log.readAll().count("= Comienza proceso"), 1);
}

void TstInstanciaUnica::cerrojoDeUnoMatadoNoImpideElSiguiente()
{
    QProcess muerto;
    Arranca(muerto);
    QVERIFY(muerto.waitForStarted());
    // The kill must come after the lock is taken but before the automatic run, 15 seconds after
    // start; the later count of kFichadas confirms that nothing had been collected.
    QVERIFY(QTest::qWaitFor([&] { return CerrojoTomado(); }, 30000));
    muerto.kill(); // SIGKILL: nothing of the program runs after it
    muerto.waitForFinished();
    QCOMPARE(muerto.exitStatus(), QProcess::CrashExit);
    // The file outlives the killed process while the kernel drops its flock, so the file's
    // presence alone must not be read as a running program.
    QVERIFY(QFile::exists(m_dir->filePath(InstanciaUnica::NombreArchivo())));
    QCOMPARE(Quedan(), kFichadas);

    QProcess siguiente;
    Arranca(siguiente);
    QVERIFY(siguiente.waitForStarted());
    QVERIFY2(QTest::qWaitFor([&] { return siguiente.state() == QProcess::NotRunning; }, 120000),
             "el siguiente no llego a terminar su corrida");
    QCOMPARE(siguiente.exitStatus(), QProcess::NormalExit);
    QCOMPARE(siguiente.exitCode(), 0);
    CompruebaUnaVez();
}

namespace {

// A process of the account "nobody" that opens the file read-only, as any
// account can open what others may read, and takes a shared lock on it when
// told. It answers each step with one byte: 'a' opened, 'n' not opened,
// 't' took the lock, 'l' found it taken.
class OtraCuenta
{
public:
    explicit OtraCuenta(const QString& ruta)
    {
        // Two one-way pipes: orders go to the child through pedidos, and its one-byte answers come
        // back through respuestas.
        int pedidos[2];
        int respuestas[2];
        if (::pipe2(pedidos, O_CLOEXEC) != 0 || ::pipe2(respuestas, O_CLOEXEC) != 0)
            return;
        // Looked up before the fork, as is the encoded name, so the child only has to use the
        // results.
        const passwd* nadie = ::getpwnam("nobody");
        const QByteArray nombre = QFile::encodeName(ruta);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pedidos[1]);
            ::close(respuestas[0]);
            // The order matters: groups first and the user last, because after setuid the process
            // no longer has the right to change its groups. On failure the child ends without
            // answering, and Respuesta returns 0.
            if (nadie == nullptr || ::setgroups(0, nullptr) != 0 || ::setgid(nadie->pw_gid) != 0 ||
                ::setuid(nadie->pw_uid) != 0)
                ::_exit(2);
            // Opened once and kept. The descriptor goes on pointing at this same file even if
            // another one later takes its name, which cerrojoDeVersionAnteriorSeReemplaza relies
            // on.
            const int fd = ::open(nombre.constData(), O_RDONLY);
            char c = fd >= 0 ? 'a' : 'n';
            ::write(respuestas[1], &c, 1);
            // Ends when the parent closes its end of the pipe. That requires the child to have
            // closed its own copy of the write end; otherwise read would never report the end.
            while (::read(pedidos[0], &c, 1) == 1) {
                // A file that could not be opened also answers 'l'. A lock that is taken is kept
                // until the child exits.
                c = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? 't' : 'l';
                ::write(respuestas[1], &c, 1);
            }
            ::_exit(0);
        }
        ::close(pedidos[0]);
        ::close(respuestas[1]);
        m_pedidos = pedidos[1];
        m_respuestas = respuestas[0];
    }
    // The pipes are closed before waiting: the close is what ends the child's loop, and the other
    // order would wait forever.
    ~OtraCuenta()
    {
        ::close(m_pedidos);
        ::close(m_respuestas);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    // Blocks until the child answers; returns 0 if it ended without writing.
    char Respuesta()
    {
        char c = 0;
        return ::read(m_respuestas, &c, 1) == 1 ? c : 0;
    }
    char TomaElCerrojo()
    {
        const char c = 'c';
        return ::write(m_pedidos, &c, 1) == 1 ? Respuesta() : 0;
    }

private:
    pid_t m_pid = -1;
    int m_pedidos = -1;
    int m_respuestas = -1;
};

} // namespace

void TstInstanciaUnica::otraCuentaNoAbreElCerrojo()
{
    if (::geteuid() != 0)
        QSKIP("otra cuenta solo se puede simular como root");
    // The folder is open to everyone: only the lock's own mode keeps others out.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    const QString ruta = m_dir->filePath(InstanciaUnica::NombreArchivo());
    DialogosGuion dialogos;
    // The returned object is dropped at once, so this leaves the lock file in place but unlocked,
    // ready for the other account to try.
    QVERIFY(TomaInstanciaUnica(m_dir->path(), dialogos));

    OtraCuenta otra(ruta);
    const char abrio = otra.Respuesta();
    const char tomo = otra.TomaElCerrojo();
    // Taken again while the other account's process is still alive, so a lock held by it would
    // make this fail.
    QVERIFY(TomaInstanciaUnica(m_dir->path(), dialogos));
    QVERIFY(dialogos.cajas.isEmpty());
    QCOMPARE(abrio, 'n');
    QCOMPARE(tomo, 'l');
    QCOMPARE(ModoDe(ruta), mode_t(0600));
}

void TstInstanciaUnica::cerrojoDeVersionAnteriorSeReemplaza()
{
    if (::geteuid() != 0)
        QSKIP("otra cuenta solo se puede simular como root");
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    const QString ruta = m_dir->filePath(InstanciaUnica::NombreArchivo());
    // An older version left the lock readable by all, and another account opened it.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    // The mode given to open is reduced by the umask; fchmod makes it exactly 0644, so "nobody"
    // can open the file.
    QVERIFY(::fchmod(fd, 0644) == 0);
    ::close(fd);
    OtraCuenta otra(ruta);
    QCOMPARE(otra.Respuesta(), 'a');

    DialogosGuion dialogos;
    {
        auto primera = TomaInstanciaUnica(m_dir->path(), dialogos);
        QVERIFY(primera);
        QCOMPARE(ModoDe(ruta), mode_t(0600));
        // CerrojoTomado opens the file that now has the name, so this shows that the lock is on
        // the replacement and not on the old one.
        QVERIFY(CerrojoTomado());
        QVERIFY(!TomaInstanciaUnica(m_dir->path(), dialogos));
        QCOMPARE(dialogos.cajas.size(), 1);
    }
    // What it opened then is no longer the lock: holding it stops nobody.
    QCOMPARE(otra.TomaElCerrojo(), 't');
    QVERIFY(TomaInstanciaUnica(m_dir->path(), dialogos));
    QCOMPARE(dialogos.cajas.size(), 1);
    // The replacement leaves no other file beginning with quorvik.lck behind.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("quorvik.lck*")}, QDir::Files | QDir::Hidden),
             QStringList{InstanciaUnica::NombreArchivo()});
}

void TstInstanciaUnica::enlaceEnLugarDelCerrojo()
{
    const QString ruta = m_dir->filePath(InstanciaUnica::NombreArchivo());
    const QString otro = m_dir->filePath(QStringLiteral("otro.dat"));
    // The first pass has a link that points to nothing, the second one to a real file. The program
    // must neither create the missing target nor touch the existing one.
    for (const bool existe : {false, true}) {
        QFile::remove(ruta);
        QFile::remove(otro);
        if (existe) {
            QFile f(otro);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("de otro programa");
            f.close();
            // Owner read and write plus read for others is mode 0604, which differs from the 0600
            // of a lock, so a changed mode on the target would show.
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        }
        QVERIFY(QFile::link(otro, ruta));
        DialogosGuion dialogos;
        QVERIFY(!TomaInstanciaUnica(m_dir->path(), dialogos));
        QCOMPARE(dialogos.cajas.size(), 1);
        QVERIFY2(dialogos.cajas[0].texto.contains(QStringLiteral("quorvik.lck es un enlace simbolico")),
                 qPrintable(dialogos.cajas[0].texto));
        QCOMPARE(dialogos.cajas[0].icono, Dialogos::Icono::Critico);
        QVERIFY(QFileInfo(ruta).isSymLink());
        QCOMPARE(QFile::exists(otro), existe);
        if (existe)
            QCOMPARE(ModoDe(otro), mode_t(0604));
    }
}

void TstInstanciaUnica::cerrojoDeOtraCuenta()
{
    if (::geteuid() != 0)
        QSKIP("un archivo de otra cuenta solo se puede hacer como root");
    const QString ruta = m_dir->filePath(InstanciaUnica::NombreArchivo());
    // Root can open this file whoever owns it, so the refusal has to come from checking the owner,
    // not from a failed open.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    const passwd* nadie = ::getpwnam("nobody");
    QVERIFY(nadie);
    QVERIFY(::chown(QFile::encodeName(ruta).constData(), nadie->pw_uid, nadie->pw_gid) == 0);
    DialogosGuion dialogos;
    QVERIFY(!TomaInstanciaUnica(m_dir->path(), dialogos));
    QCOMPARE(dialogos.cajas.size(), 1);
    QVERIFY2(dialogos.cajas[0].texto.contains(QStringLiteral("quorvik.lck no es un archivo de esta cuenta")),
             qPrintable(dialogos.cajas[0].texto));
    QVERIFY(!CerrojoTomado());
}

QTEST_GUILESS_MAIN(TstInstanciaUnica)
#include "tst_instanciaunica.moc"
