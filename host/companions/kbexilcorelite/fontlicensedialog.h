#pragma once

#include <QDialog>

/// Stands for the suite's dialog about the usage rights of fonts. Deletes itself when closed.
class FontLicenseDialog : public QDialog
{
    Q_OBJECT

public:
    FontLicenseDialog(const QString &resourceType, QWidget *parent);
};
