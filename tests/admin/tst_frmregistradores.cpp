#include "ControlRelojGrabado.h"
#include "DialogosGuion.h"
#include "EmuladorReloj.h"
#include "EstadoPrograma.h"
#include "comun/BaseLocal.h"
#include "comun/FuenteTiempo.h"
#include "formResultado.h"
#include "frmRegistradores.h"
#include "reloj/ControlZk.h"
#include "reloj/ProtocoloZk.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace RegistrosZk;
using R = Dialogos::Respuesta;

namespace {

// The box texts are compared letter by letter, so a change of wording in the window must be made
// here too.
const QString kRecomendacion =
    QStringLiteral("Si no ha realizado la prueba de comunicacion se recomienda que la realice antes de grabar para "
                   "verificar los parametros de comunicacion. Desea grabar de todas formas?.");
const QString kPrimeroNuevo =
    QStringLiteral("Para agregar un registrador nuevo, primero haga clic en el boton NUEVO REGISTRADOR");
const QString kClaveMal = QStringLiteral(
    "La clave de registrador ingresada es incorrecta. El dato debe ser un valor numerico de hasta 6 digitos.");
const QString kArchivoMal =
    QStringLiteral("El archivo de fichadas de este reloj no puede ser el mismo que el log general de fichadas");
const QString kDuplicada = QStringLiteral("Descripcion duplicada. Reingrese");

// One row to plant in registradores. The defaults describe a TCP clock (tipo 1) of the model shown
// by optF7 (modelo 1); tipo 0 is serial and modelo 2 is optICLOCK.
struct Fila
{
    int id;
    QString descripcion;
    // A null string, unlike an empty one, is stored as a database null.
    QString numero;
    quint16 puerto = 4370;
    int tipo = 1;
    int modelo = 1;
};

// Boxes that note which pointer was up while they showed.
class DialogosConCursor : public DialogosGuion
{
public:
    Respuesta Mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono) override
    {
        cursores << (QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
        return DialogosGuion::Mensaje(texto, titulo, botones, icono);
    }
    QList<Qt::CursorShape> cursores;
};

const QString kSinComunicacion =
    QStringLiteral("No se pudo establecer la comunicacion. Verfique los datos y vuelva a intentar.");

} // namespace

// The clock window on a real local database file, offscreen, with its clock
// control speaking to emulated clocks on 127.0.0.1.
class TstFrmRegistradores : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tablaVacia();
    void cargaMuestraLaPrimeraFila();
    void ordenPorTexto();
    void numeroNuloMuestraPregunta();
    void seleccionYEscritores();
    void claveEscritaSoloSiEsNumero();
    void nuevoPropone();
    void validacionesDeGrabar_data();
    void validacionesDeGrabar();
    void grabaNuevoCortaDescripcion();
    void duplicadaSoloEnAlta();
    void borraYBorraElUltimo();
    void borrarEnNuevoNoBorraNada();
    void otrasOperacionesApagaBotones();
    void pruebaDeConexion();
    void pruebaConClaveRechazada();
    void pruebaSinRespuestaDejaAtenderLaVentana();
    void cerrarDuranteLaPruebaEsperaSuFin();
    void marcadosEnOrdenDePantalla();
    void sinMarcaNoLlamaANadie();
    void descripcionRepetidaBorraSoloElMarcado();

private:
    void Inserta(const Fila& f);
    frmRegistradores& Abre();
    QVariant Valor(const QString& sql);
    template <typename T> T* C(const char* nombre) { return m_ventana->findChild<T*>(QLatin1String(nombre)); }
    QTreeWidget* Lista() { return C<QTreeWidget>("lvRegistradores"); }
    QStringList Columna(int c);
    void Click(const char* boton) { C<QToolButton>(boton)->click(); }
    void Graba(R respuesta = R::Si)
    {
        m_dialogos->Responde(respuesta);
        Click("cmdGrabar");
    }
    QStringList Textos() const;
    // Runs haz on the modal window of type T once it is the active one.
    template <typename T> void CuandoSeAbra(const std::function<void(T*)>& haz);
    Registrador& Actual() { return m_estado.RegistradorActual; }

    // The folder lasts for the whole run, so the tests share one database path and init has to
    // renew the file.
    QTemporaryDir m_dir;
    QString m_ruta;
    EstadoPrograma m_estado;
    RelojFijo m_tiempo{QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10))};
    std::unique_ptr<ControlZk> m_zk;
    // Points into the control that the window owns. It is set by Abre and must not be used once
    // the window is gone.
    ControlRelojGrabado* m_control = nullptr;
    std::unique_ptr<DialogosGuion> m_dialogos;
    std::unique_ptr<frmRegistradores> m_ventana;
};

void TstFrmRegistradores::init()
{
    m_ruta = m_dir.filePath(QStringLiteral("quorvik.mdb"));
    // Every test uses this same path and relies on the call leaving no rows from the test before.
    QVERIFY(!CreaBaseLocalVacia(m_ruta));
    // The window writes its current clock and its new-clock flag here, so both are put back to
    // their defaults.
    m_estado = EstadoPrograma();
    m_estado.cfg.DirQuorvikBD = m_ruta;
    m_estado.cfg.DirTXT = m_dir.filePath(QStringLiteral("fichadas.txt"));
    m_zk = std::make_unique<ControlZk>(m_tiempo);
    // The emulators in these tests listen on TCP, so the control has to speak TCP as well.
    m_zk->FijaRed(ControlZk::Red::Tcp);
    m_zk->FijaEsperaMs(3000);
    m_dialogos = std::make_unique<DialogosGuion>();
}

void TstFrmRegistradores::cleanup()
{
    // The window goes first: the control it owns was built on m_zk and must not outlive it.
    m_ventana.reset();
    m_zk.reset();
}

// Writes the row with plain SQL, past the window's own checks, so a test can plant what the window
// would refuse, such as a null number or a repeated description. Call it before Abre, which loads
// the list.
void TstFrmRegistradores::Inserta(const Fila& f)
{
    ConexionLocal c(m_ruta);
    // A failed check leaves only this helper; the test that called it continues, already marked as
    // failed.
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    q.prepare(QStringLiteral("insert into registradores (idreloj, rel_numero, rel_descripcion, rel_tipo_comunicacion, "
                             "rel_serie, rel_velocidad, rel_ip, rel_tcp, rel_activo, rel_modelo, rel_archivo, "
                             "rel_clave) values (?, ?, ?, ?, 'COM2', '9600', '127.0.0.1', ?, 1, ?, 'x.vlt', 0)"));
    q.addBindValue(f.id);
    // Only a null number becomes a database null, which is what numeroNuloMuestraPregunta needs.
    q.addBindValue(f.numero.isNull() ? QVariant() : QVariant(f.numero));
    q.addBindValue(f.descripcion);
    q.addBindValue(f.tipo);
    q.addBindValue(QString::number(f.puerto));
    q.addBindValue(f.modelo);
    QVERIFY(q.exec());
}

// Reads one value through a connection of its own, so it sees what was really saved and not what
// the window holds. A failed open, a failed query and an empty result all give an invalid
// QVariant, which reads as 0 or as an empty string.
QVariant TstFrmRegistradores::Valor(const QString& sql)
{
    ConexionLocal c(m_ruta);
    if (c.Abre())
        return {};
    QSqlQuery q(c.Db());
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

frmRegistradores& TstFrmRegistradores::Abre()
{
    auto control = std::make_unique<ControlRelojGrabado>(*m_zk);
    // The pointer is taken before the move, since control is empty afterwards.
    m_control = control.get();
    m_ventana = std::make_unique<frmRegistradores>(m_estado, *m_dialogos, std::move(control), m_tiempo);
    m_ventana->show();
    return *m_ventana;
}

// Lists one column from top to bottom as shown, so it also tells the sort order.
QStringList TstFrmRegistradores::Columna(int c)
{
    QStringList l;
    for (int i = 0; i < Lista()->topLevelItemCount(); ++i)
        l << Lista()->topLevelItem(i)->text(c);
    return l;
}

template <typename T> void TstFrmRegistradores::CuandoSeAbra(const std::function<void(T*)>& haz)
{
    auto* mira = new QTimer(this);
    connect(mira, &QTimer::timeout, this, [mira, haz] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            mira->stop();
            mira->deleteLater();
            haz(w);
        }
    });
    mira->start(5);
}

// Gives the texts of the boxes recorded since init or the last cajas.clear, in the order they
// appeared.
QStringList TstFrmRegistradores::Textos() const
{
    QStringList t;
    for (const auto& c : m_dialogos->cajas)
        t << c.texto;
    return t;
}

void TstFrmRegistradores::tablaVacia()
{
    Abre();
    // The id -1 means that no clock is shown. A new, unsaved clock has 0 instead.
    QCOMPARE(Actual().idreloj, QStringLiteral("-1"));
    QCOMPARE(m_ventana->windowTitle(), QStringLiteral("ABM - Registradores Biometricos"));
    QVERIFY(C<QGroupBox>("FrameCFG")->isVisible());
    QVERIFY(!C<QGroupBox>("frameOperaciones")->isVisible());
    Graba();
    // The recommendation comes first on every save. Only after a Yes does the window find that
    // there is nothing to save.
    QCOMPARE(Textos(), (QStringList{kRecomendacion, kPrimeroNuevo}));
    QCOMPARE(m_dialogos->cajas[0].titulo, QStringLiteral("RECOMENDACION"));
    QCOMPARE(m_dialogos->cajas[0].icono, Dialogos::Icono::Informacion);
    QCOMPARE(m_dialogos->cajas[1].titulo, QString());
    m_dialogos->cajas.clear();
    int abiertas = 0;
    // Both transfer windows raise the same counter, so one zero below proves that neither was
    // opened.
    m_ventana->FijaVentanasTransferencia([&] { ++abiertas; }, [&] { ++abiertas; });
    Click("cmdUpload");
    Click("cmdDownload");
    QCOMPARE(Textos(), QStringList(2, QStringLiteral("No hay registradores cargados para esta operacion")));
    QCOMPARE(abiertas, 0);
    QCOMPARE(Valor(QStringLiteral("select count(*) from registradores")).toInt(), 0);
}

void TstFrmRegistradores::cargaMuestraLaPrimeraFila()
{
    Inserta({2, QStringLiteral("Entrada"), QStringLiteral("7"), 4371, 0, 2});
    Inserta({10, QStringLiteral("Salida"), QStringLiteral("8")});
    Abre();
    // "10" sorts first as text, but the first row of the table is the one taken.
    QCOMPARE(Columna(0), (QStringList{QStringLiteral("10"), QStringLiteral("2")}));
    QCOMPARE(Lista()->currentItem()->text(0), QStringLiteral("2"));
    QCOMPARE(Actual().idreloj, QStringLiteral("2"));
    QCOMPARE(C<QLineEdit>("txtDES")->text(), QStringLiteral("Entrada"));
    QCOMPARE(C<QLineEdit>("txtNUM")->text(), QStringLiteral("7"));
    QVERIFY(C<QRadioButton>("optSERIE")->isChecked());
    QVERIFY(C<QRadioButton>("optICLOCK")->isChecked());
    QCOMPARE(C<QComboBox>("cbPortSerie")->currentText(), QStringLiteral("COM2"));
    QCOMPARE(C<QComboBox>("cbVEL")->currentText(), QStringLiteral("9600"));
    QCOMPARE(C<QComboBox>("cbVEL")->count(), 5);
    QCOMPARE(C<QComboBox>("cbPortSerie")->count(), 9);
    QCOMPARE(C<QLineEdit>("txtPortTCP")->text(), QStringLiteral("4371"));
    QCOMPARE(C<QLineEdit>("txtArchivo")->text(), QStringLiteral("x.vlt"));
    QCOMPARE(C<QLineEdit>("txtClave")->text(), QStringLiteral("0"));
    QVERIFY(C<QCheckBox>("chkActivo")->isChecked());
    QCOMPARE(m_estado.RegistradorNuevo, qint16(0));
    // Loaded into the program's table, in the table's order: a run loads the same one.
    QCOMPARE(m_estado.Registradores[1].rel_descripcion, QStringLiteral("Entrada"));
    QCOMPARE(m_estado.Registradores[2].rel_descripcion, QStringLiteral("Salida"));
    QVERIFY(m_control->llamadas.contains(QStringLiteral("FijaIndicadorTransferencia(0)")));
    QVERIFY(Lista()->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable);
    QVERIFY(Lista()->isHeaderHidden() == false);
    QCOMPARE(Lista()->headerItem()->text(1), QStringLiteral("Descripcion"));
    QCOMPARE(Lista()->headerItem()->text(2), QStringLiteral("Numero"));
}

void TstFrmRegistradores::ordenPorTexto()
{
    Inserta({1, QStringLiteral("B"), QStringLiteral("9")});
    Inserta({2, QStringLiteral("A"), QStringLiteral("12")});
    Abre();
    QCOMPARE(Columna(0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    Lista()->header()->sectionClicked(2);
    // Numbers are compared as text, so 12 comes before 9.
    QCOMPARE(Columna(2), (QStringList{QStringLiteral("12"), QStringLiteral("9")}));
    // Again: still ascending, and the clock shown stays.
    Lista()->header()->sectionClicked(2);
    QCOMPARE(Columna(2), (QStringList{QStringLiteral("12"), QStringLiteral("9")}));
    QCOMPARE(Actual().idreloj, QStringLiteral("1"));
    Lista()->header()->sectionClicked(1);
    QCOMPARE(Columna(1), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void TstFrmRegistradores::numeroNuloMuestraPregunta()
{
    // QString() is null, so the number column receives a database null and not an empty text.
    Inserta({1, QStringLiteral("Sin numero"), QString()});
    Abre();
    QCOMPARE(Columna(2), QStringList{QStringLiteral("?")});
    // The loader refuses the null column in its own box.
    QCOMPARE(m_dialogos->cajas.size(), 1);
    QVERIFY(m_dialogos->cajas[0].texto.startsWith(QStringLiteral("Problemas para cargar registradores. Error: ")));
}

void TstFrmRegistradores::seleccionYEscritores()
{
    Inserta({1, QStringLiteral("Entrada"), QStringLiteral("1"), 4370, 1, 2});
    // Values the options cannot show: the options already selected must still write theirs.
    Inserta({2, QStringLiteral("Salida"), QStringLiteral("2"), 4370, 5, 3});
    Abre();
    QVERIFY(C<QRadioButton>("optTCP")->isChecked());
    QVERIFY(C<QRadioButton>("optICLOCK")->isChecked());
    QTreeWidgetItem* salida = Lista()->topLevelItem(1);
    const QRect lugar = Lista()->visualItemRect(salida);
    // The click goes through the viewport, and the row becomes the current clock as it would for
    // an operator.
    QTest::mouseClick(Lista()->viewport(), Qt::LeftButton, {}, lugar.center() + QPoint(40, 0));
    QCOMPARE(Actual().idreloj, QStringLiteral("2"));
    QCOMPARE(C<QLineEdit>("txtDES")->text(), QStringLiteral("Salida"));
    // The second row stores type 5 and model 3, which no option stands for. optTCP and optICLOCK
    // stay checked from the first row, so the current clock ends with their values, 1 and 2.
    QCOMPARE(Actual().rel_tipo_comunicacion, qint16(1));
    QCOMPARE(Actual().rel_modelo, qint16(2));

    // Typing writes the members at once; unsaved edits are replaced by a selection.
    QTest::keyClicks(C<QLineEdit>("txtIP"), QStringLiteral("9"));
    // The typed 9 lands at the end of the loaded address, and the current clock has it without any
    // save.
    QCOMPARE(Actual().rel_ip, QStringLiteral("127.0.0.19"));
    C<QRadioButton>("optSERIE")->click();
    QCOMPARE(Actual().rel_tipo_comunicacion, qint16(0));
    C<QCheckBox>("chkActivo")->click();
    QCOMPARE(Actual().rel_activo, qint16(0));
    // Index 4 is COM5, as the ports start with COM1 at index 0.
    C<QComboBox>("cbPortSerie")->setCurrentIndex(4);
    QCOMPARE(Actual().rel_serie, QStringLiteral("COM5"));

    // Enter on the list takes the current row; other keys do nothing.
    Lista()->setFocus();
    Lista()->setCurrentItem(Lista()->topLevelItem(0));
    // Moving the current row in code changes nothing yet; the clock is taken when Return is
    // pressed.
    QCOMPARE(Actual().idreloj, QStringLiteral("2"));
    QTest::keyClick(Lista(), Qt::Key_Return);
    QCOMPARE(Actual().idreloj, QStringLiteral("1"));
    // The address is the stored one again: the edit ending in 19 and the other changes were
    // dropped with the reload.
    QCOMPARE(Actual().rel_ip, QStringLiteral("127.0.0.1"));
    QCOMPARE(C<QLineEdit>("txtIP")->text(), QStringLiteral("127.0.0.1"));
}

void TstFrmRegistradores::claveEscritaSoloSiEsNumero()
{
    Inserta({1, QStringLiteral("Entrada"), QStringLiteral("1")});
    Abre();
    QLineEdit* clave = C<QLineEdit>("txtClave");
    QCOMPARE(clave->echoMode(), QLineEdit::Password);
    clave->clear();
    // An empty box is no number, so the 0 loaded from the row stays.
    QCOMPARE(Actual().rel_clave, 0);
    QTest::keyClicks(clave, QStringLiteral("12a"));
    // The keys arrive one by one: 1 and 12 are numbers and are written, but 12a is not, so the
    // current clock keeps 12.
    QCOMPARE(Actual().rel_clave, 12);
    clave->clear();
    QCOMPARE(Actual().rel_clave, 12);
}

void TstFrmRegistradores::nuevoPropone()
{
    for (int i = 1; i <= 3; ++i)
        Inserta({i, QStringLiteral("Reloj %1").arg(i), QString::number(i)});
    Abre();
    // Set apart from the loaded state to show that a new clock does not tick the active box again;
    // it is still clear further down.
    C<QCheckBox>("chkActivo")->setChecked(false);
    Click("cmdNuevo");
    // A new clock has id 0 until it is saved, and RegistradorNuevo turns to -1 so that the save
    // inserts.
    QCOMPARE(Actual().idreloj, QStringLiteral("0"));
    QCOMPARE(m_estado.RegistradorNuevo, qint16(-1));
    // Clocks 1 to 3 exist, so 4 is proposed, and the description and file name are built from the
    // same number.
    QCOMPARE(C<QLineEdit>("txtNUM")->text(), QStringLiteral("4"));
    QCOMPARE(C<QLineEdit>("txtDES")->text(), QStringLiteral("Registrador numero 4 (nuevo)"));
    QCOMPARE(C<QComboBox>("cbVEL")->currentText(), QStringLiteral("115200"));
    QCOMPARE(C<QComboBox>("cbPortSerie")->currentText(), QStringLiteral("COM1"));
    QCOMPARE(C<QLineEdit>("txtPortTCP")->text(), QStringLiteral("4370"));
    QCOMPARE(C<QLineEdit>("txtClave")->text(), QStringLiteral("0"));
    // In the database's folder, not under the database file.
    QCOMPARE(C<QLineEdit>("txtArchivo")->text(), m_dir.path() + QStringLiteral("/Reg-4.vlt"));
    QVERIFY(C<QRadioButton>("optTCP")->isChecked());
    QVERIFY(C<QRadioButton>("optF7")->isChecked());
    QVERIFY(!C<QCheckBox>("chkActivo")->isChecked());
    // The proposals must reach the current clock as well as the boxes, since the save works from
    // it.
    QCOMPARE(Actual().rel_numero, QStringLiteral("4"));
    QCOMPARE(Actual().rel_descripcion, QStringLiteral("Registrador numero 4 (nuevo)"));
    QCOMPARE(Actual().rel_velocidad, QStringLiteral("115200"));
    QCOMPARE(Actual().rel_tcp, QStringLiteral("4370"));
    QCOMPARE(Actual().rel_clave, 0);
    QCOMPARE(Actual().rel_tipo_comunicacion, qint16(1));
    QCOMPARE(Actual().rel_modelo, qint16(1));
    // The file waits for the save.
    QCOMPARE(Actual().rel_archivo, QStringLiteral("x.vlt"));

    // Closing and opening again takes the first clock, not a new one.
    m_ventana.reset();
    Abre();
    QCOMPARE(m_estado.RegistradorNuevo, qint16(0));
    QCOMPARE(Actual().idreloj, QStringLiteral("1"));
}

void TstFrmRegistradores::validacionesDeGrabar_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<bool>("archivoComoExport");
    QTest::addColumn<QString>("caja"); // empty: saved
    // Six digits is the longest key accepted; the next row has one digit more and is refused.
    QTest::newRow("seis digitos") << "123456" << false << "";
    QTest::newRow("siete digitos") << "1234567" << false << kClaveMal;
    QTest::newRow("con letra") << "12a" << false << kClaveMal;
    QTest::newRow("vacia") << "" << false << kClaveMal;
    // The key is valid in this row, so only the file name can cause the refusal.
    QTest::newRow("archivo igual al export") << "1" << true << kArchivoMal;
}

void TstFrmRegistradores::validacionesDeGrabar()
{
    QFETCH(QString, clave);
    QFETCH(bool, archivoComoExport);
    QFETCH(QString, caja);
    Inserta({1, QStringLiteral("Entrada"), QStringLiteral("1")});
    Abre();
    C<QLineEdit>("txtClave")->setText(clave);
    if (archivoComoExport)
        C<QLineEdit>("txtArchivo")->setText(m_estado.cfg.DirTXT);
    // The changed description is the marker: it reaches the table only if the save went through.
    C<QLineEdit>("txtDES")->setText(QStringLiteral("Cambiada"));
    Graba();
    const QString guardada = Valor(QStringLiteral("select rel_descripcion from registradores")).toString();
    if (caja.isEmpty()) {
        QCOMPARE(Textos(), QStringList{kRecomendacion});
        QCOMPARE(guardada, QStringLiteral("Cambiada"));
        // For 123456 this also proves that the key is stored whole.
        QCOMPARE(Valor(QStringLiteral("select rel_clave from registradores")).toInt(), clave.toInt());
        QCOMPARE(Lista()->currentItem()->text(0), QStringLiteral("1"));
    } else {
        QCOMPARE(Textos(), (QStringList{kRecomendacion, caja}));
        QCOMPARE(m_dialogos->cajas[1].icono, Dialogos::Icono::Advertencia);
        QCOMPARE(m_dialogos->cajas[1].titulo,
                 archivoComoExport ? QStringLiteral("Reingrese.") : QStringLiteral("Error, verifique"));
        QCOMPARE(guardada, QStringLiteral("Entrada"));
        // Only the file check moves the focus to the box to be mended.
        if (archivoComoExport)
            QCOMPARE(m_ventana->focusWidget(), C<QLineEdit>("txtArchivo"));
    }
    // Answering No to the recommendation writes nothing either.
    m_dialogos->cajas.clear();
    // Key and file are made valid again, so the No answer is the one thing left that can stop this
    // save.
    C<QLineEdit>("txtClave")->setText(QStringLiteral("5"));
    C<QLineEdit>("txtArchivo")->setText(QStringLiteral("otro.vlt"));
    C<QLineEdit>("txtDES")->setText(QStringLiteral("Nunca"));
    Graba(R::No);
    QCOMPARE(Textos(), QStringList{kRecomendacion});
    // The stored text may be either of two by now, depending on the data row, so only the absence
    // of the new one is checked.
    QVERIFY(Valor(QStringLiteral("select rel_descripcion from registradores")).toString() != QStringLiteral("Nunca"));
}

void TstFrmRegistradores::grabaNuevoCortaDescripcion()
{
    Inserta({1, QStringLiteral("Entrada"), QStringLiteral("1")});
    Abre();
    Click("cmdNuevo");
    // 42 characters long; the save keeps the first 30, which end at "material".
    const QString larga = QStringLiteral("Reloj del deposito de materiales, puerta 2");
    C<QLineEdit>("txtDES")->setText(larga);
    C<QLineEdit>("txtClave")->setText(QStringLiteral("654321"));
    Graba();
    QCOMPARE(Textos(), QStringList{kRecomendacion});
    QCOMPARE(C<QLineEdit>("txtDES")->text(), larga.left(30));
    // The inserted row has the highest id, as the only other row is 1.
    const QString id = Valor(QStringLiteral("select max(idreloj) from registradores")).toString();
    QCOMPARE(Valor(QStringLiteral("select rel_descripcion from registradores where idreloj = ") + id).toString(),
             larga.left(30));
    // The file name proposed by cmdNuevo was only in the box; the save carries it into the table.
    QCOMPARE(Valor(QStringLiteral("select rel_archivo from registradores where idreloj = ") + id).toString(),
             m_dir.path() + QStringLiteral("/Reg-2.vlt"));
    QCOMPARE(Valor(QStringLiteral("select rel_clave from registradores where idreloj = ") + id).toInt(), 654321);
    // After the insertion the current clock has the real id in place of 0, so a further save would
    // update this row.
    QCOMPARE(Actual().idreloj, id);
    QCOMPARE(m_estado.RegistradorNuevo, qint16(0));
    QCOMPARE(Columna(0).size(), 2);
    QCOMPARE(Lista()->currentItem()->text(0), id);
    QCOMPARE(m_ventana->focusWidget(), Lista());
}

void TstFrmRegistradores::duplicadaSoloEnAlta()
{
    Inserta({1, QStringLiteral("Entrada"), QStringLiteral("1")});
    Inserta({2, QStringLiteral("Salida"), QStringLiteral("2")});
    Abre();
    Click("cmdNuevo");
    C<QLineEdit>("txtDES")->setText(QStringLiteral("Salida"));
    Graba();
    QCOMPARE(Textos(), (QStringList{kRecomendacion, kDuplicada}));
    QCOMPARE(m_dialogos->cajas[1].titulo, QStringLiteral("No se puede realizar el alta"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from registradores")).toInt(), 2);
    // Still a new clock: the corrected description goes in as one.
    QCOMPARE(m_estado.RegistradorNuevo, qint16(-1));
    C<QLineEdit>("txtDES")->setText(QStringLiteral("Porton"));
    m_dialogos->cajas.clear();
    Graba();
    QCOMPARE(Textos(), QStringList{kRecomendacion});
    QCOMPARE(Valor(QStringLiteral("select count(*) from registradores")).toInt(), 3);

    // An existing clock saved under another clock's description is written as shown.
    m_dialogos->cajas.clear();
    Lista()->setCurrentItem(Lista()->topLevelItem(0));
    QTest::keyClick(Lista(), Qt::Key_Return);
    QCOMPARE(Actual().idreloj, QStringLiteral("1"));
    C<QLineEdit>("txtDES")->setText(QStringLiteral("Salida"));
    C<QLineEdit>("txtPortTCP")->setText(QStringLiteral("4371"));
    Graba();
    QCOMPARE(Textos(), QStringList{kRecomendacion});
    QCOMPARE(Valor(QStringLiteral("select count(*) from registradores where rel_descripcion = 'Salida'")).toInt(), 2);
    QCOMPARE(Valor(QStringLiteral("select rel_descripcion from registradores where idreloj = 1")).toString(),
             QStringLiteral("Salida"));
    QCOMPARE(Valor(QStringLiteral("select rel_tcp from registradores where idreloj = 1")).toString(),
             QStringLiteral("4371"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from registradores")).toInt(), 3);
    QCOMPARE(Columna(1), (QStringList{QStringLiteral("Salida"), QStringLiteral("Salida"), QStringLiteral("Porton")}));
    QCOMPARE(Actual().idreloj, QStringLiteral("1"));
    QCOMPARE(Lista()->currentItem()->text(0), QStringLiteral("1"));

    // Each of the two rows still picks its own clock.
    Lista()->setCurrentItem(Lista()->topLevelItem(1));
    QTest::keyClick(Lista(), Qt::Key_Return);
    QCOMPARE(Actual().idreloj, QStringLiteral("2"));
    QCOMPARE(C<QLineEdit>("txtNUM")->text(), QStringLiteral("2"));
    QCOMPARE(C<QLineEdit>("txtPortTCP")->text(), QStringLiteral("4370"));
    Lista()->setCurrentItem(Lista()->topLevelItem(0));
    QTest::keyClick(Lista(), Qt::Key_Return);
    QCOMPARE(Actual().idreloj, QStringLiteral("1"));
    QCOMPARE(C<QLineEdit>("txtNUM")->text(), QStringLiteral("1"));
    QCOMPARE(C<QLineEdit>("txtPortTCP")->text(), QStringLiteral("4371"));
}

void TstFrmRegistradores::borraYBorraElUltimo()
{
    Inserta({1, QStringLiteral("Entrada"), QStringLiteral("1")});
    Inserta({2, QStringLiteral("Salida"), QStringLiteral("2")});
    Abre();
    // Clock 2 is marked but clock 1 is the one shown. cmdBorrar deletes the clock shown and takes
    // no notice of marks.
    Lista()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    Click("cmdBorrar");
    QVERIFY(m_dialogos->cajas.isEmpty());
    QCOMPARE(Columna(0), QStringList{QStringLiteral("2")});
    // The list is built again after the deletion, so the mark on clock 2 is lost.
    QCOMPARE(Lista()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(Actual().idreloj, QStringLiteral("2"));
    QCOMPARE(C<QLineEdit>("txtDES")->text(), QStringLiteral("Salida"));

    // Clock 2 became the current one after the first deletion, so this second click empties the
    // table.
    Click("cmdBorrar");
    QCOMPARE(Lista()->topLevelItemCount(), 0);
    // With no clock left, the boxes and the current clock must be emptied, or the data of the
    // deleted one would still be on show.
    for (const char* caja : {"txtNUM", "txtDES", "txtIP", "txtPortTCP"})
        QVERIFY2(C<QLineEdit>(caja)->text().isEmpty(), caja);
    QVERIFY(C<QComboBox>("cbVEL")->currentText().isEmpty());
    QVERIFY(C<QComboBox>("cbPortSerie")->currentText().isEmpty());
    QVERIFY(Actual().rel_descripcion.isEmpty());
    QVERIFY(Actual().rel_ip.isEmpty());
    // The deleted clock's key is gone, so a save cannot silently update nothing.
    QCOMPARE(Actual().idreloj, QStringLiteral("-1"));
    Graba();
    QCOMPARE(Textos(), (QStringList{kRecomendacion, kPrimeroNuevo}));
}

void TstFrmRegistradores::borrarEnNuevoNoBorraNada()
{
    Inserta({1, QStringLiteral("Entrada"), QStringLiteral("1")});
    Abre();
    Click("cmdNuevo");
    Click("cmdBorrar");
    // A clock that was never saved has no row, so the deletion only abandons it: the window goes
    // back to the stored clock and leaves the insertion mode.
    QCOMPARE(Valor(QStringLiteral("select count(*) from registradores")).toInt(), 1);
    QCOMPARE(Columna(0), QStringList{QStringLiteral("1")});
    QCOMPARE(Actual().idreloj, QStringLiteral("1"));
    QCOMPARE(m_estado.RegistradorNuevo, qint16(0));
}

void TstFrmRegistradores::otrasOperacionesApagaBotones()
{
    Abre();
    // These buttons are off while the other operations are shown. cmdAvanzadas is left out because
    // it also closes that frame.
    const char* siete[] = {"cmdNuevo", "cmdGrabar", "cmdBorrar", "cmdConexion", "cmdUpload", "cmdDownload", "cmdSalir"};
    Click("cmdAvanzadas");
    QVERIFY(!C<QGroupBox>("FrameCFG")->isVisible());
    QVERIFY(C<QGroupBox>("frameOperaciones")->isVisible());
    for (const char* b : siete)
        QVERIFY2(!C<QToolButton>(b)->isEnabled(), b);
    QVERIFY(C<QToolButton>("cmdAvanzadas")->isEnabled());
    Click("cmdOcultar");
    QVERIFY(C<QGroupBox>("FrameCFG")->isVisible());
    for (const char* b : siete)
        QVERIFY2(C<QToolButton>(b)->isEnabled(), b);
    // Two clicks in a row open the frame and close it again, so the button does the same as
    // cmdOcultar.
    Click("cmdAvanzadas");
    Click("cmdAvanzadas");
    QVERIFY(C<QGroupBox>("FrameCFG")->isVisible());
    QVERIFY(!C<QGroupBox>("frameOperaciones")->isVisible());
}

void TstFrmRegistradores::pruebaDeConexion()
{
    EmuladorReloj emulador;
    const quint16 puerto = emulador.EscuchaTcp();
    emulador.Con([](DatosEmulador& d) { d.opciones.modelo = QStringLiteral("360"); });
    emulador.AgregaFichadas(3);
    Inserta({1, QStringLiteral("Entrada"), QStringLiteral("1"), puerto, 1, 1});
    Abre();
    // An unsaved address in the box is what the test uses.
    C<QLineEdit>("txtPortTCP")->setText(QString::number(puerto));
    for (int vez = 0; vez < 2; ++vez) {
        QStringList lineas;
        int columnas = 0;
        bool cabeceraOculta = false;
        // Timers fire while the test waits on the clock: look until the result shows.
        CuandoSeAbra<formResultado>([&](formResultado* r) {
            lineas = r->Lineas();
            auto* lista = r->findChild<QTreeWidget*>(QStringLiteral("lvResultado"));
            columnas = lista->columnCount();
            cabeceraOculta = lista->isHeaderHidden();
            QCOMPARE(r->windowTitle(), QStringLiteral("Info Conexion."));
            r->findChild<QToolButton*>(QStringLiteral("cmdSalir"))->click();
        });
        Click("cmdConexion");
        QCOMPARE(lineas.size(), 10);
        QCOMPARE(lineas.first(), QStringLiteral("CONEXION EXITOSA"));
        QCOMPARE(lineas.at(8), QStringLiteral(" > Cantidad de registros: 3"));
        QCOMPARE(lineas.last(), QStringLiteral(" > Modelo: 360 (TFT)"));
        QCOMPARE(columnas, 1);
        QVERIFY(cabeceraOculta);
    }
    QVERIFY(m_dialogos->cajas.isEmpty());
    QVERIFY(C<QRadioButton>("optICLOCK")->isChecked());
    QCOMPARE(Actual().rel_modelo, qint16(2));
    // Nothing reaches the table until a save.
    QCOMPARE(Valor(QStringLiteral("select rel_modelo from registradores")).toInt(), 1);
    QCOMPARE(m_ventana->focusWidget(), Lista());
}

void TstFrmRegistradores::pruebaConClaveRechazada()
{
    EmuladorReloj emulador;
    const quint16 puerto = emulador.EscuchaTcp();
    Inserta({1, QStringLiteral("Entrada"), QStringLiteral("1"), puerto});
    Abre();
    // The value is a number but a negative one, and the connection test refuses it as a
    // communication key.
    C<QLineEdit>("txtClave")->setText(QStringLiteral("-3"));
    bool resultado = false;
    // No result window is expected. If one does open, this closes it and records the fact, so the
    // test fails instead of waiting for ever.
    QTimer::singleShot(0, this, [&] {
        if (auto* w = QApplication::activeModalWidget()) {
            resultado = true;
            w->close();
        }
    });
    Click("cmdConexion");
    QVERIFY(!resultado);
    QCOMPARE(Textos(), QStringList{QStringLiteral("Error de datos, no se puede establecer la clave de comunicacion")});
    // The refusal comes before any order is sent to the clock.
    QVERIFY(emulador.Con([](DatosEmulador& d) { return d.ordenes.isEmpty(); }));
}

// A clock that takes the connection and never answers: the window goes on
// answering while the test waits, busy, and what the operator types stays.
void TstFrmRegistradores::pruebaSinRespuestaDejaAtenderLaVentana()
{
    EmuladorReloj emulador;
    const quint16 puerto = emulador.EscuchaTcp();
    emulador.Con([](DatosEmulador& d) { d.opciones.mudo = true; });
    Inserta({1, QStringLiteral("Entrada"), QStringLiteral("1"), puerto});
    auto* dialogos = new DialogosConCursor;
    m_dialogos.reset(dialogos);
    Abre();
    auto esperando = [&] {
        return dialogos->cajas.isEmpty() &&
               emulador.Con([](DatosEmulador& d) { return d.ordenes.contains(ProtocoloZk::CmdConecta); });
    };
    int tics = 0;
    bool ocupado = true, apagados = true;
    QTimer tic(m_ventana.get());
    connect(&tic, &QTimer::timeout, this, [&] {
        if (!esperando())
            return;
        ++tics;
        ocupado =
            ocupado && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        apagados = apagados && !C<QToolButton>("cmdConexion")->isEnabled() && !Lista()->isEnabled();
        if (tics == 2) {
            QTest::keyClicks(C<QLineEdit>("txtDES"), QStringLiteral(" Norte"));
            Click("cmdConexion"); // ignored: the clock is in use
        }
    });
    tic.start(20);
    Click("cmdConexion");
    tic.stop();

    QVERIFY2(tics >= 3, qPrintable(QString::number(tics)));
    QVERIFY(ocupado);
    QVERIFY(apagados);
    QCOMPARE(C<QLineEdit>("txtDES")->text(), QStringLiteral("Entrada Norte"));
    QCOMPARE(Actual().rel_descripcion, QStringLiteral("Entrada Norte"));
    QCOMPARE(Textos(), QStringList{kSinComunicacion});
    QCOMPARE(dialogos->cursores, QList<Qt::CursorShape>{Qt::ArrowCursor});
    QCOMPARE(emulador.Con([](DatosEmulador& d) { return d.ordenes.count(ProtocoloZk::CmdConecta); }), 1);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(C<QToolButton>("cmdConexion")->isEnabled());
    QVERIFY(Lista()->isEnabled());
    QVERIFY(m_ventana->isVisible());
}

void TstFrmRegistradores::cerrarDuranteLaPruebaEsperaSuFin()
{
    EmuladorReloj emulador;
    const quint16 puerto = emulador.EscuchaTcp();
    emulador.Con([](DatosEmulador& d) { d.opciones.mudo = true; });
    Inserta({1, QStringLiteral("Entrada"), QStringLiteral("1"), puerto});
    Abre();
    bool abiertaTrasCerrar = false;
    QTimer::singleShot(50, m_ventana.get(), [&] {
        m_ventana->close();
        QTest::qWait(50);
        abiertaTrasCerrar = m_ventana->isVisible();
    });
    Click("cmdConexion");
    QVERIFY(abiertaTrasCerrar);
    QCOMPARE(Textos(), QStringList{kSinComunicacion});
    QVERIFY(!m_ventana->isVisible());
    QVERIFY(!QApplication::overrideCursor());
}

void TstFrmRegistradores::marcadosEnOrdenDePantalla()
{
    EmuladorReloj uno, dos;
    const quint16 p1 = uno.EscuchaTcp(), p2 = dos.EscuchaTcp();
    uno.AgregaFichadas(4);
    dos.AgregaFichadas(4);
    Inserta({2, QStringLiteral("Alfa"), QStringLiteral("1"), p1});
    // As text, 10 sorts before 2, so Zeta is first on opening. The click on the description header
    // then puts Alfa on top, and the pass has to follow that order.
    Inserta({10, QStringLiteral("Zeta"), QStringLiteral("2"), p2});
    Abre();
    QCOMPARE(Columna(1), (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alfa")}));
    Lista()->header()->sectionClicked(1);
    QCOMPARE(Columna(1), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Zeta")}));
    for (int i = 0; i < 2; ++i)
        Lista()->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // Unsaved edits in the frame play no part: the stored settings are used.
    C<QLineEdit>("txtPortTCP")->setText(QStringLiteral("1"));
    Click("cmdAvanzadas");
    // Drops the calls made while the window loaded, leaving those of the operation.
    m_control->llamadas.clear();
    Click("btnBorrarRegistros");
    QCOMPARE(Textos(), (QStringList{QStringLiteral("Registraciones borradas con exito del registrador Alfa"),
                                    QStringLiteral("Registraciones borradas con exito del registrador Zeta")}));
    QStringList conexiones;
    // Only the connection calls are kept; their order shows which clock was visited first.
    for (const QString& l : m_control->llamadas)
        if (l.startsWith(QLatin1String("ConectaTCP")))
            conexiones << l;
    QCOMPARE(conexiones, (QStringList{QStringLiteral("ConectaTCP(127.0.0.1,%1)").arg(p1),
                                      QStringLiteral("ConectaTCP(127.0.0.1,%1)").arg(p2)}));
    // Each emulator started with four records, so a size of 0 shows that both clocks were really
    // cleared.
    QCOMPARE(uno.Con([](DatosEmulador& d) { return d.fichadas.size(); }), 0);
    QCOMPARE(dos.Con([](DatosEmulador& d) { return d.fichadas.size(); }), 0);
    // The marks stay after the pass.
    QCOMPARE(Lista()->topLevelItem(0)->checkState(0), Qt::Checked);
}

void TstFrmRegistradores::sinMarcaNoLlamaANadie()
{
    EmuladorReloj uno;
    const quint16 p1 = uno.EscuchaTcp();
    Inserta({1, QStringLiteral("Alfa"), QStringLiteral("1"), p1});
    Abre();
    Click("cmdAvanzadas");
    // Cleared so that the empty list further down speaks of cmdFechaHora alone.
    m_control->llamadas.clear();
    Click("cmdFechaHora");
    QCOMPARE(Textos(), QStringList{QStringLiteral("No selecciono ningun reloj para operar")});
    QCOMPARE(m_dialogos->cajas[0].titulo, QStringLiteral("Actualizacion Fecha y hora"));
    QVERIFY(m_control->llamadas.isEmpty());
    // Not even a connection attempt may reach the clock when no row is marked.
    QVERIFY(uno.Con([](DatosEmulador& d) { return d.ordenes.isEmpty(); }));
}

void TstFrmRegistradores::descripcionRepetidaBorraSoloElMarcado()
{
    EmuladorReloj uno, dos;
    const quint16 p1 = uno.EscuchaTcp(), p2 = dos.EscuchaTcp();
    // Both clocks start with the same user at level 3, so any difference afterwards comes from the
    // operation.
    for (EmuladorReloj* e : {&uno, &dos}) {
        UsuarioZk u;
        u.uid = 1;
        u.enrolamiento = QStringLiteral("1");
        u.privilegio = BytePrivilegio(3, true);
        e->AgregaUsuario(u);
    }
    // Two rows that share a description, as saving an existing clock may leave them.
    Inserta({1, QStringLiteral("Reloj"), QStringLiteral("1"), p1});
    Inserta({2, QStringLiteral("Reloj"), QStringLiteral("2"), p2});
    Abre();
    // Row 1 is id 2, whose port belongs to the emulator dos.
    Lista()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    Click("cmdAvanzadas");
    Click("cmdBorrarAdmnistradores");
    QCOMPARE(Textos(), QStringList{QStringLiteral("Administradores borrados con exito del registrador Reloj")});
    // The marked clock's user drops to level 0 and the other stays at 3. The box text cannot tell
    // the two clocks apart, as both are called Reloj, so the emulators are asked instead.
    QCOMPARE(dos.Con([](DatosEmulador& d) { return NivelPrivilegio(d.usuarios.first().privilegio); }), 0);
    QCOMPARE(uno.Con([](DatosEmulador& d) { return NivelPrivilegio(d.usuarios.first().privilegio); }), 3);
    QVERIFY(uno.Con([](DatosEmulador& d) { return d.ordenes.isEmpty(); }));
}

QTEST_MAIN(TstFrmRegistradores)
#include "tst_frmregistradores.moc"
