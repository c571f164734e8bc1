#pragma once

#include "comun/Dialogos.h"

#include <QPointer>
#include <QString>

class QWidget;

// The real boxes: QMessageBox, parented so that closing one while the main
// window is hidden cannot end the program.
class DialogosQt : public Dialogos
{
public:
    // The program folder is where the database-file dialog starts.
    explicit DialogosQt(QWidget* padre = nullptr, QString carpetaPrograma = QString())
        : m_padre(padre), m_carpetaPrograma(std::move(carpetaPrograma))
    {
    }
    void FijaPadre(QWidget* padre) { m_padre = padre; }

    Respuesta Mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono) override;
    QString MuestraFrmODBC() override;

private:
    QPointer<QWidget> m_padre;
    QString m_carpetaPrograma;
};
