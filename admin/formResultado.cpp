/*
 * Builds a small dialog with a headerless list above a close button. The tree is the only store of
 * the lines: Muestra replaces its rows and Lineas reads them back in the order shown.
 */
#include "formResultado.h"

#include "BotonImagen.h"

#include <QHeaderView>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

formResultado::formResultado(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("formResultado"));
    setWindowTitle(QStringLiteral("Info Conexion."));
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(0xC0, 0xE0, 0xFF));
    setPalette(paleta);

    lvResultado = new QTreeWidget(this);
    lvResultado->setObjectName(QStringLiteral("lvResultado"));
    lvResultado->setColumnCount(1);
    lvResultado->setColumnWidth(0, 167);
    lvResultado->setHeaderHidden(true);
    lvResultado->setRootIsDecorated(false);
    lvResultado->setMinimumSize(260, 230);

    cmdSalir = BotonImagen(this, QStringLiteral("cmdSalir"), style()->standardIcon(QStyle::SP_DialogCloseButton),
                           QStringLiteral("SALIR"));
    // Closing by this button ends the dialog with the Accepted result.
    connect(cmdSalir, &QToolButton::clicked, this, &QDialog::accept);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(lvResultado);
    columna->addWidget(cmdSalir, 0, Qt::AlignRight);
    // The layout dictates the window size, so the user cannot resize it.
    columna->setSizeConstraint(QLayout::SetFixedSize);
}

void formResultado::Muestra(const QStringList& lineas)
{
    lvResultado->clear();
    // Each item is owned by the tree from its construction, and the clear above deletes the
    // earlier ones.
    for (const QString& l : lineas)
        new QTreeWidgetItem(lvResultado, QStringList{l});
}

QStringList formResultado::Lineas() const
{
    QStringList l;
    for (int i = 0; i < lvResultado->topLevelItemCount(); ++i)
        l << lvResultado->topLevelItem(i)->text(0);
    return l;
}
