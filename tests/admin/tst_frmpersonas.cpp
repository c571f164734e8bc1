#include "BasePrueba.h"
#include "DialogosGuion.h"
#include "EstadoPrograma.h"
#include "MotorHuellasGuion.h"
#include "comun/FuenteTiempo.h"
#include "frmPersonas.h"
#include "frmURU.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace {

// A person window over a temporary database, with scripted boxes.
class Banco : public BasePrueba
{
public:
    // The time is fixed so that the date proposed for a new person is known: 07/06/2025.
    Banco() : tiempo(QDateTime(QDate(2025, 6, 7), QTime(9, 30))) { estado.cfg.DirQuorvikBD = ruta; }

    frmPersonas& Abre()
    {
        // The window gets a factory, not an engine, so motores tells whether an action went as far
        // as creating one.
        ventana = std::make_unique<frmPersonas>(estado, dialogos, tiempo, [this] {
            ++motores;
            return std::make_unique<MotorHuellasGuion>();
        });
        ventana->show();
        ventana->activateWindow();
        // Only warns, since a QTest check cannot return from a function that gives a reference.
        // The tests that look at the focus widget depend on the window being active.
        if (!QTest::qWaitForWindowActive(ventana.get()))
            qWarning("la ventana no se activo");
        return *ventana;
    }

    qint32 Persona(const QString& apellido, const QString& nombre, qint32 numero, qint32 tipo = 0, qint32 tarjeta = 0)
    {
        // The first name doubles as the short name, and the date is fixed at 7 December 2009,
        // which the tests look for in the box and in the table.
        return BasePrueba::Persona(apellido, nombre, nombre, QStringLiteral("20091207"), numero, tipo, tarjeta);
    }

    // findChild gives null for an unknown name and the shortcuts below use the result unchecked,
    // so the names must match the window's object names exactly. Call Abre first, as ventana is
    // null until then.
    template <typename T> T* Control(const char* nombre) { return ventana->findChild<T*>(QLatin1String(nombre)); }
    QLineEdit* Caja(const char* nombre) { return Control<QLineEdit>(nombre); }
    QTreeWidget* Lista() { return Control<QTreeWidget>("lvPersonas"); }
    void Click(const char* boton) { Control<QToolButton>(boton)->click(); }
    void Escribe(const char* caja, const QString& texto) { Caja(caja)->setText(texto); }

    // Selects the list row of a person as a click does.
    void Elige(qint32 id)
    {
        QTreeWidget* l = Lista();
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            // Rows are found by the id text in column 0, because their position depends on the
            // sort order.
            if (l->topLevelItem(i)->text(0) == QString::number(id)) {
                // A real mouse event on the viewport runs the window's own selection handling,
                // which setting the selection in code might not do in the same way.
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->topLevelItem(i)).center());
                return;
            }
        }
        // This marks the test as failed but returns only from Elige; the calling test goes on.
        QFAIL("no hay fila");
    }

    // An empty text means that no box has been shown so far.
    QString UltimaCaja() const { return dialogos.cajas.isEmpty() ? QString() : dialogos.cajas.last().texto; }

    RelojFijo tiempo;
    EstadoPrograma estado;
    DialogosGuion dialogos;
    int motores = 0;
    // Declared last, so the window is destroyed before the state, boxes and time source it was
    // built with.
    std::unique_ptr<frmPersonas> ventana;
};

} // namespace

class TstFrmPersonas : public QObject
{
    Q_OBJECT

private slots:
    void listaConSusColumnas();
    void tablaVaciaPideNuevaPersona();
    void ordenComoTextoYPorColumna();
    void nuevaPersonaSeGraba();
    void insercionRechazadaSigueInsertando();
    void nombresRepetidosSigueInsertando();
    void actualizaConNumeroAjeno();
    void seleccionMuestraYTecla();
    void cortesEnLasCajas();
    void borrarDejaLasHuellas();
    void enrolar();
};

void TstFrmPersonas::listaConSusColumnas()
{
    Banco b;
    // Privilege 2 has one text in the list and another in the combo box, so the two are compared
    // separately.
    b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 11, 2, 1234);
    b.Persona(QStringLiteral("Gil"), QStringLiteral("Ana"), 12, 7);
    frmPersonas& v = b.Abre();
    QCOMPARE(v.windowTitle(), QStringLiteral("ABM Personas"));
    QTreeWidget* l = b.Lista();
    QStringList cabeceras;
    for (int i = 0; i < l->columnCount(); ++i)
        cabeceras.append(l->headerItem()->text(i));
    QCOMPARE(cabeceras,
             QString::fromLatin1("ID|Apellido|Nombre|Enroll|Nom.Display|Privilegio|Tarjeta").split(QLatin1Char('|')));
    // The id column is squeezed out of sight but keeps its text, which Elige needs to find a row.
    QVERIFY(l->columnWidth(0) <= 1);
    QStringList fila;
    for (int i = 0; i < 7; ++i)
        fila.append(l->topLevelItem(0)->text(i));
    QCOMPARE(fila, QString::fromLatin1("1|Perez|Juan|11|Juan|Administrdor|1234").split(QLatin1Char('|')));
    QCOMPARE(l->topLevelItem(1)->text(5), QString()); // privilege 7
    QComboBox* cb = b.Control<QComboBox>("cbPrivilegio");
    QStringList textos;
    for (int i = 0; i < cb->count(); ++i)
        textos.append(cb->itemText(i));
    QCOMPARE(textos, QString::fromLatin1("Persona|Enrolador|Adminsitrador|Supervisor").split(QLatin1Char('|')));
    // The first row as the table gave it, without selecting it.
    QCOMPARE(b.estado.PersonaActual.idPersona, 1);
    QCOMPARE(b.Caja("txtFecha")->text(), QStringLiteral("07/12/2009"));
    QCOMPARE(cb->currentText(), QStringLiteral("Adminsitrador"));
    QVERIFY(l->selectedItems().isEmpty());
    QVERIFY(!b.Caja("txtID")->isEnabled());
}

void TstFrmPersonas::tablaVaciaPideNuevaPersona()
{
    Banco b;
    b.Abre();
    // An id of -1 stands for no person, the state an empty table leaves.
    QCOMPARE(b.estado.PersonaActual.idPersona, -1);
    QCOMPARE(b.Caja("txtNumero")->text(), QStringLiteral("0"));
    QCOMPARE(b.Caja("txtTarjeta")->text(), QStringLiteral("0"));
    QCOMPARE(b.Control<QComboBox>("cbPrivilegio")->currentText(), QStringLiteral("Persona"));
    b.Click("cmdGrabar");
    QCOMPARE(b.UltimaCaja(), QStringLiteral("Haga clic en el boton nueva persona para agregar un registro"));
    QCOMPARE(b.dialogos.cajas.last().icono, Dialogos::Icono::Ninguno);
    b.Click("cmdEnrolar");
    QCOMPARE(b.UltimaCaja(),
             QStringLiteral("No existen personas para enrolar. Primero debe crear y grabar una persona."));
    QCOMPARE(b.dialogos.cajas.last().titulo, QStringLiteral("Error"));
    // The refusal comes before the factory is called, so no engine is created without a person.
    QCOMPARE(b.motores, 0);
}

void TstFrmPersonas::ordenComoTextoYPorColumna()
{
    Banco b;
    // Surnames run against the ids: person 1 is Ape10 and person 10 is Ape01. Sorting by surname
    // therefore has to turn the list round, and the zero padding keeps text order equal to number
    // order.
    for (int i = 1; i <= 10; ++i)
        b.Persona(QStringLiteral("Ape%1").arg(11 - i, 2, 10, QLatin1Char('0')), QStringLiteral("N"), i);
    b.Abre();
    QTreeWidget* l = b.Lista();
    QCOMPARE(l->topLevelItem(0)->text(0), QStringLiteral("1"));
    // Ids are sorted as text, so 10 falls between 1 and 2.
    QCOMPARE(l->topLevelItem(1)->text(0), QStringLiteral("10"));
    QCOMPARE(l->topLevelItem(2)->text(0), QStringLiteral("2"));
    // The second pass shows that clicking the same header again keeps the ascending order instead
    // of reversing it.
    for (int veces = 0; veces < 2; ++veces) {
        emit l->header()->sectionClicked(1);
        QCOMPARE(l->topLevelItem(0)->text(1), QStringLiteral("Ape01"));
    }
}

void TstFrmPersonas::nuevaPersonaSeGraba()
{
    Banco b;
    b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 11, 1, 1234);
    b.Abre();
    b.Click("cmdNuevo");
    // -1 marks a pending insertion and 0 an update; this flag decides what the next save does.
    QCOMPARE(b.estado.PersonaNueva, qint16(-1));
    QCOMPARE(b.Caja("txtFecha")->text(), QStringLiteral("07/06/2025"));
    // The previous person's card and privilege stand as the proposal.
    QCOMPARE(b.Caja("txtTarjeta")->text(), QStringLiteral("1234"));
    QCOMPARE(b.Control<QComboBox>("cbPrivilegio")->currentText(), QStringLiteral("Enrolador"));
    b.Escribe("txtNombre", QStringLiteral("Alejandro"));
    b.Escribe("txtApellido", QStringLiteral("Rodriguez"));
    // A negative number is accepted and stored as it stands; the query below reads -5 back.
    b.Escribe("txtNumero", QStringLiteral("-5"));
    b.Click("cmdGrabar");
    QVERIFY(b.dialogos.cajas.isEmpty());
    // No short name was typed, so the save composes one from six letters of the name, a space and
    // three of the surname: Alejandro Rodriguez gives "Alejan Rod".
    QCOMPARE(b.Caja("txtNombreCorto")->text(), QStringLiteral("Alejan Rod"));
    QCOMPARE(b.estado.PersonaNueva, qint16(0));
    const qint32 id = b.estado.PersonaActual.idPersona;
    QVERIFY(id > 1);
    // Joining the columns with slashes checks number, date, privilege and card in one comparison.
    // The date is stored as yyyymmdd, though the box shows day first.
    QCOMPARE(b.Ejecuta(QStringLiteral("select per_numero || '/' || per_fecha_alta || '/' || per_tipo || '/' || "
                                      "per_tarjeta from personas where idpersona = ?"),
                       {id})
                 .toString(),
             QStringLiteral("-5/20250607/1/1234"));
    QCOMPARE(b.Lista()->selectedItems().value(0)->text(0), QString::number(id));
    // The new row is selected, yet the id box stays empty after an insertion; the id is taken from
    // the state instead.
    QVERIFY(b.Caja("txtID")->text().isEmpty());
    // A second save now updates the same person.
    b.Escribe("txtNombreCorto", QStringLiteral("Ale"));
    b.Click("cmdGrabar");
    QCOMPARE(b.Ejecuta(QStringLiteral("select count(*) from personas")).toInt(), 2);
    QCOMPARE(b.Ejecuta(QStringLiteral("select per_nombre_corto from personas where idpersona = ?"), {id}).toString(),
             QStringLiteral("Ale"));
}

void TstFrmPersonas::insercionRechazadaSigueInsertando()
{
    Banco b;
    b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 11);
    b.Abre();
    b.Click("cmdNuevo");
    b.Escribe("txtNombre", QStringLiteral("Juan"));
    b.Escribe("txtApellido", QStringLiteral("Perez"));
    // Both the number and the names clash with the stored person. The number is reported, and only
    // that one box appears.
    b.Escribe("txtNumero", QStringLiteral("11"));
    b.Click("cmdGrabar");
    QCOMPARE(b.dialogos.cajas.size(), 1);
    QCOMPARE(b.UltimaCaja(), QStringLiteral("El ID Enroll que intenta cargar ya existe."));
    QCOMPARE(b.dialogos.cajas.last().titulo, QStringLiteral("Verifique."));
    QVERIFY(b.Lista()->selectedItems().isEmpty());
    // The operator mends the number and saves again: the person is inserted, not lost.
    QCOMPARE(b.estado.PersonaNueva, qint16(-1));
    // The name changes as well as the number, or the save would next be refused for the repeated
    // names.
    b.Escribe("txtNombre", QStringLiteral("Juana"));
    b.Escribe("txtNumero", QStringLiteral("12"));
    b.Click("cmdGrabar");
    QCOMPARE(b.dialogos.cajas.size(), 1);
    QCOMPARE(b.Ejecuta(QStringLiteral("select count(*) from personas where per_numero = 12")).toInt(), 1);
    QCOMPARE(b.estado.PersonaNueva, qint16(0));
}

void TstFrmPersonas::nombresRepetidosSigueInsertando()
{
    Banco b;
    b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 11);
    b.Abre();
    b.Click("cmdNuevo");
    b.Escribe("txtNombre", QStringLiteral("Juan"));
    b.Escribe("txtApellido", QStringLiteral("Perez"));
    // The number is free here, so only the repeated names can stop the insertion. Changing the
    // surname is then enough for the second save to pass.
    b.Escribe("txtNumero", QStringLiteral("12"));
    b.Click("cmdGrabar");
    QCOMPARE(b.UltimaCaja(), QStringLiteral("La persona que intenta cargar ya existe."));
    b.Escribe("txtApellido", QStringLiteral("Perez Gil"));
    b.Click("cmdGrabar");
    QCOMPARE(b.dialogos.cajas.size(), 1);
    QCOMPARE(b.Ejecuta(QStringLiteral("select count(*) from personas")).toInt(), 2);
}

void TstFrmPersonas::actualizaConNumeroAjeno()
{
    Banco b;
    const qint32 juan = b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 11);
    b.Persona(QStringLiteral("Gil"), QStringLiteral("Ana"), 12);
    b.Abre();
    b.Elige(juan);
    b.Escribe("txtNumero", QStringLiteral("12"));
    b.Click("cmdGrabar");
    QCOMPARE(b.UltimaCaja(), QStringLiteral("El IdEnroll que intenta grabar ya pertenece a otra persona."));
    // The refused update must leave the row whole, so the number and date are read back as they
    // were inserted.
    QCOMPARE(b.Ejecuta(QStringLiteral("select per_numero || '/' || per_fecha_alta from personas where idpersona = ?"),
                       {juan})
                 .toString(),
             QStringLiteral("11/20091207"));
    QCOMPARE(b.Lista()->selectedItems().value(0)->text(0), QString::number(juan));
}

void TstFrmPersonas::seleccionMuestraYTecla()
{
    Banco b;
    b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 11);
    const qint32 menos = b.Persona(QStringLiteral("Gil"), QStringLiteral("Ana"), -1, 3, 77);
    b.Abre();
    b.Elige(menos);
    QCOMPARE(b.Caja("txtID")->text(), QString::number(menos));
    // A stored number of -1 is shown as an empty box, unlike other negative numbers.
    QCOMPARE(b.Caja("txtNumero")->text(), QString());
    QCOMPARE(b.Control<QComboBox>("cbPrivilegio")->currentText(), QStringLiteral("Supervisor"));
    QCOMPARE(b.Caja("txtTarjeta")->text(), QStringLiteral("77"));
    // A character key moves to the row whose surname starts with it, and the person follows.
    b.Lista()->setFocus();
    // The key search of the view compares texts in the current column, so the surname column is
    // made current first.
    b.Lista()->setCurrentItem(b.Lista()->currentItem(), 1);
    QTest::keyClick(b.Lista(), Qt::Key_P);
    // The check is retried while events run, because the person may follow the key only after the
    // event loop has turned.
    QTRY_COMPARE(b.estado.PersonaActual.idPersona, 1);
    QCOMPARE(b.Caja("txtApellido")->text(), QStringLiteral("Perez"));
}

void TstFrmPersonas::cortesEnLasCajas()
{
    Banco b;
    const qint32 id = b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 11);
    b.Abre();
    b.Elige(id);
    const QString treinta(30, QLatin1Char('x'));
    b.Escribe("txtNombre", treinta);
    b.Escribe("txtTarjeta", QString());
    b.Click("cmdGrabar");
    QCOMPARE(b.UltimaCaja(), QStringLiteral("El campo TARJETA debe ser un valor numerico."));
    // The name is cut to 25 characters even though this save was refused, so the cut happens
    // before the card check.
    QCOMPARE(b.Caja("txtNombre")->text(), treinta.left(25));
    QCOMPARE(QApplication::focusWidget(), b.Caja("txtTarjeta"));
    b.Escribe("txtTarjeta", QStringLiteral("5"));
    // One more than the largest qint32, 2147483647. It has only ten digits, so it is the value and
    // not the length that gets it refused.
    b.Escribe("txtNumero", QStringLiteral("2147483648"));
    b.Click("cmdGrabar");
    QCOMPARE(b.UltimaCaja(), QStringLiteral("El campo ID ENROLL no puede tener mas de 10 digitos o ser 0 (cero)."));
    QCOMPARE(QApplication::focusWidget(), b.Caja("txtNumero"));
    b.Escribe("txtNumero", QStringLiteral("11"));
    b.Click("cmdGrabar");
    // Once both boxes are mended the save goes through, and the table holds the name as cut.
    QCOMPARE(b.Ejecuta(QStringLiteral("select per_nombre from personas where idpersona = ?"), {id}).toString(),
             treinta.left(25));
}

void TstFrmPersonas::borrarDejaLasHuellas()
{
    Banco b;
    const qint32 id = b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 11);
    b.InsertaHuella(id, 1, QStringLiteral("AAAA"));
    b.Abre();
    b.Elige(id);
    b.Click("cmdBorrar");
    QCOMPARE(b.Lista()->topLevelItemCount(), 0);
    QCOMPARE(b.estado.PersonaActual.idPersona, -1);
    // Deleting a person removes no fingerprint rows: the one inserted above is still there.
    QCOMPARE(b.Ejecuta(QStringLiteral("select count(*) from huellas")).toInt(), 1);
    // With no person shown nothing matches, and the list is refreshed.
    b.Click("cmdBorrar");
    QVERIFY(b.dialogos.cajas.isEmpty());
}

void TstFrmPersonas::enrolar()
{
    Banco b;
    const qint32 id = b.Persona(QStringLiteral("Perez"), QStringLiteral("Juan"), 11);
    b.Abre();
    b.Elige(id);
    QString persona;
    // Queued before the click because the enrolment window is modal: the click returns only after
    // that window closes, and the timer fires inside its event loop. If no such window is active,
    // persona stays empty and the comparison at the end fails.
    QTimer::singleShot(0, [&] {
        auto* uru = qobject_cast<frmURU*>(QApplication::activeModalWidget());
        if (!uru)
            return;
        persona = uru->findChild<QLabel*>(QStringLiteral("lblApynom"))->text();
        uru->close();
    });
    b.Click("cmdEnrolar");
    QCOMPARE(b.motores, 1);
    QCOMPARE(persona, QStringLiteral("Perez Juan"));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstFrmPersonas t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_frmpersonas.moc"
