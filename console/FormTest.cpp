#include "FormTest.h"

#include "comun/BaseLocal.h"
#include "comun/ConexionSql.h"
#include "comun/Dialogos.h"
#include "comun/FalloEntreParentesis.h"
#include "configuracion/Configuracion.h"
#include "corrida/VentanaCorrida.h"
#include "destinos/ConexionVeltra.h"
#include "destinos/DestinoVeltra.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>

namespace {

// The window opens every flavour but Firebird and MS-SQL as it opens Oracle:
// the typed text, with userBD and claveBD.
Configuracion ConfiguracionDeLaVentana(const Configuracion& cfg)
{
    // The change is made on a copy: a stored 3 counts as 2 for this run and stays 3 in the
    // settings.
    Configuracion c = cfg;
    if (c.tipoBDVX != 0 && c.tipoBDVX != 1)
        c.tipoBDVX = 2;
    return c;
}

QString TextoConexion(qint16 tipoBDVX)
{
    switch (tipoBDVX) {
    case 0:
        return QStringLiteral("conexion firebird ok");
    case 1:
        return QStringLiteral("conexion ms-sql ok");
    default:
        return QStringLiteral("conexion oracle ok");
    }
}

QString TextoCampo(const QVariant& v)
{
    // A NULL and an empty text therefore look the same in the list.
    return v.isNull() ? QString() : v.toString();
}

} // namespace

FormTest::FormTest(const Configuracion& cfg, Dialogos& dialogos, const VentanaCorrida& principal, QWidget* padre)
    : QDialog(padre), m_cfg(cfg), m_dialogos(dialogos), m_principal(principal), m_text1(new QLineEdit(this)),
      m_command2(new QPushButton(QStringLiteral("Ejecutar"), this)),
      m_command1(new QPushButton(QStringLiteral("Cerrar"), this)), m_lblCNX(new QLabel(this)),
      m_listView1(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("FormTest"));
    setWindowTitle(QStringLiteral("Test de consultas"));
    setSizeGripEnabled(true);

    m_text1->setObjectName(QStringLiteral("Text1"));
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command1->setObjectName(QStringLiteral("Command1"));
    // Buttons in a QDialog are auto-default; without this, Enter in Text1 would press one of them.
    for (QPushButton* b : {m_command2, m_command1})
        b->setAutoDefault(false);
    m_lblCNX->setObjectName(QStringLiteral("lblCNX"));
    // The label also shows failure descriptions; as plain text, a "<" in one is not taken for
    // markup.
    m_lblCNX->setTextFormat(Qt::PlainText);
    m_lblCNX->setWordWrap(true);
    m_listView1->setObjectName(QStringLiteral("ListView1"));
    m_listView1->setRootIsDecorated(false);
    // Equal heights spare the view from measuring every row of a long result.
    m_listView1->setUniformRowHeights(true);
    m_listView1->setColumnCount(0);

    auto* resultados = new QHBoxLayout;
    resultados->addWidget(new QLabel(QStringLiteral("Resultados"), this));
    resultados->addWidget(m_lblCNX, 1);

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(new QLabel(QStringLiteral("Escriba una consulta"), this), 0, 0, 1, 3);
    rejilla->addWidget(m_text1, 1, 0);
    rejilla->addWidget(m_command2, 1, 1);
    rejilla->addWidget(m_command1, 1, 2);
    rejilla->addLayout(resultados, 2, 0, 1, 3);
    rejilla->addWidget(m_listView1, 3, 0, 1, 3);
    rejilla->setRowStretch(3, 1);
    resize(720, 420);

    connect(m_command2, &QPushButton::clicked, this, &FormTest::Command2_Click);
    connect(m_command1, &QPushButton::clicked, this, &QDialog::accept);
}

void FormTest::Command2_Click()
{
    m_listView1->clear();
    m_listView1->setColumnCount(0);

    const Configuracion cfg = ConfiguracionDeLaVentana(m_cfg);
    const QString txtODBC = m_principal.TxtODBC();
    ConexionSql sesion;
    Fallo f = AbreConexionVeltra(cfg, txtODBC, sesion);
    if (!f) {
        m_lblCNX->setText(TextoConexion(cfg.tipoBDVX));
        m_listView1->repaint();
        // Running the operator's statement as typed is this window's whole job.
        QSqlQuery q(sesion.Db());
        q.setForwardOnly(true);
        const QString sql = m_text1->text();
        if (!q.exec(sql)) {
            f = FalloSql(q.lastError());
            // QtSql turns an empty statement away itself, without a word.
            if (sql.isEmpty() && f.descripcion.isEmpty())
                f.descripcion = QStringLiteral("La consulta esta vacia.");
        } else if (q.isSelect()) {
            const QSqlRecord campos = q.record();
            bool primera = true;
            while (q.next()) {
                if (primera) {
                    QStringList cabeceras;
                    for (int i = 0; i < campos.count(); ++i)
                        cabeceras << campos.fieldName(i);
                    m_listView1->setHeaderLabels(cabeceras);
                    primera = false;
                }
                auto* fila = new QTreeWidgetItem(m_listView1);
                for (int i = 0; i < campos.count(); ++i)
                    fila->setText(i, TextoCampo(q.value(i)));
            }
            if (q.lastError().isValid())
                f = FalloSql(q.lastError());
        }
        if (f)
            f.descripcion = SinSecretos(f.descripcion, ArmaConexionVeltra(cfg, txtODBC));
    }
    m_listView1->repaint();
    if (!f)
        return;
    if (f.numero == Fallo::LoginRechazado)
        m_dialogos.Mensaje(QStringLiteral("La ruta no es valida o no se encuentra el archivo. Verifique"),
                           QStringLiteral("Error de conexión"), Dialogos::Botones::Aceptar,
                           Dialogos::Icono::Advertencia);
    else
        m_dialogos.Mensaje(FalloEntreParentesis(f), QStringLiteral("Error"), Dialogos::Botones::Aceptar,
                           Dialogos::Icono::Advertencia);
    m_lblCNX->setText(f.descripcion);
}
