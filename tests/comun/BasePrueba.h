#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// An empty local database in a temporary folder, and the statements tests use
// to fill and read it.
class BasePrueba
{
public:
    explicit BasePrueba(const QString& nombre = QStringLiteral("quorvik.mdb"));

    // One statement with its values bound: the first field of the first row,
    // else the inserted id. A failure gives its text, so a comparison shows it.
    QVariant Ejecuta(const QString& sql, const QVariantList& valores = {});

    // A person row; a null value leaves its field null. Returns the new id.
    qint32 Persona(const QString& apellido, const QString& nombre, const QVariant& corto, const QVariant& alta,
                   qint32 numero, qint32 tipo, const QVariant& tarjeta);
    void InsertaHuella(qint32 idPersona, int dedo, const QString& plantilla);

    QTemporaryDir dir;
    QString ruta;
};
