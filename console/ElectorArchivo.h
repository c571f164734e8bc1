#pragma once

#include <QString>

class QWidget;

// The open-file dialog, behind a seam so that tests never block on it.
class ElectorArchivo
{
public:
    virtual ~ElectorArchivo() = default;
    // The chosen file, or "" when the operator cancelled. `filtro` is a Qt name
    // filter; the first one is the selected one.
    virtual QString AbreArchivo(QWidget* padre, const QString& titulo, const QString& carpeta,
                                const QString& filtro) = 0;
};

// The real one: QFileDialog.
class ElectorArchivoQt final : public ElectorArchivo
{
public:
    QString AbreArchivo(QWidget* padre, const QString& titulo, const QString& carpeta, const QString& filtro) override;
};
