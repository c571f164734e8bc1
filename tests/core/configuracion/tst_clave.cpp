/*
 * Exercises the sealing of passwords: round trips, where the secret file is kept and with which
 * permissions, and what happens to seals that can't be opened. The secret is found through
 * XDG_CONFIG_HOME or HOME, so a test acts as another account by pointing the variable at another
 * folder. Those variables belong to the whole process, so each test sets what it needs before its
 * first call to ClaveProtegida.
 */
#include "configuracion/ClaveProtegida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TstClave : public QObject
{
    Q_OBJECT

private slots:
    void selladoIdaYVuelta_data();
    void selladoIdaYVuelta();
    void secretoDondeYComo_data();
    void secretoDondeYComo();
    void secretoDanadoNoSeReemplaza();
    void pwdIlegibleVuelveASuSitio_data();
    void pwdIlegibleVuelveASuSitio();
};

void TstClave::selladoIdaYVuelta_data()
{
    QTest::addColumn<QString>("clara");
    QTest::newRow("simple") << "quillbark";
    QTest::newRow("separadores del cargador") << "a=b, \"c\" d";
    QTest::newRow("no ASCII") << QString::fromUtf8("contraseña€漢");
    QTest::newRow("larga") << QString(500, QLatin1Char('x'));
}

void TstClave::selladoIdaYVuelta()
{
    QFETCH(QString, clara);
    QTemporaryDir xdg;
    // The folder is new and holds no secret, so the first Protege has to make one and the second
    // has to use that same one, or one of the two values would not open.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg.path()));
    QString uno, otro;
    QVERIFY(!ClaveProtegida::Protege(clara, uno));
    QVERIFY(!ClaveProtegida::Protege(clara, otro));
    QVERIFY(ClaveProtegida::EstaProtegida(uno));
    QVERIFY2(QRegularExpression(QStringLiteral("^QVK1:[0-9a-f]+$")).match(uno).hasMatch(), qPrintable(uno));
    QVERIFY(uno != otro); // a fresh nonce each time
    QCOMPARE(ClaveProtegida::Abre(uno, QStringLiteral("x")), clara);
    QCOMPARE(ClaveProtegida::Abre(otro, QStringLiteral("x")), clara);
    // Without the marker a value is a clear password and comes back as it is.
    QVERIFY(!ClaveProtegida::EstaProtegida(clara));
    QCOMPARE(ClaveProtegida::Abre(clara, QStringLiteral("x")), clara);
}

void TstClave::secretoDondeYComo_data()
{
    QTest::addColumn<QString>("xdg");     // "tmp": a folder of the test; else taken as is
    QTest::addColumn<QString>("carpeta"); // where the secret must end up, under the test's folder
    QTest::newRow("XDG_CONFIG_HOME") << "tmp"
                                     << "xdg/quorvik";
    QTest::newRow("sin XDG_CONFIG_HOME") << ""
                                         << "home/.config/quorvik";
    // A relative path is ignored, as the XDG base directory rules ask, and the secret goes under
    // HOME as if the variable were unset.
    QTest::newRow("XDG_CONFIG_HOME relativa") << "config"
                                              << "home/.config/quorvik";
}

void TstClave::secretoDondeYComo()
{
    QFETCH(QString, xdg);
    QFETCH(QString, carpeta);
    QTemporaryDir raiz;
    QVERIFY(QDir(raiz.path()).mkdir(QStringLiteral("home")));
    const QByteArray homeAntes = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(raiz.filePath(QStringLiteral("home"))));
    if (xdg == QLatin1String("tmp"))
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(raiz.filePath(QStringLiteral("xdg"))));
    else if (xdg.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", xdg.toLocal8Bit());

    QString sellada;
    const Fallo f = ClaveProtegida::Protege(QStringLiteral("quillbark"), sellada);
    // HOME goes back before the checks: a failed QVERIFY returns at once and would leave the
    // process pointing at a deleted folder.
    qputenv("HOME", homeAntes);
    QVERIFY2(!f, qPrintable(TextoFallo(f)));

    const QFileInfo secreto(raiz.filePath(carpeta + QStringLiteral("/secreto")));
    QVERIFY(secreto.isFile());
    QCOMPARE(secreto.size(), 32);
    // Qt reports the current user's access in separate User bits; with those masked out, exactly
    // read and write for the owner must remain.
    QCOMPARE(secreto.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    const QFileInfo dir(raiz.filePath(carpeta));
    QCOMPARE(dir.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
             QFile::Permissions());
    // Only the secret is left there: no temporary files.
    QCOMPARE(QDir(dir.filePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("secreto")});
}

void TstClave::secretoDanadoNoSeReemplaza()
{
    // A secret of the wrong size is reported, never silently replaced: every
    // value sealed with the real one would be lost.
    QTemporaryDir xdg;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg.path()));
    QVERIFY(QDir(xdg.path()).mkdir(QStringLiteral("quorvik")));
    {
        // The inner block closes the file, so the five bytes are on disk before Protege looks for
        // its secret.
        QFile f(xdg.filePath(QStringLiteral("quorvik/secreto")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("corto");
    }
    QString sellada;
    QVERIFY(ClaveProtegida::Protege(QStringLiteral("quillbark"), sellada));
    QFile f(xdg.filePath(QStringLiteral("quorvik/secreto")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("corto"));
}

void TstClave::pwdIlegibleVuelveASuSitio_data()
{
    // The text as edited after the load, and the seals the save must write back.
    QTest::addColumn<QString>("editado");
    QTest::addColumn<bool>("primeroConservado");
    // An empty first Pwd means that nobody typed over the unreadable one, so its seal goes back.
    QTest::newRow("sin tocar") << "Pwd=;Uid=u;Pwd=propia;" << true;
    QTest::newRow("otro atributo cambiado") << "Pwd=;Uid=otro;Pwd=propia;" << true;
    QTest::newRow("escrita la ilegible") << "Pwd=nueva;Uid=u;Pwd=propia;" << false;
    // The second part was readable, so clearing it is a real change and no old seal returns there.
    QTest::newRow("borrada la propia") << "Pwd=;Uid=u;Pwd=;" << true;
}

// Two Pwd parts, one sealed here and one by another account: only the other
// account's seal is kept, and only in its own place.
void TstClave::pwdIlegibleVuelveASuSitio()
{
    QFETCH(QString, editado);
    QFETCH(bool, primeroConservado);
    // Two folders hold two secrets and so stand for two accounts.
    QTemporaryDir otra, esta;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(otra.path()));
    QString ajeno;
    QVERIFY(!ClaveProtegida::Protege(QStringLiteral("tiger"), ajeno));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(esta.path()));
    QString propio;
    QVERIFY(!ClaveProtegida::Protege(QStringLiteral("propia"), propio));
    const QString guardado = QStringLiteral("Pwd=") + ajeno + QStringLiteral(";Uid=u;Pwd=") + propio + QLatin1Char(';');

    QStringList ilegibles;
    // Just one of the two seals fails to open, so one warning is expected; an expected message
    // that never comes fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^AliasODBC: ")));
    QCOMPARE(ClaveProtegida::AbrePwd(guardado, QStringLiteral("AliasODBC"), &ilegibles),
             QStringLiteral("Pwd=;Uid=u;Pwd=propia;"));
    // The list has one entry per Pwd part, in order: the seal that did not open, or an empty
    // string for one that did. The position ties a seal to its place.
    QCOMPARE(ilegibles, (QStringList{ajeno, QString()}));
    QCOMPARE(ClaveProtegida::SellosPendientes(editado, ilegibles).isEmpty(), !primeroConservado);

    QString escrito;
    QVERIFY(!ClaveProtegida::ProtegePwd(editado, escrito, ilegibles));
    QCOMPARE(escrito.startsWith(QStringLiteral("Pwd=") + ajeno + QLatin1Char(';')), primeroConservado);
    // This account reads back what was typed ...
    if (primeroConservado)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^AliasODBC: ")));
    // A kept foreign seal opens as empty again, so the text matches the edited one in both cases.
    QCOMPARE(ClaveProtegida::AbrePwd(escrito, QStringLiteral("AliasODBC")), editado);
    // ... and the other account still opens its own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(otra.path()));
    // Seen from the other account, what this one sealed is unreadable. Writing over the first part
    // gives two warnings, the untouched text gives one, and with the second part cleared there is
    // none.
    if (!primeroConservado)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^AliasODBC: ")));
    if (editado.endsWith(QLatin1String("Pwd=propia;")))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^AliasODBC: ")));
    const QString alla = ClaveProtegida::AbrePwd(escrito, QStringLiteral("AliasODBC"));
    QCOMPARE(alla.startsWith(QLatin1String("Pwd=tiger;")), primeroConservado);
}

QTEST_GUILESS_MAIN(TstClave)
#include "tst_clave.moc"
