#include "BasePrueba.h"
#include "comun/BaseLocal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <sqlite3.h>

class TstBaseLocal : public QObject
{
    Q_OBJECT

private slots:
    void rutaInutilizable_data();
    void rutaInutilizable();
    void baseVaciaTieneLasCincoTablasYUnaFila();
    void columnasNulasSeLeenComoCero();
    void conexionSeCierraAlSalir();
    void sentenciaNoPreparada_data();
    void sentenciaNoPreparada();
    void archivoAbiertoEntreOperaciones();
    void otroArchivoSueltaElAnterior_data();
    void otroArchivoSueltaElAnterior();
    void aseguraLlevaLoGrabadoAlArchivo();
    void aseguraFallaMientrasUnaLecturaRetieneElLog();
    void indicePersonas_data();
    void indicePersonas();
    void unaConexionPorArchivo();
    void archivoReemplazadoDaElNuevo_data();
    void archivoReemplazadoDaElNuevo();
    void transaccionQueQuedaNoSeEntrega_data();
    void transaccionQueQuedaNoSeEntrega();
    void commitDeCadaOperacion_data();
    void commitDeCadaOperacion();
};

namespace {

// Rows of fichadas that the database file holds by itself, without its log:
// what a copy of the file alone would show.
int FilasSoloEnArchivo(const QString& ruta)
{
    QTemporaryDir otra;
    const QString copia = otra.filePath(QStringLiteral("copia.mdb"));
    if (!QFile::copy(ruta, copia))
        return -1;
    // Not through ConexionLocal: the process would let go of the file it holds.
    int filas = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copia"));
        db.setDatabaseName(copia);
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("select count(*) from fichadas")) && q.next())
            filas = q.value(0).toInt();
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copia"));
    return filas;
}

int Filas(const QString& ruta)
{
    ConexionLocal c(ruta);
    if (c.Abre())
        return -1;
    QSqlQuery q(c.Db());
    if (!q.exec(QStringLiteral("select count(*) from fichadas")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool InsertaFichadas(const QString& ruta, int n, ConexionLocal::Commit commit)
{
    ConexionLocal c(ruta, commit);
    if (c.Abre())
        return false;
    QSqlQuery q(c.Db());
    for (int i = 0; i < n; ++i)
        if (!q.exec(QStringLiteral("insert into fichadas (fichada_numero) values ('%1')").arg(i)))
            return false;
    return true;
}

bool HayLog(const QString& ruta)
{
    return QFileInfo::exists(ruta + QStringLiteral("-wal"));
}

// A connection of another program to the file, outside the process's own.
class OtroPrograma
{
public:
    explicit OtroPrograma(const QString& ruta)
    {
        sqlite3_open_v2(QFile::encodeName(ruta).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~OtroPrograma() { sqlite3_close_v2(m_db); }
    OtroPrograma(const OtroPrograma&) = delete;
    OtroPrograma& operator=(const OtroPrograma&) = delete;

    bool Corre(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    int Cuenta(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return n;
    }

private:
    sqlite3* m_db = nullptr;
};

// A database with one clock named `nombre`, made and closed aside, so that
// it can be put at another file's path.
QString BaseConReloj(const QTemporaryDir& dir, const QString& nombre)
{
    const QString ruta = dir.filePath(nombre + QStringLiteral(".mdb"));
    if (CreaBaseLocalVacia(ruta))
        return {};
    OtroPrograma otro(ruta);
    const QByteArray sql =
        "insert into registradores (rel_numero, rel_descripcion) values ('1', '" + nombre.toUtf8() + "')";
    return otro.Corre(sql.constData()) ? ruta : QString();
}

QString Reloj(const QString& ruta)
{
    ConexionLocal c(ruta);
    if (c.Abre())
        return QStringLiteral("no abre");
    QSqlQuery q(c.Db());
    if (!q.exec(QStringLiteral("select group_concat(rel_descripcion) from registradores")) || !q.next())
        return QStringLiteral("no lee");
    return q.value(0).toString();
}

} // namespace

void TstBaseLocal::rutaInutilizable_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QByteArray>("contenido"); // empty: nothing is made there
    QTest::addColumn<bool>("carpeta");
    QTest::newRow("falta") << "quorvik.mdb" << QByteArray() << false;
    QTest::newRow("carpeta") << "sub" << QByteArray() << true;
    QTest::newRow("texto") << "notas.mdb" << QByteArray("esto no es una base\r\n") << false;
    QTest::newRow("App.Path") << "App.Path" << QByteArray() << false;
}

void TstBaseLocal::rutaInutilizable()
{
    QFETCH(QString, nombre);
    QFETCH(QByteArray, contenido);
    QFETCH(bool, carpeta);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(nombre);
    if (carpeta)
        QVERIFY(QDir(dir.path()).mkdir(nombre));
    if (!contenido.isEmpty()) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    {
        ConexionLocal c(ruta);
        const Fallo f = c.Abre();
        QCOMPARE(f.numero, Fallo::Generico);
        QVERIFY(!c.Abierta());
    }
    QCOMPARE(QFileInfo::exists(ruta), carpeta || !contenido.isEmpty());
    if (!contenido.isEmpty()) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenido);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
             (carpeta || !contenido.isEmpty()) ? 1 : 0);
}

void TstBaseLocal::baseVaciaTieneLasCincoTablasYUnaFila()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("quorvik.mdb"));
    QVERIFY(!CreaBaseLocalVacia(ruta));
    ConexionLocal c(ruta);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    for (const char* t : {"registradores", "personas", "huellas", "fichadas"}) {
        QVERIFY(q.exec(QStringLiteral("select count(*) from ") + QLatin1String(t)));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
    QVERIFY(q.exec(QStringLiteral("select count(*), max(com_inicio) from cfgcomunicacion")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(!q.value(1).isNull());
    // Keys are never reused after a delete.
    QVERIFY(q.exec(QStringLiteral("insert into personas (per_numero) values (1)")));
    QVERIFY(q.exec(QStringLiteral("delete from personas")));
    QVERIFY(q.exec(QStringLiteral("insert into personas (per_numero) values (2)")));
    QVERIFY(q.exec(QStringLiteral("select idpersona from personas")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
}

void TstBaseLocal::columnasNulasSeLeenComoCero()
{
    BasePrueba b;
    ConexionLocal c(b.ruta);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    QVERIFY(q.exec(QStringLiteral("insert into registradores (rel_numero, rel_descripcion) values ('1', 'A')")));
    QVERIFY(q.exec(QStringLiteral("select rel_archivo, rel_clave from registradores")));
    QVERIFY(q.next());
    QVERIFY(q.value(0).isNull());
    QCOMPARE(q.value(0).toString(), QString());
    QCOMPARE(q.value(1).toInt(), 0);
}

// The scope ends with the connection back with its thread, open for the next
// operation on the file; letting go of the file closes it.
void TstBaseLocal::conexionSeCierraAlSalir()
{
    BasePrueba b;
    SueltaBaseLocalEnReposo();
    const int antes = QSqlDatabase::connectionNames().size();
    QString nombre;
    {
        ConexionLocal c(b.ruta);
        QVERIFY(!c.Abre());
        QSqlQuery q(c.Db());
        QVERIFY(q.exec(QStringLiteral("select 1")));
        QCOMPARE(QSqlDatabase::connectionNames().size(), antes + 1);
        nombre = c.Db().connectionName();
    }
    QCOMPARE(QSqlDatabase::connectionNames().size(), antes + 1);
    {
        ConexionLocal c(b.ruta);
        QVERIFY(!c.Abre());
        QCOMPARE(c.Db().connectionName(), nombre);
    }
    SueltaBaseLocalEnReposo();
    QCOMPARE(QSqlDatabase::connectionNames().size(), antes);
}

void TstBaseLocal::sentenciaNoPreparada_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint32>("numero");
    QTest::newRow("bien") << "select per_numero from personas where idpersona = ?" << qint32(0);
    QTest::newRow("falta la tabla") << "select per_numero from gente where idpersona = ?" << Fallo::FaltaTabla;
    QTest::newRow("falta el campo") << "select per_dni from personas where idpersona = ?" << Fallo::FaltaCampo;
}

// What prepare refused keeps its own number; run anyway, it would only be a
// refused statement.
void TstBaseLocal::sentenciaNoPreparada()
{
    QFETCH(QString, sql);
    QFETCH(qint32, numero);
    BasePrueba b;
    ConexionLocal c(b.ruta);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    const Fallo f = Prepara(q, sql);
    QCOMPARE(f.numero, numero);
    if (numero == 0) {
        q.addBindValue(1);
        QVERIFY(!Ejecuta(q));
    }
}

// Each operation still closes its own connection, but the process keeps the
// file open underneath: the log outlives the operation until it is let go,
// and the last close folds it into the file.
void TstBaseLocal::archivoAbiertoEntreOperaciones()
{
    BasePrueba b;
    QVERIFY(InsertaFichadas(b.ruta, 3, ConexionLocal::Commit::Durable));
    QVERIFY(HayLog(b.ruta));
    QCOMPARE(FilasSoloEnArchivo(b.ruta), 0);
    SueltaBaseLocalEnReposo();
    QVERIFY(!HayLog(b.ruta));
    QCOMPARE(FilasSoloEnArchivo(b.ruta), 3);
}

void TstBaseLocal::otroArchivoSueltaElAnterior_data()
{
    QTest::addColumn<bool>("mismaRuta"); // the new file replaces the old one at its path
    QTest::newRow("otra ruta") << false;
    QTest::newRow("la misma ruta, otro archivo") << true;
}

void TstBaseLocal::otroArchivoSueltaElAnterior()
{
    QFETCH(bool, mismaRuta);
    BasePrueba a;
    QVERIFY(InsertaFichadas(a.ruta, 2, ConexionLocal::Commit::Durable));
    QVERIFY(HayLog(a.ruta));
    const QString viejo = a.dir.filePath(QStringLiteral("vieja.mdb"));
    BasePrueba b;
    QString nueva = b.ruta;
    if (mismaRuta) {
        // The old file keeps living under another name while a copy takes its path.
        QVERIFY(QFile::rename(a.ruta, viejo));
        QVERIFY(QFile::rename(a.ruta + QStringLiteral("-wal"), viejo + QStringLiteral("-wal")));
        QVERIFY(QFile::rename(a.ruta + QStringLiteral("-shm"), viejo + QStringLiteral("-shm")));
        QVERIFY(QFile::copy(b.ruta, a.ruta));
        nueva = a.ruta;
    }
    QVERIFY(InsertaFichadas(nueva, 1, ConexionLocal::Commit::Durable));
    if (!mismaRuta) {
        // Let go of when the next operation went elsewhere, its log folded in.
        QVERIFY(!HayLog(a.ruta));
        QCOMPARE(FilasSoloEnArchivo(a.ruta), 2);
    }
    QVERIFY(HayLog(nueva));
    SueltaBaseLocalEnReposo();
    // The new file's log was not taken for the old one's.
    QCOMPARE(FilasSoloEnArchivo(nueva), 1);
    if (mismaRuta)
        QCOMPARE(Filas(viejo), 2);
}

// What was committed without waiting for the disk sits in the log until the
// sync; after it, the file alone holds it, and the log stays for the next.
void TstBaseLocal::aseguraLlevaLoGrabadoAlArchivo()
{
    BasePrueba b;
    QVERIFY(!AseguraBaseLocal());
    QVERIFY(InsertaFichadas(b.ruta, 5, ConexionLocal::Commit::SinEsperarDisco));
    QCOMPARE(FilasSoloEnArchivo(b.ruta), 0);
    QVERIFY(!AseguraBaseLocal());
    QCOMPARE(FilasSoloEnArchivo(b.ruta), 5);
    QVERIFY(HayLog(b.ruta));
    SueltaBaseLocalEnReposo();
}

// A reader still on a snapshot from before the inserts keeps the log from
// being folded in: the sync fails, and the next one, once it is gone, does it.
void TstBaseLocal::aseguraFallaMientrasUnaLecturaRetieneElLog()
{
    BasePrueba b;
    QCOMPARE(Filas(b.ruta), 0); // the file in its log's mode, as the program leaves it
    {
        QSqlDatabase lectora = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lectora"));
        lectora.setDatabaseName(b.ruta);
        QVERIFY(lectora.open());
        QSqlQuery l(lectora);
        QVERIFY(l.exec(QStringLiteral("begin")));
        QVERIFY(l.exec(QStringLiteral("select count(*) from fichadas")));
        QVERIFY(l.next());
        QVERIFY(InsertaFichadas(b.ruta, 2, ConexionLocal::Commit::SinEsperarDisco));
        const Fallo f = AseguraBaseLocal();
        QCOMPARE(f.numero, Fallo::Generico);
        QCOMPARE(FilasSoloEnArchivo(b.ruta), 0);
        l.finish();
        QVERIFY(l.exec(QStringLiteral("rollback")));
        l = QSqlQuery();
        lectora.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lectora"));
    QVERIFY(!AseguraBaseLocal());
    QCOMPARE(FilasSoloEnArchivo(b.ruta), 2);
    SueltaBaseLocalEnReposo();
}

void TstBaseLocal::indicePersonas_data()
{
    QTest::addColumn<bool>("sinIndice"); // a file delivered before the index
    QTest::newRow("base entregada") << false;
    QTest::newRow("base anterior, sin el indice") << true;
}

// The person lookup of every stored punch goes by per_numero.
void TstBaseLocal::indicePersonas()
{
    QFETCH(bool, sinIndice);
    BasePrueba b;
    const QString cuenta = QStringLiteral("select count(*) from sqlite_master where name = 'personas_numero'");
    if (sinIndice) {
        b.Ejecuta(QStringLiteral("drop index personas_numero"));
        QCOMPARE(b.Ejecuta(cuenta).toInt(), 0);
        SueltaBaseLocalEnReposo();
    }
    ConexionLocal c(b.ruta);
    QVERIFY(!c.Abre());
    QSqlQuery q(c.Db());
    QVERIFY(q.exec(QStringLiteral("explain query plan select idpersona from personas where per_numero = 42")));
    QVERIFY(q.next());
    QVERIFY2(q.value(3).toString().contains(QLatin1String("personas_numero")), qPrintable(q.value(3).toString()));
}

// One open connection serves the operations on a file, one after another; an
// operation that starts while another holds it gets one of its own, with its
// own transaction.
void TstBaseLocal::unaConexionPorArchivo()
{
    BasePrueba b;
    QString primera;
    {
        ConexionLocal c(b.ruta);
        QVERIFY(!c.Abre());
        primera = c.Db().connectionName();
        QSqlQuery q(c.Db());
        QVERIFY(q.exec(QStringLiteral("begin immediate")));
        QVERIFY(q.exec(QStringLiteral("insert into fichadas (fichada_numero) values ('1')")));
        {
            ConexionLocal anidada(b.ruta);
            QVERIFY(!anidada.Abre());
            QVERIFY(anidada.Db().connectionName() != primera);
            QSqlQuery l(anidada.Db());
            QVERIFY(l.exec(QStringLiteral("select count(*) from fichadas")));
            QVERIFY(l.next());
            QCOMPARE(l.value(0).toInt(), 0); // not the other's uncommitted row
        }
        QVERIFY(q.exec(QStringLiteral("commit")));
    }
    // Whichever of the two came back first serves the next ones.
    QString siguiente;
    for (int i = 0; i < 3; ++i) {
        ConexionLocal c(b.ruta);
        QVERIFY(!c.Abre());
        if (siguiente.isEmpty())
            siguiente = c.Db().connectionName();
        QCOMPARE(c.Db().connectionName(), siguiente);
    }
    QCOMPARE(Filas(b.ruta), 1);
    SueltaBaseLocalEnReposo();
}

void TstBaseLocal::archivoReemplazadoDaElNuevo_data()
{
    QTest::addColumn<bool>("borrado"); // the old file deleted with its log first, else renamed over
    QTest::newRow("otro archivo renombrado encima") << false;
    QTest::newRow("borrado y puesto otro") << true;
}

// Outside a run, an operation after the file at the path was replaced works
// on the new file, through a new connection; the old file's log, left at the
// path's log name, never reaches the new file.
void TstBaseLocal::archivoReemplazadoDaElNuevo()
{
    QFETCH(bool, borrado);
    QTemporaryDir dir;
    const QString ruta = BaseConReloj(dir, QStringLiteral("viejo"));
    const QString nueva = BaseConReloj(dir, QStringLiteral("nuevo"));
    QVERIFY(!ruta.isEmpty() && !nueva.isEmpty());
    QString antes;
    {
        ConexionLocal c(ruta);
        QVERIFY(!c.Abre());
        antes = c.Db().connectionName();
    }
    QVERIFY(InsertaFichadas(ruta, 2, ConexionLocal::Commit::Durable));
    QCOMPARE(Reloj(ruta), QStringLiteral("viejo"));
    QVERIFY(HayLog(ruta)); // the two rows live in the log only
    if (borrado)
        QVERIFY(QFile::remove(ruta));
    QCOMPARE(std::rename(QFile::encodeName(nueva).constData(), QFile::encodeName(ruta).constData()), 0);

    {
        ConexionLocal c(ruta);
        QVERIFY(!c.Abre());
        QVERIFY(c.Db().connectionName() != antes);
    }
    QCOMPARE(Reloj(ruta), QStringLiteral("nuevo"));
    QCOMPARE(Filas(ruta), 0);
    SueltaBaseLocalEnReposo();
    QCOMPARE(FilasSoloEnArchivo(ruta), 0);
    QCOMPARE(Reloj(ruta), QStringLiteral("nuevo"));
    SueltaBaseLocalEnReposo();
}

void TstBaseLocal::transaccionQueQuedaNoSeEntrega_data()
{
    QTest::addColumn<QString>("falla"); // what the operation leaves behind
    QTest::newRow("sin commit") << "";
    QTest::newRow("sentencia rechazada") << "insert into fichadas (fichada_numero) values ('rechazada')";
    QTest::newRow("commit rechazado") << "insert into hijos (idpadre) values (99)";
}

// An operation that leaves its transaction open, after a refused statement or
// a commit that failed, leaves nothing behind: its rows are not committed by
// the next operation, and no lock keeps another program from writing.
void TstBaseLocal::transaccionQueQuedaNoSeEntrega()
{
    QFETCH(QString, falla);
    BasePrueba b;
    {
        OtroPrograma otro(b.ruta);
        QVERIFY(otro.Corre("create trigger no_inserta before insert on fichadas when new.fichada_numero = "
                           "'rechazada' begin select raise(abort, 'rechazada'); end"));
        QVERIFY(otro.Corre("create table padres (id integer primary key)"));
        QVERIFY(otro.Corre("create table hijos (idpadre integer references padres (id) "
                           "deferrable initially deferred)"));
    }
    {
        ConexionLocal c(b.ruta);
        QVERIFY(!c.Abre());
        QSqlQuery q(c.Db());
        QVERIFY(q.exec(QStringLiteral("pragma foreign_keys = on")));
        QVERIFY(q.exec(QStringLiteral("begin immediate")));
        QVERIFY(q.exec(QStringLiteral("insert into fichadas (fichada_numero) values ('abandonada')")));
        if (!falla.isEmpty()) {
            const bool rechazo = falla.startsWith(QLatin1String("insert into hijos"));
            QCOMPARE(q.exec(falla), rechazo);
            if (rechazo)
                QVERIFY(!q.exec(QStringLiteral("commit")));
        }
    }
    {
        // Another program may write at once: nothing of ours holds the file.
        OtroPrograma otro(b.ruta);
        QVERIFY(otro.Corre("begin immediate"));
        QVERIFY(otro.Corre("rollback"));
    }
    {
        ConexionLocal c(b.ruta);
        QVERIFY(!c.Abre());
        QSqlQuery q(c.Db());
        QVERIFY(q.exec(QStringLiteral("begin immediate")));
        QVERIFY(q.exec(QStringLiteral("insert into fichadas (fichada_numero) values ('siguiente')")));
        QVERIFY(q.exec(QStringLiteral("commit")));
    }
    OtroPrograma otro(b.ruta);
    QCOMPARE(otro.Cuenta("select count(*) from fichadas where fichada_numero = 'abandonada'"), 0);
    QCOMPARE(otro.Cuenta("select count(*) from fichadas where fichada_numero = 'siguiente'"), 1);
    SueltaBaseLocalEnReposo();
}

void TstBaseLocal::commitDeCadaOperacion_data()
{
    QTest::addColumn<bool>("almacenPrimero");
    QTest::newRow("almacen y despues otra") << true;
    QTest::newRow("otra y despues almacen") << false;
}

// The one connection serves the run's punches, which wait for the sync, and
// every other operation, which commits durably: each gets its own setting.
void TstBaseLocal::commitDeCadaOperacion()
{
    QFETCH(bool, almacenPrimero);
    BasePrueba b;
    auto sincronia = [&](ConexionLocal::Commit commit, QString& nombre) {
        ConexionLocal c(b.ruta, commit);
        if (c.Abre())
            return -1;
        nombre = c.Db().connectionName();
        QSqlQuery q(c.Db());
        return q.exec(QStringLiteral("pragma synchronous")) && q.next() ? q.value(0).toInt() : -1;
    };
    const ConexionLocal::Commit orden[] = {
        almacenPrimero ? ConexionLocal::Commit::SinEsperarDisco : ConexionLocal::Commit::Durable,
        almacenPrimero ? ConexionLocal::Commit::Durable : ConexionLocal::Commit::SinEsperarDisco};
    QString primera;
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const ConexionLocal::Commit commit : orden) {
            QString nombre;
            // 1 NORMAL, 2 FULL
            QCOMPARE(sincronia(commit, nombre), commit == ConexionLocal::Commit::Durable ? 2 : 1);
            if (primera.isEmpty())
                primera = nombre;
            QCOMPARE(nombre, primera);
        }
    QVERIFY(!AseguraBaseLocal());
    SueltaBaseLocalEnReposo();
}

QTEST_GUILESS_MAIN(TstBaseLocal)
#include "tst_baselocal.moc"
