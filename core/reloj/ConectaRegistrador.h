#pragma once

#include <QtGlobal>

class ControlReloj;
class Dialogos;
struct Registrador;

// Connects over Ethernet (address and port) when rel_tipo_comunicacion is not
// 0, else over the serial port of rel_serie with the machine number and speed.
bool ConectaRegistrador(ControlReloj& reloj, const Registrador& registrador);

// The machine number rel_numero as the Color calls take it; 0 for a text that is no number.
qint32 MaquinaRegistrador(const Registrador& registrador);

// True for a ByN clock (rel_modelo 1); every other value is a Color clock.
bool EsModeloByN(const Registrador& registrador);

enum class AperturaRegistrador
{
    Conectado,
    ClaveRechazada, // nothing was connected
    SinConexion     // the connect failed; the caller still disconnects
};

// The start of an upload, deletion or download: the transfer flag, the
// communication key and the connection, each failure with its box.
AperturaRegistrador AbreRegistrador(ControlReloj& reloj, const Registrador& registrador, Dialogos& dialogos);
