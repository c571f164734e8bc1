#include "PanelesConfiguracion.h"

#include "AperturaAdministracion.h"
#include "BotonImagen.h"
#include "ElectorArchivo.h"
#include "PruebaConexionDestinos.h"
#include "PruebaConexionVX.h"
#include "VentanasAdministracion.h"
#include "comun/Dialogos.h"
#include "comun/Formatos.h"
#include "comun/MismoArchivo.h"
#include "comun/Numeros.h"
#include "configuracion/Configuracion.h"
#include "configuracion/EstadoPrograma.h"
#include "configuracion/ProximaEjecucion.h"
#include "destinos/ConexionVeltra.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString TextoSegundos = QStringLiteral("Segundos");
const QString TextoMinutos = QStringLiteral("Minutos");
const QString TextoHoras = QStringLiteral("Horas");
const QString FechaDiaMesAnio = QStringLiteral("dd/mm/aaaa");
const QString FechaAnioMesDia = QStringLiteral("aaaa/mm/dd");

// A frequency box never ends the program, whatever was typed: out of range is clamped.
qint32 FrecuenciaDe(double v)
{
    return qint32(Numeros::ParAcotado(v, Numeros::Rango32));
}

qint16 Bandera(const QAbstractButton* c)
{
    return c->isChecked() ? 1 : 0;
}

// The panels' buttons are smaller than the tool row's, laid out later.
QToolButton* Boton(QStyle::StandardPixmap imagen, const QString& nombre, const QString& ayuda)
{
    return BotonImagen(nullptr, nombre, IconoEstandar(imagen), ayuda,
                       {.lado = 24, .plano = true, .leyenda = QString()});
}

QLabel* Etiqueta(const QString& texto, const QString& nombre = {})
{
    auto* l = new QLabel(texto);
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    return l;
}

template <class T> T* Control(T* c, const QString& nombre)
{
    c->setObjectName(nombre);
    return c;
}

} // namespace

PanelesConfiguracion::PanelesConfiguracion(EstadoPrograma& estado, Dialogos& dialogos, const FuenteTiempo& tiempo,
                                           ElectorArchivo& elector, VentanasAdministracion& administracion,
                                           QWidget* ventana)
    : QObject(ventana), m_estado(estado), m_dialogos(dialogos), m_tiempo(tiempo), m_elector(elector),
      m_administracion(administracion), m_ventana(ventana)
{
    m_frameDestino = new QWidget;
    m_frameDestino->setObjectName(QStringLiteral("frameDestino"));
    m_tabDestino = Control(new QTabWidget, QStringLiteral("tabDestino"));
    m_tabDestino->addTab(CreaFrameQuorvik(), QStringLiteral("Administrar Quorvik"));
    m_tabDestino->addTab(CreaFrameTXT(), QStringLiteral("Archivo de Texto"));
    m_tabDestino->addTab(CreaFrameVX(), QStringLiteral("Veltra Control"));
    m_tabDestino->addTab(CreaFrameOrvo(), QStringLiteral("Orvo Profesional"));
    m_tabDestino->addTab(CreaFrameQ73(), QStringLiteral("Q73Win"));
    auto* destino = new QVBoxLayout(m_frameDestino);
    destino->setContentsMargins(0, 0, 0, 0);
    destino->addWidget(m_tabDestino);

    m_frameProgramacion = CreaFrameProgramacion();
}

QWidget* PanelesConfiguracion::CreaFrameQuorvik()
{
    auto* frame = Control(new QWidget, QStringLiteral("FrameQuorvik"));

    m_txtDirQuorvik = Control(new QLineEdit, QStringLiteral("txtDirQuorvik"));
    m_cmdQuorvBuscar = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdQuorvBuscar"), QStringLiteral("BUSCAR"));

    auto* origen = Control(new QGroupBox(QStringLiteral("Origen de fichadas")), QStringLiteral("frameQuorvOrigen"));
    m_optRegistradores = Control(new QRadioButton(QStringLiteral("Registradores")), QStringLiteral("optRegistradores"));
    m_optPEN = Control(new QRadioButton(QStringLiteral("PEN")), QStringLiteral("optPEN"));
    m_optZK = Control(new QRadioButton(QStringLiteral("Att200")), QStringLiteral("optZK"));
    m_optZK->setVisible(false); // stands for the ATT2000 origin, set only in Quorvik.dat
    m_cmdPEN = Boton(QStyle::SP_FileIcon, QStringLiteral("cmdPEN"), QStringLiteral("SETEAR ARHIVO ORIGEN"));
    auto* filaOrigen = new QHBoxLayout(origen);
    filaOrigen->addWidget(m_optRegistradores);
    filaOrigen->addWidget(m_optPEN);
    filaOrigen->addWidget(m_optZK);
    filaOrigen->addWidget(m_cmdPEN);
    filaOrigen->addStretch();

    m_cmdRelojes =
        Boton(QStyle::SP_ComputerIcon, QStringLiteral("cmdRelojes"), QStringLiteral("ADMINISTRAR REGISTRADORES"));
    auto* personas = new QGroupBox(QStringLiteral("Personas"));
    m_cmdPersonas =
        Boton(QStyle::SP_FileDialogDetailedView, QStringLiteral("cmdPersonas"), QStringLiteral("ABM PERSONAS"));
    auto* filaPersonas = new QHBoxLayout(personas);
    filaPersonas->addWidget(m_cmdPersonas);

    auto* parametros = new QGroupBox(QStringLiteral("Parametros"));
    m_cbDigitosTarjeta = Control(new QComboBox, QStringLiteral("cbDigitosTarjeta"));
    m_cbDigitosTarjeta->setEditable(true);
    m_cbDigitosTarjeta->setInsertPolicy(QComboBox::NoInsert);
    m_txtMinutosDuplicados = Control(new QLineEdit, QStringLiteral("txtMinutosDuplicados"));
    m_txtMinutosDuplicados->setMaximumWidth(60);
    m_chkEventoFijo = Control(new QCheckBox(QStringLiteral("Evento Fijo")), QStringLiteral("chkEventoFijo"));
    auto* filaParametros = new QHBoxLayout(parametros);
    filaParametros->addWidget(Etiqueta(QStringLiteral("Digitos Tarjeta")));
    filaParametros->addWidget(m_cbDigitosTarjeta);
    filaParametros->addWidget(Etiqueta(QStringLiteral("Minutos Dup")));
    filaParametros->addWidget(m_txtMinutosDuplicados);
    filaParametros->addWidget(m_chkEventoFijo);
    filaParametros->addStretch();

    auto* rejilla = new QGridLayout(frame);
    rejilla->addWidget(
        Etiqueta(QStringLiteral("Directorio de la base de datos de Quorvik"), QStringLiteral("lblBDQuorv")), 0, 0, 1,
        3);
    rejilla->addWidget(m_txtDirQuorvik, 1, 0, 1, 2);
    rejilla->addWidget(m_cmdQuorvBuscar, 1, 2);
    rejilla->addWidget(origen, 2, 0);
    rejilla->addWidget(m_cmdRelojes, 2, 1, Qt::AlignCenter);
    rejilla->addWidget(personas, 2, 2);
    rejilla->addWidget(parametros, 3, 0, 1, 3);
    rejilla->setColumnStretch(0, 1);
    rejilla->setRowStretch(4, 1);

    Conecta(m_txtDirQuorvik, &PanelesConfiguracion::txtDirQuorvik_Change);
    Conecta(m_optRegistradores, &PanelesConfiguracion::optRegistradores_Click);
    Conecta(m_optPEN, &PanelesConfiguracion::optPEN_Click);
    Conecta(m_optZK, &PanelesConfiguracion::optZK_Click);
    Conecta(m_txtMinutosDuplicados, &PanelesConfiguracion::txtMinutosDuplicados_Change);
    Conecta(m_chkEventoFijo, &PanelesConfiguracion::chkEventoFijo_Click);
    connect(m_cmdQuorvBuscar, &QToolButton::clicked, this, &PanelesConfiguracion::cmdQuorvBuscar_Click);
    connect(m_cmdPersonas, &QToolButton::clicked, this, &PanelesConfiguracion::cmdPersonas_Click);
    connect(m_cmdRelojes, &QToolButton::clicked, this, &PanelesConfiguracion::cmdRelojes_Click);
    return frame;
}

QWidget* PanelesConfiguracion::CreaFrameTXT()
{
    auto* frame = Control(new QWidget, QStringLiteral("FrameTXT"));
    m_chkTXTVinculo = Control(new QCheckBox(QStringLiteral("Exportar fichadas a un archivo de texto")),
                              QStringLiteral("chkTXTVinculo"));
    m_txtTXT = Control(new QLineEdit, QStringLiteral("txtTXT"));
    m_cmdTXTBuscar = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdTXTBuscar"), QString());

    auto* formatos = new QGroupBox;
    m_optFMTVeltra = Control(new QRadioButton(QStringLiteral("Formato VELTRA")), QStringLiteral("optFMTVeltra"));
    m_optFMTQel = Control(new QRadioButton(QStringLiteral("Formato QEL")), QStringLiteral("optFMTQel"));
    m_optFMTBelu = Control(new QRadioButton(QStringLiteral("Formato VEDAVOV / BELU")), QStringLiteral("optFMTBelu"));
    m_optTRAVENDOLI = Control(new QRadioButton(QStringLiteral("Formato TRAVENDOLI")), QStringLiteral("optTRAVENDOLI"));
    auto* columna = new QVBoxLayout(formatos);
    for (QRadioButton* o : {m_optFMTVeltra, m_optFMTQel, m_optFMTBelu, m_optTRAVENDOLI})
        columna->addWidget(o);

    auto* rejilla = new QGridLayout(frame);
    rejilla->addWidget(m_chkTXTVinculo, 0, 0, 1, 3);
    rejilla->addWidget(Etiqueta(QStringLiteral("Archivo Destino")), 1, 0);
    rejilla->addWidget(m_txtTXT, 1, 1);
    rejilla->addWidget(m_cmdTXTBuscar, 1, 2);
    rejilla->addWidget(formatos, 2, 0, 1, 3);
    rejilla->setColumnStretch(1, 1);
    rejilla->setRowStretch(3, 1);

    Conecta(m_chkTXTVinculo, &PanelesConfiguracion::chkTXTVinculo_Click);
    Conecta(m_txtTXT, &PanelesConfiguracion::txtTXT_Change);
    Conecta(m_optFMTVeltra, &PanelesConfiguracion::optFMTVeltra_Click);
    Conecta(m_optFMTQel, &PanelesConfiguracion::optFMTQel_Click);
    Conecta(m_optFMTBelu, &PanelesConfiguracion::optFMTBelu_Click);
    Conecta(m_optTRAVENDOLI, &PanelesConfiguracion::optTRAVENDOLI_Click);
    connect(m_cmdTXTBuscar, &QToolButton::clicked, this, [this] {
        Busca(m_txtTXT, QStringLiteral("Archivos de texto (*.txt)"), &PanelesConfiguracion::txtTXT_Change);
    });
    return frame;
}

QWidget* PanelesConfiguracion::CreaFrameVX()
{
    auto* frame = Control(new QWidget, QStringLiteral("frameVX"));
    m_chkVXVinculo = Control(new QCheckBox(QStringLiteral("Vincular Veltra Control")), QStringLiteral("chkVXVinculo"));
    m_optSQL = Control(new QRadioButton(QStringLiteral("MSSQL")), QStringLiteral("optSQL"));
    m_optSQL->setToolTip(QStringLiteral("MS-SQL Server (Microsoft)"));
    m_optFB = Control(new QRadioButton(QStringLiteral("FB")), QStringLiteral("optFB"));
    m_optFB->setToolTip(QStringLiteral("Firebird Super Server"));
    m_optORACLE = Control(new QRadioButton(QStringLiteral("Oracle")), QStringLiteral("optORACLE"));
    m_optORACLE->setToolTip(QStringLiteral("Oracle"));
    m_optPG = Control(new QRadioButton(QStringLiteral("PG")), QStringLiteral("optPG"));
    m_optPG->setToolTip(QStringLiteral("PostgreSQL"));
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
    m_cbFormatoFecha->addItems({FechaDiaMesAnio, FechaAnioMesDia});
    auto* probar = Control(new QPushButton(QStringLiteral("Probar conexion")), QStringLiteral("cmdTestCnxVX"));

    auto* rejilla = new QGridLayout(frame);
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

    Conecta(m_chkVXVinculo, &PanelesConfiguracion::chkVXVinculo_Click);
    Conecta(m_optFB, &PanelesConfiguracion::optFB_Click);
    Conecta(m_optSQL, &PanelesConfiguracion::optSQL_Click);
    Conecta(m_optORACLE, &PanelesConfiguracion::optORACLE_Click);
    Conecta(m_optPG, &PanelesConfiguracion::optPG_Click);
    Conecta(m_txtBDVX, &PanelesConfiguracion::txtBDVX_Change);
    Conecta(m_txtCteFB, &PanelesConfiguracion::txtCteFB_Change);
    Conecta(m_txtODBC, &PanelesConfiguracion::txtODBC_Change);
    Conecta(m_txtUSER, &PanelesConfiguracion::txtUSER_Change);
    Conecta(m_txtClave, &PanelesConfiguracion::txtClave_Change);
    Conecta(m_chkVXdebug, &PanelesConfiguracion::chkVXdebug_Click);
    Conecta(m_chkVXBorrar, &PanelesConfiguracion::chkVXBorrar_Click);
    connect(probar, &QPushButton::clicked, this,
            [this] { PruebaConexionVX(m_estado.cfg, m_txtODBC->text(), m_dialogos); });
    connect(m_cmdBDVX, &QToolButton::clicked, this, [this] {
        Busca(m_txtBDVX, QStringLiteral("Base de datos Veltra Control  (*.fdb)"),
              &PanelesConfiguracion::txtBDVX_Change);
    });
    connect(m_cmdCteFB, &QToolButton::clicked, this, [this] {
        Busca(m_txtCteFB, QStringLiteral("Libreria cliente firebird (*.dll)"), &PanelesConfiguracion::txtCteFB_Change);
    });
    return frame;
}

QWidget* PanelesConfiguracion::CreaFrameOrvo()
{
    auto* frame = Control(new QWidget, QStringLiteral("frameOrvo"));
    m_chkOrvoVinculo =
        Control(new QCheckBox(QStringLiteral("Vincular con Orvo Profesional")), QStringLiteral("chkOrvoVinculo"));
    m_txtBDOrvo = Control(new QLineEdit, QStringLiteral("txtBDOrvo"));
    m_cmdBDOrvo = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdBDOrvo"), QString());
    m_txtOrvoIni = Control(new QLineEdit, QStringLiteral("txtOrvoIni"));
    m_cmdINIOrvo = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdINIOrvo"), QString());
    m_chk116 = Control(new QCheckBox(QStringLiteral("Compatible con Orvo v. 1.16")), QStringLiteral("chk116"));
    m_chkOrvoDebug = Control(new QCheckBox(QStringLiteral("Activar debug ")), QStringLiteral("chkOrvoDebug"));
    m_chkORVOBorrar =
        Control(new QCheckBox(QStringLiteral("Borrar solo si graba en ORVO")), QStringLiteral("chkORVOBorrar"));
    auto* probar = Control(new QPushButton(QStringLiteral("Probar conexion")), QStringLiteral("cmdTestOrvo"));

    auto* rejilla = new QGridLayout(frame);
    rejilla->addWidget(m_chkOrvoVinculo, 0, 0, 1, 3);
    rejilla->addWidget(Etiqueta(QStringLiteral("Base de datos Orvo Profesional")), 1, 0);
    rejilla->addWidget(m_txtBDOrvo, 1, 1);
    rejilla->addWidget(m_cmdBDOrvo, 1, 2);
    rejilla->addWidget(Etiqueta(QStringLiteral("Archivo INI de Orvo Profesional")), 2, 0);
    rejilla->addWidget(m_txtOrvoIni, 2, 1);
    rejilla->addWidget(m_cmdINIOrvo, 2, 2);
    rejilla->addWidget(m_chk116, 3, 0);
    rejilla->addWidget(m_chkOrvoDebug, 3, 1);
    rejilla->addWidget(m_chkORVOBorrar, 4, 0, 1, 2);
    rejilla->addWidget(probar, 5, 1, 1, 2, Qt::AlignRight);
    rejilla->setColumnStretch(1, 1);
    rejilla->setRowStretch(6, 1);

    Conecta(m_chkOrvoVinculo, &PanelesConfiguracion::chkOrvoVinculo_Click);
    Conecta(m_txtBDOrvo, &PanelesConfiguracion::txtBDOrvo_Change);
    Conecta(m_txtOrvoIni, &PanelesConfiguracion::txtOrvoIni_Change);
    Conecta(m_chk116, &PanelesConfiguracion::chk116_Click);
    Conecta(m_chkOrvoDebug, &PanelesConfiguracion::chkOrvoDebug_Click);
    Conecta(m_chkORVOBorrar, &PanelesConfiguracion::chkORVOBorrar_Click);
    connect(m_cmdBDOrvo, &QToolButton::clicked, this, &PanelesConfiguracion::cmdBDOrvo_Click);
    connect(m_cmdINIOrvo, &QToolButton::clicked, this, [this] {
        Busca(m_txtOrvoIni, QStringLiteral("Archivos INI (*.ini)"), &PanelesConfiguracion::txtOrvoIni_Change);
    });
    connect(probar, &QPushButton::clicked, this, [this] { PruebaConexionOrvo(m_estado.cfg, m_dialogos); });
    return frame;
}

QWidget* PanelesConfiguracion::CreaFrameQ73()
{
    auto* frame = Control(new QWidget, QStringLiteral("FrameQ73"));
    m_chkQ73Vinculo =
        Control(new QCheckBox(QStringLiteral("Vincular registraciones con Q73Win")), QStringLiteral("chkQ73Vinculo"));
    m_txtBDQ73 = Control(new QLineEdit, QStringLiteral("txtBDQ73"));
    m_cmdBDQ73 = Boton(QStyle::SP_DirOpenIcon, QStringLiteral("cmdBDQ73"), QString());
    m_chkQ73Borrar =
        Control(new QCheckBox(QStringLiteral("Borrar solo si graba en Q73")), QStringLiteral("chkQ73Borrar"));
    auto* probar = Control(new QPushButton(QStringLiteral("Probar conexion")), QStringLiteral("cmdTestQ73"));

    auto* rejilla = new QGridLayout(frame);
    rejilla->addWidget(m_chkQ73Vinculo, 0, 0, 1, 3);
    rejilla->addWidget(Etiqueta(QStringLiteral("Base de datos de Q73Win")), 1, 0);
    rejilla->addWidget(m_txtBDQ73, 1, 1);
    rejilla->addWidget(m_cmdBDQ73, 1, 2);
    rejilla->addWidget(m_chkQ73Borrar, 2, 0, 1, 2);
    rejilla->addWidget(probar, 3, 1, 1, 2, Qt::AlignRight);
    rejilla->setColumnStretch(1, 1);
    rejilla->setRowStretch(4, 1);

    Conecta(m_chkQ73Vinculo, &PanelesConfiguracion::chkQ73Vinculo_Click);
    Conecta(m_txtBDQ73, &PanelesConfiguracion::txtBDQ73_Change);
    Conecta(m_chkQ73Borrar, &PanelesConfiguracion::chkQ73Borrar_Click);
    connect(m_cmdBDQ73, &QToolButton::clicked, this, [this] {
        Busca(m_txtBDQ73, QStringLiteral("Base de datos Q73Win  (*.mdb)"), &PanelesConfiguracion::txtBDQ73_Change);
    });
    connect(probar, &QPushButton::clicked, this, [this] { PruebaConexionQ73(m_estado.cfg, m_dialogos); });
    return frame;
}

QWidget* PanelesConfiguracion::CreaFrameProgramacion()
{
    auto* frame = Control(new QWidget, QStringLiteral("frameProgramacion"));
    m_chkAutomatico = Control(new QCheckBox(QStringLiteral("Modo Automatico")), QStringLiteral("chkAutomatico"));
    m_chkCerrarAutomatico =
        Control(new QCheckBox(QStringLiteral("Cerrar despues de ejecutar")), QStringLiteral("chkCerrarAutomatico"));
    m_chkBorrar = Control(new QCheckBox(QStringLiteral("Solicitar borrado al operador")), QStringLiteral("chkBorrar"));
    m_chkFecha = Control(new QCheckBox(QStringLiteral("Actualizar fecha y hora")), QStringLiteral("chkFecha"));
    m_txtFrecuencia = Control(new QLineEdit, QStringLiteral("txtFrecuencia"));
    m_txtFrecuencia->setMaximumWidth(60);
    m_cbFrecuenciaTipo = Control(new QComboBox, QStringLiteral("cbFrecuenciaTipo"));
    m_cbFrecuenciaTipo->setEditable(true);
    m_cbFrecuenciaTipo->setInsertPolicy(QComboBox::NoInsert);
    m_cbFrecuenciaTipo->installEventFilter(this);
    m_cbFrecuenciaTipo->lineEdit()->installEventFilter(this);
    m_txtFrecuencia->setEnabled(false);
    m_cbFrecuenciaTipo->setEnabled(false);

    auto* rejilla = new QGridLayout(frame);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->addWidget(m_chkAutomatico, 0, 0, 1, 3);
    rejilla->addWidget(m_chkCerrarAutomatico, 1, 0, 1, 3);
    rejilla->addWidget(m_chkBorrar, 2, 0, 1, 3);
    rejilla->addWidget(m_chkFecha, 3, 0, 1, 3);
    rejilla->addWidget(Etiqueta(QStringLiteral("Frecuencia")), 4, 0);
    rejilla->addWidget(m_txtFrecuencia, 4, 1);
    rejilla->addWidget(m_cbFrecuenciaTipo, 4, 2);

    Conecta(m_chkAutomatico, &PanelesConfiguracion::chkAutomatico_Click);
    Conecta(m_chkCerrarAutomatico, &PanelesConfiguracion::chkCerrarAutomatico_Click);
    Conecta(m_chkBorrar, &PanelesConfiguracion::chkBorrar_Click);
    Conecta(m_chkFecha, &PanelesConfiguracion::chkFecha_Click);
    Conecta(m_txtFrecuencia, &PanelesConfiguracion::txtFrecuencia_Change);
    connect(m_cbFrecuenciaTipo, &QComboBox::currentTextChanged, this, &PanelesConfiguracion::cbFrecuenciaTipo_Change);
    return frame;
}

void PanelesConfiguracion::Conecta(QCheckBox* c, Manejador m)
{
    connect(c, &QCheckBox::toggled, this, [this, m] { (this->*m)(); });
}

void PanelesConfiguracion::Conecta(QRadioButton* c, Manejador m)
{
    connect(c, &QRadioButton::toggled, this, [this, m](bool elegida) {
        if (elegida)
            (this->*m)();
    });
}

void PanelesConfiguracion::Conecta(QLineEdit* c, Manejador m)
{
    connect(c, &QLineEdit::textChanged, this, [this, m] { (this->*m)(); });
}

bool PanelesConfiguracion::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut &&
        (objeto == m_cbFrecuenciaTipo || objeto == m_cbFrecuenciaTipo->lineEdit()))
        cbFrecuenciaTipo_Change();
    return QObject::eventFilter(objeto, evento);
}

void PanelesConfiguracion::FijaTexto(QLineEdit* c, const QString& texto, Manejador m)
{
    // Qt signals only a real change; the handlers must run either way.
    if (c->text() == texto)
        (this->*m)();
    else
        c->setText(texto);
}

void PanelesConfiguracion::FijaTexto(QComboBox* c, const QString& texto, Manejador m)
{
    if (c->currentText() == texto)
        (this->*m)();
    else
        c->setCurrentText(texto);
}

void PanelesConfiguracion::Marca(QAbstractButton* c, bool marcado, Manejador m)
{
    if (c->isChecked() == marcado)
        (this->*m)();
    else
        c->setChecked(marcado);
}

// --- the load --------------------------------------------------------------

void PanelesConfiguracion::MarcaModoAutomatico()
{
    Marca(m_chkAutomatico, true, &PanelesConfiguracion::chkAutomatico_Click);
}

void PanelesConfiguracion::LlenaPrimeraParte()
{
    Configuracion& cfg = m_estado.cfg;
    {
        // Filling the list must not touch FrecuenciaTipo: the frequency's limits
        // are checked next against the stored unit.
        const QSignalBlocker quieto(m_cbFrecuenciaTipo);
        m_cbFrecuenciaTipo->clear();
        m_cbFrecuenciaTipo->addItems({TextoSegundos, TextoMinutos, TextoHoras});
        m_cbFrecuenciaTipo->setCurrentIndex(-1);
        m_cbFrecuenciaTipo->setEditText(QString());
    }
    FijaTexto(m_txtFrecuencia, QString::number(cfg.Frecuencia), &PanelesConfiguracion::txtFrecuencia_Change);
    const QString unidad = cfg.FrecuenciaTipo == 1   ? TextoSegundos
                           : cfg.FrecuenciaTipo == 0 ? TextoMinutos
                                                     : TextoHoras;
    FijaTexto(m_cbFrecuenciaTipo, unidad, &PanelesConfiguracion::cbFrecuenciaTipo_Change);
    if (cfg.CerrarAlEjecutar == 1)
        Marca(m_chkCerrarAutomatico, true, &PanelesConfiguracion::chkCerrarAutomatico_Click);
    if (cfg.BorrarManual == 1)
        Marca(m_chkBorrar, true, &PanelesConfiguracion::chkBorrar_Click);
    if (cfg.ActualizarFechaHora == 1)
        Marca(m_chkFecha, true, &PanelesConfiguracion::chkFecha_Click);

    // An absolute path is the operator's database; anything else (the default
    // "App.Path", a path of another system) means the one beside the program.
    const QString base = QDir::isAbsolutePath(cfg.DirQuorvikBD)
                             ? cfg.DirQuorvikBD
                             : QDir(m_estado.carpetaPrograma).filePath(QStringLiteral("quorvik.mdb"));
    FijaTexto(m_txtDirQuorvik, base, &PanelesConfiguracion::txtDirQuorvik_Change);

    FijaTexto(m_txtMinutosDuplicados, QString::number(cfg.MinutosDuplicado),
              &PanelesConfiguracion::txtMinutosDuplicados_Change);
    Marca(m_chkEventoFijo, cfg.EventoFijo == 1, &PanelesConfiguracion::chkEventoFijo_Click);
    FijaTexto(m_txtTXT, cfg.DirTXT, &PanelesConfiguracion::txtTXT_Change);
    if (cfg.LinkTXT == 1)
        Marca(m_chkTXTVinculo, true, &PanelesConfiguracion::chkTXTVinculo_Click);

    switch (cfg.formatoTXT) {
    case 0:
        Marca(m_optFMTVeltra, true, &PanelesConfiguracion::optFMTVeltra_Click);
        break;
    case 1:
        Marca(m_optFMTQel, true, &PanelesConfiguracion::optFMTQel_Click);
        break;
    case 2:
        Marca(m_optFMTBelu, true, &PanelesConfiguracion::optFMTBelu_Click);
        break;
    case 3:
        Marca(m_optTRAVENDOLI, true, &PanelesConfiguracion::optTRAVENDOLI_Click);
        break;
    default:
        break; // no option, and the value stays
    }

    {
        const QSignalBlocker quieto(m_cbDigitosTarjeta);
        m_cbDigitosTarjeta->clear();
        for (int d = 3; d <= 12; ++d)
            m_cbDigitosTarjeta->addItem(QString::number(d));
    }
    m_cbDigitosTarjeta->setCurrentText(QString::number(cfg.DigitosTarjeta));

    if (cfg.LinkVX == 1)
        Marca(m_chkVXVinculo, true, &PanelesConfiguracion::chkVXVinculo_Click);
    FijaTexto(m_txtBDVX, cfg.DirVX, &PanelesConfiguracion::txtBDVX_Change);
    FijaTexto(m_txtCteFB, cfg.DirFBVX, &PanelesConfiguracion::txtCteFB_Change);
    if (cfg.borrarVX == 1)
        Marca(m_chkVXBorrar, true, &PanelesConfiguracion::chkVXBorrar_Click);
    FijaTexto(m_txtUSER, cfg.userBD, &PanelesConfiguracion::txtUSER_Change);
    FijaTexto(m_txtClave, cfg.claveBD, &PanelesConfiguracion::txtClave_Change);
    FijaTexto(m_txtODBC, cfg.AliasODBC, &PanelesConfiguracion::txtODBC_Change);
    Marca(m_chkVXdebug, cfg.debugVX == 1, &PanelesConfiguracion::chkVXdebug_Click);

    // Paths show from their start, where they differ.
    for (QLineEdit* c : {m_txtDirQuorvik, m_txtTXT, m_txtBDVX, m_txtCteFB, m_txtODBC})
        c->setCursorPosition(0);

    switch (cfg.tipoBDVX) {
    case 0:
        Marca(m_optFB, true, &PanelesConfiguracion::optFB_Click);
        break;
    case 1:
        Marca(m_optSQL, true, &PanelesConfiguracion::optSQL_Click);
        break;
    case 3:
        Marca(m_optPG, true, &PanelesConfiguracion::optPG_Click);
        break;
    default:
        Marca(m_optORACLE, true, &PanelesConfiguracion::optORACLE_Click);
        break;
    }
    LlenaOrvoYQ73();
}

// Only what the settings hold is marked, so the filling changes no setting.
void PanelesConfiguracion::LlenaOrvoYQ73()
{
    const Configuracion& cfg = m_estado.cfg;
    if (cfg.LinkORVO == 1)
        Marca(m_chkOrvoVinculo, true, &PanelesConfiguracion::chkOrvoVinculo_Click);
    FijaTexto(m_txtBDOrvo, cfg.DirORVO, &PanelesConfiguracion::txtBDOrvo_Change);
    FijaTexto(m_txtOrvoIni, cfg.DirINIorvo, &PanelesConfiguracion::txtOrvoIni_Change);
    if (cfg.CompatibleORVO116 == 1)
        Marca(m_chk116, true, &PanelesConfiguracion::chk116_Click);
    if (cfg.debugORVO == 1)
        Marca(m_chkOrvoDebug, true, &PanelesConfiguracion::chkOrvoDebug_Click);
    if (cfg.borrarORVO == 1)
        Marca(m_chkORVOBorrar, true, &PanelesConfiguracion::chkORVOBorrar_Click);
    if (cfg.LinkQ73 == 1)
        Marca(m_chkQ73Vinculo, true, &PanelesConfiguracion::chkQ73Vinculo_Click);
    FijaTexto(m_txtBDQ73, cfg.DirQ73, &PanelesConfiguracion::txtBDQ73_Change);
    if (cfg.borrarQ73 == 1)
        Marca(m_chkQ73Borrar, true, &PanelesConfiguracion::chkQ73Borrar_Click);
    for (QLineEdit* c : {m_txtBDOrvo, m_txtOrvoIni, m_txtBDQ73})
        c->setCursorPosition(0);
}

void PanelesConfiguracion::LlenaSegundaParte()
{
    Configuracion& cfg = m_estado.cfg;
    m_cbFormatoFecha->clear();
    m_cbFormatoFecha->addItems({FechaDiaMesAnio, FechaAnioMesDia});
    m_cbFormatoFecha->setCurrentIndex(cfg.FormatoFecha == 0 ? 0 : 1);

    switch (cfg.Origen) {
    case 0:
        Marca(m_optRegistradores, true, &PanelesConfiguracion::optRegistradores_Click);
        break;
    case 1:
        Marca(m_optZK, true, &PanelesConfiguracion::optZK_Click);
        break;
    default:
        Marca(m_optPEN, true, &PanelesConfiguracion::optPEN_Click);
        break;
    }
    m_tabDestino->setCurrentIndex(0);
}

// --- schedule ----------------------------------------------------------------

void PanelesConfiguracion::chkAutomatico_Click()
{
    // Automatic runs must never wait for an operator's answer.
    if (m_chkAutomatico->isChecked()) {
        m_estado.cfg.Automatico = 1;
        Marca(m_chkBorrar, false, &PanelesConfiguracion::chkBorrar_Click);
        m_estado.cfg.BorrarManual = 0;
    } else {
        m_estado.cfg.Automatico = 0;
    }
}

void PanelesConfiguracion::chkBorrar_Click()
{
    if (m_chkBorrar->isChecked()) {
        m_estado.cfg.BorrarManual = 1;
        m_estado.cfg.Automatico = 0;
        Marca(m_chkAutomatico, false, &PanelesConfiguracion::chkAutomatico_Click);
    } else {
        m_estado.cfg.BorrarManual = 0;
    }
}

void PanelesConfiguracion::chkCerrarAutomatico_Click()
{
    m_estado.cfg.CerrarAlEjecutar = Bandera(m_chkCerrarAutomatico);
}

void PanelesConfiguracion::chkFecha_Click()
{
    m_estado.cfg.ActualizarFechaHora = Bandera(m_chkFecha);
}

void PanelesConfiguracion::txtFrecuencia_Change()
{
    const double v = Formatos::NumeroInicial(m_txtFrecuencia->text());
    const qint16 tipo = m_estado.cfg.FrecuenciaTipo;
    QString limite;
    QString predeterminado;
    if (v > 24 && tipo == 2) {
        limite =
            QStringLiteral("El valor de frecuencia no puede superar las 24 horas. Se establece valor por defecto en 1");
        predeterminado = QStringLiteral("1");
    } else if (v > 60 && tipo == 0) {
        limite = QStringLiteral(
            "El valor de frecuencia no puede superar los 60 minutos. Se establece valor por defecto en 10");
        predeterminado = QStringLiteral("10");
    } else if (v > 60 && tipo == 1) {
        limite = QStringLiteral(
            "El valor de frecuencia no puede superar los 60 segundos. Se establece valor por defecto en 10");
        predeterminado = QStringLiteral("10");
    }
    if (!limite.isEmpty()) {
        m_dialogos.Mensaje(limite);
        FijaTexto(m_txtFrecuencia, predeterminado, &PanelesConfiguracion::txtFrecuencia_Change);
    }
    m_estado.cfg.Frecuencia = FrecuenciaDe(Formatos::NumeroInicial(m_txtFrecuencia->text()));
}

void PanelesConfiguracion::cbFrecuenciaTipo_Change()
{
    const QString t = m_cbFrecuenciaTipo->currentText();
    m_estado.cfg.FrecuenciaTipo = t == TextoSegundos ? 1 : t == TextoMinutos ? 0 : 2;
}

// --- Administrar Quorvik -----------------------------------------------------

void PanelesConfiguracion::txtDirQuorvik_Change()
{
    m_estado.cfg.DirQuorvikBD = m_txtDirQuorvik->text();
}

void PanelesConfiguracion::EscribeDirQuorvik(const QString& ruta)
{
    FijaTexto(m_txtDirQuorvik, ruta, &PanelesConfiguracion::txtDirQuorvik_Change);
}

void PanelesConfiguracion::optRegistradores_Click()
{
    m_estado.cfg.Origen = 0;
    for (QWidget* c : std::initializer_list<QWidget*>{m_chkAutomatico, m_chkCerrarAutomatico, m_chkBorrar,
                                                      m_txtFrecuencia, m_cbFrecuenciaTipo})
        c->setEnabled(true);
}

void PanelesConfiguracion::optPEN_Click()
{
    Configuracion& cfg = m_estado.cfg;
    cfg.Origen = 2;
    cfg.Automatico = 0;
    Marca(m_chkAutomatico, false, &PanelesConfiguracion::chkAutomatico_Click);
    FijaTexto(m_txtFrecuencia, QStringLiteral("1"), &PanelesConfiguracion::txtFrecuencia_Change);
    cfg.Frecuencia = 1;
    cfg.FrecuenciaTipo = 1;
    FijaTexto(m_cbFrecuenciaTipo, TextoSegundos, &PanelesConfiguracion::cbFrecuenciaTipo_Change);
    m_cbFrecuenciaTipo->setEnabled(false);
    const ProximaVez proxima = ProximaEjecucion(cfg.Frecuencia, cfg, m_tiempo);
    m_estado.ProximoProceso = proxima.hora;
    m_estado.FechaProximoProceso = proxima.fecha;
    for (QWidget* c :
         std::initializer_list<QWidget*>{m_chkAutomatico, m_chkCerrarAutomatico, m_chkBorrar, m_txtFrecuencia})
        c->setEnabled(false);
}

void PanelesConfiguracion::optZK_Click()
{
    m_estado.cfg.Origen = 1;
}

void PanelesConfiguracion::txtMinutosDuplicados_Change()
{
    qint64 minutos = 0;
    if (Numeros::ParDeTexto(m_txtMinutosDuplicados->text(), Numeros::Rango16, minutos) == Numeros::Lectura::Bien)
        m_estado.cfg.MinutosDuplicado = qint16(minutos);
}

void PanelesConfiguracion::chkEventoFijo_Click()
{
    m_estado.cfg.EventoFijo = Bandera(m_chkEventoFijo);
}

void PanelesConfiguracion::cmdQuorvBuscar_Click()
{
    // Only chosen here; the path reaches Quorvik.dat with the next save.
    m_estado.RutaElegida.clear();
    m_estado.RutaElegida = m_dialogos.MuestraFrmODBC();
    if (m_estado.RutaElegida.isEmpty())
        return;
    m_estado.cfg.DirQuorvikBD = m_estado.RutaElegida;
    EscribeDirQuorvik(m_estado.cfg.DirQuorvikBD);
}

void PanelesConfiguracion::cmdPersonas_Click()
{
    AbreAdministracionProtegida(
        m_estado, m_dialogos, [this](const QString& ruta) { EscribeDirQuorvik(ruta); },
        [this] { return m_administracion.MuestraFrmPersonas(m_ventana); });
}

void PanelesConfiguracion::cmdRelojes_Click()
{
    AbreAdministracionProtegida(
        m_estado, m_dialogos, [this](const QString& ruta) { EscribeDirQuorvik(ruta); },
        [this] { return m_administracion.MuestraFrmRegistradores(m_ventana); });
}

// --- Archivo de Texto --------------------------------------------------------

void PanelesConfiguracion::chkTXTVinculo_Click()
{
    m_estado.cfg.LinkTXT = Bandera(m_chkTXTVinculo);
}

void PanelesConfiguracion::txtTXT_Change()
{
    m_estado.cfg.DirTXT = m_txtTXT->text();
}

void PanelesConfiguracion::optFMTVeltra_Click()
{
    m_estado.cfg.formatoTXT = 0;
}

void PanelesConfiguracion::optFMTQel_Click()
{
    m_estado.cfg.formatoTXT = 1;
}

void PanelesConfiguracion::optFMTBelu_Click()
{
    m_estado.cfg.formatoTXT = 2;
}

void PanelesConfiguracion::optTRAVENDOLI_Click()
{
    m_estado.cfg.formatoTXT = 3;
}

// --- Veltra Control ----------------------------------------------------------

void PanelesConfiguracion::chkVXVinculo_Click()
{
    m_estado.cfg.LinkVX = Bandera(m_chkVXVinculo);
}

void PanelesConfiguracion::optFB_Click()
{
    AplicaSabor(0);
}

void PanelesConfiguracion::optSQL_Click()
{
    AplicaSabor(1);
}

void PanelesConfiguracion::optORACLE_Click()
{
    AplicaSabor(2);
}

void PanelesConfiguracion::optPG_Click()
{
    AplicaSabor(3);
}

void PanelesConfiguracion::AplicaSabor(int tipo)
{
    struct Sabor
    {
        const char* lblBD; // nullptr: keeps its caption
        const char* lblODBC;
        const char* lblCteFB;
        bool bd, cmdBD, cte, cmdCte, odbc, usuario;
    };
    static const Sabor sabores[] = {
        {"Base de datos (Escribir ruta completa)", "ODBC", "Cliente Firebird", true, true, true, true, false, true},
        {"Nombre de la base de datos", "ODBC", "Servidor MS-SQL Server", true, false, true, false, false, true},
        {nullptr, "Oracle ODBC", "Servidor", false, false, false, false, true, true},
        {nullptr, "Postgre ODBC", "Servidor", false, false, false, false, true, false},
    };
    const Sabor& s = sabores[tipo];
    m_estado.cfg.tipoBDVX = qint16(tipo);
    m_estado.cfg.FormatoFecha = tipo == 0 ? 0 : 1;
    m_cbFormatoFecha->setCurrentIndex(m_estado.cfg.FormatoFecha);
    if (s.lblBD)
        m_lblBD->setText(QLatin1String(s.lblBD));
    m_lblODBC->setText(QLatin1String(s.lblODBC));
    m_lblCteFB->setText(QLatin1String(s.lblCteFB));
    m_txtBDVX->setEnabled(s.bd);
    m_cmdBDVX->setEnabled(s.cmdBD);
    m_txtCteFB->setEnabled(s.cte);
    m_cmdCteFB->setEnabled(s.cmdCte);
    m_txtODBC->setEnabled(s.odbc);
    m_txtUSER->setEnabled(s.usuario);
    m_txtClave->setEnabled(s.usuario);
}

void PanelesConfiguracion::txtBDVX_Change()
{
    m_estado.cfg.DirVX = m_txtBDVX->text();
}

void PanelesConfiguracion::txtCteFB_Change()
{
    m_estado.cfg.DirFBVX = m_txtCteFB->text();
}

void PanelesConfiguracion::txtODBC_Change()
{
    m_estado.cfg.AliasODBC = m_txtODBC->text();
}

void PanelesConfiguracion::txtUSER_Change()
{
    m_estado.cfg.userBD = m_txtUSER->text();
}

void PanelesConfiguracion::txtClave_Change()
{
    m_estado.cfg.claveBD = m_txtClave->text();
}

void PanelesConfiguracion::chkVXdebug_Click()
{
    m_estado.cfg.debugVX = Bandera(m_chkVXdebug);
}

void PanelesConfiguracion::chkVXBorrar_Click()
{
    m_estado.cfg.borrarVX = Bandera(m_chkVXBorrar);
}

QString PanelesConfiguracion::TxtODBC() const
{
    return m_txtODBC->text();
}

// --- Orvo Profesional and Q73Win ----------------------------------------------

void PanelesConfiguracion::chkOrvoVinculo_Click()
{
    m_estado.cfg.LinkORVO = Bandera(m_chkOrvoVinculo);
}

void PanelesConfiguracion::txtBDOrvo_Change()
{
    m_estado.cfg.DirORVO = m_txtBDOrvo->text();
}

void PanelesConfiguracion::txtOrvoIni_Change()
{
    m_estado.cfg.DirINIorvo = m_txtOrvoIni->text();
}

void PanelesConfiguracion::chk116_Click()
{
    m_estado.cfg.CompatibleORVO116 = Bandera(m_chk116);
}

void PanelesConfiguracion::chkOrvoDebug_Click()
{
    m_estado.cfg.debugORVO = Bandera(m_chkOrvoDebug);
}

void PanelesConfiguracion::chkORVOBorrar_Click()
{
    m_estado.cfg.borrarORVO = Bandera(m_chkORVOBorrar);
}

void PanelesConfiguracion::cmdBDOrvo_Click()
{
    // The operator picks Orvo's table; the setting, and what the run opens, is
    // the folder that holds it.
    const QString elegido = Elige(QStringLiteral("Base de datos Orvo (*.db)"));
    if (!elegido.isEmpty())
        FijaTexto(m_txtBDOrvo, QFileInfo(elegido).absolutePath(), &PanelesConfiguracion::txtBDOrvo_Change);
}

void PanelesConfiguracion::chkQ73Vinculo_Click()
{
    m_estado.cfg.LinkQ73 = Bandera(m_chkQ73Vinculo);
}

void PanelesConfiguracion::txtBDQ73_Change()
{
    m_estado.cfg.DirQ73 = m_txtBDQ73->text();
}

void PanelesConfiguracion::chkQ73Borrar_Click()
{
    m_estado.cfg.borrarQ73 = Bandera(m_chkQ73Borrar);
}

// --- browse and Save ---------------------------------------------------------

QString PanelesConfiguracion::Elige(const QString& filtroEspecifico)
{
    // The specific type comes first, so it is the one preselected.
    const QString filtro = filtroEspecifico + QStringLiteral(";;Todos los archivos (*)");
    const QString elegido = m_elector.AbreArchivo(m_ventana, QString(), m_ultimoArchivo, filtro);
    if (!elegido.isEmpty())
        m_ultimoArchivo = elegido;
    return elegido;
}

void PanelesConfiguracion::Busca(QLineEdit* caja, const QString& filtroEspecifico, Manejador m)
{
    const QString elegido = Elige(filtroEspecifico);
    if (!elegido.isEmpty())
        FijaTexto(caja, elegido, m);
}

void PanelesConfiguracion::cmdGrabar_Click()
{
    Configuracion& cfg = m_estado.cfg;
    const std::optional<qint16> digitos = DigitosTarjetaValidos(m_cbDigitosTarjeta->currentText());
    if (!digitos) {
        m_dialogos.Mensaje(QStringLiteral("Los digitos de tarjeta no puede ser menor a 3"), QStringLiteral("Verifique"),
                           Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        m_cbDigitosTarjeta->setFocus();
        return;
    }
    cfg.DigitosTarjeta = *digitos;

    if (!FrecuenciaValida(m_txtFrecuencia->text())) {
        m_dialogos.Mensaje(QStringLiteral("La frecuencia ingresada es incorrecta. Verfique."),
                           QStringLiteral("Error de datos"), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        m_txtFrecuencia->setFocus();
        return;
    }

    // A number the box could not take (outside 16 bits) left the old value in
    // place; the text is what the operator sees, so it is refused too.
    if (!MinutosDuplicadoValidos(m_txtMinutosDuplicados->text(), cfg.MinutosDuplicado)) {
        m_dialogos.Mensaje(
            QStringLiteral("El valor de 'Minutos Duplicados' no es valido. Ingrese un numero entre 0 y 15."),
            QStringLiteral("Error de datos"), Dialogos::Botones::Aceptar, Dialogos::Icono::Advertencia);
        m_txtMinutosDuplicados->setFocus();
        return;
    }

    // The run would write into the file it reads, or each punch twice into one file.
    if (const QString conflicto = ConflictoArchivoTexto(cfg); !conflicto.isEmpty()) {
        m_dialogos.Mensaje(conflicto, QStringLiteral("Error de datos"), Dialogos::Botones::Aceptar,
                           Dialogos::Icono::Advertencia);
        m_txtTXT->setFocus();
        return;
    }

    // Saved, such a value would only fail each connection to Veltra Control.
    if (const ValorNoAdmitido v = ValorNoAdmitidoVeltra(cfg); !v.ajuste.isEmpty()) {
        m_dialogos.Mensaje(v.mensaje, QStringLiteral("Error de datos"), Dialogos::Botones::Aceptar,
                           Dialogos::Icono::Advertencia);
        const std::pair<const char*, QLineEdit*> cajas[] = {
            {"DirFBVX", m_txtCteFB}, {"DirVX", m_txtBDVX}, {"userBD", m_txtUSER}, {"claveBD", m_txtClave}};
        for (const auto& [ajuste, caja] : cajas)
            if (v.ajuste == QLatin1String(ajuste))
                caja->setFocus();
        return;
    }

    if (const Fallo f = GrabaConfiguracion(cfg, m_estado.carpetaPrograma, m_dialogos))
        m_dialogos.Mensaje(TextoFallo(f));
}
