#pragma once

#include <QDialog>
#include <QString>

class Dialogos;
class ElectorArchivo;
class QLineEdit;
class QPushButton;

// The database-file dialog. It answers with the RutaElegida protocol: "" when
// the operator cancelled, else the path of a file that existed on accept.
class frmODBC : public QDialog
{
    Q_OBJECT

public:
    frmODBC(QString carpetaPrograma, Dialogos& dialogos, ElectorArchivo& elector, QWidget* padre = nullptr);

    const QString& RutaElegida() const { return m_rutaElegida; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void cmdBuscar_Click();
    void cmdAceptar_Click();

    QString m_carpetaPrograma;
    Dialogos& m_dialogos;
    ElectorArchivo& m_elector;
    QString m_rutaElegida;
    bool m_mostrado = false;

    QLineEdit* m_txtPath;
    QPushButton* m_cmdBuscar;
    QPushButton* m_cmdAceptar;
    QPushButton* m_cmdCancelar;
};
