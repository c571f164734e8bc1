#pragma once

#include <QString>

class ElectorArchivo;
class EnlaceAjustes;
class QLineEdit;
class QWidget;

// The tabs' browse buttons. Each dialog offers its tab's file type first and
// opens on the file chosen last with any of them.
class BuscadorArchivos
{
public:
    BuscadorArchivos(ElectorArchivo& elector, QWidget* ventana) : m_elector(elector), m_ventana(ventana) {}

    // The chosen file, or "" on Cancel.
    QString Elige(const QString& filtroEspecifico);
    // Puts the chosen file in the box as a change of its own; Cancel leaves it as it was.
    void Busca(QLineEdit* caja, const QString& filtroEspecifico, const EnlaceAjustes& enlace);

private:
    ElectorArchivo& m_elector;
    QWidget* m_ventana;
    QString m_ultimoArchivo;
};
