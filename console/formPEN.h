#pragma once

#include <QDialog>

struct Configuracion;
class Dialogos;
class ElectorArchivo;
class frmPrincipal;
class QLineEdit;
class QPushButton;

// The PEN file dialog. Accepting stores ArchivoPen and restarts the scheduler,
// so that the next due run reads the file; closing keeps everything as it was.
class formPEN : public QDialog
{
    Q_OBJECT

public:
    formPEN(Configuracion& cfg, Dialogos& dialogos, ElectorArchivo& elector, frmPrincipal& principal,
            QWidget* padre = nullptr);

    void cmdBuscarPen_Click();
    void cmdAceptarPen_Click();

private:
    Configuracion& m_cfg;
    Dialogos& m_dialogos;
    ElectorArchivo& m_elector;
    frmPrincipal& m_principal;

    QLineEdit* m_txtArchivoPen;
    QPushButton* m_cmdBuscarPen;
    QPushButton* m_cmdAceptarPen;
    QPushButton* m_cmdCerrarPen;
};
