/*
 * Builds the Veltra Control tab, whose captions and usable fields depend on the database type
 * chosen. Most controls are bound straight to cfg, but the four type options run AplicaSabor,
 * which stores the type, resets the date format to that type's default and adapts the fields.
 * Llena marks the stored type and so triggers that reset too. The load therefore has to put the
 * saved FormatoFecha back after Llena and then call LlenaFormatoFecha to show it.
 */
#include "PestanaVeltra.h"

#include "BuscadorArchivos.h"
#include "ControlesPanel.h"
#include "EstadoPrograma.h"
#include "configuracion/Configuracion.h"
#include "corrida/PruebaConexionVX.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using ControlesPanel::Boton;
using ControlesPanel::Control;
using ControlesPanel::Etiqueta;

namespace {

// The order of these two in the combo is the meaning of FormatoFecha: index 0 is day first, index
// 1 is year first.
const QString FechaDiaMesAnio = QStringLiteral("dd/mm/aaaa");
const QString FechaAnioMesDia = QStringLiteral("aaaa/mm/dd");

} // namespace

PestanaVeltra::PestanaVeltra(EstadoPrograma& estado, Dialogos& dialogos, BuscadorArchivos& buscador, QObject* padre)
    : QObject(padre), m_estado(estado), m_dialogos(dialogos), m_buscador(buscador)
{
    m_frame = Control(new QWidget, QStringLiteral("frameVX"));
    m_chkVXVinculo = Control(new QCheckBox(QStringLiteral("Vincular Veltra Control")), QStringLiteral("chkVXVinculo"));
    m_optSQL = Control(new QRadioButton(QStringLiteral("MSSQL")), QStringLiteral("optSQL"));
    m_optSQL->setToolTip(QStringLiteral("MS-SQL Server (Microsoft)"));
    m_optFB = Control(new QRadioButton(QStringLiteral("FB")), QStringLiteral("optFB"));
    m_optFB->setToolTip(QStringLiteral("Firebird Super Server"));
    m_optORACLE = Control(new QRadioButton(QStringLiteral("Oracle")), QStringLiteral("optORACLE"));
    m_optORACLE->setToolTip(QStringLiteral("Oracle"));
    m_optPG = Control(new QRadioButton(QStringLiteral("PG")), QStringLiteral("optPG"));
    m_optPG->setToolTip(QStringLiteral("PostgreSQL"));
    // A parent of their own keeps the four type options in one exclusive set, apart from the rest
    // of the tab.
    auto* sabores = new QWidget;
    auto* filaSabores = new QHBoxLayout(sabores);
    filaSabores->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton* o : {m_optSQL, m_optFB, m_optORACLE, m_optPG})
        filaSabores->addWidget(o);
    filaSabores->addStretch();

    m_lblBD = Etiqueta(QStringLiteral("BD Veltra Control"), QStringLiteral("lblBD"));
    m_txtBDVX = Control(new QLineEdit, QStringLiteral("txtBDVX"));
    m_cmdBDVX = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdBDVX"), QString());
    m_lblCteFB = Etiqueta(QStringLiteral("Cliente FIREBIRD"), QStringLiteral("lblCteFB"));
    m_txtCteFB = Control(new QLineEdit, QStringLiteral("txtCteFB"));
    m_cmdCteFB = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdCteFB"), QString());
    m_lblODBC = Etiqueta(QStringLiteral("ODBC"), QStringLiteral("lblODBC"));
    m_txtODBC = Control(new QLineEdit, QStringLiteral("txtODBC"));
    m_txtUSER = Control(new QLineEdit, QStringLiteral("txtUSER"));
    m_txtClave = Control(new QLineEdit, QStringLiteral("txtClave"));
    m_txtClave->setEchoMode(QLineEdit::Password);
    m_txtClave->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 35; }")); // "#"
    m_chkVXdebug = Control(new QCheckBox(QStringLiteral("Activar debug")), QStringLiteral("chkVXdebug"));
    m_chkVXBorrar = Control(new QCheckBox(QStringLiteral("Si no graba no borra")), QStringLiteral("chkVXBorrar"));
    m_cbFormatoFecha = Control(new QComboBox, QStringLiteral("cbFormatoFecha"));
    // The items must be there before a type option is marked: on an empty combo, the
    // setCurrentIndex in AplicaSabor would select nothing.
    m_cbFormatoFecha->addItems({FechaDiaMesAnio, FechaAnioMesDia});
    auto* probar = Control(new QPushButton(QStringLiteral("Probar conexion")), QStringLiteral("cmdTestCnxVX"));

    auto* rejilla = new QGridLayout(m_frame);
    rejilla->addWidget(m_chkVXVinculo, 0, 0, 1, 2);
    rejilla->addWidget(sabores, 0, 2, 1, 2);
    rejilla->addWidget(m_lblBD, 1, 0);
    rejilla->addWidget(m_txtBDVX, 1, 1, 1, 2);
    rejilla->addWidget(m_cmdBDVX, 1, 3);
    rejilla->addWidget(m_lblCteFB, 2, 0);
    rejilla->addWidget(m_txtCteFB, 2, 1, 1, 2);
    rejilla->addWidget(m_cmdCteFB, 2, 3);
    rejilla->addWidget(m_lblODBC, 3, 0);
    rejilla->addWidget(m_txtODBC, 3, 1, 1, 3);
    rejilla->addWidget(Etiqueta(QStringLiteral("Usuario")), 4, 0);
    rejilla->addWidget(m_txtUSER, 4, 1);
    rejilla->addWidget(Etiqueta(QStringLiteral("Clave")), 4, 2, Qt::AlignRight);
    rejilla->addWidget(m_txtClave, 4, 3);
    rejilla->addWidget(m_chkVXdebug, 5, 0);
    rejilla->addWidget(m_chkVXBorrar, 5, 1);
    rejilla->addWidget(Etiqueta(QStringLiteral("Formato Fecha")), 5, 2, Qt::AlignRight);
    rejilla->addWidget(m_cbFormatoFecha, 5, 3);
    rejilla->addWidget(probar, 6, 3);
    rejilla->setColumnStretch(1, 1);
    rejilla->setRowStretch(7, 1);

    Configuracion& cfg = m_estado.cfg;
    m_enlace.Escribe(m_chkVXVinculo, cfg.LinkVX);
    // The number is the stored tipoBDVX and the row in AplicaSabor's table, not the place on
    // screen, where MSSQL comes before FB.
    m_enlace.Conecta(m_optFB, [this] { AplicaSabor(0); });
    m_enlace.Conecta(m_optSQL, [this] { AplicaSabor(1); });
    m_enlace.Conecta(m_optORACLE, [this] { AplicaSabor(2); });
    m_enlace.Conecta(m_optPG, [this] { AplicaSabor(3); });
    m_enlace.Escribe(m_txtBDVX, cfg.DirVX);
    m_enlace.Escribe(m_txtCteFB, cfg.DirFBVX);
    m_enlace.Escribe(m_txtODBC, cfg.AliasODBC);
    m_enlace.Escribe(m_txtUSER, cfg.userBD);
    m_enlace.Escribe(m_txtClave, cfg.claveBD);
    m_enlace.Escribe(m_chkVXdebug, cfg.debugVX);
    m_enlace.Escribe(m_chkVXBorrar, cfg.borrarVX);
    // The ODBC name is passed from the box itself, next to the settings held in cfg at the moment
    // of the click.
    connect(probar, &QPushButton::clicked, this,
            [this] { PruebaConexionVX(m_estado.cfg, m_txtODBC->text(), m_dialogos); });
    connect(m_cmdBDVX, &QToolButton::clicked, this,
            [this] { m_buscador.Busca(m_txtBDVX, QStringLiteral("Base de datos Veltra Control  (*.fdb)"), m_enlace); });
    connect(m_cmdCteFB, &QToolButton::clicked, this,
            [this] { m_buscador.Busca(m_txtCteFB, QStringLiteral("Libreria cliente firebird (*.dll)"), m_enlace); });
}

QString PestanaVeltra::TxtODBC() const
{
    return m_txtODBC->text();
}

void PestanaVeltra::Llena()
{
    const Configuracion& cfg = m_estado.cfg;
    if (cfg.LinkVX == 1)
        m_enlace.Marca(m_chkVXVinculo, true);
    m_enlace.FijaTexto(m_txtBDVX, cfg.DirVX);
    m_enlace.FijaTexto(m_txtCteFB, cfg.DirFBVX);
    if (cfg.borrarVX == 1)
        m_enlace.Marca(m_chkVXBorrar, true);
    m_enlace.FijaTexto(m_txtUSER, cfg.userBD);
    m_enlace.FijaTexto(m_txtClave, cfg.claveBD);
    m_enlace.FijaTexto(m_txtODBC, cfg.AliasODBC);
    // Passes both states, so a repeated filling can clear this box, unlike the link and delete
    // options, which are only ever ticked.
    m_enlace.Marca(m_chkVXdebug, cfg.debugVX == 1);

    // Paths show from their start, where they differ.
    for (QLineEdit* c : {m_txtBDVX, m_txtCteFB, m_txtODBC})
        c->setCursorPosition(0);

    // Marking the option runs AplicaSabor, which overwrites FormatoFecha: a stored type 0 with
    // format 1 leaves here with format 0. Type 2 has no case of its own and shares the default
    // with unknown values, so a stored 9 is shown as Oracle and becomes 2.
    switch (cfg.tipoBDVX) {
    case 0:
        m_enlace.Marca(m_optFB, true);
        break;
    case 1:
        m_enlace.Marca(m_optSQL, true);
        break;
    case 3:
        m_enlace.Marca(m_optPG, true);
        break;
    default:
        m_enlace.Marca(m_optORACLE, true);
        break;
    }
}

// Call it once cfg.FormatoFecha holds the saved value again, since Llena may have replaced it.
// Anything but 0 selects the second entry, so a 5 shows as aaaa/mm/dd, and this method leaves the
// 5 in cfg.
void PestanaVeltra::LlenaFormatoFecha()
{
    m_cbFormatoFecha->clear();
    m_cbFormatoFecha->addItems({FechaDiaMesAnio, FechaAnioMesDia});
    m_cbFormatoFecha->setCurrentIndex(m_estado.cfg.FormatoFecha == 0 ? 0 : 1);
}

// Makes `tipo` the current database type and reshapes the tab for it. It indexes the table without
// a check, so `tipo` must be 0 to 3, which the four bindings in the constructor guarantee. A new
// type needs a row here, an option with its number and a case in Llena.
void PestanaVeltra::AplicaSabor(int tipo)
{
    // One row of the table: the captions and, for each field or button, whether it can be used
    // with that type.
    struct Sabor
    {
        const char* lblBD; // nullptr: keeps its caption
        const char* lblODBC;
        const char* lblCteFB;
        bool bd, cmdBD, cte, cmdCte, odbc, usuario;
    };
    // Rows follow tipoBDVX: 0 Firebird, 1 MSSQL, 2 Oracle, 3 PostgreSQL. With 1, for example, the
    // database is a name to type, so its browse button is off, the client box serves for the
    // server, and ODBC is disabled. The last two use ODBC instead and lock the database and client
    // boxes.
    static const Sabor sabores[] = {
        {"Base de datos (Escribir ruta completa)", "ODBC", "Cliente Firebird", true, true, true, true, false, true},
        {"Nombre de la base de datos", "ODBC", "Servidor MS-SQL Server", true, false, true, false, false, true},
        {nullptr, "Oracle ODBC", "Servidor", false, false, false, false, true, true},
        {nullptr, "Postgre ODBC", "Servidor", false, false, false, false, true, false},
    };
    const Sabor& s = sabores[tipo];
    m_estado.cfg.tipoBDVX = qint16(tipo);
    // Only Firebird starts with dd/mm/aaaa; the others get aaaa/mm/dd. The earlier format is lost
    // at this point, so a caller that wants to keep it must save it first.
    m_estado.cfg.FormatoFecha = tipo == 0 ? 0 : 1;
    m_cbFormatoFecha->setCurrentIndex(m_estado.cfg.FormatoFecha);
    // Going from Firebird to Oracle leaves the Firebird caption in place, over a box that is
    // disabled just below.
    if (s.lblBD)
        m_lblBD->setText(QLatin1String(s.lblBD));
    m_lblODBC->setText(QLatin1String(s.lblODBC));
    m_lblCteFB->setText(QLatin1String(s.lblCteFB));
    // Disabling does not clear a box: its text and its setting remain, so returning to the earlier
    // type finds the values still there.
    m_txtBDVX->setEnabled(s.bd);
    m_cmdBDVX->setEnabled(s.cmdBD);
    m_txtCteFB->setEnabled(s.cte);
    m_cmdCteFB->setEnabled(s.cmdCte);
    m_txtODBC->setEnabled(s.odbc);
    // One flag governs user and password together; PostgreSQL is the row that turns both off.
    m_txtUSER->setEnabled(s.usuario);
    m_txtClave->setEnabled(s.usuario);
}
