#pragma once

#include "comun/BaseLocal.h"
#include "comun/ConexionSql.h"
#include "corrida/LogArchivo.h"
#include "destinos/DestinoVeltra.h"
#include "destinos/EntornoEscritura.h"

#include <QFile>
#include <QString>
#include <QtGlobal>
#include <memory>

struct DependenciasCorrida;
struct Configuracion;
class VentanaCorrida;
class ConexionOrvo;
class DialogosEnEspera;

// The state of one collection run, from its opening to its end. The origins work
// on it and hand it back to the run's close-down.
struct ContextoCorrida
{
    explicit ContextoCorrida(DependenciasCorrida& dep);
    // Whatever is still open is closed without further use.
    ~ContextoCorrida();
    ContextoCorrida(const ContextoCorrida&) = delete;
    ContextoCorrida& operator=(const ContextoCorrida&) = delete;

    DependenciasCorrida& dep;
    Configuracion& cfg;
    VentanaCorrida& ventana;

    // The local database is the file the run's first store opened.
    BaseLocalDeLaCorrida baseLocal;
    LogArchivo log;
    QFile exportacion;
    std::shared_ptr<::ConexionOrvo> ConexionOrvo;
    VeltraDeLaCorrida ConexionVX;
    ConexionSql ConexionQ73;
    EntornoEscritura entorno;

    bool HayDestino = false;
    // The destination connection attempted last ("ORVO" or "Q73"); never cleared.
    QString DestinoError;
    // 32-bit, all of them: a clock can hold more punches than 16 bits count.
    qint32 Leidas = 0;
    qint32 CuentaTexto = 0;
    qint32 CuentaOrvo = 0;
    qint32 CuentaVX = 0;
    qint32 CuentaQ73 = 0;
    qint32 CuentaLocal = 0;
    // Punches a destination failed to take, duplicates it skipped not counted;
    // restarted with the counters above.
    qint32 FallosLocal = 0;
    qint32 FallosTexto = 0;
    qint32 FallosOrvo = 0;
    qint32 FallosVX = 0;
    qint32 FallosQ73 = 0;
    bool PuedeBorrar = false;
    // Set by the failure handler when the run must stop: the close-down is skipped.
    bool Detenida = false;

    // The stop signal the program took, empty while none came.
    QString Detencion() const;
    // A step's announcement in lblinfo, painted at once while the run holds the window.
    void Anuncia(const QString& texto);
    // Leidas, the counters and the failures back to zero, before each clock or file.
    void CuentasEnCero();
    void CierraExportacion();
    void CierraConexiones();
    // Saves the settings; a box the save raises waits in `cajas`, and the
    // line that gives its cause is logged at once. Nothing to do when the run
    // has no way to save.
    Fallo GrabaConfiguracion(DialogosEnEspera& cajas);
};
