#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

/// Stands for the suite's sign-in. It takes the user's word for who they are, and gives the account
/// that name as its id and as the cookie "uid".
class KLoginDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KLoginDialog(QWidget *parent);

    void accept() override;

private:
    QLabel *m_message;
    QLineEdit *m_name;
};
