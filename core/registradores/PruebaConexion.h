#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

class ControlReloj;
class Dialogos;

// The clock window's connection test: connects with the values the window
// shows, reads six counters and the model, and says what went wrong in boxes.
namespace PruebaConexion {

// What the window shows, unsaved; the key is the shown clock's.
struct Valores
{
    QString numero;
    bool serie = false;
    QString puertoSerie;
    QString velocidad;
    QString ip;
    QString puertoTcp;
    qint32 clave = 0;
};

// A model name the program knows, and what it means.
struct Modelo
{
    qint16 rel_modelo = 0; // ModeloByN or ModeloColor
    QString sufijo;        // appended to the name in the result
};
// Compared exactly, letter case included.
std::optional<Modelo> BuscaModelo(const QString& nombre);

struct Resultado
{
    bool conectado = false; // the lines are to be shown
    QStringList lineas;
    std::optional<qint16> rel_modelo; // a recognised model
};

// The machine number of the test: the rounded number of the text, 1 for a text
// that is none. One outside 16 bits is reported and gives 0.
qint16 NumeroMaquina(const QString& texto, Dialogos& dialogos);

Resultado Prueba(ControlReloj& czkem, Dialogos& dialogos, const Valores& v);

} // namespace PruebaConexion
