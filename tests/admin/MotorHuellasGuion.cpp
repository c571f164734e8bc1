/*
 * Stands in for the reader: calls from the window are counted, and the open flag follows them.
 */
#include "MotorHuellasGuion.h"

MotorHuellasGuion::MotorHuellasGuion(int resultadoInicial, int veces, QObject* padre)
    : MotorHuellas(padre), m_resultado(resultadoInicial), m_veces(veces)
{
}

int MotorHuellasGuion::InicializaLector()
{
    ++inicializaciones;
    // Only a zero result opens the reader; otherwise VecesEnrolamiento gives 0, whatever m_veces
    // holds.
    m_abierto = m_resultado == 0;
    return m_resultado;
}

void MotorHuellasGuion::IniciaEnrolamiento()
{
    ++enrolamientos;
}

void MotorHuellasGuion::LiberaLector()
{
    ++liberaciones;
    m_abierto = false;
}

void MotorHuellasGuion::Captura(const QImage& imagen)
{
    emit AlCapturarImagen(imagen);
}

void MotorHuellasGuion::Termina(bool exito, const QString& plantilla)
{
    emit AlTerminarEnrolamiento(exito, plantilla);
}
