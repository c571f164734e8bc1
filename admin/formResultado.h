#pragma once

#include <QDialog>
#include <QStringList>

class QToolButton;
class QTreeWidget;

// The result window of the clock connection test: the lines it is given, in
// one column, and a button to close it.
class formResultado : public QDialog
{
    Q_OBJECT

public:
    explicit formResultado(QWidget* padre = nullptr);

    // Empties the list and shows these lines.
    void Muestra(const QStringList& lineas);
    QStringList Lineas() const;

private:
    QTreeWidget* lvResultado = nullptr;
    QToolButton* cmdSalir = nullptr;
};
