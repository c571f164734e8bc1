// A clock to point the program at: listens on 127.0.0.1 (TCP and UDP) and,
// with --serie, on a pseudo-terminal whose path it prints.
#include "EmuladorReloj.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Fills the emulator before it starts listening, so the first client already finds the users and
// punches, and then stays in the event loop.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Reloj emulado para probar Quorvik"));
    p.addHelpOption();
    const QCommandLineOption puerto(QStringLiteral("puerto"), QStringLiteral("Puerto TCP y UDP."), QStringLiteral("n"),
                                    QStringLiteral("4370"));
    const QCommandLineOption clave(QStringLiteral("clave"), QStringLiteral("Clave de comunicacion."),
                                   QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption fichadas(QStringLiteral("fichadas"), QStringLiteral("Fichadas guardadas."),
                                      QStringLiteral("n"), QStringLiteral("20"));
    const QCommandLineOption usuarios(QStringLiteral("usuarios"), QStringLiteral("Usuarios guardados."),
                                      QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption tamFichada(QStringLiteral("tam-fichada"), QStringLiteral("8, 16 o 40."),
                                        QStringLiteral("n"), QStringLiteral("40"));
    const QCommandLineOption tamUsuario(QStringLiteral("tam-usuario"), QStringLiteral("28 o 72."), QStringLiteral("n"),
                                        QStringLiteral("72"));
    const QCommandLineOption troceado(QStringLiteral("troceado"), QStringLiteral("Respuestas por trozos."));
    const QCommandLineOption separadas(QStringLiteral("separadas"), QStringLiteral("Una trama por escritura."));
    const QCommandLineOption serie(QStringLiteral("serie"), QStringLiteral("Abrir tambien un pseudo-terminal."));
    p.addOptions({puerto, clave, fichadas, usuarios, tamFichada, tamUsuario, troceado, separadas, serie});
    // Handles --help and unknown options by ending the process, so what follows sees only known
    // names. The values are still plain text.
    p.process(app);

    EmuladorReloj emulador;
    OpcionesEmulador o;
    // Text that is not a number converts to 0, which for the key means that no authentication is
    // asked for.
    o.clave = p.value(clave).toUInt();
    o.tamanoFichada = p.value(tamFichada).toInt();
    o.tamanoUsuario = p.value(tamUsuario).toInt();
    o.troceado = p.isSet(troceado);
    o.tramasSeparadas = p.isSet(separadas);
    o.estricto = false; // answer clients whose checksums are off, as real clocks do
    emulador.Opciones(o);
    // Users are numbered from 1, with the same number as uid and as enrolment text: the third is
    // "Usuario 3" with card 100003. A count of zero or less adds none.
    for (int i = 1; i <= p.value(usuarios).toInt(); ++i) {
        RegistrosZk::UsuarioZk u;
        u.uid = quint16(i);
        u.enrolamiento = QString::number(i);
        u.nombre = QStringLiteral("Usuario %1").arg(i);
        u.tarjeta = quint32(100000 + i);
        emulador.AgregaUsuario(u);
    }
    emulador.AgregaFichadas(p.value(fichadas).toInt());

    QTextStream salida(stdout);
    const quint16 escuchado = emulador.EscuchaRed(quint16(p.value(puerto).toUInt()));
    // Zero is the failure value. The message goes to stderr, leaving stdout for the addresses.
    if (escuchado == 0) {
        QTextStream(stderr) << "no se pudo escuchar en el puerto " << p.value(puerto) << Qt::endl;
        return 1;
    }
    // The port printed is the one returned by the emulator. Qt::endl flushes, so a script reading
    // through a pipe gets the line before exec blocks.
    salida << "reloj emulado en 127.0.0.1:" << escuchado << " (TCP y UDP)" << Qt::endl;
    if (p.isSet(serie))
        salida << "puerto serie: " << emulador.AbreSerie() << Qt::endl;
    return app.exec();
}
