#include "comun/Formatos.h"

#include <cmath>

namespace Formatos {

QString FechaHoraGeneral(const QDateTime& t)
{
    return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QDateTime RedondeaAlSegundo(const QDateTime& t)
{
    const int ms = t.time().msec();
    QDateTime base = t.addMSecs(-ms);
    return ms > 500 ? base.addSecs(1) : base;
}

QString HoraDelDia(const QDateTime& t)
{
    const QTime h = RedondeaAlSegundo(t).time();
    return QStringLiteral("%1:%2:%3")
        .arg(h.hour(), 2, 10, QLatin1Char('0'))
        .arg(h.minute(), 2, 10, QLatin1Char('0'))
        .arg(h.second(), 2, 10, QLatin1Char('0'));
}

QDateTime SumaDias(const QDateTime& t, double dias)
{
    return t.addMSecs(qint64(std::llround(dias * 86400000.0)));
}

// Qt 6.4 has no Windows-1252 codec of its own without ICU; Latin-1 plus the
// 0x80..0x9F block covers the code page. The five bytes it leaves unassigned
// stand for the same C1 control, so they read back as themselves.
constexpr char16_t kAlto1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

QByteArray A1252(const QString& texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        // A C1 control is written as '?': only the assigned characters lie above 0xFF.
        for (int k = 0; k < 32; ++k)
            if (kAlto1252[k] == u && u > 0xFF) {
                b = char(0x80 + k);
                break;
            }
        out.append(b);
    }
    return out;
}

QString De1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kAlto1252[b - 0x80]) : QChar(char16_t(b)));
    }
    return out;
}

qsizetype LargoMarcaUtf8(const QByteArray& inicio)
{
    return inicio.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

} // namespace Formatos
