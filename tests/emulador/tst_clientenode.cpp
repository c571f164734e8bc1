/*
 * Runs a third-party Node client against the emulator and checks what it read. The test first
 * makes sure that the pinned package is installed with the expected integrity, then fills an
 * emulator with known users and punches, starts the script as a child process and compares the
 * JSON it prints. It needs node and npm, and network access when the package has to be installed.
 */
#include "EmuladorReloj.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// An independent client of the protocol, from the npm registry, reads the
// emulator: it speaks the protocol as others do, not only as we do.
class TstClienteNode : public QObject
{
    Q_OBJECT

private slots:
    void leeUsuariosYFichadas();
};

namespace {

const QString Paquete = QStringLiteral("node-zklib@1.3.0");
// The registry's integrity of the reviewed 1.3.0 tarball: anything else is not run.
const QString Integridad =
    QStringLiteral("sha512-eqsg2oMKx/Jsju3PQzCennW94NUNw3YsUbXidzOzNWWOwnW/dXePIXIjhmMBpZ3QSLiltEn7Z0Gi0htZQBWBAw==");

// Reads the lock file npm leaves inside node_modules, which records what is installed there. A
// missing file, another version or absent entries all give an empty string, which never equals the
// pinned value.
QString IntegridadInstalada(const QString& carpeta)
{
    QFile f(carpeta + QStringLiteral("/node_modules/.package-lock.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject paquetes =
        QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("packages")).toObject();
    const QJsonObject zk = paquetes.value(QStringLiteral("node_modules/node-zklib")).toObject();
    return zk.value(QStringLiteral("version")).toString() == QStringLiteral("1.3.0")
               ? zk.value(QStringLiteral("integrity")).toString()
               : QString();
}

} // namespace

void TstClienteNode::leeUsuariosYFichadas()
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (node.isEmpty() || npm.isEmpty())
        QFAIL("hacen falta node y npm (scripts/quorvik.sh los instala)");
    const QString carpeta = QStringLiteral(QUORVIK_NPM_DIR);
    // A folder that already has the right package is reused, so later runs skip npm.
    if (IntegridadInstalada(carpeta) != Integridad) {
        QProcess instala;
        instala.setProcessChannelMode(QProcess::MergedChannels);
        instala.start(npm, {QStringLiteral("install"), QStringLiteral("--no-save"), QStringLiteral("--prefix"), carpeta,
                            Paquete});
        QVERIFY(instala.waitForFinished(300000));
        QVERIFY2(instala.exitCode() == 0, instala.readAll().constData());
    }
    // Checked again after installing, since npm may succeed and still bring other contents. The
    // script that loads the package starts only past this point.
    QCOMPARE(IntegridadInstalada(carpeta), Integridad);

    EmuladorReloj emulador;
    OpcionesEmulador o;
    o.troceado = true;
    // It takes one frame per socket read, so the frames go apart.
    o.tramasSeparadas = true;
    // It computes its checksum before it bumps the reply number, so its frames
    // fail the check; real clocks answer them all the same.
    o.estricto = false;
    emulador.Opciones(o);
    // Enrolment numbers start at 301 and so differ from the uids, which start at 1; a client that
    // mixed up the two would fail the checks below.
    for (int i = 1; i <= 5; ++i) {
        RegistrosZk::UsuarioZk u;
        u.uid = quint16(i);
        u.enrolamiento = QString::number(300 + i);
        u.nombre = QStringLiteral("Persona %1").arg(i);
        u.tarjeta = quint32(90000 + i);
        emulador.AgregaUsuario(u);
    }
    emulador.AgregaFichadas(2000); // 80 kB: two chunks
    const quint16 puerto = emulador.EscuchaTcp();
    QVERIFY(puerto != 0);

    QProcess cliente;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The package lives outside the script's own folder, so node has to be told where to look for
    // it.
    entorno.insert(QStringLiteral("NODE_PATH"), carpeta + QStringLiteral("/node_modules"));
    cliente.setProcessEnvironment(entorno);
    cliente.start(node, {QStringLiteral(QUORVIK_EMULADOR_DIR "/lee_con_node.js"), QStringLiteral("127.0.0.1"),
                         QString::number(puerto)});
    // Blocks this thread for up to two minutes; the emulator can answer meanwhile because its
    // listeners run in a thread of their own.
    QVERIFY(cliente.waitForFinished(120000));
    const QByteArray salida = cliente.readAllStandardOutput().trimmed();
    QVERIFY2(cliente.exitCode() == 0, cliente.readAllStandardError().constData());
    // Only the last line is parsed, so anything printed before it is ignored. With a single line,
    // lastIndexOf gives -1 and the text is taken from 0.
    const QJsonObject r = QJsonDocument::fromJson(salida.mid(salida.lastIndexOf('\n') + 1)).object();

    const QJsonArray usuarios = r.value(QStringLiteral("usuarios")).toArray();
    QCOMPARE(usuarios.size(), 5);
    // Index 2 is the user made with i = 3: 300 + 3, "Persona 3" and 90000 + 3.
    QCOMPARE(usuarios[2].toObject().value(QStringLiteral("id")).toString(), QStringLiteral("303"));
    QCOMPARE(usuarios[2].toObject().value(QStringLiteral("nombre")).toString(), QStringLiteral("Persona 3"));
    QCOMPARE(usuarios[2].toObject().value(QStringLiteral("tarjeta")).toInt(), 90003);

    const QJsonArray fichadas = r.value(QStringLiteral("fichadas")).toArray();
    QCOMPARE(fichadas.size(), 2000);
    QCOMPARE(fichadas[0].toObject().value(QStringLiteral("id")).toString(), QStringLiteral("301"));
    QCOMPARE(fichadas[0].toObject().value(QStringLiteral("hora")).toString(), QStringLiteral("2024-3-1-8-0"));
    // The 2000th punch, 1999 minutes later.
    QCOMPARE(fichadas[1999].toObject().value(QStringLiteral("id")).toString(), QStringLiteral("305"));
    // 1999 minutes are 33 hours and 19 minutes, which from 8:00 on March 1 lead to 17:19 on March
    // 2. The parts are printed without leading zeros.
    QCOMPARE(fichadas[1999].toObject().value(QStringLiteral("hora")).toString(), QStringLiteral("2024-3-2-17-19"));
}

QTEST_GUILESS_MAIN(TstClienteNode)
#include "tst_clientenode.moc"
