#pragma once

#include "comun/Fallo.h"
#include "reloj/SesionRegistrador.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class ControlReloj;
class Dialogos;
struct Registrador;

// Which rel_tipo_comunicacion values mean Ethernet. The collection run has
// always taken only 1 (any other value is the serial port), the clock windows
// anything but 0; both readings stay, so that a clock saved with another
// value keeps connecting the way its operators know from each place.
enum class TipoEthernet
{
    SoloUno,   // the collection run
    SalvoCero, // the clock windows: transfers, operations on marked clocks
};

// What a connect takes, as the clock table or the clock window holds it: texts,
// read as numbers only when connecting.
struct DatosConexion
{
    bool ethernet = false;
    QString ip;
    QString puertoTcp;
    QString serie;  // "COMn"; the port is its fourth character alone
    QString numero; // the machine number of the serial connect
    QString velocidad;
    // A value of the table that is no number names its column in the failure,
    // so the run's log says which to fix; the window's typed values name none.
    bool nombraColumnas = false;
};

// The connect values of a clock of the table, Ethernet read by `tipo`.
DatosConexion DatosConexionDe(const Registrador& registrador, TipoEthernet tipo);

struct IntentoConexion
{
    Fallo lectura; // a value that is no number: the control was not called
    bool conectado = false;
    bool Llamado() const { return !lectura; }
};

// Reads the values the connect needs, in the order it takes them, then
// connects over Ethernet (address and port) or over the serial port with the
// machine number and speed. A stored value that is no number cannot reach the
// clock: the first one found is the failure, and nothing is called.
IntentoConexion ConectaRegistrador(ControlReloj& reloj, const DatosConexion& datos);

// The machine number rel_numero as the Color calls take it; 0 for a text that is no number.
qint32 MaquinaRegistrador(const Registrador& registrador);

// True for a ByN clock (rel_modelo 1); every other value is a Color clock.
bool EsModeloByN(const Registrador& registrador);

// The start of an exchange with a clock of the table from the clock windows:
// the communication key, then the connection, each refusal with its box. From
// the connect on, the clock is disconnected exactly once on whatever path
// leaves the scope, a failed connect included; Desconecta says where, when the
// order against a box matters.
class AperturaRegistrador
{
public:
    enum class Uso
    {
        // An upload, deletion or download: the transfer flag goes first, a
        // refused key ends it with nothing connected, and a failed connect
        // has its box here.
        Transferencia,
        // An operation on the marked clocks: a refused key still tries the
        // connection, and each operation gives its own box for the connect.
        OperacionMarcada,
    };
    enum class Estado
    {
        Conectado,
        ClaveRechazada, // nothing was connected
        SinConexion     // the connect failed; the clock is still disconnected
    };

    AperturaRegistrador(ControlReloj& reloj, const Registrador& registrador, Dialogos& dialogos, Uso uso);
    AperturaRegistrador(const AperturaRegistrador&) = delete;
    AperturaRegistrador& operator=(const AperturaRegistrador&) = delete;

    Estado Resultado() const { return m_estado; }
    bool Conectado() const { return m_estado == Estado::Conectado; }
    void Desconecta();

private:
    Estado m_estado = Estado::ClaveRechazada;
    std::optional<SesionRegistrador> m_sesion;
};
