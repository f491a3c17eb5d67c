/*
 * Sets the application's override cursor on construction and restores it on destruction, only if a
 * QGuiApplication existed at construction.
 */
#include "settings/cursorespera.h"

#include <QCursor>
#include <QGuiApplication>

TCursorEspera::TCursorEspera()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_ativo = true;
    }
}

TCursorEspera::~TCursorEspera()
{
    if (m_ativo)
        QGuiApplication::restoreOverrideCursor();
}
