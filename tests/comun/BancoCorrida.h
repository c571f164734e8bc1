#pragma once

#include "DialogosGuion.h"
#include "FabricaGuion.h"
#include "VentanaGrabadora.h"
#include "comun/FuenteTiempo.h"
#include "configuracion/Configuracion.h"
#include "corrida/DependenciasCorrida.h"
#include "destinos/Fichada.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

struct ContextoCorrida;

// Everything a run needs, on a temporary program folder, with writers that
// record each punch they get and answer as the test says.
class BancoCorrida
{
public:
    BancoCorrida();

    QTemporaryDir dir;
    Configuracion cfg;
    VentanaGrabadora ventana;
    DialogosGuion dialogos;
    RelojFijo reloj;
    FabricaGuion fabrica;

    struct Entrega
    {
        QString destino; // local, texto, orvo, veltra, q73
        Fichada f;
        QString archivoReloj;
    };
    QList<Entrega> entregas;
    qint16 respuesta = -1; // what every recording writer answers
    int guardados = 0;
    Fallo falloGuardado;
    QList<qint16> esperas;
    TablaRegistradores registradores;

    DependenciasCorrida dep;

    QString Carpeta() const { return dir.path(); }
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }
    QString RutaLog() const { return Ruta(QStringLiteral("quorvik.log")); }
    // The run log as lines, without their CR LF.
    QStringList LineasLog() const;
    QList<Fichada> Entregadas(const QString& destino) const;

    // A context as the run's opening leaves it: the log open for appending.
    std::unique_ptr<ContextoCorrida> Contexto();
    // The bench's dependencies with another connection factory, the real one say.
    DependenciasCorrida ConFabrica(FabricaConexiones& otra);
};

// Writes a file of raw bytes, making its folder.
void EscribeArchivo(const QString& ruta, const QByteArray& bytes);
