/*
 * Builds a folder in which the real program can run by itself, then launches it. Prepara copies
 * the executable, creates the database with one clock, sets the start time and saves the settings;
 * a failure at any step gives an empty path. Arranca must be given the same folder, because both
 * derive the settings location from it.
 */
#include "ProgramaEnCarpeta.h"

#include "DialogosGuion.h"
#include "RegistradoresPrueba.h"
#include "comun/BaseLocal.h"
#include "configuracion/Configuracion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>

namespace ProgramaEnCarpeta {

QString Prepara(const QString& carpeta, const QString& ejecutable, quint16 puerto, const QString& inicio)
{
    const QDir dir(carpeta);
    const QString programa = dir.filePath(QStringLiteral("quorvik"));
    // QFile::copy does not overwrite, so a folder already holding a "quorvik" fails here.
    if (!QFile::copy(ejecutable, programa))
        return {};
    Configuracion cfg = ConfiguracionPredeterminada();
    cfg.DirQuorvikBD = dir.filePath(QStringLiteral("quorvik.mdb"));
    if (CreaBaseLocalVacia(cfg.DirQuorvikBD) || AgregaRegistrador(cfg.DirQuorvikBD, RegistradorDePrueba(1, puerto)))
        return {};
    {
        // The start time lives in the database's row, not in the settings file.
        ConexionLocal c(cfg.DirQuorvikBD);
        if (c.Abre())
            return {};
        QSqlQuery q(c.Db());
        q.prepare(QStringLiteral("update cfgcomunicacion set com_inicio = ?"));
        q.addBindValue(inicio);
        if (!q.exec())
            return {};
    }
    // The program has its database to itself: nothing of this process stays open on it.
    SueltaBaseLocalEnReposo();
    cfg.Origen = 0;
    cfg.Automatico = 1;
    cfg.BorrarManual = 0;
    cfg.CerrarAlEjecutar = 1;
    cfg.InicioComunicacion = QStringLiteral("00:00:00");
    cfg.LinkTXT = 1;
    cfg.DirTXT = dir.filePath(QStringLiteral("fichadas.txt"));
    cfg.DigitosTarjeta = 5;
    DialogosGuion dialogos;
    // Changes this process's own environment, and it stays changed after returning. Arranca gives
    // the child the same value.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    // A box shown while saving counts as a failure too, even if the call itself reports none.
    if (GrabaConfiguracion(cfg, carpeta, dialogos) || !dialogos.cajas.isEmpty())
        return {};
    return programa;
}

void Arranca(QProcess& p, const QString& programa, const QString& carpeta)
{
    const QDir dir(carpeta);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // The runtime folder has to belong to its user alone, mode 0700, as the XDG rules ask.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::tempPath());
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // Returns without waiting; the caller follows the process through `p`.
    p.start(programa, {});
}

} // namespace ProgramaEnCarpeta
