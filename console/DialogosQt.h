#pragma once

#include "Dialogos.h"

#include <QPointer>

class QWidget;

// The real boxes: QMessageBox, parented so that closing one while the main
// window is hidden cannot end the program.
class DialogosQt : public Dialogos
{
public:
    explicit DialogosQt(QWidget* padre = nullptr) : m_padre(padre) {}
    void FijaPadre(QWidget* padre) { m_padre = padre; }

    Respuesta Mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono) override;
    QString MuestraFrmODBC() override;

private:
    QPointer<QWidget> m_padre;
};
