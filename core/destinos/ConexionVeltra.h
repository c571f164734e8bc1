#pragma once

#include <QString>
#include <QStringList>

struct Configuracion;

// What a Veltra Control connection is opened with, by tipoBDVX. The texts here
// carry userBD and claveBD: they go to the driver and nowhere else.
struct ConexionVeltra
{
    QString driver;    // "QIBASE" or "QODBC"
    QString baseDatos; // the database for QIBASE; for QODBC the text exactly as QODBC must receive it
    QString usuario;   // given to the driver's own user field
    QString clave;     // given to the driver's own password field
    QString opciones;  // driver connect options
};

ConexionVeltra ArmaConexionVeltra(const Configuracion& cfg, const QString& txtODBC);

// QODBC puts "DSN=" in front of a text that has no "DRIVER=", "SERVER=" or
// ".dsn", so a typed "DSN=x" would reach the driver manager as "DSN=DSN=x".
// This moves the DSN's name to the front, without its key, and keeps the rest.
QString TextoParaQodbc(const QString& texto);

// An ODBC attribute value, in braces when it holds a character that would end
// or split it.
QString ValorOdbc(const QString& valor);

// A setting that the MS-SQL connection text cannot carry as a value. FreeTDS
// ends a braced value at the first "};" and keeps "}}" as two braces, while
// the driver manager reads "}}" as one and ends the value at a lone '}': a
// value with a '}' means different keys to the two, so it is refused, never
// cut. And QODBC reads a text holding ".dsn" anywhere as a file DSN. ajuste
// names the setting ("claveBD") and mensaje tells the operator which field;
// neither shows the value. Both are empty when every value can go.
struct ValorNoAdmitido
{
    QString ajuste;
    QString mensaje;
};
ValorNoAdmitido ValorNoAdmitidoVeltra(const Configuracion& cfg);

// What of a connection no message may show: its text or database, the path of a
// Firebird "host:path" alone (drivers quote it without the host), the password.
QStringList SecretosDe(const ConexionVeltra& c);

// A driver message with every copy of the connection's text and password
// taken out, so it can go to vx.log or a box: OcultaSecretos with "***".
QString SinSecretos(QString mensaje, const ConexionVeltra& c);
