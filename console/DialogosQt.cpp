#include "DialogosQt.h"

#include "ElectorArchivo.h"
#include "comun/BaseLocal.h"
#include "frmODBC.h"

#include <QMessageBox>

Dialogos::Respuesta DialogosQt::Mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono)
{
    // m_padre is a QPointer: once that window is destroyed it reads as null and the box opens
    // without a parent.
    QMessageBox box(m_padre);
    box.setWindowTitle(titulo.isEmpty() ? TituloPrograma() : titulo);
    box.setText(texto);
    switch (icono) {
    case Icono::Ninguno:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icono::Informacion:
        box.setIcon(QMessageBox::Information);
        break;
    case Icono::Pregunta:
        box.setIcon(QMessageBox::Question);
        break;
    case Icono::Advertencia:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icono::Critico:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (botones) {
    case Botones::Aceptar:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Botones::AceptarCancelar:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Botones::SiNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Botones::SiNoCancelar:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Closing a SiNo box counts as No, and closing one with a Cancel button counts as Cancelar.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Respuesta::Si;
    case QMessageBox::No:
        return Respuesta::No;
    case QMessageBox::Cancel:
        return Respuesta::Cancelar;
    default:
        return Respuesta::Aceptar;
    }
}

QString DialogosQt::MuestraFrmODBC()
{
    // The dialog's own boxes sit over the dialog, not over the main window.
    DialogosQt cajas;
    ElectorArchivoQt elector;
    frmODBC dialogo(m_carpetaPrograma, cajas, elector, m_padre);
    cajas.FijaPadre(&dialogo);
    dialogo.exec();
    const QString ruta = dialogo.RutaElegida();
    // The file the process held open for the old path is let go with it.
    if (!ruta.isEmpty())
        SueltaBaseLocalEnReposo();
    return ruta;
}
