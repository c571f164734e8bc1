/*
 * Shows Qt's open-file dialog with a filter already selected.
 */
#include "ElectorArchivo.h"

#include <QFileDialog>

QString ElectorArchivoQt::AbreArchivo(QWidget* padre, const QString& titulo, const QString& carpeta,
                                      const QString& filtro)
{
    // From "A (*.a);;B (*.b)" this takes "A (*.a)".
    QString elegido = filtro.split(QStringLiteral(";;")).value(0);
    return QFileDialog::getOpenFileName(padre, titulo, carpeta, filtro, &elegido);
}
