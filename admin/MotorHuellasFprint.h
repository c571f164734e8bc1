#pragma once

#include "MotorHuellas.h"

#include <QByteArray>

struct _FpContext;
struct _FpDevice;
struct _GCancellable;

// Fingerprint engine over libfprint: U.are.U readers through its uru4000 driver,
// or the first reader libfprint offers. libfprint's callbacks arrive through
// Qt's GLib event dispatcher, so everything runs on the GUI thread.
//
// Templates are libfprint prints (fp_print_serialize) as base64 text.
class MotorHuellasFprint : public MotorHuellas
{
    Q_OBJECT

public:
    explicit MotorHuellasFprint(QObject* padre = nullptr);
    ~MotorHuellasFprint() override;

    int InicializaLector() override;
    void IniciaEnrolamiento() override;
    int VecesEnrolamiento() const override;
    void LiberaLector() override;

    // libfprint's driver name of the open reader, "" without one.
    QString Controlador() const;

    // True from a second IniciaEnrolamiento until the new enrolment has begun;
    // a press in between is taken by the one being dropped.
    bool Reiniciando() const { return m_repetir; }

    // Results of InicializaLector other than 0.
    static constexpr int SinLector = 1;
    static constexpr int NoAbre = 2;

private:
    friend struct PuenteFprint;

    void EmpiezaEnrolamiento();

    _FpContext* m_contexto = nullptr;
    _FpDevice* m_lector = nullptr;
    _GCancellable* m_cancelable = nullptr;
    bool m_enCurso = false; // an enroll call is running in libfprint
    bool m_repetir = false; // start again once the cancelled one has ended
    bool m_liberando = false;
};
