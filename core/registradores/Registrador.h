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

// The machine number rel_numero as the Color calls take it; 0 for a text that is no number.
qint32 MaquinaRegistrador(const Registrador& registrador);

// True for a ByN clock (rel_modelo 1); every other value is a Color clock.
bool EsModeloByN(const Registrador& registrador);
