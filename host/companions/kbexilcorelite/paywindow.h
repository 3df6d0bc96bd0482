#pragma once

#include <QDialog>

/// Stands for the suite's unified payment window. Deletes itself when closed.
class PayWindow : public QDialog
{
    Q_OBJECT

public:
    PayWindow(const QString &url, QWidget *parent);
};
