/*
 * Draws ridges as the cosine of a phase field: distance from the core gives rings, and seeded
 * vortices add turns of phase that break them.
 */
#include "ImagenHuellaSintetica.h"

#include <QRandomGenerator>
#include <cmath>
#include <vector>

QImage ImagenHuellaSintetica(int ancho, int alto, unsigned semilla)
{
    struct Defecto
    {
        double x, y, signo;
    };
    QRandomGenerator azar(semilla);
    std::vector<Defecto> defectos;
    // Each phase vortex splits or ends one ridge: one minutia apiece.
    for (int i = 0; i < 30; ++i) {
        // Positions keep to the middle 70 percent of each side: with ancho 200, x runs from 30 up
        // to 170. Signs alternate.
        defectos.push_back({ancho * (0.15 + 0.7 * azar.generateDouble()), alto * (0.15 + 0.7 * azar.generateDouble()),
                            (i % 2) ? 1.0 : -1.0});
    }
    const double cx = ancho * 0.5, cy = alto * 0.45;
    const double periodo = 9.0;
    QImage imagen(ancho, alto, QImage::Format_Grayscale8);
    for (int y = 0; y < alto; ++y) {
        uchar* fila = imagen.scanLine(y);
        for (int x = 0; x < ancho; ++x) {
            const double dx = x - cx, dy = (y - cy) * 0.8;
            double fase = 2.0 * M_PI * std::sqrt(dx * dx + dy * dy) / periodo + 0.4 * std::atan2(dy, dx);
            for (const Defecto& d : defectos)
                fase += d.signo * std::atan2(y - d.y, x - d.x);
            // The value stays between 17.5 and 237.5, so it fits a byte.
            fila[x] = uchar(std::lround(127.5 + 110.0 * std::cos(fase)));
        }
    }
    return imagen;
}
