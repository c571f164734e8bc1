#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

class Dialogos;
class VentanaInicio;
struct EstadoInicio;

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

    // Passwords the file holds sealed by another account or computer, as they
    // stand there. They load as empty, and the save writes them back unchanged
    // while their password stays empty: a copied program folder must not lose
    // them. AliasODBCIlegibles goes by Pwd part of AliasODBC, "" where it opened.
    QString claveBDIlegible;
    QStringList AliasODBCIlegibles;

    // Only in the cfgcomunicacion row.
    qint16 FrecuenciaTipo = 0;
    QString InicioComunicacion;
    QString FinComunicacion;
};

// The Veltra Control password that a new Quorvik.dat carries (written sealed).
inline constexpr char ClaveBDPredeterminada[] = "quillbark";

// Whether the password that the Veltra Control connection of cfg's flavour
// takes is one of those sealed by another account or computer.
bool ClaveVeltraIlegible(const Configuracion& cfg, const QString& txtODBC);

// What the operator is told then, in the status label and the run log.
QString AvisoClaveIlegible();

// The settings as a new Quorvik.dat holds them.
Configuracion ConfiguracionPredeterminada();

// Path of Quorvik.dat in a program folder.
QString RutaArchivoConfiguracion(const QString& carpetaPrograma);

// Writes Quorvik.dat with the defaults, replacing any file of that name.
Fallo CreaConfiguracion(const QString& carpetaPrograma);

// Loads Quorvik.dat and then the cfgcomunicacion row. A failure returned here is
// one that ends start-up: a malformed file (shown first in a box naming the file,
// the line and the reason), or a chosen database that cannot be opened either.
// The row's own failures are shown in a box and not returned.
Fallo LeeConfiguracion(EstadoInicio& estado, Dialogos& dialogos, VentanaInicio& ventana);

// A line of Quorvik.dat: its number from 1 and the item read from it.
struct LineaConfiguracion
{
    int numero = 0;
    QString texto;
};

// The file half of the load: Quorvik.dat into the settings. On a failure of a
// line, `donde` gets that line.
Fallo LeeArchivoConfiguracion(const QString& ruta, Configuracion& cfg, LineaConfiguracion* donde = nullptr);

// Writes Quorvik.dat (the old file stays whole if the write fails) and then
// updates the cfgcomunicacion row. Returns only a failure of the file; a failure
// of the update has been shown in its own box.
Fallo GrabaConfiguracion(Configuracion& cfg, const QString& carpetaPrograma, Dialogos& dialogos);

// The limits a save checks before it writes anything, each on what the
// operator typed.

// The card digits of their box: a number of at least 3, rounded half to even
// into 16 bits. Nothing for a text that is no such number.
std::optional<qint16> DigitosTarjetaValidos(const QString& texto);

// Whether the frequency box holds a number; how large it may be is checked as
// it is typed.
bool FrecuenciaValida(const QString& texto);

// Whether the duplicate minutes may be saved: their box must read as a 16-bit
// number (one it could not take left the old value in `minutos`), and the
// value be 0 to 15.
bool MinutosDuplicadoValidos(const QString& texto, qint16 minutos);
