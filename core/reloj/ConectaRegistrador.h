#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <QtGlobal>

class ControlReloj;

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
