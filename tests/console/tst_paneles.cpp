/*
 * Checks the settings panels in both directions: stored settings to controls on load, and controls
 * to settings on each edit, then the Save, browse and connection-test buttons. Most tests are
 * tables whose rows carry functions: an Ajuste changes the state before the load, an Accion drives
 * the window after it, and a Prepara makes files in the bench's folder. Expected results are
 * "name=value" strings that Verifica() splits and compares with the controls, the settings in
 * memory and the boxes the scripted dialogs recorded. Edits change b.estado.cfg at once, while the
 * file changes on Save, so the Save tests look at the disk.
 */
#include "BancoVentana.h"
#include "PanelesConfiguracion.h"
#include "RegistradoresPrueba.h"
#include "TablaParadox.h"
#include "comun/Formatos.h"
#include "configuracion/Configuracion.h"
#include "frmPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using Ajuste = std::function<void(BancoVentana&)>;
using Accion = std::function<void(frmPrincipal&)>;
// Makes the files a connection test finds in the folder; answers the texts for its boxes.
using Prepara = std::function<QStringList(const QDir&)>;
// A type has to be declared to Qt's meta-type system before addColumn and QFETCH can carry it, and
// std::function is not known there by itself.
Q_DECLARE_METATYPE(Ajuste)
Q_DECLARE_METATYPE(Accion)
Q_DECLARE_METATYPE(Prepara)

// The settings panels: what the load shows, what each control writes, Save.
class TstPaneles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pestanas();
    // QtTest calls the slot with the _data suffix first, then runs the slot of the same name once
    // for each row.
    void llenado_data();
    void llenado();
    void cambios_data();
    void cambios();
    void sabores_data();
    void sabores();
    void automaticoYBorradoSeExcluyen();
    void penYLuegoRegistradores();
    void grabarRechaza_data();
    void grabarRechaza();
    void grabarEscribeElArchivo();
    void grabarRechazaArchivoDeTextoQueSeLee_data();
    void grabarRechazaArchivoDeTextoQueSeLee();
    void grabarRechazaValorQueMsSqlNoRecibe_data();
    void grabarRechazaValorQueMsSqlNoRecibe();
    void clavesConAlmohadillas();
    void botonesBuscar();
    void cmdQuorvBuscar();
    void botonesBuscarOrvoYQ73();
    void pruebaConexionOrvo_data();
    void pruebaConexionOrvo();
    void pruebaConexionQ73_data();
    void pruebaConexionQ73();

private:
    // Holds the secret that seals the password, apart from the real account's own configuration.
    // It lasts for the whole run.
    QTemporaryDir m_xdg;
};

namespace {

// A control's state as text: boxes their text, marks "1"/"0"; "nombre.enabled" asks for that.
QString Estado(const frmPrincipal& w, const QString& clave)
{
    // The suffix ".enabled" is eight characters long, so "txtODBC.enabled" leaves "txtODBC" to
    // look up.
    const bool habilitado = clave.endsWith(QLatin1String(".enabled"));
    const QString nombre = habilitado ? clave.chopped(8) : clave;
    auto* c = w.findChild<QWidget*>(nombre);
    // A missing control gives a marker with its name instead of a null dereference, so the failed
    // comparison says what was not found.
    if (!c)
        return QStringLiteral("<falta %1>").arg(nombre);
    if (habilitado)
        return c->isEnabled() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* t = qobject_cast<QLineEdit*>(c))
        return t->text();
    // QAbstractButton covers check boxes, radio buttons and tool buttons, so one branch serves
    // them all. A button that cannot be checked gives "0".
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* cb = qobject_cast<QComboBox*>(c))
        return cb->currentText();
    if (auto* l = qobject_cast<QLabel*>(c))
        return l->text();
    return QStringLiteral("<tipo>");
}

// Gives a setting by name as text, so that a row can state it as a string. ProximoProceso is read
// from the program state and the others from its configuration. A new setting has to be added to
// this table before a row can name it.
QString Ajustes(const EstadoPrograma& e, const QString& nombre)
{
    const Configuracion& c = e.cfg;
    const QHash<QString, QString> v = {
        {QStringLiteral("Automatico"), QString::number(c.Automatico)},
        {QStringLiteral("BorrarManual"), QString::number(c.BorrarManual)},
        {QStringLiteral("CerrarAlEjecutar"), QString::number(c.CerrarAlEjecutar)},
        {QStringLiteral("ActualizarFechaHora"), QString::number(c.ActualizarFechaHora)},
        {QStringLiteral("Frecuencia"), QString::number(c.Frecuencia)},
        {QStringLiteral("FrecuenciaTipo"), QString::number(c.FrecuenciaTipo)},
        {QStringLiteral("DirQuorvikBD"), c.DirQuorvikBD},
        {QStringLiteral("Origen"), QString::number(c.Origen)},
        {QStringLiteral("MinutosDuplicado"), QString::number(c.MinutosDuplicado)},
        {QStringLiteral("DigitosTarjeta"), QString::number(c.DigitosTarjeta)},
        {QStringLiteral("EventoFijo"), QString::number(c.EventoFijo)},
        {QStringLiteral("LinkTXT"), QString::number(c.LinkTXT)},
        {QStringLiteral("DirTXT"), c.DirTXT},
        {QStringLiteral("formatoTXT"), QString::number(c.formatoTXT)},
        {QStringLiteral("LinkVX"), QString::number(c.LinkVX)},
        {QStringLiteral("tipoBDVX"), QString::number(c.tipoBDVX)},
        {QStringLiteral("FormatoFecha"), QString::number(c.FormatoFecha)},
        {QStringLiteral("DirVX"), c.DirVX},
        {QStringLiteral("DirFBVX"), c.DirFBVX},
        {QStringLiteral("AliasODBC"), c.AliasODBC},
        {QStringLiteral("userBD"), c.userBD},
        {QStringLiteral("claveBD"), c.claveBD},
        {QStringLiteral("debugVX"), QString::number(c.debugVX)},
        {QStringLiteral("borrarVX"), QString::number(c.borrarVX)},
        {QStringLiteral("ProximoProceso"), e.ProximoProceso},
        {QStringLiteral("LinkORVO"), QString::number(c.LinkORVO)},
        {QStringLiteral("DirORVO"), c.DirORVO},
        {QStringLiteral("DirINIorvo"), c.DirINIorvo},
        {QStringLiteral("CompatibleORVO116"), QString::number(c.CompatibleORVO116)},
        {QStringLiteral("debugORVO"), QString::number(c.debugORVO)},
        {QStringLiteral("borrarORVO"), QString::number(c.borrarORVO)},
        {QStringLiteral("LinkQ73"), QString::number(c.LinkQ73)},
        {QStringLiteral("DirQ73"), c.DirQ73},
        {QStringLiteral("borrarQ73"), QString::number(c.borrarQ73)},
    };
    // An unknown name comes back as a marker, so a typing mistake in a row fails with that name in
    // the message.
    return v.value(nombre, QStringLiteral("<ajuste %1>").arg(nombre));
}

// Checks "control=valor", "cfg.Ajuste=valor" and "caja=texto" (the boxes in order).
void Verifica(BancoVentana& b, const QStringList& esperado)
{
    // The boxes are gathered since the bench was made or its list last cleared, not since the
    // previous call.
    QStringList cajas;
    for (const auto& c : b.dialogos.cajas)
        cajas << c.texto;
    QStringList cajasEsperadas;
    for (const QString& e : esperado) {
        // The split is at the first equals sign, so a value may hold more of them:
        // "txtODBC=DSN=veltra" gives the control txtODBC and the text "DSN=veltra".
        const qsizetype igual = e.indexOf(QLatin1Char('='));
        const QString clave = e.left(igual);
        QString valor = e.mid(igual + 1);
        // The temporary folder has a new name in each run, so rows write {carpeta} for it.
        valor.replace(QLatin1String("{carpeta}"), b.dir.path());
        if (clave == QLatin1String("caja"))
            cajasEsperadas << valor;
        else if (clave.startsWith(QLatin1String("cfg.")))
            QCOMPARE(Ajustes(b.estado, clave.mid(4)), valor);
        else
            QCOMPARE(Estado(*b.ventana, clave), valor);
    }
    // Compared outside the loop, so a row without a "caja=" entry also states that no box
    // appeared. A failed comparison returns from this function alone: the test is marked as
    // failed, but its caller goes on.
    QCOMPARE(cajas, cajasEsperadas);
}

// Replaces the text as a user would: select, delete, then one key at a time. The window sees each
// stage, so "61" passes through the empty text and "6" first; a row's result can depend on those
// stages.
void Escribe(frmPrincipal& w, const char* nombre, const QString& texto)
{
    auto* t = w.findChild<QLineEdit*>(QLatin1String(nombre));
    t->selectAll();
    t->del();
    QTest::keyClicks(t, texto);
}

// click() acts as a user's press: it toggles a check box, does nothing on a disabled button, and
// changes nothing on a radio button that is already marked.
void Pulsa(frmPrincipal& w, const char* nombre)
{
    w.findChild<QAbstractButton*>(QLatin1String(nombre))->click();
}

// The messages are compared whole, so a change of wording in the program has to be made here too.
// Minutes and seconds fall back to 10, hours to 1.
const QString Limite60Min =
    QStringLiteral("El valor de frecuencia no puede superar los 60 minutos. Se establece valor por defecto en 10");
const QString Limite60Seg =
    QStringLiteral("El valor de frecuencia no puede superar los 60 segundos. Se establece valor por defecto en 10");
const QString Limite24Hs =
    QStringLiteral("El valor de frecuencia no puede superar las 24 horas. Se establece valor por defecto en 1");

const QString Exitosa = QStringLiteral("Conexion con Orvo Profesional EXITOSA!!");
const QString RutaNoValida = QStringLiteral("La ruta no es valida o no se encuentra el archivo. Verifique");
// Orvo's missing table and missing INI have a text each, since the connection test can report both
// in one box.
const QString SinTabla =
    QStringLiteral("No se encuentra la tabla registra.db en la base de datos de Orvo Profesional.");
const QString SinIni = QStringLiteral("No se encuentra el archivo INI de Orvo Profesional.");

bool EscribeArchivo(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    // A failed write returns -1 and a short one a smaller count; neither equals the size, so both
    // give false.
    return f.open(QIODevice::WriteOnly) && f.write(contenido) == contenido.size();
}

// An Orvo folder: registra.db under the given name (none when empty), and the INI file.
QStringList CarpetaOrvo(const QDir& d, const QString& tabla, bool ini, int claves = 0)
{
    // The folder is made even when no table is wanted. That sets the "no table" case apart from
    // the "path not valid" case, where the folder itself does not exist.
    d.mkpath(QStringLiteral("orvo"));
    const QString carpeta = d.filePath(QStringLiteral("orvo"));
    // TablaParadox::Crea answers with an empty string on success and a message otherwise. On a
    // failure this returns an empty list, which the caller's check for two paths catches.
    if (!tabla.isEmpty() &&
        !TablaParadox::Crea(QDir(carpeta).filePath(tabla), TablaParadox::Registra8(), claves).isEmpty())
        return {};
    const QString rutaIni = d.filePath(QStringLiteral("Orvowpro.ini"));
    if (ini && !EscribeArchivo(rutaIni, "[General]\r\nUltimaLectura=\r\n"))
        return {};
    // The INI path is returned even if the file was not written, because a row about a missing INI
    // still needs a path to type.
    return {carpeta, rutaIni};
}

// A Q73Win database as the product leaves it: a SQLite file with emp and reg.
QString BaseQ73(const QDir& d)
{
    const QString ruta = d.filePath(QStringLiteral("q73.mdb"));
    {
        // The connection has a name of its own, so it replaces no other connection and can be told
        // from those the window opens.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture-q73"));
        db.setDatabaseName(ruta);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("create table emp (emp_id integer primary key, emp_tarjeta integer)"));
            q.exec(QStringLiteral("create table reg (reg_id integer primary key, emp_id integer, reg_fecha text)"));
        }
        db.close();
    }
    // Removed after the block above has ended, because Qt warns about a connection still in use
    // while a QSqlDatabase or QSqlQuery object for it is alive.
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-q73"));
    return ruta;
}

} // namespace

void TstPaneles::initTestCase()
{
    // Set before any window exists, so that reading and saving the password stay inside the test's
    // folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_xdg.path()));
}

void TstPaneles::pestanas()
{
    BancoVentana b;
    frmPrincipal& w = b.Carga();
    auto* tab = w.findChild<QTabWidget*>(QStringLiteral("tabDestino"));
    QCOMPARE(tab->count(), 5);
    QCOMPARE(tab->tabText(0), QStringLiteral("Administrar Quorvik"));
    QCOMPARE(tab->tabText(1), QStringLiteral("Archivo de Texto"));
    QCOMPARE(tab->tabText(2), QStringLiteral("Veltra Control"));
    QCOMPARE(tab->tabText(3), QStringLiteral("Orvo Profesional"));
    QCOMPARE(tab->tabText(4), QStringLiteral("Q73Win"));
    // The object names are checked along with the captions, because other code finds the panels by
    // name.
    QCOMPARE(tab->currentWidget()->objectName(), QStringLiteral("FrameQuorvik"));
    QCOMPARE(tab->widget(1)->objectName(), QStringLiteral("FrameTXT"));
    QCOMPARE(tab->widget(2)->objectName(), QStringLiteral("frameVX"));
    QCOMPARE(tab->widget(3)->objectName(), QStringLiteral("frameOrvo"));
    QCOMPARE(tab->widget(4)->objectName(), QStringLiteral("FrameQ73"));
    // The controls of the two destinations, with their captions.
    const QList<QPair<QString, QString>> textos = {
        {QStringLiteral("chkOrvoVinculo"), QStringLiteral("Vincular con Orvo Profesional")},
        {QStringLiteral("chk116"), QStringLiteral("Compatible con Orvo v. 1.16")},
        {QStringLiteral("chkOrvoDebug"), QStringLiteral("Activar debug ")},
        {QStringLiteral("chkORVOBorrar"), QStringLiteral("Borrar solo si graba en ORVO")},
        {QStringLiteral("cmdTestOrvo"), QStringLiteral("Probar conexion")},
        {QStringLiteral("chkQ73Vinculo"), QStringLiteral("Vincular registraciones con Q73Win")},
        {QStringLiteral("chkQ73Borrar"), QStringLiteral("Borrar solo si graba en Q73")},
        {QStringLiteral("cmdTestQ73"), QStringLiteral("Probar conexion")},
    };
    for (const auto& [nombre, texto] : textos)
        QCOMPARE(w.findChild<QAbstractButton*>(nombre)->text(), texto);
    QStringList etiquetas;
    for (const QLabel* l : tab->widget(3)->findChildren<QLabel*>() + tab->widget(4)->findChildren<QLabel*>())
        etiquetas << l->text();
    // The labels of both panels are compared as one ordered list, so a label that is added,
    // removed or moved fails here.
    QCOMPARE(etiquetas, (QStringList{QStringLiteral("Base de datos Orvo Profesional"),
                                     QStringLiteral("Archivo INI de Orvo Profesional"),
                                     QStringLiteral("Base de datos de Q73Win")}));
    for (const char* caja : {"txtBDOrvo", "txtOrvoIni", "txtBDQ73"})
        QVERIFY(w.findChild<QLineEdit*>(QLatin1String(caja)));
    // isHidden() is asked because the window was not shown: isVisible() would be false for every
    // control in it, while isHidden() tells that this one was hidden on purpose.
    QVERIFY(w.findChild<QRadioButton*>(QStringLiteral("optZK"))->isHidden());
}

void TstPaneles::llenado_data()
{
    // The change is applied to the state before the load; the expected strings describe controls
    // and settings after it.
    QTest::addColumn<Ajuste>("ajuste");
    QTest::addColumn<QStringList>("esperado");

    // "App.Path" stands for the program's folder. The load turns it into the full path of
    // quorvik.mdb there, and writes that path back to the setting as well as to the box.
    QTest::newRow("predeterminado") << Ajuste([](BancoVentana& b) {
        b.estado.cfg.DirQuorvikBD = QStringLiteral("App.Path");
    })
                                    << QStringList{QStringLiteral("txtFrecuencia=10"),
                                                   QStringLiteral("cbFrecuenciaTipo=Minutos"),
                                                   QStringLiteral("cfg.FrecuenciaTipo=0"),
                                                   QStringLiteral("txtDirQuorvik={carpeta}/quorvik.mdb"),
                                                   QStringLiteral("cfg.DirQuorvikBD={carpeta}/quorvik.mdb"),
                                                   QStringLiteral("cbDigitosTarjeta=5"),
                                                   QStringLiteral("txtMinutosDuplicados=0"),
                                                   QStringLiteral("optRegistradores=1"),
                                                   QStringLiteral("txtFrecuencia.enabled=1"),
                                                   QStringLiteral("optFB=1"),
                                                   QStringLiteral("optFMTVeltra=1"),
                                                   QStringLiteral("txtUSER=SYSDBA"),
                                                   QStringLiteral("cbFormatoFecha=dd/mm/aaaa"),
                                                   QStringLiteral("chkAutomatico=0"),
                                                   QStringLiteral("chkBorrar=0")};
    // 90 is over the limit of 60 minutes, so the load shows the box and puts 10 both in the
    // control and in the setting. The unit stays as it was.
    QTest::newRow("90 minutos") << Ajuste([](BancoVentana& b) {
        b.estado.cfg.Frecuencia = 90;
        b.estado.cfg.FrecuenciaTipo = 0;
    })
                                << QStringList{QStringLiteral("caja=") + Limite60Min,
                                               QStringLiteral("txtFrecuencia=10"), QStringLiteral("cfg.Frecuencia=10"),
                                               QStringLiteral("cfg.FrecuenciaTipo=0")};
    // The limit depends on the unit: 61 is one too many for seconds, and the text of the box names
    // seconds.
    QTest::newRow("61 segundos") << Ajuste([](BancoVentana& b) {
        b.estado.cfg.Frecuencia = 61;
        b.estado.cfg.FrecuenciaTipo = 1;
    })
                                 << QStringList{QStringLiteral("caja=") + Limite60Seg,
                                                QStringLiteral("txtFrecuencia=10"),
                                                QStringLiteral("cbFrecuenciaTipo=Segundos")};
    // Hours have a limit of 24 and a default of 1, so 25 becomes 1 rather than the 10 used for the
    // other two units.
    QTest::newRow("25 horas") << Ajuste([](BancoVentana& b) {
        b.estado.cfg.Frecuencia = 25;
        b.estado.cfg.FrecuenciaTipo = 2;
    })
                              << QStringList{QStringLiteral("caja=") + Limite24Hs, QStringLiteral("txtFrecuencia=1"),
                                             QStringLiteral("cfg.Frecuencia=1"),
                                             QStringLiteral("cbFrecuenciaTipo=Horas")};
    // A unit code outside 0 to 2 is taken as hours, and the setting is rewritten as 2. The default
    // frequency of 10 is below the limit of 24 hours, so no box appears.
    QTest::newRow("unidad 5 cuenta en horas")
        << Ajuste([](BancoVentana& b) { b.estado.cfg.FrecuenciaTipo = 5; })
        << QStringList{QStringLiteral("cbFrecuenciaTipo=Horas"), QStringLiteral("cfg.FrecuenciaTipo=2")};
    // An absolute path is kept letter for letter and not replaced by the program's folder.
    QTest::newRow("ruta absoluta se conserva")
        << Ajuste([](BancoVentana& b) { b.estado.cfg.DirQuorvikBD = QStringLiteral("/srv/quorvik/datos.mdb"); })
        << QStringList{QStringLiteral("txtDirQuorvik=/srv/quorvik/datos.mdb"),
                       QStringLiteral("cfg.DirQuorvikBD=/srv/quorvik/datos.mdb")};
    // In the source each backslash is doubled; the setting starts with two. Such a network path is
    // not an absolute path on this system, so the load falls back to the database in the program's
    // folder.
    QTest::newRow("ruta de red") << Ajuste([](BancoVentana& b) {
        b.estado.cfg.DirQuorvikBD = QStringLiteral("\\\\servidor\\q\\quorvik.mdb");
    }) << QStringList{QStringLiteral("cfg.DirQuorvikBD={carpeta}/quorvik.mdb")};
    // A drive letter has no meaning on this system, so this path gets the same fallback.
    QTest::newRow("ruta con unidad de otro sistema")
        << Ajuste([](BancoVentana& b) { b.estado.cfg.DirQuorvikBD = QStringLiteral("C:\\Quorvik\\quorvik.mdb"); })
        << QStringList{QStringLiteral("txtDirQuorvik={carpeta}/quorvik.mdb")};
    // A relative path is not joined to the program's folder: it is dropped, and quorvik.mdb
    // directly in the folder takes its place, without the "datos" part.
    QTest::newRow("ruta relativa") << Ajuste([](BancoVentana& b) {
        b.estado.cfg.DirQuorvikBD = QStringLiteral("datos/quorvik.mdb");
    }) << QStringList{QStringLiteral("cfg.DirQuorvikBD={carpeta}/quorvik.mdb")};
    // Automatic mode and manual deletion exclude each other. When the stored settings have both,
    // automatic stays and the deletion flag is cleared in memory too, not just on screen.
    QTest::newRow("automatico gana al borrado")
        << Ajuste([](BancoVentana& b) {
               b.estado.cfg.Automatico = 1;
               b.estado.cfg.BorrarManual = 1;
           })
        << QStringList{QStringLiteral("chkAutomatico=1"), QStringLiteral("chkBorrar=0"),
                       QStringLiteral("cfg.BorrarManual=0"), QStringLiteral("cfg.Automatico=1")};
    // Here Automatico stays 0, so the deletion mark survives the load. The 20 digits are not among
    // the list's entries, but the box still has to show them.
    QTest::newRow("marcas") << Ajuste([](BancoVentana& b) {
        Configuracion& c = b.estado.cfg;
        c.CerrarAlEjecutar = 1;
        c.BorrarManual = 1;
        c.ActualizarFechaHora = 1;
        c.EventoFijo = 1;
        c.LinkTXT = 1;
        c.DirTXT = QStringLiteral("/var/fichadas.txt");
        c.LinkVX = 1;
        c.borrarVX = 1;
        c.debugVX = 1;
        c.MinutosDuplicado = 7;
        c.DigitosTarjeta = 20;
    })
                            << QStringList{QStringLiteral("chkCerrarAutomatico=1"),
                                           QStringLiteral("chkBorrar=1"),
                                           QStringLiteral("chkFecha=1"),
                                           QStringLiteral("chkEventoFijo=1"),
                                           QStringLiteral("chkTXTVinculo=1"),
                                           QStringLiteral("txtTXT=/var/fichadas.txt"),
                                           QStringLiteral("chkVXVinculo=1"),
                                           QStringLiteral("chkVXBorrar=1"),
                                           QStringLiteral("chkVXdebug=1"),
                                           QStringLiteral("txtMinutosDuplicados=7"),
                                           QStringLiteral("cbDigitosTarjeta=20"),
                                           QStringLiteral("cfg.BorrarManual=1")};
    // Format 3 marks its own option and so clears the default one, as the radio buttons share a
    // group.
    QTest::newRow("formato 3") << Ajuste([](BancoVentana& b) { b.estado.cfg.formatoTXT = 3; })
                               << QStringList{QStringLiteral("optTRAVENDOLI=1"), QStringLiteral("optFMTVeltra=0")};
    // A format without an option leaves the four listed here unmarked, and the stored 5 is kept
    // instead of being forced to a known format.
    QTest::newRow("formato 5") << Ajuste([](BancoVentana& b) { b.estado.cfg.formatoTXT = 5; })
                               << QStringList{QStringLiteral("optFMTVeltra=0"), QStringLiteral("optFMTQel=0"),
                                              QStringLiteral("optFMTBelu=0"), QStringLiteral("optTRAVENDOLI=0"),
                                              QStringLiteral("cfg.formatoTXT=5")};
    // An unknown database type is treated as Oracle and, unlike the unknown text format, is
    // rewritten in the setting: 7 becomes 2. The label and the ODBC box have to follow.
    QTest::newRow("tipoBDVX 7 es Oracle")
        << Ajuste([](BancoVentana& b) { b.estado.cfg.tipoBDVX = 7; })
        << QStringList{QStringLiteral("optORACLE=1"), QStringLiteral("cfg.tipoBDVX=2"),
                       QStringLiteral("lblODBC=Oracle ODBC"), QStringLiteral("txtODBC.enabled=1")};
    // Choosing Firebird by hand sets the date order to 0, as the table in sabores_data shows. The
    // load must not do so: a stored 1 has to survive.
    QTest::newRow("FB guarda su FormatoFecha 1")
        << Ajuste([](BancoVentana& b) { b.estado.cfg.FormatoFecha = 1; })
        << QStringList{QStringLiteral("optFB=1"), QStringLiteral("cfg.FormatoFecha=1"),
                       QStringLiteral("cbFormatoFecha=aaaa/mm/dd")};
    // The mirror case: a click on PostgreSQL would set the order to 1, but the load keeps the
    // stored 0.
    QTest::newRow("PG guarda su FormatoFecha 0")
        << Ajuste([](BancoVentana& b) { b.estado.cfg.tipoBDVX = 3; })
        << QStringList{QStringLiteral("optPG=1"), QStringLiteral("cfg.FormatoFecha=0"),
                       QStringLiteral("cbFormatoFecha=dd/mm/aaaa")};
    // The ODBC text holds an equals sign of its own, which tests that it arrives whole.
    QTest::newRow("textos VX") << Ajuste([](BancoVentana& b) {
        Configuracion& c = b.estado.cfg;
        c.DirVX = QStringLiteral("localhost:/fb/veltra.fdb");
        c.DirFBVX = QStringLiteral("/usr/lib/libfbclient.so");
        c.AliasODBC = QStringLiteral("DSN=veltra");
        c.userBD = QStringLiteral("operador");
    })
                               << QStringList{QStringLiteral("txtBDVX=localhost:/fb/veltra.fdb"),
                                              QStringLiteral("txtCteFB=/usr/lib/libfbclient.so"),
                                              QStringLiteral("txtODBC=DSN=veltra"), QStringLiteral("txtUSER=operador")};
    // The PEN source takes over the schedule: one second, with automatic mode off and the related
    // controls disabled. CerrarAlEjecutar keeps its 1 although its box can no longer be changed.
    // The next run is the bench clock's time plus one second, 10:00:01.
    QTest::newRow("origen PEN") << Ajuste([](BancoVentana& b) {
        b.estado.cfg.Origen = 2;
        b.estado.cfg.Automatico = 1;
        b.estado.cfg.CerrarAlEjecutar = 1;
    })
                                << QStringList{QStringLiteral("optPEN=1"),
                                               QStringLiteral("chkAutomatico=0"),
                                               QStringLiteral("chkAutomatico.enabled=0"),
                                               QStringLiteral("cfg.Automatico=0"),
                                               QStringLiteral("txtFrecuencia=1"),
                                               QStringLiteral("txtFrecuencia.enabled=0"),
                                               QStringLiteral("cbFrecuenciaTipo=Segundos"),
                                               QStringLiteral("cbFrecuenciaTipo.enabled=0"),
                                               QStringLiteral("chkCerrarAutomatico.enabled=0"),
                                               QStringLiteral("chkBorrar.enabled=0"),
                                               QStringLiteral("cfg.CerrarAlEjecutar=1"),
                                               QStringLiteral("cfg.ProximoProceso=10:00:01")};
    // Flags and paths are checked in the controls, and some again in the settings, to show that
    // filling the panel did not write other values back.
    QTest::newRow("Orvo y Q73Win") << Ajuste([](BancoVentana& b) {
        Configuracion& c = b.estado.cfg;
        c.LinkORVO = 1;
        c.DirORVO = QStringLiteral("/srv/orvo/base");
        c.DirINIorvo = QStringLiteral("/srv/orvo/Orvowpro.ini");
        c.CompatibleORVO116 = 1;
        c.debugORVO = 1;
        c.borrarORVO = 1;
        c.LinkQ73 = 1;
        c.DirQ73 = QStringLiteral("/srv/q73/q73.mdb");
        c.borrarQ73 = 1;
    })
                                   << QStringList{QStringLiteral("chkOrvoVinculo=1"),
                                                  QStringLiteral("txtBDOrvo=/srv/orvo/base"),
                                                  QStringLiteral("txtOrvoIni=/srv/orvo/Orvowpro.ini"),
                                                  QStringLiteral("chk116=1"),
                                                  QStringLiteral("chkOrvoDebug=1"),
                                                  QStringLiteral("chkORVOBorrar=1"),
                                                  QStringLiteral("chkQ73Vinculo=1"),
                                                  QStringLiteral("txtBDQ73=/srv/q73/q73.mdb"),
                                                  QStringLiteral("chkQ73Borrar=1"),
                                                  QStringLiteral("cfg.LinkORVO=1"),
                                                  QStringLiteral("cfg.DirORVO=/srv/orvo/base"),
                                                  QStringLiteral("cfg.LinkQ73=1"),
                                                  QStringLiteral("cfg.borrarQ73=1")};
    // A flag the file holds as neither 0 nor 1 shows unmarked and stays as it was.
    QTest::newRow("Orvo y Q73Win sin marcar") << Ajuste([](BancoVentana& b) {
        b.estado.cfg.LinkORVO = 2;
        b.estado.cfg.debugORVO = 0;
        b.estado.cfg.LinkQ73 = 5;
    })
                                              << QStringList{QStringLiteral("chkOrvoVinculo=0"),
                                                             QStringLiteral("chkOrvoDebug=0"),
                                                             QStringLiteral("chkQ73Vinculo=0"),
                                                             QStringLiteral("cfg.LinkORVO=2"),
                                                             QStringLiteral("cfg.debugORVO=0"),
                                                             QStringLiteral("cfg.LinkQ73=5"),
                                                             QStringLiteral("txtBDOrvo=C:\\ORVOWP\\BASE"),
                                                             QStringLiteral("txtBDQ73=C:\\Q73Win")};
    // The option for this source is hidden on the panel, yet it is the one marked, so the stored 1
    // is kept. The frequency is disabled as with the PEN source, but automatic mode stays
    // available.
    QTest::newRow("origen ATT2000") << Ajuste([](BancoVentana& b) { b.estado.cfg.Origen = 1; })
                                    << QStringList{QStringLiteral("optZK=1"),
                                                   QStringLiteral("optRegistradores=0"),
                                                   QStringLiteral("optPEN=0"),
                                                   QStringLiteral("txtFrecuencia.enabled=0"),
                                                   QStringLiteral("cbFrecuenciaTipo.enabled=0"),
                                                   QStringLiteral("chkAutomatico.enabled=1"),
                                                   QStringLiteral("cfg.Origen=1")};
}

void TstPaneles::llenado()
{
    QFETCH(Ajuste, ajuste);
    QFETCH(QStringList, esperado);
    BancoVentana b;
    // The order matters: the change has to be in the state before Carga() reads it.
    ajuste(b);
    b.Carga();
    Verifica(b, esperado);
}

void TstPaneles::cambios_data()
{
    QTest::addColumn<Ajuste>("ajuste");
    QTest::addColumn<Accion>("accion");
    QTest::addColumn<QStringList>("esperado");
    // For rows that start from the bench's own settings.
    const Ajuste nada = [](BancoVentana&) {};
    // Puts the unit in seconds, so that the limit of 60 seconds applies while typing.
    const Ajuste segundos = [](BancoVentana& b) { b.estado.cfg.FrecuenciaTipo = 1; };

    // "6" is accepted first; the second key makes 61, which is over the limit. One box appears,
    // and 10 replaces both the text and the setting.
    QTest::newRow("61 segundos") << segundos
                                 << Accion([](frmPrincipal& w) { Escribe(w, "txtFrecuencia", QStringLiteral("61")); })
                                 << QStringList{QStringLiteral("caja=") + Limite60Seg,
                                                QStringLiteral("txtFrecuencia=10"),
                                                QStringLiteral("cfg.Frecuencia=10")};
    // The limit itself is allowed: 60 stays and no box appears.
    QTest::newRow("60 segundos") << segundos << Accion([](frmPrincipal& w) {
        Escribe(w, "txtFrecuencia", QStringLiteral("60"));
    }) << QStringList{QStringLiteral("txtFrecuencia=60"), QStringLiteral("cfg.Frecuencia=60")};
    // Text that is not a number counts as 0 in the setting but is left on screen. There is no box
    // at this point; Save is what refuses it.
    QTest::newRow("abc") << nada << Accion([](frmPrincipal& w) { Escribe(w, "txtFrecuencia", QStringLiteral("abc")); })
                         << QStringList{QStringLiteral("txtFrecuencia=abc"), QStringLiteral("cfg.Frecuencia=0")};
    // A half goes to the even neighbour, so 2.5 gives 2 where rounding up would give 3.
    QTest::newRow("2.5 al par") << nada
                                << Accion([](frmPrincipal& w) { Escribe(w, "txtFrecuencia", QStringLiteral("2.5")); })
                                << QStringList{QStringLiteral("cfg.Frecuencia=2")};
    // Below every limit, and beyond 32 bits: held at the end of the range.
    QTest::newRow("numero enorme") << nada << Accion([](frmPrincipal& w) {
        Escribe(w, "txtFrecuencia", QStringLiteral("-99999999999999"));
    }) << QStringList{QStringLiteral("cfg.Frecuencia=-2147483648")};
    // A change of unit does not check the number again: 50 hours is over the limit of 24, but it
    // stays in memory and no box appears. The load is where such a stored pair is corrected.
    QTest::newRow("50 segundos y luego horas") << segundos << Accion([](frmPrincipal& w) {
        Escribe(w, "txtFrecuencia", QStringLiteral("50"));
        w.findChild<QComboBox*>(QStringLiteral("cbFrecuenciaTipo"))->setCurrentText(QStringLiteral("Horas"));
    }) << QStringList{QStringLiteral("cfg.Frecuencia=50"), QStringLiteral("cfg.FrecuenciaTipo=2")};
    // The unit box can be typed in, so the setting has to follow the text and not just a choice
    // from the list. The code has to be right once the whole word is there.
    QTest::newRow("unidad escrita") << nada << Accion([](frmPrincipal& w) {
        auto* cb = w.findChild<QComboBox*>(QStringLiteral("cbFrecuenciaTipo"));
        cb->lineEdit()->selectAll();
        cb->lineEdit()->del();
        QTest::keyClicks(cb->lineEdit(), QStringLiteral("Segundos"));
    }) << QStringList{QStringLiteral("cfg.FrecuenciaTipo=1")};
    QTest::newRow("minutos 7") << nada << Accion([](frmPrincipal& w) {
        Escribe(w, "txtMinutosDuplicados", QStringLiteral("7"));
    }) << QStringList{QStringLiteral("cfg.MinutosDuplicado=7")};
    // Unlike the frequency, a text that is not a number leaves the last good value: the 4 stays
    // through both the deletion and the "x".
    QTest::newRow("minutos x") << nada << Accion([](frmPrincipal& w) {
        Escribe(w, "txtMinutosDuplicados", QStringLiteral("4"));
        Escribe(w, "txtMinutosDuplicados", QStringLiteral("x"));
    }) << QStringList{QStringLiteral("cfg.MinutosDuplicado=4")};
    // 40000 is above 32767, the largest 16-bit value, so the setting keeps its 0. The text is set
    // in one step because typing would pass through "4", which would be stored on the way.
    QTest::newRow("minutos fuera de 16 bits") << nada << Accion([](frmPrincipal& w) {
        w.findChild<QLineEdit*>(QStringLiteral("txtMinutosDuplicados"))->setText(QStringLiteral("40000"));
    }) << QStringList{QStringLiteral("cfg.MinutosDuplicado=0")};
    // This control does not write at once as the others do: the setting stays at 5 until Save
    // reads the box.
    QTest::newRow("digitos solo al grabar") << nada << Accion([](frmPrincipal& w) {
        w.findChild<QComboBox*>(QStringLiteral("cbDigitosTarjeta"))->setCurrentText(QStringLiteral("9"));
    }) << QStringList{QStringLiteral("cfg.DigitosTarjeta=5")};
    // Each box starts unmarked, so one press has to set its flag to 1.
    QTest::newRow("marcas") << nada << Accion([](frmPrincipal& w) {
        for (const char* n : {"chkCerrarAutomatico", "chkFecha", "chkEventoFijo", "chkTXTVinculo", "chkVXVinculo",
                              "chkVXdebug", "chkVXBorrar"})
            Pulsa(w, n);
    }) << QStringList{QStringLiteral("cfg.CerrarAlEjecutar=1"), QStringLiteral("cfg.ActualizarFechaHora=1"),
                      QStringLiteral("cfg.EventoFijo=1"),       QStringLiteral("cfg.LinkTXT=1"),
                      QStringLiteral("cfg.LinkVX=1"),           QStringLiteral("cfg.debugVX=1"),
                      QStringLiteral("cfg.borrarVX=1")};
    // The way back: the flags start at 1 and a press has to write 0.
    QTest::newRow("marcas quitadas") << Ajuste([](BancoVentana& b) {
        b.estado.cfg.LinkTXT = 1;
        b.estado.cfg.EventoFijo = 1;
    }) << Accion([](frmPrincipal& w) {
        Pulsa(w, "chkTXTVinculo");
        Pulsa(w, "chkEventoFijo");
    }) << QStringList{QStringLiteral("cfg.LinkTXT=0"), QStringLiteral("cfg.EventoFijo=0")};
    // The password reaches the setting as typed, although the box shows marks in its place.
    QTest::newRow("textos") << nada << Accion([](frmPrincipal& w) {
        Escribe(w, "txtTXT", QStringLiteral("/tmp/f.txt"));
        Escribe(w, "txtBDVX", QStringLiteral("db"));
        Escribe(w, "txtCteFB", QStringLiteral("srv"));
        Escribe(w, "txtUSER", QStringLiteral("u"));
        Escribe(w, "txtClave", QStringLiteral("s3creto"));
    })
                            << QStringList{QStringLiteral("cfg.DirTXT=/tmp/f.txt"), QStringLiteral("cfg.DirVX=db"),
                                           QStringLiteral("cfg.DirFBVX=srv"), QStringLiteral("cfg.userBD=u"),
                                           QStringLiteral("cfg.claveBD=s3creto")};
    // Type 3 is set first because the ODBC box is disabled for Firebird, the default, and a
    // disabled box takes no keys.
    QTest::newRow("odbc") << Ajuste([](BancoVentana& b) { b.estado.cfg.tipoBDVX = 3; })
                          << Accion([](frmPrincipal& w) { Escribe(w, "txtODBC", QStringLiteral("DSN=pg")); })
                          << QStringList{QStringLiteral("cfg.AliasODBC=DSN=pg")};
    QTest::newRow("marcas Orvo y Q73Win") << nada << Accion([](frmPrincipal& w) {
        for (const char* n :
             {"chkOrvoVinculo", "chk116", "chkOrvoDebug", "chkORVOBorrar", "chkQ73Vinculo", "chkQ73Borrar"})
            Pulsa(w, n);
    }) << QStringList{QStringLiteral("cfg.LinkORVO=1"),  QStringLiteral("cfg.CompatibleORVO116=1"),
                      QStringLiteral("cfg.debugORVO=1"), QStringLiteral("cfg.borrarORVO=1"),
                      QStringLiteral("cfg.LinkQ73=1"),   QStringLiteral("cfg.borrarQ73=1")};
    // One flag from each panel is cleared, to show that unmarking writes too.
    QTest::newRow("marcas Orvo y Q73Win quitadas") << Ajuste([](BancoVentana& b) {
        b.estado.cfg.LinkORVO = 1;
        b.estado.cfg.borrarQ73 = 1;
    }) << Accion([](frmPrincipal& w) {
        Pulsa(w, "chkOrvoVinculo");
        Pulsa(w, "chkQ73Borrar");
    }) << QStringList{QStringLiteral("cfg.LinkORVO=0"), QStringLiteral("cfg.borrarQ73=0")};
    QTest::newRow("textos Orvo y Q73Win")
        << nada << Accion([](frmPrincipal& w) {
               Escribe(w, "txtBDOrvo", QStringLiteral("/srv/orvo"));
               Escribe(w, "txtOrvoIni", QStringLiteral("/srv/orvo.ini"));
               Escribe(w, "txtBDQ73", QStringLiteral("/srv/q73.mdb"));
           })
        << QStringList{QStringLiteral("cfg.DirORVO=/srv/orvo"), QStringLiteral("cfg.DirINIorvo=/srv/orvo.ini"),
                       QStringLiteral("cfg.DirQ73=/srv/q73.mdb")};
    // The option writes the number of its format, here 2, the same number the load reads to mark
    // it.
    QTest::newRow("formatos") << nada << Accion([](frmPrincipal& w) { Pulsa(w, "optFMTBelu"); })
                              << QStringList{QStringLiteral("cfg.formatoTXT=2")};
    // The second entry is chosen, yet the setting stays 0. The date order changes with the choice
    // of database type, not with this box.
    QTest::newRow("formato de fecha solo muestra") << nada << Accion([](frmPrincipal& w) {
        w.findChild<QComboBox*>(QStringLiteral("cbFormatoFecha"))->setCurrentIndex(1);
    }) << QStringList{QStringLiteral("cfg.FormatoFecha=0")};
}

void TstPaneles::cambios()
{
    QFETCH(Ajuste, ajuste);
    QFETCH(Accion, accion);
    QFETCH(QStringList, esperado);
    BancoVentana b;
    ajuste(b);
    frmPrincipal& w = b.Carga();
    // The window is shown before the action, because the rows type real keys into its controls.
    w.show();
    accion(w);
    Verifica(b, esperado);
}

void TstPaneles::sabores_data()
{
    QTest::addColumn<QString>("opcion");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("formato");
    QTest::addColumn<QStringList>("esperado");
    // The order of this list gives the digits below their meaning: digit n belongs to control n.
    const QStringList controles = {QStringLiteral("txtBDVX"),  QStringLiteral("cmdBDVX"), QStringLiteral("txtCteFB"),
                                   QStringLiteral("cmdCteFB"), QStringLiteral("txtUSER"), QStringLiteral("txtClave"),
                                   QStringLiteral("txtODBC")};
    // Turns a row of digits into ".enabled" checks. "1010110" expects txtBDVX, txtCteFB, txtUSER
    // and txtClave enabled, and cmdBDVX, cmdCteFB and txtODBC disabled. It needs one digit for
    // each control in the list.
    auto habilitados = [&](const QString& unos) {
        QStringList r;
        for (int i = 0; i < controles.size(); ++i)
            r << controles[i] + QStringLiteral(".enabled=") + unos[i];
        return r;
    };
    // Loaded as MS-SQL first, so "unchanged" shows its database caption.
    QTest::newRow("FB") << QStringLiteral("optFB") << 0 << 0
                        << QStringList{QStringLiteral("cbFormatoFecha=dd/mm/aaaa"),
                                       QStringLiteral("lblBD=Base de datos (Escribir ruta completa)"),
                                       QStringLiteral("lblODBC=ODBC"), QStringLiteral("lblCteFB=Cliente Firebird")} +
                               habilitados(QStringLiteral("1111110"));
    // MS-SQL takes a database name and a server instead of two files, so both browse buttons go
    // off while their text boxes stay on. The Firebird client box is relabelled as the server.
    QTest::newRow("MSSQL") << QStringLiteral("optSQL") << 1 << 1
                           << QStringList{QStringLiteral("cbFormatoFecha=aaaa/mm/dd"),
                                          QStringLiteral("lblBD=Nombre de la base de datos"),
                                          QStringLiteral("lblODBC=ODBC"),
                                          QStringLiteral("lblCteFB=Servidor MS-SQL Server")} +
                                  habilitados(QStringLiteral("1010110"));
    // With Oracle the connection goes by the ODBC text plus user and password, so the database and
    // server boxes are disabled. The database label keeps the MS-SQL caption, left from the load.
    QTest::newRow("Oracle") << QStringLiteral("optORACLE") << 2 << 1
                            << QStringList{QStringLiteral("cbFormatoFecha=aaaa/mm/dd"),
                                           QStringLiteral("lblBD=Nombre de la base de datos"),
                                           QStringLiteral("lblODBC=Oracle ODBC"), QStringLiteral("lblCteFB=Servidor")} +
                                   habilitados(QStringLiteral("0000111"));
    // PostgreSQL leaves just the ODBC text enabled: user and password are off as well.
    QTest::newRow("PG") << QStringLiteral("optPG") << 3 << 1
                        << QStringList{QStringLiteral("cbFormatoFecha=aaaa/mm/dd"),
                                       QStringLiteral("lblBD=Nombre de la base de datos"),
                                       QStringLiteral("lblODBC=Postgre ODBC"), QStringLiteral("lblCteFB=Servidor")} +
                               habilitados(QStringLiteral("0000001"));
}

void TstPaneles::sabores()
{
    QFETCH(QString, opcion);
    QFETCH(int, tipo);
    QFETCH(int, formato);
    QFETCH(QStringList, esperado);
    BancoVentana b;
    // Starting from MS-SQL gives the other rows a real change of type and a known caption to start
    // from.
    b.estado.cfg.tipoBDVX = 1;
    b.estado.cfg.FormatoFecha = 0; // the load keeps the stored order
    frmPrincipal& w = b.Carga();
    // Checked before the press: the load left the stored order alone, so a 1 seen later comes from
    // the option and not from the load.
    QCOMPARE(Estado(w, QStringLiteral("cbFormatoFecha")), QStringLiteral("dd/mm/aaaa"));
    // The load already marked optSQL, and pressing a marked radio button raises no change. Going
    // through Firebird first makes the later press count.
    if (opcion == QLatin1String("optSQL"))
        Pulsa(w, "optFB"); // a real change of option
    Pulsa(w, qPrintable(opcion));
    // QCOMPARE wants the same type on both sides, so the int from the table is cast to the
    // setting's 16-bit type.
    QCOMPARE(b.estado.cfg.tipoBDVX, qint16(tipo));
    QCOMPARE(b.estado.cfg.FormatoFecha, qint16(formato));
    Verifica(b, esperado);
}

// Presses the two boxes in turn and checks both flags after each press, in the controls and in the
// settings, since marking one has to clear the other in both places.
void TstPaneles::automaticoYBorradoSeExcluyen()
{
    BancoVentana b;
    frmPrincipal& w = b.Carga();
    Pulsa(w, "chkBorrar");
    Verifica(b, {QStringLiteral("chkBorrar=1"), QStringLiteral("cfg.BorrarManual=1"), QStringLiteral("chkAutomatico=0"),
                 QStringLiteral("cfg.Automatico=0")});
    Pulsa(w, "chkAutomatico");
    Verifica(b, {QStringLiteral("chkAutomatico=1"), QStringLiteral("cfg.Automatico=1"), QStringLiteral("chkBorrar=0"),
                 QStringLiteral("cfg.BorrarManual=0")});
    QVERIFY(!w.Timer1()->isActive()); // checking it starts nothing
    // Marking deletion again takes automatic mode off, so the exclusion works in both directions.
    Pulsa(w, "chkBorrar");
    Verifica(b, {QStringLiteral("chkAutomatico=0"), QStringLiteral("cfg.Automatico=0"),
                 QStringLiteral("cfg.BorrarManual=1")});
    // Unmarking is not a swap: automatic mode does not come back, and both flags end at 0.
    Pulsa(w, "chkBorrar");
    Verifica(b, {QStringLiteral("cfg.BorrarManual=0"), QStringLiteral("cfg.Automatico=0")});
}

void TstPaneles::penYLuegoRegistradores()
{
    BancoVentana b;
    b.estado.cfg.Frecuencia = 5;
    b.estado.cfg.FrecuenciaTipo = 2;
    frmPrincipal& w = b.Carga();
    // The clock moves after the load, to the last second of the day. One second later is 00:00:00
    // of the next day, so the date of the next run has to advance with the hour.
    b.reloj.Fija(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    // The 5 hours in the settings are replaced by 1 second. The old pair is not kept anywhere for
    // the way back.
    Pulsa(w, "optPEN");
    Verifica(b, {QStringLiteral("cfg.Origen=2"), QStringLiteral("cfg.Frecuencia=1"),
                 QStringLiteral("cfg.FrecuenciaTipo=1"), QStringLiteral("cfg.ProximoProceso=00:00:00")});
    // The date is checked apart from the hour: with 5 March kept, 00:00:00 would already be past.
    QCOMPARE(b.estado.FechaProximoProceso, QDate(2024, 3, 6));
    // Returning to the clocks enables the controls again but does not bring back the 5 hours: the
    // frequency stays at 1 second, now open to editing.
    Pulsa(w, "optRegistradores");
    Verifica(b, {QStringLiteral("cfg.Origen=0"), QStringLiteral("txtFrecuencia=1"),
                 QStringLiteral("cbFrecuenciaTipo=Segundos"), QStringLiteral("cfg.FrecuenciaTipo=1"),
                 QStringLiteral("txtFrecuencia.enabled=1"), QStringLiteral("cbFrecuenciaTipo.enabled=1"),
                 QStringLiteral("chkAutomatico.enabled=1"), QStringLiteral("chkCerrarAutomatico.enabled=1"),
                 QStringLiteral("chkBorrar.enabled=1")});
}

void TstPaneles::grabarRechaza_data()
{
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<QString>("frecuencia");
    QTest::addColumn<QString>("minutos");
    QTest::addColumn<QString>("texto"); // "" : saved
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("foco");
    // The digits held in memory after the press. They show how far Save got: a valid number is
    // taken before the later checks run, so it changes even when Save is then refused.
    QTest::addColumn<int>("digitosEnMemoria");
    const QString dig = QStringLiteral("Los digitos de tarjeta no puede ser menor a 3");
    const QString frec = QStringLiteral("La frecuencia ingresada es incorrecta. Verfique.");
    const QString min =
        QStringLiteral("El valor de 'Minutos Duplicados' no es valido. Ingrese un numero entre 0 y 15.");
    const QString verifique = QStringLiteral("Verifique");
    const QString datos = QStringLiteral("Error de datos");
    // Each check in turn: the first one that fails is the only box.
    QTest::newRow("digitos 2 primero") << "2"
                                       << "abc"
                                       << "x" << dig << verifique << "cbDigitosTarjeta" << 5;
    // Text that is not a number is refused with the same message as a number below 3, and memory
    // keeps its 5.
    QTest::newRow("digitos abc") << "abc"
                                 << "10"
                                 << "0" << dig << verifique << "cbDigitosTarjeta" << 5;
    // Too large for 16 bits. It must not wrap round to some other number; it is refused with the
    // digits message.
    QTest::newRow("digitos 40000") << "40000"
                                   << "10"
                                   << "0" << dig << verifique << "cbDigitosTarjeta" << 5;
    // The spaces around 12 are ignored and 12 reaches memory, although the frequency then stops
    // Save. The bad minutes are not reported, because the frequency is checked first.
    QTest::newRow("frecuencia abc") << " 12 "
                                    << "abc"
                                    << "x" << frec << datos << "txtFrecuencia" << 12;
    // An empty frequency is refused, not read as 0.
    QTest::newRow("frecuencia vacia") << "12"
                                      << ""
                                      << "0" << frec << datos << "txtFrecuencia" << 12;
    // One above the top of the range of 0 to 15. The 20 digits have been accepted by then.
    QTest::newRow("minutos 16") << "20"
                                << "10"
                                << "16" << min << datos << "txtMinutosDuplicados" << 20;
    // One below the bottom of the range.
    QTest::newRow("minutos -1") << "12"
                                << "10"
                                << "-1" << min << datos << "txtMinutosDuplicados" << 12;
    // Empty is refused here, although the box for the minutes may be left empty while editing.
    QTest::newRow("minutos vacio") << "12"
                                   << "10"
                                   << "" << min << datos << "txtMinutosDuplicados" << 12;
    // Typed key by key it never passes through a value the box takes.
    QTest::newRow("minutos 1e9 fuera de rango") << "12"
                                                << "10"
                                                << "1e9" << min << datos << "txtMinutosDuplicados" << 12;
    QTest::newRow("minutos x") << "12"
                               << "10"
                               << "x" << min << datos << "txtMinutosDuplicados" << 12;
    // 15, the top of the range, is accepted: no box appears and the file is written.
    QTest::newRow("todo bien 15") << "12"
                                  << "10"
                                  << "15"
                                  << ""
                                  << ""
                                  << "" << 12;
    // The digits box takes numbers its list does not offer; what Save checks is the number.
    QTest::newRow("digitos 20 fuera de la lista") << "20"
                                                  << "10"
                                                  << "0"
                                                  << ""
                                                  << ""
                                                  << "" << 20;
}

void TstPaneles::grabarRechaza()
{
    QFETCH(QString, digitos);
    QFETCH(QString, frecuencia);
    QFETCH(QString, minutos);
    QFETCH(QString, texto);
    QFETCH(QString, titulo);
    QFETCH(QString, foco);
    QFETCH(int, digitosEnMemoria);
    BancoVentana b;
    // Creates the bench's settings before the load. That file is deleted further down, so a file
    // found at the end was written by Save.
    QVERIFY(!CreaConfiguracion(b.dir.path()));
    frmPrincipal& w = b.Carga();
    w.show();
    // Focus is checked at the end, and keyboard focus needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.findChild<QComboBox*>(QStringLiteral("cbDigitosTarjeta"))->setCurrentText(digitos);
    Escribe(w, "txtFrecuencia", frecuencia);
    Escribe(w, "txtMinutosDuplicados", minutos);
    // Boxes raised while loading or typing are dropped, so the counts below belong to Save.
    b.dialogos.cajas.clear();
    QFile::remove(RutaArchivoConfiguracion(b.dir.path()));

    Pulsa(w, "cmdGrabar");

    // Holds for refused and accepted rows alike, so it comes before the two part ways.
    QCOMPARE(b.estado.cfg.DigitosTarjeta, qint16(digitosEnMemoria));
    if (texto.isEmpty()) {
        QCOMPARE(b.dialogos.cajas.size(), 0);
        QVERIFY(QFile::exists(RutaArchivoConfiguracion(b.dir.path())));
        return;
    }
    QCOMPARE(b.dialogos.cajas.size(), 1);
    QCOMPARE(b.dialogos.cajas[0].texto, texto);
    QCOMPARE(b.dialogos.cajas[0].titulo, titulo);
    QCOMPARE(b.dialogos.cajas[0].icono, Dialogos::Icono::Advertencia);
    // A refused Save must not leave a file behind, not even one with part of the settings.
    QVERIFY(!QFile::exists(RutaArchivoConfiguracion(b.dir.path())));
    QWidget* enfocado = QApplication::focusWidget();
    QVERIFY(enfocado);
    // In an editable combo box the focus may sit in its inner line edit, which has another name;
    // then the parent's name is the one to match.
    QVERIFY(enfocado->objectName() == foco || enfocado->parentWidget()->objectName() == foco);
}

void TstPaneles::grabarEscribeElArchivo()
{
    BancoVentana b;
    QVERIFY(!CreaConfiguracion(b.dir.path()));
    frmPrincipal& w = b.Carga();
    // The digits are chosen without typing; they reach the settings when Save is pressed.
    w.findChild<QComboBox*>(QStringLiteral("cbDigitosTarjeta"))->setCurrentText(QStringLiteral("8"));
    Escribe(w, "txtTXT", QStringLiteral("/tmp/exporta.txt"));
    Pulsa(w, "chkFecha");
    Pulsa(w, "cmdGrabar");
    QCOMPARE(b.dialogos.cajas.size(), 0);
    Configuracion leida;
    // Read back into a new object, so the values come from the disk and not from the window's
    // memory.
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(b.dir.path()), leida));
    QCOMPARE(leida.DigitosTarjeta, qint16(8));
    QCOMPARE(leida.DirTXT, QStringLiteral("/tmp/exporta.txt"));
    QCOMPARE(leida.ActualizarFechaHora, qint16(1));
    // The load had turned the path into a full one, and Save writes it that way in place of
    // "App.Path".
    QCOMPARE(leida.DirQuorvikBD, b.Base());

    // A settings file that cannot be replaced: the number and description, nothing else.
    QFile::remove(RutaArchivoConfiguracion(b.dir.path()));
    // A folder with the file's name stands in the way, and a file cannot replace it, so the save
    // fails whatever account runs the test.
    QVERIFY(QDir(b.dir.path()).mkdir(QStringLiteral("Quorvik.dat")));
    Pulsa(w, "cmdGrabar");
    // The earlier Save raised no box, so this one box belongs to the failed attempt.
    QCOMPARE(b.dialogos.cajas.size(), 1);
    QCOMPARE(b.dialogos.cajas[0].titulo, QString());
    QCOMPARE(b.dialogos.cajas[0].botones, Dialogos::Botones::Aceptar);
    QVERIFY(!b.dialogos.cajas[0].texto.isEmpty());
}

void TstPaneles::grabarRechazaArchivoDeTextoQueSeLee_data()
{
    QTest::addColumn<QString>("pen");   // relative to the folder; "" leaves ArchivoPen empty
    QTest::addColumn<QString>("reloj"); // the clock's own file, relative to the folder
    // An empty text marks the row where Save has to go through.
    QTest::addColumn<QString>("texto"); // the box; "" when Save goes through
    const QString esPen =
        QStringLiteral("El archivo de texto de salida no puede ser el archivo PEN de origen. Verifique.");
    const QString esReloj = QStringLiteral(
        "El archivo de texto de salida no puede ser el archivo de fichadas del registrador R1. Verifique.");
    // DirTXT is always "salida/fichadas.txt".
    QTest::newRow("el PEN, escrito de otra forma")
        << QStringLiteral("salida/../salida/fichadas.txt") << QStringLiteral("Reg-1.vlt") << esPen;
    // The "./" makes the two texts differ while they lead to the same file, so comparing the
    // strings would miss it. The box names the clock whose file it is.
    QTest::newRow("el archivo de un reloj") << QString() << QStringLiteral("salida/./fichadas.txt") << esReloj;
    // Neither file that is read matches the output, so Save goes through; this guards against
    // refusing too much.
    QTest::newRow("archivos distintos") << QStringLiteral("pen.txt") << QStringLiteral("Reg-1.vlt") << QString();
}

void TstPaneles::grabarRechazaArchivoDeTextoQueSeLee()
{
    QFETCH(QString, pen);
    QFETCH(QString, reloj);
    QFETCH(QString, texto);
    BancoVentana b;
    QVERIFY(!CreaConfiguracion(b.dir.path()));
    Registrador r = RegistradorDePrueba(1, 4370);
    // The clock's file comes from its row in the local database, so the row has to be there before
    // Save looks for it.
    r.rel_archivo = b.dir.filePath(reloj);
    QVERIFY(!AgregaRegistrador(b.Base(), r));
    // Made on disk so that "salida/../salida" can be resolved as a real path.
    QVERIFY(QDir(b.dir.path()).mkdir(QStringLiteral("salida")));
    frmPrincipal& w = b.Carga();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Written straight into the state the window shares, after the load. The source in use is
    // still the clocks, yet Save has to compare the output with this file too.
    b.estado.cfg.ArchivoPen = pen.isEmpty() ? QString() : b.dir.filePath(pen);
    Escribe(w, "txtTXT", b.dir.filePath(QStringLiteral("salida/fichadas.txt")));
    b.dialogos.cajas.clear();
    QFile::remove(RutaArchivoConfiguracion(b.dir.path()));

    Pulsa(w, "cmdGrabar");

    if (texto.isEmpty()) {
        QCOMPARE(b.dialogos.cajas.size(), 0);
        QVERIFY(QFile::exists(RutaArchivoConfiguracion(b.dir.path())));
        return;
    }
    QCOMPARE(b.dialogos.cajas.size(), 1);
    QCOMPARE(b.dialogos.cajas[0].texto, texto);
    QCOMPARE(b.dialogos.cajas[0].titulo, QStringLiteral("Error de datos"));
    QCOMPARE(b.dialogos.cajas[0].icono, Dialogos::Icono::Advertencia);
    // The output path was wrong for the run, so no settings with it may reach the disk.
    QVERIFY(!QFile::exists(RutaArchivoConfiguracion(b.dir.path())));
    QWidget* enfocado = QApplication::focusWidget();
    QVERIFY(enfocado);
    // Focus goes to the output box, the one whose text has to change.
    QCOMPARE(enfocado->objectName(), QStringLiteral("txtTXT"));
}

void TstPaneles::grabarRechazaValorQueMsSqlNoRecibe_data()
{
    QTest::addColumn<QString>("opcion");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("rotulo"); // the field the box names; "" when Save goes through
    // The closing brace is what matters: in an ODBC connection string it ends a braced value, and
    // what follows the semicolon would be read as further settings, such as another server.
    const QString cierra = QStringLiteral("x};Server=127.0.0.1;Port=1433;{");
    // One row for each box that MS-SQL uses. The last column is the name the message gives the
    // field; for the database and the server it is the caption shown while MS-SQL is chosen.
    QTest::newRow("clave") << "optSQL"
                           << "txtClave" << cierra << "Clave";
    QTest::newRow("usuario") << "optSQL"
                             << "txtUSER" << cierra << "Usuario";
    QTest::newRow("base") << "optSQL"
                          << "txtBDVX" << cierra << "Nombre de la base de datos";
    QTest::newRow("servidor") << "optSQL"
                              << "txtCteFB" << cierra << "Servidor MS-SQL Server";
    // A value ending in ".dsn" is refused as well, whatever the case of its letters: here it is
    // written ".Dsn".
    QTest::newRow("clave con .dsn") << "optSQL"
                                    << "txtClave" << QStringLiteral("mi.Dsn") << "Clave";
    // A semicolon and an opening brace are accepted: just the closing one ends a braced value.
    QTest::newRow("clave con ; y llave abierta") << "optSQL"
                                                 << "txtClave" << QStringLiteral("a;{b") << "";
    // Firebird takes the password through its own field.
    QTest::newRow("firebird") << "optFB"
                              << "txtClave" << cierra << "";
}

void TstPaneles::grabarRechazaValorQueMsSqlNoRecibe()
{
    QFETCH(QString, opcion);
    QFETCH(QString, caja);
    QFETCH(QString, valor);
    QFETCH(QString, rotulo);
    BancoVentana b;
    QVERIFY(!CreaConfiguracion(b.dir.path()));
    frmPrincipal& w = b.Carga();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The option goes first, because it decides which boxes are enabled and how they are labelled.
    // The temporary byte array lives until the call ends, so its pointer is good for that long.
    Pulsa(w, opcion.toLatin1().constData());
    Escribe(w, caja.toLatin1().constData(), valor);
    b.dialogos.cajas.clear();
    QFile::remove(RutaArchivoConfiguracion(b.dir.path()));

    Pulsa(w, "cmdGrabar");

    if (rotulo.isEmpty()) {
        QCOMPARE(b.dialogos.cajas.size(), 0);
        QVERIFY(QFile::exists(RutaArchivoConfiguracion(b.dir.path())));
        return;
    }
    QCOMPARE(b.dialogos.cajas.size(), 1);
    const QString texto = b.dialogos.cajas[0].texto;
    // The start of the message is enough to tell which field was refused; the rest of the wording
    // is left free.
    QVERIFY2(texto.startsWith(QStringLiteral("El campo '") + rotulo + QStringLiteral("' de Veltra Control")),
             qPrintable(texto));
    // The refused value may be the password, so the message must name the field without repeating
    // what was typed.
    QVERIFY(!texto.contains(valor));
    QCOMPARE(b.dialogos.cajas[0].titulo, QStringLiteral("Error de datos"));
    QCOMPARE(b.dialogos.cajas[0].icono, Dialogos::Icono::Advertencia);
    QVERIFY(!QFile::exists(RutaArchivoConfiguracion(b.dir.path())));
    QWidget* enfocado = QApplication::focusWidget();
    QVERIFY(enfocado);
    // Focus returns to the box that was refused, which differs from row to row.
    QCOMPARE(enfocado->objectName(), caja);
}

void TstPaneles::clavesConAlmohadillas()
{
    BancoVentana b;
    b.estado.cfg.claveBD = QStringLiteral("s3creto");
    frmPrincipal& w = b.Carga();
    auto* clave = w.findChild<QLineEdit*>(QStringLiteral("txtClave"));
    QCOMPARE(clave->text(), QStringLiteral("s3creto"));
    // Seven marks for the seven characters. text() gives the real password and displayText() what
    // is drawn, so the mask is checked without losing the value.
    QCOMPARE(clave->displayText(), QStringLiteral("#######"));
    // No label may show the password either.
    for (QLabel* l : w.findChildren<QLabel*>())
        QVERIFY(!l->text().contains(QLatin1String("s3creto")));
}

void TstPaneles::botonesBuscar()
{
    BancoVentana b;
    b.estado.cfg.DirTXT = QStringLiteral("/antes.txt");
    frmPrincipal& w = b.Carga();
    // One answer for each press below, in order; an empty one stands for a cancelled dialog.
    b.elector.respuestas = {QString(), QStringLiteral("/datos/fichadas.txt"), QStringLiteral("/fb/veltra.fdb"),
                            QStringLiteral("/usr/lib/libfbclient.so")};
    Pulsa(w, "cmdTXTBuscar"); // cancelled
    // Cancelling must leave the old path, not write the empty answer over it.
    QCOMPARE(b.estado.cfg.DirTXT, QStringLiteral("/antes.txt"));
    Pulsa(w, "cmdTXTBuscar");
    QCOMPARE(b.estado.cfg.DirTXT, QStringLiteral("/datos/fichadas.txt"));
    QCOMPARE(Estado(w, QStringLiteral("txtTXT")), QStringLiteral("/datos/fichadas.txt"));
    Pulsa(w, "cmdBDVX");
    QCOMPARE(b.estado.cfg.DirVX, QStringLiteral("/fb/veltra.fdb"));
    Pulsa(w, "cmdCteFB");
    QCOMPARE(b.estado.cfg.DirFBVX, QStringLiteral("/usr/lib/libfbclient.so"));

    // The cancelled request counts too: four presses, four dialogs.
    QCOMPARE(b.elector.pedidos.size(), 4);
    QCOMPARE(b.elector.pedidos[0].filtro, QStringLiteral("Archivos de texto (*.txt);;Todos los archivos (*)"));
    QCOMPARE(b.elector.pedidos[2].filtro,
             QStringLiteral("Base de datos Veltra Control  (*.fdb);;Todos los archivos (*)"));
    QCOMPARE(b.elector.pedidos[3].filtro, QStringLiteral("Libreria cliente firebird (*.dll);;Todos los archivos (*)"));
    // No folder of their own: each opens on the file chosen last with any of them.
    QCOMPARE(b.elector.pedidos[1].carpeta, QString());
    // The folder is shared between the buttons, so this one opens where the text file was chosen.
    // The cancelled request set nothing, and neither did the path stored in DirTXT, so the second
    // request still had an empty folder.
    QCOMPARE(b.elector.pedidos[2].carpeta, QStringLiteral("/datos/fichadas.txt"));
    QCOMPARE(b.elector.pedidos[3].carpeta, QStringLiteral("/fb/veltra.fdb"));
}

void TstPaneles::cmdQuorvBuscar()
{
    BancoVentana b;
    QVERIFY(!CreaConfiguracion(b.dir.path()));
    frmPrincipal& w = b.Carga();
    // The path as the load resolved it, kept to compare with after the cancelled dialog.
    const QString antes = b.estado.cfg.DirQuorvikBD;
    Pulsa(w, "cmdQuorvBuscar"); // cancelled
    // The counter shows that the dialog really opened, so the unchanged path comes from cancelling
    // and not from a dead button.
    QCOMPARE(b.dialogos.vecesFrmODBC, 1);
    QCOMPARE(b.estado.cfg.DirQuorvikBD, antes);
    QCOMPARE(Estado(w, QStringLiteral("txtDirQuorvik")), antes);

    b.dialogos.EligeRuta(QStringLiteral("/otra/quorvik.mdb"));
    Pulsa(w, "cmdQuorvBuscar");
    QCOMPARE(b.estado.cfg.DirQuorvikBD, QStringLiteral("/otra/quorvik.mdb"));
    // The choice is kept in two places of the state, and the two have to agree.
    QCOMPARE(b.estado.RutaElegida, QStringLiteral("/otra/quorvik.mdb"));
    QCOMPARE(Estado(w, QStringLiteral("txtDirQuorvik")), QStringLiteral("/otra/quorvik.mdb"));
    QCOMPARE(b.dialogos.cajas.size(), 0); // nothing is opened or tested
    // Choosing changes memory and the box, not the disk: the file still says App.Path until Save
    // is pressed.
    Configuracion archivo;
    QVERIFY(!LeeArchivoConfiguracion(RutaArchivoConfiguracion(b.dir.path()), archivo));
    QCOMPARE(archivo.DirQuorvikBD, QStringLiteral("App.Path"));
}

void TstPaneles::botonesBuscarOrvoYQ73()
{
    BancoVentana b;
    b.estado.cfg.DirORVO = QStringLiteral("/antes/orvo");
    frmPrincipal& w = b.Carga();
    // The first answer is a cancellation; the table's name is in capitals, which must not keep its
    // folder from being taken.
    b.elector.respuestas = {QString(), QStringLiteral("/srv/orvo/base/REGISTRA.DB"),
                            QStringLiteral("/srv/orvo/Orvowpro.ini"), QStringLiteral("/srv/q73/q73.mdb")};
    Pulsa(w, "cmdBDOrvo"); // cancelled
    QCOMPARE(b.estado.cfg.DirORVO, QStringLiteral("/antes/orvo"));
    // The table is chosen; the setting, as the run reads it, is its folder.
    Pulsa(w, "cmdBDOrvo");
    // "/srv/orvo/base/REGISTRA.DB" was chosen, and the setting drops the file name.
    QCOMPARE(b.estado.cfg.DirORVO, QStringLiteral("/srv/orvo/base"));
    QCOMPARE(Estado(w, QStringLiteral("txtBDOrvo")), QStringLiteral("/srv/orvo/base"));
    Pulsa(w, "cmdINIOrvo");
    QCOMPARE(b.estado.cfg.DirINIorvo, QStringLiteral("/srv/orvo/Orvowpro.ini"));
    QCOMPARE(Estado(w, QStringLiteral("txtOrvoIni")), QStringLiteral("/srv/orvo/Orvowpro.ini"));
    Pulsa(w, "cmdBDQ73");
    QCOMPARE(b.estado.cfg.DirQ73, QStringLiteral("/srv/q73/q73.mdb"));
    QCOMPARE(Estado(w, QStringLiteral("txtBDQ73")), QStringLiteral("/srv/q73/q73.mdb"));

    QCOMPARE(b.elector.pedidos.size(), 4);
    QCOMPARE(b.elector.pedidos[0].filtro, QStringLiteral("Base de datos Orvo (*.db);;Todos los archivos (*)"));
    QCOMPARE(b.elector.pedidos[2].filtro, QStringLiteral("Archivos INI (*.ini);;Todos los archivos (*)"));
    QCOMPARE(b.elector.pedidos[3].filtro, QStringLiteral("Base de datos Q73Win  (*.mdb);;Todos los archivos (*)"));
    // The next dialog starts from the file as chosen, with its name, and not from the shortened
    // folder kept in the setting.
    QCOMPARE(b.elector.pedidos[2].carpeta, QStringLiteral("/srv/orvo/base/REGISTRA.DB"));
    QCOMPARE(b.elector.pedidos[3].carpeta, QStringLiteral("/srv/orvo/Orvowpro.ini"));
    QCOMPARE(b.dialogos.cajas.size(), 0);
}

void TstPaneles::pruebaConexionOrvo_data()
{
    // The files are made inside the test, because the bench's folder does not exist yet when the
    // rows are built.
    QTest::addColumn<Prepara>("prepara");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("exito");
    QTest::newRow("tabla e INI") << Prepara([](const QDir& d) {
        return CarpetaOrvo(d, QStringLiteral("registra.db"), true);
    }) << Exitosa << true;
    // Files here are told apart by case, so the table has to be looked for without regard to it.
    QTest::newRow("tabla en mayusculas") << Prepara([](const QDir& d) {
        return CarpetaOrvo(d, QStringLiteral("REGISTRA.DB"), true);
    }) << Exitosa << true;
    // The INI exists, so the path that is not there is the one thing wrong. value(1) takes the
    // second path and gives an empty text, not a crash, if the fixture failed.
    QTest::newRow("carpeta inexistente") << Prepara([](const QDir& d) {
        return QStringList{d.filePath(QStringLiteral("no-hay")), CarpetaOrvo(d, QString(), true).value(1)};
    }) << RutaNoValida << false;
    // Empty paths get the same answer as a folder that does not exist, not the texts about the
    // missing table or INI.
    QTest::newRow("rutas vacias") << Prepara([](const QDir&) {
        return QStringList{QString(), QString()};
    }) << RutaNoValida << false;
    // The folder exists, so the message is about the table and no longer about the path.
    QTest::newRow("sin registra.db") << Prepara([](const QDir& d) { return CarpetaOrvo(d, QString(), true); })
                                     << SinTabla << false;
    // The reverse: the table is good and the INI is the one thing missing.
    QTest::newRow("sin INI") << Prepara([](const QDir& d) {
        return CarpetaOrvo(d, QStringLiteral("registra.db"), false);
    }) << SinIni << false;
    // Both faults are told in one box, the table first, with a line break between them.
    QTest::newRow("sin ninguno") << Prepara([](const QDir& d) { return CarpetaOrvo(d, QString(), false); })
                                 << SinTabla + QLatin1Char('\n') + SinIni << false;
    // A table pxlib cannot append to is no table for the run either.
    QTest::newRow("tabla con clave") << Prepara([](const QDir& d) {
        return CarpetaOrvo(d, QStringLiteral("registra.db"), true, 1);
    }) << RutaNoValida << false;
    // A file with the right name but other contents is refused, so finding the name is not enough:
    // the table has to be opened.
    QTest::newRow("registra.db que no es tabla") << Prepara([](const QDir& d) {
        QStringList r = CarpetaOrvo(d, QString(), true);
        EscribeArchivo(QDir(r.value(0)).filePath(QStringLiteral("registra.db")), "no es paradox");
        return r;
    }) << RutaNoValida << false;
}

void TstPaneles::pruebaConexionOrvo()
{
    QFETCH(Prepara, prepara);
    QFETCH(QString, texto);
    QFETCH(bool, exito);
    BancoVentana b;
    frmPrincipal& w = b.Carga();
    w.show();
    // Runs once the bench has its folder; the paths it gives are the ones typed below.
    const QStringList rutas = prepara(QDir(b.dir.path()));
    // Protects the two indexes below: a fixture that failed gives an empty list and stops the test
    // here.
    QCOMPARE(rutas.size(), 2);
    // Typed and not saved: the test takes the settings as they are in memory.
    Escribe(w, "txtBDOrvo", rutas[0]);
    Escribe(w, "txtOrvoIni", rutas[1]);
    Pulsa(w, "cmdTestOrvo");
    QCOMPARE(b.dialogos.cajas.size(), 1);
    QCOMPARE(b.dialogos.cajas[0].texto, texto);
    QCOMPARE(b.dialogos.cajas[0].botones, Dialogos::Botones::Aceptar);
    // Success has no title and no icon; the failures share one title, whatever their text.
    QCOMPARE(b.dialogos.cajas[0].titulo, exito ? QString() : QStringLiteral("Error de conexión"));
    QCOMPARE(b.dialogos.cajas[0].icono, exito ? Dialogos::Icono::Ninguno : Dialogos::Icono::Advertencia);
    // The test button must not save: the bench started without a settings file and still has none.
    QVERIFY(!QFile::exists(RutaArchivoConfiguracion(b.dir.path())));
}

void TstPaneles::pruebaConexionQ73_data()
{
    QTest::addColumn<Prepara>("prepara");
    QTest::addColumn<bool>("exito");
    QTest::newRow("base de Q73Win") << Prepara([](const QDir& d) { return QStringList{BaseQ73(d)}; }) << true;
    QTest::newRow("archivo inexistente") << Prepara([](const QDir& d) {
        return QStringList{d.filePath(QStringLiteral("no-hay.mdb"))};
    }) << false;
    QTest::newRow("ruta vacia") << Prepara([](const QDir&) { return QStringList{QString()}; }) << false;
    // A folder exists as a path, so a check for existence alone would accept it.
    QTest::newRow("una carpeta") << Prepara([](const QDir& d) { return QStringList{d.path()}; }) << false;
    // SQLite does not read the file on opening, so a file of another kind shows itself when the
    // database is first read. The test button has to go that far to refuse it.
    QTest::newRow("no es una base") << Prepara([](const QDir& d) {
        const QString ruta = d.filePath(QStringLiteral("texto.mdb"));
        EscribeArchivo(ruta, QByteArray(4096, 'x'));
        return QStringList{ruta};
    }) << false;
}

void TstPaneles::pruebaConexionQ73()
{
    QFETCH(Prepara, prepara);
    QFETCH(bool, exito);
    BancoVentana b;
    frmPrincipal& w = b.Carga();
    w.show();
    // value(0) gives an empty text if the list is empty, so a failed fixture ends in a failed
    // comparison and not in a crash.
    const QString ruta = prepara(QDir(b.dir.path())).value(0);
    // Noted before the press, because SQLite creates a missing file when it opens one for writing.
    // The comparison at the end shows whether the button did that.
    const bool existia = QFileInfo::exists(ruta);
    Escribe(w, "txtBDQ73", ruta);
    Pulsa(w, "cmdTestQ73");
    QCOMPARE(b.dialogos.cajas.size(), 1);
    // Unlike the Orvo test, each failure here gives the same text.
    QCOMPARE(b.dialogos.cajas[0].texto, exito ? QStringLiteral("Conexion con Q73Win EXITOSA!!") : RutaNoValida);
    QCOMPARE(b.dialogos.cajas[0].titulo, exito ? QString() : QStringLiteral("Error de conexión"));
    QCOMPARE(b.dialogos.cajas[0].icono, exito ? Dialogos::Icono::Ninguno : Dialogos::Icono::Advertencia);
    // Closed again, and a missing database is never made.
    for (const QString& n : QSqlDatabase::connectionNames())
        QVERIFY2(!n.startsWith(QLatin1String("quorvik-q73")), qPrintable(n));
    QCOMPARE(QFileInfo::exists(ruta), existia);
}

// The widgets and the focus checks need the full application object that this macro creates.
QTEST_MAIN(TstPaneles)
#include "tst_paneles.moc"
