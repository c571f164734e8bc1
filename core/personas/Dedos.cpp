#include "personas/Dedos.h"

#include <array>

namespace {

struct Dedo
{
    const char16_t* nombre;
    int numero;
};

// Box order. The right hand runs from the little finger down to the thumb, so
// its numbers count backwards.
constexpr std::array<Dedo, 10> kDedos{{
    {u"Meñique IZQ", 0},
    {u"Anular IZQ", 1},
    {u"Mayor IZQ", 2},
    {u"Indice IZQ", 3},
    {u"Pulgar IZQ", 4},
    {u"Meñique DER", 9},
    {u"Anular DER", 8},
    {u"Mayor DER", 7},
    {u"Indice DER", 6},
    {u"Pulgar DER", 5},
}};

} // namespace

QStringList NombresDedos()
{
    QStringList nombres;
    for (const Dedo& d : kDedos)
        nombres.append(QString::fromUtf16(d.nombre));
    return nombres;
}

int NumeroDedoDeNombre(const QString& nombre)
{
    for (const Dedo& d : kDedos) {
        if (nombre == QString::fromUtf16(d.nombre))
            return d.numero;
    }
    return 0;
}

QString NombreDeDedo(int numeroDedo)
{
    for (const Dedo& d : kDedos) {
        if (d.numero == numeroDedo)
            return QString::fromUtf16(d.nombre);
    }
    return QString();
}
