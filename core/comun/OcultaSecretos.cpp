/*
 * Masks the listed secrets by plain text replacement, then runs a pattern over the result for
 * password values the list did not name.
 */
#include "comun/OcultaSecretos.h"

#include <QRegularExpression>
#include <algorithm>

QString OcultaSecretos(QString texto, QStringList secretos, const QString& mascara)
{
    std::stable_sort(secretos.begin(), secretos.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& s : std::as_const(secretos))
        if (!s.isEmpty())
            texto.replace(s, mascara, Qt::CaseInsensitive);
    // "}}" is a brace inside braces.
    static const QRegularExpression pwd(QStringLiteral("(PWD|PASSWORD)\\s*=\\s*(\\{(?:[^}]|\\}\\})*\\}|[^;\\s]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    // With "PWD={a}}b};X=1" the braced branch takes "{a}}b}" whole, and ";X=1" stays.
    texto.replace(pwd, QStringLiteral("\\1=") + mascara);
    return texto;
}
