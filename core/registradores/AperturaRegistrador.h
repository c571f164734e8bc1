#pragma once

#include "reloj/SesionRegistrador.h"

#include <optional>

class ControlReloj;
class Dialogos;
struct Registrador;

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
