#include "klogindialog.h"

#include "klitestyle.h"
#include "mrvlite/app/kaccount.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

KLoginDialog::KLoginDialog(QWidget *parent)
    : QDialog(parent)
    , m_message(new QLabel(tr("Choose the name under which the store knows you.")))
    , m_name(new QLineEdit)
{
    setWindowTitle(tr("Sign in"));
    resize(KLiteStyle::dpiScaledSize({400, 140}));
    m_name->setPlaceholderText(tr("User name"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton *signIn = buttons->addButton(tr("Sign in"), QDialogButtonBox::AcceptRole);
    signIn->setEnabled(false);
    connect(m_name, &QLineEdit::textChanged, signIn,
            [signIn](const QString &name) { signIn->setEnabled(!name.trimmed().isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_name);
    layout->addStretch();
    layout->addWidget(buttons);
    signIn->setDefault(true);
}

void KLoginDialog::accept()
{
    const QString name = m_name->text().trimmed();
    if (KAccount::instance()->login(name, "uid=" + QUrl::toPercentEncoding(name)))
        QDialog::accept();
    else
        m_message->setText(tr("The account could not be saved in the profile."));
}
