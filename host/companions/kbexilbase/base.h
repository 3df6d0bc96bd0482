/*
 * Declares the stateless service that makes query arguments from JSON and converts text to Base64
 * and back.
 */
#pragma once

#include "interfaces.h"

#include <QObject>

class Base : public QObject, public IBexilBase
{
public:
    QString queryArgument(const QString &json) const override;
    void recommendedFiles(const QString &listJson, QVariantMap &answer) const override;
    QString encode(const QString &text) const override;
    QString decode(const QString &encoded) const override;
};
