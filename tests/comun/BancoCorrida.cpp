#include "BancoCorrida.h"

#include "comun/Formatos.h"
#include "corrida/ContextoCorrida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

BancoCorrida::BancoCorrida()
    : reloj(QDateTime(QDate(2009, 12, 7), QTime(20, 10, 18))),
      dep{cfg, dir.path(), ventana, dialogos, reloj, fabrica, registradores, {}, {}, {}, QStringLiteral("Quorvik"), {}}
{
    cfg.Automatico = 1;
    cfg.LastLogId = QStringLiteral("44000");
    cfg.DirQuorvikBD = Ruta(QStringLiteral("quorvik.mdb"));
    auto anota = [this](const char* destino, Fichada& f, const QString& archivo) {
        entregas.append({QLatin1String(destino), f, archivo});
        return respuesta;
    };
    dep.escritores.local = [anota](Fichada& f, EntornoEscritura&) { return anota("local", f, QString()); };
    dep.escritores.texto = [anota](Fichada& f, QString& archivo, QFile&, EntornoEscritura&) {
        return anota("texto", f, archivo);
    };
    dep.escritores.orvo = [anota](Fichada& f, ConexionOrvo&, qint16, EntornoEscritura&) {
        return anota("orvo", f, QString());
    };
    dep.escritores.veltra = [anota](Fichada& f, SesionVeltra&, EntornoEscritura&) {
        return anota("veltra", f, QString());
    };
    dep.escritores.q73 = [anota](Fichada& f, QSqlDatabase&, EntornoEscritura&) { return anota("q73", f, QString()); };
    dep.grabaConfiguracion = [this](Dialogos&) {
        ++guardados;
        ventana.sucesos.append(QStringLiteral("guarda"));
        return falloGuardado;
    };
    dep.espera = [this](qint16 s) {
        esperas.append(s);
        ventana.sucesos.append(QStringLiteral("espera:%1").arg(s));
    };
}

QStringList BancoCorrida::LineasLog() const
{
    QFile f(RutaLog());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas = Formatos::De1252(f.readAll()).split(QStringLiteral("\r\n"));
    // The final CR LF leaves an empty piece after the split, which is dropped; an empty log gives
    // an empty list.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

QList<Fichada> BancoCorrida::Entregadas(const QString& destino) const
{
    QList<Fichada> r;
    for (const Entrega& e : entregas)
        if (e.destino == destino)
            r.append(e.f);
    return r;
}

std::unique_ptr<ContextoCorrida> BancoCorrida::Contexto()
{
    auto ctx = std::make_unique<ContextoCorrida>(dep);
    ctx->log.Abre(RutaLog(), false);
    return ctx;
}

void EscribeArchivo(const QString& ruta, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    // A failed open writes nothing and goes unreported.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

DependenciasCorrida BancoCorrida::ConFabrica(FabricaConexiones& otra)
{
    return {cfg,
            dep.carpetaPrograma,
            ventana,
            dialogos,
            reloj,
            otra,
            registradores,
            dep.escritores,
            dep.grabaConfiguracion,
            dep.espera,
            dep.NombreDSN,
            dep.detencion};
}
