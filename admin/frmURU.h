#pragma once

#include "personas/DatosPersona.h"

#include <QDialog>
#include <QImage>
#include <QString>

class Dialogos;
class MotorHuellas;
class QComboBox;
class QLabel;
class QToolButton;

// Enrols one finger of a person with the fingerprint reader attached to the PC
// and keeps its template in table huellas; also deletes one finger's template.
// The caller owns the engine and passes the person shown in its window and the
// local database path. The reader is released however the window closes.
class frmURU : public QDialog
{
    Q_OBJECT

public:
    frmURU(MotorHuellas& motor, Dialogos& dialogos, const DatosPersona& persona, const QString& rutaBase,
           QWidget* padre = nullptr);
    ~frmURU() override;

    qint16 CantidadVeces() const { return iCantidadVeces; }
    bool Enrolando() const { return bEnrolando; }

    void done(int resultado) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ArmaVentana();
    void Carga();
    void cmdEnrolar_Click();
    void cmdBorrar_Click();
    void cmdSalir_Click();
    void AlCapturarImagen(const QImage& imagen);
    void AlTerminarEnrolamiento(bool exito, const QString& plantilla);
    void GrabaHuella(int dedo, const QString& plantilla);
    void MuestraEnrolando();
    bool PersonaReal() const;
    void Libera();

    MotorHuellas& m_motor;
    Dialogos& m_dialogos;
    const DatosPersona m_persona;
    const QString m_rutaBase;

    qint16 iCantidadVeces = 0;
    bool bEnrolando = false;
    bool m_liberado = false;

    QLabel* lblStatus = nullptr;
    QLabel* lblApynom = nullptr;
    QLabel* lblEnroll = nullptr;
    QComboBox* cbDedo = nullptr;
    QToolButton* cmdEnrolar = nullptr;
    QToolButton* cmdBorrar = nullptr;
    QToolButton* cmdSalir = nullptr;
    QLabel* lblHuella = nullptr;
    QLabel* m_imagen = nullptr; // the last capture, drawn over lblHuella
};
