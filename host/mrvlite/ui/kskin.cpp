/*
 * Passes the application's palette changes on as its own signal.
 */
#include "kskin.h"

#include <QGuiApplication>
#include <QPalette>

KSkin::KSkin(QGuiApplication *application)
    : QObject(application)
{
    connect(application, &QGuiApplication::paletteChanged, this, &KSkin::skinChanged);
}
