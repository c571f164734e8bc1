#pragma once

#include <QDateTime>
#include <QString>

// Text forms shared by the logs, the labels, the stored values and the files.
// Numbers are read in Numeros.
namespace Formatos {

// The general date-time text: dd/MM/yyyy HH:mm:ss, whatever the locale, with the
// time shown even at midnight.
QString FechaHoraGeneral(const QDateTime& t);

// "HH:mm:ss" of a moment, rounded to the nearest second; a fraction above one
// half rounds up. QTime::toString would truncate.
QString HoraDelDia(const QDateTime& t);

// The moment t plus a fraction of a day, kept to the millisecond before rounding.
QDateTime SumaDias(const QDateTime& t, double dias);

// A moment rounded to the nearest whole second, as HoraDelDia rounds it.
QDateTime RedondeaAlSegundo(const QDateTime& t);

// Bytes of a text in Windows-1252, the code page of every file others read.
QByteArray A1252(const QString& texto);
QString De1252(const QByteArray& bytes);

// How many bytes a UTF-8 byte-order mark takes at the start of a file's bytes:
// 3, or 0 without one. Editors add it; it is never part of the first item.
qsizetype LargoMarcaUtf8(const QByteArray& inicio);

} // namespace Formatos
