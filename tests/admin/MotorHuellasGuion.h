#pragma once

#include "MotorHuellas.h"

// A fingerprint engine driven by the test: it records the window's calls, and
// the test raises the engine's events when it wants them.
class MotorHuellasGuion : public MotorHuellas
{
    Q_OBJECT

public:
    explicit MotorHuellasGuion(int resultadoInicial = 0, int veces = 3, QObject* padre = nullptr);

    int InicializaLector() override;
    void IniciaEnrolamiento() override;
    int VecesEnrolamiento() const override { return m_abierto ? m_veces : 0; }
    void LiberaLector() override;

    // The reader's side.
    void Captura(const QImage& imagen);
    void Termina(bool exito, const QString& plantilla);

    bool Abierto() const { return m_abierto; }
    int inicializaciones = 0;
    int enrolamientos = 0;
    int liberaciones = 0;

private:
    int m_resultado;
    int m_veces;
    bool m_abierto = false;
};
