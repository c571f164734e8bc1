#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// One clock, one row of registradores.
struct Registrador
{
    QString idreloj;
    QString rel_numero;
    QString rel_descripcion;
    qint16 rel_tipo_comunicacion = 0; // 1 Ethernet, anything else serial
    QString rel_serie;                // "COM" and the port digit
    QString rel_velocidad;
    QString rel_ip;
    QString rel_tcp;
    QString reservado; // nothing fills it
    qint16 rel_activo = 0;
    qint16 rel_modelo = 0; // 1 ModeloByN, anything else ModeloColor
    QString rel_archivo;
    qint32 rel_clave = 0;
};

constexpr qint16 ModeloByN = 1;
constexpr qint16 ModeloColor = 2;

// The fixed table of clocks, used from slot 1; slot 0 stays unused.
using TablaRegistradores = std::array<Registrador, 256>;
