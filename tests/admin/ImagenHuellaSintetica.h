#pragma once

#include <QByteArray>
#include <QImage>

// A fingerprint-like grey image: ridges about 9 pixels apart (a 500 dpi reader)
// curling round a core, with ridge endings and forks scattered over it so that
// minutiae extraction finds enough of them. The same seed gives the same image.
QImage ImagenHuellaSintetica(int ancho, int alto, unsigned semilla = 1);
