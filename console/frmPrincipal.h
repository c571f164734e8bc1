#pragma once

#include "VentanaInicio.h"

#include <QMainWindow>

struct EstadoPrograma;
class QLabel;
class QLineEdit;

// The main window. The program lives in it and ends when it unloads.
class frmPrincipal : public QMainWindow, public VentanaInicio
{
    Q_OBJECT

public:
    explicit frmPrincipal(EstadoPrograma& estado, QWidget* padre = nullptr);

    void EscribeDirQuorvik(const QString& ruta) override;
    void EscribeProximoProceso(const QString& texto) override;
    void MuestraModal() override;

signals:
    // The window has unloaded: the program ends.
    void Descargada();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    EstadoPrograma& m_estado;

    QLabel* m_lblProximoProceso;
    QLineEdit* m_txtDirQuorvik;
};
