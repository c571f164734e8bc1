#pragma once

#include <QString>
#include <QtGlobal>

// The settings that steer collection, delivery and administration. Members are
// named after their keys in Quorvik.dat; the last three live only in the
// cfgcomunicacion row. Flags hold 0 or 1, "integer" keys are 16-bit.
struct Configuracion
{
    qint16 Automatico = 0;
    qint32 Frecuencia = 0;
    QString LastDate;
    QString LastUser;
    QString LastLogId;
    qint16 CerrarAlEjecutar = 0;
    qint16 BorrarManual = 0;
    qint16 ActualizarFechaHora = 0;
    qint16 MinutosDuplicado = 0;
    qint16 DigitosTarjeta = 0;
    qint16 FormatoFecha = 0;
    QString ArchivoPen;
    QString DirQuorvikBD;
    qint16 Origen = 0;
    double Transaccion = 0.0;
    qint16 EventoFijo = 0;
    qint16 LinkORVO = 0;
    QString DirORVO;
    QString DirINIorvo;
    qint16 CompatibleORVO116 = 0;
    qint16 debugORVO = 0;
    qint16 borrarORVO = 0;
    qint16 LinkQ73 = 0;
    QString DirQ73;
    qint16 borrarQ73 = 0;
    qint16 LinkTXT = 0;
    QString DirTXT;
    qint16 formatoTXT = 0;
    qint16 LinkVX = 0;
    QString DirVX;
    QString DirFBVX;
    QString DriverODBC;
    QString AliasODBC;
    qint16 debugVX = 0;
    qint16 borrarVX = 0;
    qint16 tipoBDVX = 0;
    QString userBD;
    QString claveBD; // the clear password; only the file holds it protected

    // Only in the cfgcomunicacion row.
    qint16 FrecuenciaTipo = 0;
    QString InicioComunicacion;
    QString FinComunicacion;
};
