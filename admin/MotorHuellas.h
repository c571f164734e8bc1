#pragma once

#include <QImage>
#include <QObject>
#include <QString>

// The fingerprint engine behind the enrolment window. Nothing here blocks on the
// reader: a call starts a step and the signals report the rest.
class MotorHuellas : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~MotorHuellas() override = default;

    // 0 when a reader is ready; any other value means no reader.
    virtual int InicializaLector() = 0;

    // Starts taking the presses of one finger. Called again while an enrolment
    // is under way, it drops that one and starts afresh.
    virtual void IniciaEnrolamiento() = 0;

    // Presses the reader needs for one enrolment; 0 before a reader is ready.
    virtual int VecesEnrolamiento() const = 0;

    // Gives the reader back, ending any enrolment under way. Safe to call twice
    // and without a reader.
    virtual void LiberaLector() = 0;

signals:
    // One press taken. The image is null when the reader gives none.
    void AlCapturarImagen(const QImage& imagen);

    // The enrolment ended; on success the template is text, ready to store.
    void AlTerminarEnrolamiento(bool exito, const QString& plantilla);

    void EventoOcultaPanel();
    void EventoMuestraPanel();
};
