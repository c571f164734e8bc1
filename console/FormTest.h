#pragma once

#include <QDialog>

struct Configuracion;
class Dialogos;
class VentanaCorrida;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The SQL test window: runs the typed statement, as typed, on the Veltra
// Control database and lists what it returns. Each run has its own connection.
class FormTest : public QDialog
{
    Q_OBJECT

public:
    // The connection box txtODBC is read from the main window on every run.
    FormTest(const Configuracion& cfg, Dialogos& dialogos, const VentanaCorrida& principal, QWidget* padre = nullptr);

    void Command2_Click();

private:
    const Configuracion& m_cfg;
    Dialogos& m_dialogos;
    const VentanaCorrida& m_principal;

    QLineEdit* m_text1;
    QPushButton* m_command2;
    QPushButton* m_command1;
    QLabel* m_lblCNX;
    QTreeWidget* m_listView1;
};
