/*
 * Forces an English locale, loads the Qt translation, and opens real message boxes and a file
 * dialog to read the captions of their buttons. The dialogs block their caller, so each test first
 * queues a callback that inspects the open dialog and closes it, and compares what was collected
 * once the call returns.
 */
#include "DialogosQt.h"
#include "ElectorArchivo.h"
#include "TraduccionQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Qt's own texts read in Spanish on a desktop that speaks English.
class TstTraduccionQt : public QObject
{
    Q_OBJECT

public:
    explicit TstTraduccionQt(bool cargada) : m_cargada(cargada) {}

private slots:
    void seCargaLaTraduccion();
    void botonesDeLasCajas_data();
    void botonesDeLasCajas();
    void dialogoDeArchivos();

private:
    // Result of the load done in main, kept so that a failure shows up as a failed test.
    bool m_cargada;
};

namespace {

// Drops the mnemonic mark, so "&Abrir" gives "Abrir", and sorts the captions so that the button
// order of the platform style doesn't matter. Expected lists must be sorted too.
QStringList Textos(const QList<QAbstractButton*>& botones)
{
    QStringList r;
    for (const QAbstractButton* b : botones)
        r << b->text().remove(QLatin1Char('&'));
    r.sort();
    return r;
}

// Runs `mira` on the modal window once it is up, then lets `cierra` end it.
template <class Ventana> void AlAbrirse(const std::function<void(Ventana*)>& mira)
{
    // Has to be called before the dialog opens: the zero timer fires in the event loop the dialog
    // itself runs. The callback is captured by copy because this function has returned by then. It
    // receives null if no modal window is up or it is of another type.
    QTimer::singleShot(0, qApp, [mira] {
        QWidget* modal = QApplication::activeModalWidget();
        mira(qobject_cast<Ventana*>(modal));
    });
}

} // namespace

void TstTraduccionQt::seCargaLaTraduccion()
{
    QVERIFY(m_cargada);
    QCOMPARE(QLocale::system().language(), QLocale::English);
}

void TstTraduccionQt::botonesDeLasCajas_data()
{
    // The enum goes through the table as a plain int and is cast back when the box is shown.
    QTest::addColumn<int>("botones");
    QTest::addColumn<QStringList>("textos");
    QTest::newRow("Si y No") << int(Dialogos::Botones::SiNo) << QStringList{QStringLiteral("No"), QStringLiteral("Sí")};
    QTest::newRow("Aceptar") << int(Dialogos::Botones::Aceptar) << QStringList{QStringLiteral("Aceptar")};
    QTest::newRow("Aceptar y Cancelar") << int(Dialogos::Botones::AceptarCancelar)
                                        << QStringList{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    QTest::newRow("Si, No y Cancelar") << int(Dialogos::Botones::SiNoCancelar)
                                       << QStringList{QStringLiteral("Cancelar"), QStringLiteral("No"),
                                                      QStringLiteral("Sí")};
}

void TstTraduccionQt::botonesDeLasCajas()
{
    QFETCH(int, botones);
    QFETCH(QStringList, textos);
    QWidget padre;
    padre.show();
    DialogosQt dialogos(&padre);
    QStringList vistos;
    QString texto;
    AlAbrirse<QMessageBox>([&](QMessageBox* caja) {
        if (!caja)
            return;
        vistos = Textos(caja->buttons());
        texto = caja->text();
        // A click on any button ends the box and lets Mensaje return; the answer itself is not
        // checked.
        caja->buttons().constLast()->click();
    });
    dialogos.Mensaje(QStringLiteral("La ruta de acceso a quorvik.mdb es incorrecta."), QString(),
                     Dialogos::Botones(botones), Dialogos::Icono::Advertencia);
    QCOMPARE(vistos, textos);
    // The program's own text is left as it is.
    QCOMPARE(texto, QStringLiteral("La ruta de acceso a quorvik.mdb es incorrecta."));
}

void TstTraduccionQt::dialogoDeArchivos()
{
    QTemporaryDir dir;
    QWidget padre;
    padre.show();
    QStringList vistos;
    AlAbrirse<QFileDialog>([&](QFileDialog* dialogo) {
        if (!dialogo)
            return;
        const auto* caja = dialogo->findChild<QDialogButtonBox*>();
        if (caja)
            vistos = Textos(caja->buttons());
        // Cancelling ends the blocking call, and the empty path expected below comes from it. The
        // captions are taken first, while the dialog is still open.
        dialogo->reject();
    });
    ElectorArchivoQt elector;
    const QString elegido = elector.AbreArchivo(&padre, QString(), dir.path(), QStringLiteral("Todos (*)"));
    QCOMPARE(elegido, QString());
    QCOMPARE(vistos, (QStringList{QStringLiteral("Abrir"), QStringLiteral("Cancelar")}));
}

int main(int argc, char** argv)
{
    // The desktop speaks English.
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LANGUAGE", "en_US");
    QApplication app(argc, argv);
    // Loaded before the first widget is created, so the dialogs find the translated texts when
    // they ask for them.
    const bool cargada = CargaTraduccionQt(app);
    TstTraduccionQt t(cargada);
    return QTest::qExec(&t, argc, argv);
}

#include "tst_traduccionqt.moc"
